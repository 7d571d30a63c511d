// The player's options common to every game kind: sound switches and volume, reminders, the online
// ranking and the chosen designs of card fronts, card backs and the table background.
#pragma once

#include <string>

#include "engine/base/Object.h"

/// One instance, loaded from the preference store on first use. Users read and change the members
/// directly and call save() after a change; nobody keeps the pointer across restart().
class GameOptions : public engine::Object {
 public:
  /// The instance; the first call loads the stored values over the start values, then checks the designs.
  static GameOptions* getInstance();
  /// Drops the instance and answers a new one loaded from the store again (after a restore).
  static GameOptions* restart();

  /// Stores the seven stored options ("options.soundEnabled", "options.notificationEnabled",
  /// "options.ghost", "options.cardNo", "options.cardBackNo", "options.backgroundNo",
  /// "options.ranking", in this order), flushes the store, then notifies the backup agent once more.
  /// volume and bgmEnabled are never stored.
  void save();
  /// A chosen downloaded design whose file is missing or does not decode falls back to design 0.
  /// The corrections are stored by the next save().
  void checkFileContents();

  /// Master volume of effects and music; not stored.
  float volume = 0.5f;
  bool soundEnabled = true;
  /// Background music; not stored, off at every launch until the top screen's sound button sets it.
  bool bgmEnabled = false;
  bool notificationEnabled = true;
  bool rankingEnabled = true;
  /// Stored and restored only.
  bool ghostEnabled = false;
  /// Card-front design: 0 and 1 built in, higher ones downloaded sheets.
  int cardNo = 0;
  /// Card-back design: 0 to 3 built in, higher ones downloaded images.
  int cardBackNo = 0;
  /// Table-background design: 0 to 3 built in, higher ones downloaded sheets.
  int backgroundNo = 0;

  /// The campaign design of every kind; its files carry the number 99.
  static constexpr int kCampaignDesign = 98;
  /// The highest design number of every kind: the downloadable designs lie below the campaign one.
  static constexpr int kLastDesign = kCampaignDesign;
  /// The design number itself when a design of that number can exist (0 to kLastDesign), else the
  /// default design 0: stored numbers are outside input.
  static int designOrDefault(int n);

  /// Design kind keys.
  static constexpr const char* kCardKey = "card";
  static constexpr const char* kCardBackKey = "card_back_";
  static constexpr const char* kBackgroundKey = "background";

  /// The sheet of design n of a kind: kind + (n + 1) + ".plist", a packaged name for a built-in
  /// design, else under the writable folder; n outside the designs names design 0. The file is not
  /// checked.
  static std::string designSheetName(const std::string& kind, int n);
  /// The image of a downloaded card back: "<writable>card_back_<id>.png", id = n, or n + 1 from 98 on
  /// (the campaign design 98 is kept in file 99); n outside the designs names design 0.
  static std::string cardBackFilePath(int n);

  ~GameOptions() override = default;

 private:
  GameOptions() = default;
  void load();

  static GameOptions* sInstance;
};
