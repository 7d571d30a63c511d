// One card: picture choice, face, pile and value changes (recorded for undo), hit tests, the small
// refused-move and hint animations, and the card save record.
#include "TCard.h"

#include <cmath>
#include <cstdlib>

#include "CardGame.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "engine/actions/Actions.h"
#include "engine/core/Runtime.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/Node.h"

// The shared size stays 0 until setStandardWidth runs. A card created before that is scaled to 0
// by resetAtRecycle, so set the width first.
float TCard::width = 0;
float TCard::height = 0;
int TCard::mStandardWidth = 0;
int TCard::zoomWidth = 0;
int TCard::STANDARD_GAP = 0;
bool TCard::inHint = false;
// The face sheet in use; empty means the next addCardSpriteFrame picks it from the options.
std::string TCard::sCurrentSpriteFrameFile;

namespace {
long gLiveCards = 0;

const char* specialPicture(int type) {
  switch (type) {
    case -6:
      return "crd_space_redeal_ng";
    case -5:
      return "crd_space_redeal_ok";
    case -4:
      return "s3crd_space_tableau";
    case -3:
    case -2:
      return "s1crd_space_free";
    // Type -1 ends here: a place with no visible picture.
    default:
      return "card_transparent";
  }
}

bool isSpecialType(int type) {
  return type >= -6 && type <= -1;
}

std::string backName(int backDesign, int frontDesign) {
  const int back = GameOptions::designOrDefault(backDesign);
  const int front = GameOptions::designOrDefault(frontDesign);
  // The campaign back is kept as number 99, inside the campaign's card-face sheet or as a file.
  constexpr int campaign = GameOptions::kCampaignDesign;
  if (back == campaign && front == campaign) return MyHelpers::formatString("card_back_%d", campaign + 1);
  // After the defaults are applied, designs up to 3 are frames inside a sheet and higher ones are
  // files: 2 gives "card_back_2", 4 a file path.
  if (back > 3) return GameOptions::cardBackFilePath(back);
  return MyHelpers::formatString("card_back_%d", back);
}

bool endsWithPng(const std::string& name) {
  static const std::string kPng = ".png";
  // The length test comes first, since a name shorter than the suffix would make the unsigned
  // subtraction wrap.
  return name.size() > kPng.size() && name.compare(name.size() - kPng.size(), kPng.size(), kPng) == 0;
}
}  // namespace

long TCard::liveCount() {
  return gLiveCards;
}

TCard::TCard() {
  ++gLiveCards;
}
TCard::~TCard() {
  --gLiveCards;
}

bool TCard::init() {
  return engine::Sprite::init();
}

// A special type wins over the face, so a pile place looks the same open or closed. Otherwise an
// open card of type 0 to 3 gets its suit letter and number, another open type the joker, and a
// closed card the chosen back.
std::string TCard::getTypeName(bool open, int number, int type) {
  std::string name;
  if (isSpecialType(type)) {
    name = specialPicture(type);
  } else if (open) {
    name = (type >= 0 && type < 4) ? MyHelpers::formatString("crd_%c_%d", kSuitLetters[type], number)
                                   : kJokerFrame;
  } else {
    const GameOptions* options = GameOptions::getInstance();
    name = backName(options->cardBackNo, options->cardNo);
  }
  // Loads the sheet as a side effect, because callers look the returned frame up straight away.
  addCardSpriteFrame();
  return name;
}

void TCard::addCardSpriteFrame() {
  // The name is chosen once and then kept, so a changed cardNo has no effect here until
  // releaseCardImage empties it.
  if (sCurrentSpriteFrameFile.empty()) {
    sCurrentSpriteFrameFile =
        GameOptions::designSheetName(GameOptions::kCardKey, GameOptions::getInstance()->cardNo);
  }
  engine::FrameAtlas::instance().addSheet(sCurrentSpriteFrameFile);
}

void TCard::changeCardImage() {
  // The release must come first: it empties the name, which makes the next call read cardNo again.
  // Cards on the table change picture only through updateTexture.
  releaseCardImage();
  addCardSpriteFrame();
}

void TCard::releaseCardImage() {
  if (!sCurrentSpriteFrameFile.empty()) engine::FrameAtlas::instance().removeSheet(sCurrentSpriteFrameFile);
  sCurrentSpriteFrameFile.clear();
}

void TCard::setStandardWidth(int w) {
  if (w == mStandardWidth) return;
  mStandardWidth = w;
  width = static_cast<float>(w);
  // Cards are 2:3, so a width of 100 gives a height of 150. Existing cards keep their scale until
  // resetAtRecycle.
  height = 1.5f * width;
}

TCard* TCard::create(int number, int type) {
  auto* card = new TCard();
  // The card starts with its closed picture, or its place picture for a special type; toOpen or
  // fromValue shows the face later.
  const std::string name = getTypeName(false, number, type);
  bool ok = endsWithPng(name) ? card->initWithFile(name) : card->initWithSpriteFrameName(name);
  if (!ok && !isSpecialType(type)) {
    // A downloaded back that went missing must not leave a hole in the deck: use the built-in back.
    ok = card->initWithSpriteFrameName("card_back_0");
  }
  if (!ok) {
    // Plain delete is right here because the card has not yet been handed to the release pool.
    delete card;
    return nullptr;
  }
  card->autorelease();
  card->number = number;
  card->type = type;
  // Comes after the picture is set, as the scale is worked out from the picture's size.
  card->resetAtRecycle();
  return card;
}

void TCard::updateTexture() {
  MyHelpers::replaceTexture(getTypeName(open, number, type), this);
}

void TCard::toOpen() {
  // A card with a table number shows a spot picture, which turning it must not replace.
  if (tableNo > 0) return;
  if (!open) {
    // Recorded before open changes, and only on a real turn; the picture is refreshed either way.
    CardGame::addUndoItem(this, CardGame::MOVE_TYPE_OPEN);
    noAutoMove = false;
    open = true;
  }
  updateTexture();
}

void TCard::toClose() {
  if (tableNo > 0) return;
  if (open) {
    CardGame::addUndoItem(this, CardGame::MOVE_TYPE_CLOSE);
    open = false;
  }
  updateTexture();
}

void TCard::setTableNo(int newTableNo, int newValue1) {
  tableNo = newTableNo;
  value1 = newValue1;
  // The picture comes from the spot file, not from getTypeName, and no undo record is written.
  MyHelpers::replaceTexture(SolitaireOptions::getCardSpotFile(newTableNo, newValue1), this);
}

void TCard::setTableNo(int newTableNo) {
  setTableNo(newTableNo, value1);
}

bool TCard::containsX(float x) const {
  const int d = static_cast<int>(getPositionX() - x);
  // Whole-number arithmetic: with a gap of 10 and a width of 100 the limit is 55, and the
  // distance, cut to 54, still counts while 55 does not.
  return std::abs(d) < (STANDARD_GAP + mStandardWidth) / 2;
}

bool TCard::contains(float x, float y) const {
  if (!touchable) return false;
  return getBoundingBox().containsPoint(engine::Vec2(x, y));
}

// All four pile setters end here. The undo record is requested before the new pile is stored;
// front puts it ahead of the records already in the open unit.
void TCard::changePile(int newType, int newIndex, bool front) {
  resetAtMove();
  if (front) {
    CardGame::insertUndoItem(this, CardGame::MOVE_TYPE_TYPE);
  } else {
    CardGame::addUndoItem(this, CardGame::MOVE_TYPE_TYPE);
  }
  listType = newType;
  listIndex = newIndex;
}

void TCard::setListTypeIndex(int newType, int newIndex) {
  changePile(newType, newIndex, false);
}
void TCard::setListTypeIndexRev(int newType, int newIndex) {
  changePile(newType, newIndex, true);
}
void TCard::setListType(int newType) {
  changePile(newType, listIndex, false);
}
void TCard::setListTypeRev(int newType) {
  changePile(newType, listIndex, true);
}

void TCard::setValue1(int v) {
  // Written even when the value stays the same.
  CardGame::addUndoItem(this, CardGame::MOVE_TYPE_VALUE1);
  value1 = v;
}

void TCard::toNone() {
  toType(-6, false);
}
void TCard::toTappedCard() {
  toType(-5, false);
}

// Changes the card in place without an undo record and leaves number alone. It sets open directly,
// so noAutoMove is not cleared as in toOpen.
void TCard::toType(int newType, bool /*unused*/) {
  type = newType;
  open = true;
  updateTexture();
}

void TCard::toHighlight(bool on) {
  if (type == -1) return;
  // White is the neutral tint and brings back the picture's own colours.
  setColor(on ? MyHelpers::color2Color3B(0x779999FF) : engine::Color3B(255, 255, 255));
}

void TCard::resetAtMove() {
  stopAllActions();
  // An animation stopped halfway would otherwise leave the card tilted.
  setRotation(0);
}

void TCard::resetAtRecycle() {
  const engine::Size content = getContentSize();
  // A width of 100 on a picture 200 wide gives a scale of 0.5; the checks avoid dividing by zero.
  if (content.width > 0) setScaleX(width / content.width);
  if (content.height > 0) setScaleY(height / content.height);
  setRotation(0);
  setVisible(true);
}

void TCard::dontMoveAnime() {
  // Skipping a card that already moves keeps quick repeated taps from adding up turns. The wiggle
  // goes to 15, then -15, then exactly 0.
  if (!SolitaireOptions::getInstance()->ngAnime || getNumberOfRunningActions() > 0) return;
  runAction(engine::act::chain(
      {engine::act::turnBy(0.035f, 15), engine::act::turnBy(0.07f, -30), engine::act::turnTo(0.035f, 0)}));
}

void TCard::showHint(const CardList& cards) {
  if (inHint) return;
  inHint = true;
  // The references keep the cards alive until the closing step has removed their highlight, even
  // if the table drops them meanwhile.
  std::vector<engine::Ref<TCard>> kept(cards.begin(), cards.end());
  for (TCard* card : cards) {
    card->toHighlight(true);
    card->runAction(engine::act::chain(
        {engine::act::turnBy(0.25f, 15), engine::act::turnBy(0.5f, -30), engine::act::turnTo(0.25f, 0)}));
  }
  auto done = [kept] {
    for (const engine::Ref<TCard>& card : kept) card->toHighlight(false);
    inHint = false;
  };
  engine::Scene* scene = engine::Runtime::instance().runningScene();
  if (scene == nullptr) {
    // No scene to wait on: nothing can wiggle either, so the hint ends at once.
    done();
    return;
  }
  // The wait equals the wiggle's 0.25 + 0.5 + 0.25 seconds. It runs on the scene because
  // resetAtMove stops a card's own actions and would lose the step that clears inHint.
  scene->runAction(engine::act::chain({engine::act::wait(1.0f), engine::act::call(done)}));
}

engine::VarList TCard::toValueVector(const CardList& cards) {
  engine::VarList list;
  list.reserve(cards.size());
  for (const TCard* card : cards) list.emplace_back(card->toValue());
  return list;
}

engine::VarList TCard::toValueVector(const std::vector<CardList>& piles) {
  engine::VarList list;
  list.reserve(piles.size());
  // An empty pile still adds an empty list, so positions in the saved form match the pile indexes.
  for (const CardList& pile : piles) list.emplace_back(toValueVector(pile));
  return list;
}

engine::VarMap TCard::toValue() const {
  return engine::VarMap{{"no", number},           {"type", type}, {"value1", value1},
                        {"touchable", touchable}, {"open", open}, {"listIndex", listIndex},
                        {"listType", listType},   {"key", key}};
}

// Does not read "no", "type" or "key", so the card must already have been created with the right
// number and type. Fields are set directly, without undo records.
void TCard::fromValue(const engine::VarMap& record) {
  value1 = MyHelpers::getValue(record, "value1").asInt();
  touchable = MyHelpers::getValue(record, "touchable").asBool();
  open = MyHelpers::getValue(record, "open").asBool();
  listIndex = MyHelpers::getValue(record, "listIndex").asInt();
  listType = MyHelpers::getValue(record, "listType").asInt();
  // Last, because the picture depends on the open value just read.
  updateTexture();
}
