// MyHelpers: three-place high-score lists kept as int preferences "<name>.1" to "<name>.3".
#include "MyHelpers.h"

#include "MyUserDefault.h"

namespace {

constexpr int kPlaces = 3;

std::string placeKey(const std::string& name, int place) {
  return name + "." + std::to_string(place);
}

// NOTE: a longer name would not fit the key buffer, and a cut key loses its place number, so all
// three places would share one key.
bool usableName(const std::string& name) {
  if (name.size() <= MyHelpers::kMaxHighScoreNameLength) return true;
  MyHelpers::log("high scores: a name of %zu characters is longer than %zu; list not used", name.size(),
                 MyHelpers::kMaxHighScoreNameLength);
  return false;
}

}  // namespace

std::vector<int> MyHelpers::getHighScores(const std::string& name) {
  std::vector<int> scores;
  if (!usableName(name)) return scores;
  MyUserDefault* prefs = MyUserDefault::getInstance();
  for (int place = 1; place <= kPlaces; ++place) {
    int value = prefs->getIntegerForKey(placeKey(name, place));
    if (value < 1) break;
    scores.push_back(value);
  }
  return scores;
}

int MyHelpers::addHighScore(const std::string& name, int score) {
  if (score <= 0 || !usableName(name)) return -1;
  std::vector<int> scores = getHighScores(name);
  size_t place = 0;
  while (place < scores.size() && scores[place] > score) ++place;
  if (place >= static_cast<size_t>(kPlaces)) return -1;
  scores.insert(scores.begin() + static_cast<std::ptrdiff_t>(place), score);
  if (scores.size() > static_cast<size_t>(kPlaces)) scores.resize(kPlaces);
  MyUserDefault* prefs = MyUserDefault::getInstance();
  for (size_t i = 0; i < scores.size(); ++i)
    prefs->setIntegerForKey(placeKey(name, static_cast<int>(i) + 1), scores[i]);
  return static_cast<int>(place);
}
