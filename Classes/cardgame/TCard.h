// One card on the table: an engine sprite that knows its rank, suit, face, pile and key, picks its own
// picture, records every undoable change, and writes and reads its part of a saved game.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/scene/Sprite.h"

class TCard;

/// A pile, or any list of cards: plain pointers, the node tree keeps the cards alive.
using CardList = std::vector<TCard*>;

/// A card sprite. Created autoreleased by create(); the play area's node tree keeps it alive.
class TCard : public engine::Sprite {
 public:
  // ---- Statics ----
  /// Card width and height in points; cards are scaled to them. height is always 1.5 x width.
  static float width;
  static float height;
  /// Card width used by the layout code.
  static int mStandardWidth;
  /// Card width of the zoom view.
  static int zoomWidth;
  /// Horizontal gap between piles.
  static int STANDARD_GAP;
  /// A hint wiggle is running.
  static bool inHint;
  /// The card-face sheet loaded into the sprite-frame cache; empty when none.
  static std::string sCurrentSpriteFrameFile;

  /// Suit letters by type, in "shcd" order.
  static constexpr const char* kSuitLetters = "shcd";
  /// The joker's suit type.
  static constexpr int kJokerType = 4;
  /// Face picture of a joker: the scheme of suit letters has none, so jokers use a frame of their own.
  static constexpr const char* kJokerFrame = "crd_joker";

  /// A new autoreleased face-down card; null when its picture cannot be loaded.
  static TCard* create(int number, int type);
  /// The picture name of a card in that state; makes sure the card-face sheet is loaded.
  static std::string getTypeName(bool open, int number, int type);
  /// Loads the card-face sheet of the current design, naming it first when none is named.
  static void addCardSpriteFrame();
  /// Unloads the loaded card-face sheet, then names and loads the current design's sheet.
  static void changeCardImage();
  /// Unloads the loaded card-face sheet and forgets its name.
  static void releaseCardImage();
  /// Sets mStandardWidth, width and height = 1.5 x width; nothing when w is already the width.
  static void setStandardWidth(int w);
  /// Tints and wiggles the cards, un-tinting them 1.0 s later; ignored while a hint runs.
  static void showHint(const CardList& cards);
  /// Save records of the cards, in list order.
  static engine::VarList toValueVector(const CardList& cards);
  /// One such list per pile, in order.
  static engine::VarList toValueVector(const std::vector<CardList>& piles);

  TCard();
  ~TCard() override;
  bool init() override;

  // ---- Picture and face ----
  /// Shows getTypeName(open, number, type).
  void updateTexture();
  /// Turns face up (undo record when it was face down); a pile placeholder never turns.
  void toOpen();
  /// Turns face down (undo record when it was face up); a pile placeholder never turns.
  void toClose();
  bool isOpen() const { return open; }
  bool isClose() const { return !open; }
  /// Hearts and diamonds.
  bool isRed() const { return type == 1 || type == 3; }
  /// Spades and clubs.
  bool isBlack() const { return type == 0 || type == 2; }
  /// Makes the card a pile placeholder showing the pile-spot picture (no undo record).
  void setTableNo(int tableNo, int value1);
  void setTableNo(int tableNo);

  // ---- Hit tests ----
  /// The card stands in the column at x (within half a card and gap).
  bool containsX(float x) const;
  /// Touchable and the point lies inside the bounding box.
  bool contains(float x, float y) const;

  // ---- Pile and values (every change is recorded for undo first) ----
  int getListType() const { return listType; }
  int getListIndex() const { return listIndex; }
  void setListTypeIndex(int listType, int listIndex);
  /// The same, with the undo record put at the front of the current unit.
  void setListTypeIndexRev(int listType, int listIndex);
  void setListType(int listType);
  void setListTypeRev(int listType);
  int getValue1() const { return value1; }
  int getJokerType() const { return value1; }
  void setValue1(int v);
  void setJokerType(int v) { setValue1(v); }

  // ---- Special pictures (no undo records) ----
  /// The stock base card with no redeal left.
  void toNone();
  /// The stock base card while a redeal is possible.
  void toTappedCard();
  void toType(int type, bool unused);

  // ---- Looks and animations ----
  /// Tints (on) or un-tints the card; transparent placeholders are left alone.
  void toHighlight(bool on);
  /// Stops every action and sets the rotation to 0.
  void resetAtMove();
  /// Scales to width x height again, rotation 0, visible.
  void resetAtRecycle();
  void reset() { resetAtRecycle(); }
  /// The refused-move wiggle; nothing while the option is off or the card moves.
  void dontMoveAnime();

  // ---- Saved game ----
  /// The card save record {"no", "type", "value1", "touchable", "open", "listIndex", "listType", "key"}.
  engine::VarMap toValue() const;
  /// Applies value1, touchable, open, listIndex and listType of a record, without undo records.
  void fromValue(const engine::VarMap& record);

  // ---- Members, in declaration order ----
  bool touchable = false;
  int number = 0;
  int tableNo = 0;
  int type = 0;
  int key = 0;
  bool open = false;
  bool noAutoMove = false;
  bool tapNoWait = false;
  bool adjusting = false;
  int listIndex = 0;
  int listType = 0;
  int value1 = 0;

  /// Cards alive now, for lifetime tests.
  static long liveCount();

 private:
  void changePile(int newType, int newIndex, bool front);
};
