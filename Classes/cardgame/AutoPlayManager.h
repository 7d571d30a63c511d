// The queue of moves a card game plays by itself (a demonstration or a fetched solution), parsed
// from the auto-play move list text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Moves still to play, first to play at the front. Held by value in every card game.
class AutoPlayManager {
 public:
  /// One replayed move. 255 in a byte field means none.
  struct PlayItem {
    static constexpr uint8_t kNone = 255;
    uint8_t fromType = kNone;
    uint8_t fromIndex = kNone;
    uint8_t fromCard = kNone;
    uint8_t toType = kNone;
    uint8_t toIndex = kNone;
    uint8_t toCard = kNone;
    uint8_t withType = kNone;
    uint8_t withIndex = kNone;
    uint8_t withCard = kNone;
    int32_t count = 0;

    /// Whether the move carries a second card (a Pyramid pair).
    bool hasWith() const { return withType != kNone || withIndex != kNone || withCard != kNone; }
    bool operator==(const PlayItem&) const = default;
  };

  AutoPlayManager() = default;
  virtual ~AutoPlayManager() = default;
  AutoPlayManager(const AutoPlayManager&) = default;
  AutoPlayManager& operator=(const AutoPlayManager&) = default;

  /// Parses a move list ("," between moves, "-" between numbers). On success the queue becomes its
  /// moves in text order and the answer is true; a move of fewer than six numbers, or a count that is
  /// not positive, fails the whole list and the queue is left as it was.
  bool load(const std::string& text);
  /// A copy of the front move, or the empty item (all 255, count 0); the move stays queued.
  PlayItem nextItem() const;
  /// Drops the front move; nothing when the queue is empty.
  void removeTopItem();
  /// A copy of the last move, or the empty item.
  PlayItem getLastItem() const;
  void clear();
  int getCount() const;
  /// Recording hooks: nothing records moves in this system.
  void addFromTo(int fromType, int fromIndex, int fromCard, int toType, int toIndex, int toCard, int count);
  void addFromTo(int fromType, int fromIndex, int fromCard, int withType, int withIndex, int withCard,
                 int toType, int toIndex, int toCard);

  /// Parses one move ("-" between numbers) by its number count; false for fewer than six numbers
  /// and for a seven-number move whose count is not positive.
  static bool parseItem(const std::string& text, PlayItem* item);

  /// When set the card games would hand their moves to addFromTo; cleared when a deal animation ends.
  bool recording = false;
  std::vector<PlayItem> playItems;
};
