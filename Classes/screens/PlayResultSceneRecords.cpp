// PlayResultScene: the per-kind records in the preference store — counts, totals and streaks.
#include "PlayResultScene.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"

namespace {

std::string kindKey(const char* pattern, int kind) {
  return MyHelpers::formatString(pattern, kind);
}

MyUserDefault& prefs() {
  return *MyUserDefault::getInstance();
}

// An int key plus `amount`, held at the int range's top instead of wrapping round.
void addToInt(const std::string& key, long long amount) {
  // Added in long long, so the sum cannot overflow before it is clamped: INT_MAX plus 1 stays
  // INT_MAX.
  const long long sum = static_cast<long long>(prefs().getIntegerForKey(key, 0)) + amount;
  prefs().setIntegerForKey(key, static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

}  // namespace

void PlayResultScene::addClearTotals() {
  addToInt(kindKey("game.clearCount.%d", mGameType), 1);
  // The sum is truncated toward zero, not the time alone: 100 + 83.45 gives 183.
  const std::string timeKey = kindKey("game.clearTotalTime.%d", mGameType);
  const double total = prefs().getIntegerForKey(timeKey, 0) + mClearTime;
  // Clamped before the cast, because converting a double outside the int range is undefined.
  prefs().setIntegerForKey(timeKey,
                           static_cast<int>(std::clamp<double>(std::trunc(total), INT_MIN, INT_MAX)));
  addToInt(kindKey("game.clearTotalPoint.%d", mGameType), mScore);
}

void PlayResultScene::updateStreaks() {
  const std::string winKey = kindKey("game.win.%d", mGameType);
  // Must be read before the next line overwrites it, since it decides whether this win continues a
  // streak.
  const bool previousWon = prefs().getBoolForKey(winKey, false);
  prefs().setBoolForKey(winKey, mCleared);
  if (!mCleared) return;
  const std::string streakKey = kindKey("game.serialwin.%d", mGameType);
  const std::string maxKey = kindKey("game.serialwinmax.%d", mGameType);
  // A win after a win: a streak of 3 becomes 4, and a best of 3 rises to 4 with it, while a best
  // of 9 stays.
  if (previousWon) {
    addToInt(streakKey, 1);
    const int streak = prefs().getIntegerForKey(streakKey, 0);
    if (prefs().getIntegerForKey(maxKey, 0) < streak) prefs().setIntegerForKey(maxKey, streak);
    prefs().setIntegerForKey(kindKey("game.seriallose.%d", mGameType), 0);
    return;
  }
  // A win after a game not won starts the streak at 1. reportLose leaves the 0 that this test
  // looks for.
  if (prefs().getIntegerForKey(streakKey, 0) == 0) prefs().setIntegerForKey(streakKey, 1);
  if (prefs().getIntegerForKey(maxKey, 0) == 0) prefs().setIntegerForKey(maxKey, 1);
}

// Works on the kind passed in, not on mGameType, and uses the same keys as updateStreaks.
void PlayResultScene::reportLose(int kind) {
  const std::string winKey = kindKey("game.win.%d", kind);
  const bool previousWon = prefs().getBoolForKey(winKey, false);
  prefs().setBoolForKey(winKey, false);
  if (!previousWon) addToInt(kindKey("game.seriallose.%d", kind), 1);
  // Ends the winning streak but leaves the best one, which is stored under its own key.
  prefs().setIntegerForKey(kindKey("game.serialwin.%d", kind), 0);
}
