// GameOptions: loading from and saving to the preference store, and the check of downloaded designs.
#include "GameOptions.h"

#include "MyHelpers.h"
#include "MyOSService.h"
#include "MyUserDefault.h"
#include "engine/log/Log.h"
#include "engine/resources/Files.h"

namespace {

// Keeps one set of options in memory and mirrors it to the preference store. The first
// getInstance() creates the object, load() reads the store over the member start values, and
// checkFileContents() then resets chosen downloads whose files cannot be used. Callers change the
// members directly, so a change reaches the store only through save(). Design numbers pass through
// designOrDefault() both when read and when turned into a file name.
constexpr const char* kTag = "GameOptions";

constexpr const char* kSoundEnabledKey = "options.soundEnabled";
constexpr const char* kNotificationEnabledKey = "options.notificationEnabled";
constexpr const char* kRankingKey = "options.ranking";
constexpr const char* kGhostKey = "options.ghost";
constexpr const char* kCardNoKey = "options.cardNo";
constexpr const char* kCardBackNoKey = "options.cardBackNo";
constexpr const char* kBackgroundNoKey = "options.backgroundNo";

// Designs below these numbers are packaged with the app.
constexpr int kBuiltInCardFronts = 2;
constexpr int kBuiltInCardBacks = 4;
constexpr int kBuiltInBackgrounds = 4;
// From this design number on, the card-back file carries the number plus one.
constexpr int kFirstShiftedCardBack = GameOptions::kCampaignDesign;

// An unknown kind counts as having no built-in designs, so designSheetName() places all its sheets
// under the writable folder.
int builtInCount(const std::string& kind) {
  if (kind == GameOptions::kCardKey) return kBuiltInCardFronts;
  if (kind == GameOptions::kCardBackKey) return kBuiltInCardBacks;
  if (kind == GameOptions::kBackgroundKey) return kBuiltInBackgrounds;
  return 0;
}

// A stored design number is outside input (a restore writes the store, 1e300 as the largest int).
int readDesignNumber(const char* key) {
  const int n = MyUserDefault::getInstance()->getIntegerForKey(key, 0);
  // The number is kept only when designOrDefault() leaves it unchanged: 98 stays, while 99 and -1
  // are logged and become 0.
  if (n == GameOptions::designOrDefault(n)) return n;
  engine::logf(engine::LogPriority::Warn, kTag, "%s holds %d, which is no design; using design 0", key, n);
  return 0;
}

bool isUsableSheet(const std::string& sheet) {
  return engine::Files::instance().exists(sheet) && MyHelpers::isValidTextureAtlas(sheet);
}

bool isUsableImage(const std::string& path) {
  return engine::Files::instance().exists(path) && MyHelpers::isValidTextureImageFile(path);
}

void fallBack(int& design, const char* what) {
  engine::logf(engine::LogPriority::Info, kTag, "%s design %d is missing or unusable; using design 0", what,
               design);
  // The reference is the option itself, so it is overwritten only after the log line has used the
  // rejected number.
  design = 0;
}

}  // namespace

GameOptions* GameOptions::sInstance = nullptr;

GameOptions* GameOptions::getInstance() {
  if (sInstance == nullptr) {
    sInstance = new GameOptions();
    sInstance->load();
  }
  return sInstance;
}

GameOptions* GameOptions::restart() {
  if (sInstance != nullptr) {
    GameOptions* old = sInstance;
    // Cleared before the release, so that getInstance() below builds and loads a new object
    // instead of answering the old one.
    sInstance = nullptr;
    old->release();
  }
  return getInstance();
}

void GameOptions::load() {
  MyUserDefault* store = MyUserDefault::getInstance();
  // Each switch passes its current value as the default, so a key absent from the store keeps the
  // start value from the header.
  soundEnabled = store->getBoolForKey(kSoundEnabledKey, soundEnabled);
  notificationEnabled = store->getBoolForKey(kNotificationEnabledKey, notificationEnabled);
  rankingEnabled = store->getBoolForKey(kRankingKey, rankingEnabled);
  ghostEnabled = store->getBoolForKey(kGhostKey, ghostEnabled);
  cardNo = readDesignNumber(kCardNoKey);
  cardBackNo = readDesignNumber(kCardBackNoKey);
  backgroundNo = readDesignNumber(kBackgroundNoKey);
  // Must follow the three design reads, since it tests the numbers just loaded.
  checkFileContents();
}

void GameOptions::save() {
  MyUserDefault* store = MyUserDefault::getInstance();
  store->setBoolForKey(kSoundEnabledKey, soundEnabled);
  store->setBoolForKey(kNotificationEnabledKey, notificationEnabled);
  store->setBoolForKey(kGhostKey, ghostEnabled);
  store->setIntegerForKey(kCardNoKey, cardNo);
  store->setIntegerForKey(kCardBackNoKey, cardBackNo);
  store->setIntegerForKey(kBackgroundNoKey, backgroundNo);
  store->setBoolForKey(kRankingKey, rankingEnabled);
  // Flushed before the backup notice goes out, so the notice follows the complete set of values.
  store->synchronize();
  MyOSService::backupDataChanged();
}

void GameOptions::checkFileContents() {
  // Built-in designs skip the file test. Card design 2 is the first downloaded one and needs a
  // usable "card3.plist" in the writable folder.
  if (cardNo >= kBuiltInCardFronts && !isUsableSheet(designSheetName(kCardKey, cardNo)))
    fallBack(cardNo, "card-front");
  if (cardBackNo >= kBuiltInCardBacks && !isUsableImage(cardBackFilePath(cardBackNo)))
    fallBack(cardBackNo, "card-back");
  if (backgroundNo >= kBuiltInBackgrounds && !isUsableSheet(designSheetName(kBackgroundKey, backgroundNo)))
    fallBack(backgroundNo, "background");
}

int GameOptions::designOrDefault(int n) {
  return n >= 0 && n <= kLastDesign ? n : 0;
}

std::string GameOptions::designSheetName(const std::string& kind, int n) {
  // NOTE: the player data's design downloads name their sheets by the same rule.
  const int design = designOrDefault(n);
  // Sheet files count from 1: card design 1 is the packaged "card2.plist", and campaign design 98
  // gives "card99.plist".
  const std::string name = kind + std::to_string(design + 1) + ".plist";
  if (design < builtInCount(kind)) return name;
  return MyHelpers::getWritablePath() + name;
}

std::string GameOptions::cardBackFilePath(int n) {
  const int design = designOrDefault(n);
  // Card-back files carry the design number itself, so only the campaign design needs a shift to
  // reach 99: 97 gives "card_back_97.png", 98 gives "card_back_99.png".
  const int fileId = design >= kFirstShiftedCardBack ? design + 1 : design;
  return MyHelpers::getWritablePath() + kCardBackKey + std::to_string(fileId) + ".png";
}
