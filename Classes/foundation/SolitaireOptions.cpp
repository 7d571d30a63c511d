// The card games' options and their four stored values.
#include "SolitaireOptions.h"

#include "MyHelpers.h"
#include "MyUserDefault.h"

namespace {
// Keeps one options object for the whole run and moves four of its members between memory and the
// preference store. The first getInstance call loads them; a later change stays in memory until
// save is called, and load overwrites it. The remaining functions build picture names from the
// image index or a table number.
const char* const kStockLocateKey = "Sol.op.stockLocate";
const char* const kAutoAlignmentKey = "Sol.op.autoAlignmentCard";
const char* const kDragHighlightKey = "Sol.op.dragHighlight";
const char* const kNgAnimeKey = "Sol.op.ngAnime";
}  // namespace

SolitaireOptions* SolitaireOptions::getInstance() {
  // The load runs inside the static's initialiser, so no caller can get the object before the
  // stored values are in it.
  static SolitaireOptions* instance = [] {
    auto* options = new SolitaireOptions();
    options->load();
    return options;
  }();
  return instance;
}

void SolitaireOptions::load() {
  MyUserDefault* store = MyUserDefault::getInstance();
  stockLocate = store->getIntegerForKey(kStockLocateKey, 3);
  if (stockLocate < 0 || stockLocate > 3) stockLocate = 3;
  autoAlignmentCard = store->getBoolForKey(kAutoAlignmentKey, true);
  dragHighlight = store->getBoolForKey(kDragHighlightKey, true);
  ngAnime = store->getBoolForKey(kNgAnimeKey, true);
}

void SolitaireOptions::save() {
  MyUserDefault* store = MyUserDefault::getInstance();
  // Written without a range check; load applies the range when it reads the value back.
  store->setIntegerForKey(kStockLocateKey, stockLocate);
  store->setBoolForKey(kAutoAlignmentKey, autoAlignmentCard);
  store->setBoolForKey(kDragHighlightKey, dragHighlight);
  store->setBoolForKey(kNgAnimeKey, ngAnime);
}

std::string SolitaireOptions::getCardFolder() {
  return "card";
}

std::string SolitaireOptions::getCardCommonFolder() {
  return "";
}

std::string SolitaireOptions::getCardTableau() const {
  // The pictures count from 1, so the default index 0 gives "s1crd_space_tableau".
  return MyHelpers::formatString("s%dcrd_space_tableau", tableauImageIndex + 1);
}

std::string SolitaireOptions::getCardFreecell() const {
  return getCardTableau();
}

std::string SolitaireOptions::getCardSpotFile(int tableNo, int /*value*/) {
  // The two negative numbers are picked out first, as the general format below would put their
  // minus sign into the name.
  if (tableNo == -2) return "card_transparent";
  if (tableNo == -1) return "crd_space_1";
  return MyHelpers::formatString("%scrd_space_3_%d", "", tableNo);
}
