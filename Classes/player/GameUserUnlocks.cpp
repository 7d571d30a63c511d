// GameUser: downloadable designs unlocked one after another by the player's total clear count, or all
// at once after a successful share.
#include "GameUser.h"

#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "ContentsManager.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"

namespace {

// One kind of downloadable design as the unlock check sees it.
struct UnlockKind {
  // A reference to the player object's own counter, so the increment in unlockMatches changes
  // GameUser directly and not a copy.
  int& unlocked;
  // Upper bound for the counter: once it equals this length, the kind is fully unlocked and
  // matches are skipped.
  size_t listLength;
  const char* countKey;
  const char* iconPattern;
  // The icon's design number is the new unlocked count plus the kind's built-in count.
  int iconOffset;
  /// The toast's text, already localised.
  const char* text;
};

// The thumbnail sheet's frames when the downloaded sheet is there and whole; empty otherwise, and
// the toast then shows its texts without an icon.
std::string thumbnailIcon(const std::string& frame) {
  // Each test that fails returns the empty icon name, so a missing or broken sheet costs only the
  // picture and never the unlock.
  if (ContentsManager::getInstance()->downloadedContents[ContentsManager::THUMBNAIL_KEY].empty())
    return std::string();
  const std::string sheet = MyHelpers::getWritablePath() + "thumbnail.plist";
  if (!engine::Files::instance().isFile(sheet) || !MyHelpers::isValidTextureAtlas(sheet))
    return std::string();
  if (!engine::FrameAtlas::instance().addSheet(sheet)) return std::string();
  // The sheet can be loaded and still lack this design, so the frame itself is looked up before
  // its name is handed on.
  return engine::FrameAtlas::instance().hasFrame(frame) ? frame : std::string();
}

void showUnlockToast(engine::Node* node, const std::string& icon, const char* text) {
  MyHelpers::toastTop(node, LocalizedString("GET!"), text, thumbnailIcon(icon), 2.0f, true, false);
}

// List entries come in two shapes: a struct with an unlock member, or a pair whose first is the
// threshold. The choice is made at compile time, so each list type compiles only the branch that
// fits it.
template <class List>
void unlockMatches(engine::Node* node, int count, const List& list, UnlockKind kind) {
  for (const auto& entry : list) {
    const int threshold = [&entry] {
      if constexpr (requires { entry.unlock; }) {
        return entry.unlock;
      } else {
        return entry.first;
      }
    }();
    // Only an exact match unlocks, so the caller has to run the check at each new clear count; a
    // threshold that was jumped over is not made up for here.
    if (threshold != count) continue;
    if (kind.unlocked < 0 || static_cast<size_t>(kind.unlocked) >= kind.listLength) continue;
    // The counter moves by one per matching entry, whatever that entry's position. Two entries
    // with the same threshold give two unlocks and two toasts.
    ++kind.unlocked;
    MyUserDefault::getInstance()->setIntegerForKey(kind.countKey, kind.unlocked);
    // For card fronts, going from 0 to 1 with offset 2 asks for
    // settings_themes_thumbnail_cardfront_03.
    showUnlockToast(node, MyHelpers::formatString(kind.iconPattern, kind.unlocked + kind.iconOffset),
                    kind.text);
  }
}

}  // namespace

void GameUser::unlockCheck(engine::Node* node, int count) {
  unlockMatches(node, count, downloadCards,
                UnlockKind{unlockedCardCount, downloadCards.size(), "unlockedCardCount",
                           "settings_themes_thumbnail_cardfront_%02d", 2,
                           LocalizedString("新しい「カード図柄」ゲット！")});
  unlockMatches(node, count, downloadCardBacks,
                UnlockKind{unlockedCardBackCount, downloadCardBacks.size(), "unlockedCardBackCount",
                           "thumbnail_cardback_%02d", 4, LocalizedString("新しい「カード背景」ゲット！")});
  unlockMatches(node, count, downloadBackgrounds,
                UnlockKind{unlockedBackgroundCount, downloadBackgrounds.size(), "unlockedBackgroundCount",
                           "thumbnail_background_%02d", 4, LocalizedString("新しい「ゲーム背景」ゲット！")});
}

// Fills the counters in memory and in the store alike, without toasts.
void GameUser::unlockAllContents() {
  unlockedCardCount = static_cast<int>(downloadCards.size());
  unlockedCardBackCount = static_cast<int>(downloadCardBacks.size());
  unlockedBackgroundCount = static_cast<int>(downloadBackgrounds.size());
  MyUserDefault* store = MyUserDefault::getInstance();
  store->setIntegerForKey("unlockedCardCount", unlockedCardCount);
  store->setIntegerForKey("unlockedCardBackCount", unlockedCardBackCount);
  store->setIntegerForKey("unlockedBackgroundCount", unlockedBackgroundCount);
}

// True while at least one design is still locked. A negative counter counts as locked, and an
// empty list with counter 0 does not.
bool GameUser::existsNoUnlockedContents() const {
  auto locked = [](int unlocked, size_t length) {
    return unlocked < 0 || static_cast<size_t>(unlocked) < length;
  };
  return locked(unlockedCardCount, downloadCards.size()) ||
         locked(unlockedCardBackCount, downloadCardBacks.size()) ||
         locked(unlockedBackgroundCount, downloadBackgrounds.size());
}

void GameUser::popupUnlocked() {
  // After unlockAllContents nothing is locked, so later calls stop here and the popup is not
  // repeated unless a list grows.
  if (!MyUserDefault::getInstance()->getBoolForKey("shared", false) || !existsNoUnlockedContents()) return;
  unlockAllContents();
  if (PopupMenuCCB* popup = PopupMenuCCB::createLayer("PopupUnlock.ccbi"))
    MyHelpers::addPopupLayer(engine::Runtime::instance().runningScene(), popup);
}
