// Parsing of the auto-play move list and the queue the replay step takes its moves from.
#include "AutoPlayManager.h"

#include <cstdlib>

#include "Classes/foundation/MyHelpers.h"

namespace {

// Fields take the low 8 bits of the number, as the stored lists were written.
uint8_t low8(int n) {
  return static_cast<uint8_t>(static_cast<unsigned int>(n) & 0xFFu);
}

}  // namespace

bool AutoPlayManager::parseItem(const std::string& text, PlayItem* item) {
  const std::vector<std::string> pieces = MyHelpers::splitString(text, "-");
  if (pieces.size() < 6) return false;
  std::vector<int> n;
  n.reserve(pieces.size());
  for (const std::string& piece : pieces) n.push_back(std::atoi(piece.c_str()));
  PlayItem made;
  made.fromType = low8(n[0]);
  made.fromIndex = low8(n[1]);
  made.fromCard = low8(n[2]);
  made.count = 1;
  if (n.size() == 9) {
    // The pair form names the second card before the target.
    made.withType = low8(n[3]);
    made.withIndex = low8(n[4]);
    made.withCard = low8(n[5]);
    made.toType = low8(n[6]);
    made.toIndex = low8(n[7]);
    made.toCard = low8(n[8]);
  } else {
    made.toType = low8(n[3]);
    made.toIndex = low8(n[4]);
    made.toCard = low8(n[5]);
    if (n.size() == 7) {
      // A move of no cards (or a negative number of them) cannot be played: the list is refused.
      if (n[6] <= 0) return false;
      made.count = n[6];
    }
  }
  *item = made;
  return true;
}

bool AutoPlayManager::load(const std::string& text) {
  std::vector<PlayItem> items;
  for (const std::string& move : MyHelpers::splitString(text, ",")) {
    PlayItem item;
    if (!parseItem(move, &item)) return false;
    items.push_back(item);
  }
  playItems = std::move(items);
  return true;
}

AutoPlayManager::PlayItem AutoPlayManager::nextItem() const {
  return playItems.empty() ? PlayItem{} : playItems.front();
}

void AutoPlayManager::removeTopItem() {
  if (!playItems.empty()) playItems.erase(playItems.begin());
}

AutoPlayManager::PlayItem AutoPlayManager::getLastItem() const {
  return playItems.empty() ? PlayItem{} : playItems.back();
}

void AutoPlayManager::clear() {
  playItems.clear();
}

int AutoPlayManager::getCount() const {
  return static_cast<int>(playItems.size());
}

void AutoPlayManager::addFromTo(int, int, int, int, int, int, int) {}

void AutoPlayManager::addFromTo(int, int, int, int, int, int, int, int, int) {}
