// Backup on one device and restore on another, the whole app on the host against the local service
// on loopback: a player registers, clears a deal and sets options, backs up (the completion popup
// shows the transfer code); a fresh install on a second folder restores with that code (the
// confirmation shows the code and the nickname, the completion opens play), and the statistics, the
// cleared marks, the day counts, the design choice and the options match the first device's.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Classes/cardgame/AutoPlayManager.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/foundation/PopupRestoreId.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/player/GameUser.h"
#include "Classes/rules/Pyramid.h"
#include "Classes/screens/PlayScene.h"
#include "engine/scene/TextLabel.h"
#include "engine/storage/KeyValueStore.h"
#include "fixtures/ScriptedService.h"
#include "host/EndToEnd.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"

namespace host_e2e {
namespace {

namespace fs = std::filesystem;

// Name of the file in a device's writable folder that holds its cloud backup. The first run leaves
// it behind, and the test copies it into the second folder before that device starts, so the
// restore there finds a backup made elsewhere.
constexpr const char* kCloudFile = "desktop-cloud-backup.json";

// The front popup once it can take a press, or null while there is none, while it is of another
// type or while an action still runs on it. Steps poll this on each frame and return false on
// null, so a press just waits for a later frame until the step's budget is spent.
PopupMenuCCB* frontMenu() {
  auto* popup = dynamic_cast<PopupMenuCCB*>(MyHelpers::frontPopup());
  // Touches and presses wait for the slide-in to end.
  return popup != nullptr && popup->getNumberOfRunningActions() == 0 ? popup : nullptr;
}

// Joins the texts of the labels that carry the tag, with a line break between them. Nodes that are
// not text labels are skipped, and no match gives an empty string, which the steps here treat as
// not shown yet.
std::string labelText(engine::Node* popup, int tag) {
  std::string text;
  for (engine::Node* node : MyHelpers::findByTagAll(popup, tag)) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node))
      text += (text.empty() ? "" : "\n") + label->getText();
  }
  return text;
}

// Calls the popup's click handler directly, without a touch. A negative tag, or one the popup does
// not hold, goes to the close handler instead, so press(name, -1) answers a popup by closing it.
Step press(const std::string& name, int tag) {
  return {name, [tag](host::HostFrame&) {
            PopupMenuCCB* popup = frontMenu();
            if (popup == nullptr) return false;
            engine::Node* button = MyHelpers::findByTag(popup, tag);
            if (tag < 0 || button == nullptr) {
              popup->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
            } else {
              popup->onClickButton(button, engine::ButtonEvent::TouchUpInside);
            }
            return true;
          }};
}

/// What the restore must carry over, as the files hold it.
std::string playData(const fs::path& folder) {
  // The marks, not the dates: a restored clear carries the restore's own date.
  return storedView(
      folder,
      {"userId", "digit", "game.playCount.5", "game.clearCount.5", "game.serialwin.5", "app.allClearCount",
       "Solitaire_5.0", "Sol.op.stockLocate", "unlockedCardBackCount", "options.cardBackNo",
       "options.soundEnabled", "selectGame"},
      {"SELECT idx, played, cleared IS NOT NULL FROM winning_data WHERE played = 1 ORDER BY idx",
       "SELECT cleared_date, cleared_count FROM cleared_counts WHERE cleared_count > 0 ORDER BY "
       "cleared_date"});
}

// The start dialog's button as a player taps it, once the dialog is up.
std::vector<Step> tapStartDialog(const std::string& name, int tag) {
  // The tap steps are built before the dialog exists. The first step stores the button's centre
  // here, and the tap's down step reads it on a later frame, so the lambdas share one point
  // through the pointer.
  auto button = std::make_shared<engine::Vec2>();
  std::vector<Step> steps{{name + ": the start dialog is up", [button, tag](host::HostFrame&) {
                             PopupMenuCCB* dialog = startDialogShown();
                             if (dialog == nullptr) return false;
                             *button = centreOf(MyHelpers::findByTag(dialog, tag));
                             return true;
                           }}};
  for (Step& s : tapAt(name, [button] { return *button; })) steps.push_back(std::move(s));
  return steps;
}

// Holds what both runs share: the service, its settings file and a temporary folder with one
// subfolder per device. Each run is a forked child, so what it sets in memory is lost at its end,
// and its results reach the test through files in this folder.
class BackupRestoreEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so no run starts without a
    // service.
    ASSERT_TRUE(service.start());
    settings = service.settingsFile();
  }
  void TearDown() override { Constant::resetSettings(); }
  // Driver::run calls this after filling in the options, so it replaces the settings file of the
  // service that the driver starts for itself. Both devices then talk to the one service of the
  // fixture.
  void useService(host::HostOptions& options) { options.settingsFile = settings; }

  // Belongs to the test's own process and not to either run, so it keeps serving from the first
  // device to the second.
  ServiceProcess service;
  std::string settings;
  engine::testsupport::TempFolder folder{"backup-restore"};
};

TEST_F(BackupRestoreEndToEndTest, ABackupOfOneDeviceRestoredOnAFreshOneCarriesItsPlayDataOver) {
  const fs::path first = fs::path(folder.path()) / "first";
  const fs::path second = fs::path(folder.path()) / "second";
  const fs::path shots = engine::testsupport::screenshotFolder();
  // Filled by the test between the two runs; the second child gets the value with its copy of the
  // memory when it is forked.
  auto code = std::make_shared<std::string>();

  // Failures inside the child reach the test as its exit code, which this assertion checks.
  // Without a good first run there is nothing to restore, so the test stops here.
  ASSERT_TRUE(inOwnProcess([&] {
    Driver driver;
    driver.answerStartDialogInSteps();
    for (Step& s : tapStartDialog("the start dialog: start afresh", 1)) driver.add(std::move(s));
    // The last value is the step's budget in frames: at 25 ms a frame, 800 frames are 20 s of app
    // time.
    driver.add({"the first-run flow reaches the first game",
                [](host::HostFrame&) { return PlayScene::getCurrentScene() != nullptr; }, 800});
    for (Step& s : chooseKindInFirstRun(0)) driver.add(std::move(s));
    // The moves cannot be planned ahead, because the deal is known only once it lies on the table.
    // The step reads the solution stored for that deal and queues the touches right behind itself,
    // ahead of the result screen's step below.
    driver.add({"the first game plays; its stored solution is played", [&driver](host::HostFrame&) {
                  Pyramid* game = playingPyramid();
                  if (game == nullptr || !tableSettled(*game)) return false;
                  AutoPlayManager list;
                  EXPECT_TRUE(list.load(storedSolution(game->gameType, PlayScene::dealId)));
                  std::vector<Step> moves;
                  for (std::size_t i = 0; i < list.playItems.size(); ++i) {
                    for (Step& s : touchesFor(list.playItems[i], "move " + std::to_string(i + 1))) {
                      moves.push_back(std::move(s));
                    }
                  }
                  driver.then(std::move(moves));
                  return true;
                }});
    driver.add(
        {"the result follows the clear", [](host::HostFrame&) { return resultScreen() != nullptr; }, 900});
    driver.add({"options and a design are chosen", [](host::HostFrame&) {
                  SolitaireOptions::getInstance()->stockLocate = 1;
                  SolitaireOptions::getInstance()->save();
                  MyUserDefault* prefs = MyUserDefault::getInstance();
                  prefs->setIntegerForKey("unlockedCardBackCount", 1);
                  prefs->setIntegerForKey("options.cardBackNo", 2);
                  prefs->synchronize();
                  // Comes after save and synchronize, so the backup starts with the chosen options
                  // and design already stored.
                  GameUser::getInstance()->startBackupFlow();
                  return true;
                }});
    driver.add(press("the backup is confirmed", 1));
    driver.add({"the completion shows the transfer code", [&](host::HostFrame&) {
                  PopupMenuCCB* popup = frontMenu();
                  if (popup == nullptr) return false;
                  const std::string shown = labelText(popup, 11);
                  // Another popup may still be in front, or the label may not be filled yet: try
                  // again on the next frame.
                  if (shown.empty()) return false;
                  // The expected code is worked out from the user id in the child's memory, as the
                  // id comes from the registration in this run.
                  EXPECT_EQ(shown, MyHelpers::createNumberFromNumber(
                                       std::atoi(GameUser::getInstance()->userId.c_str())));
                  // The test cannot see the child's memory, so the code leaves it in a file. The
                  // stream is a temporary and is closed at the end of this statement; the child
                  // ends with _exit, which would not flush an open one.
                  std::ofstream(fs::path(folder.path()) / "code.txt") << shown;
                  return true;
                }});
    driver.add(Driver::frames("the popup slides in", 20));
    driver.add(picture((shots / "BackupComplete_en.png").string()));
    EXPECT_TRUE(driver.run(first.string(), "en", engine::Size(640, 1136),
                           [this](host::HostOptions& o) { useService(o); }));
  }));
  // A missing file leaves the string empty, and >> stops at white space, so a code shown in groups
  // or on two lines would also miss the six characters checked next.
  std::ifstream(fs::path(folder.path()) / "code.txt") >> *code;
  ASSERT_EQ(code->size(), 6u);
  ASSERT_TRUE(fs::exists(first / kCloudFile));
  // The same account on the second device: its cloud holds the first device's backup.
  fs::create_directories(second);
  // copy_file does not make the target folder, hence the call before it. No preference file or
  // database is copied, so the device is still a fresh install.
  fs::copy_file(first / kCloudFile, second / kCloudFile);

  ASSERT_TRUE(inOwnProcess([&] {
    Driver driver;
    driver.answerStartDialogInSteps();
    for (Step& s : tapStartDialog("the start dialog: restore", 2)) driver.add(std::move(s));
    driver.add({"the transfer code is typed", [code](host::HostFrame&) {
                  auto* input = dynamic_cast<PopupRestoreId*>(MyHelpers::frontPopup());
                  // The same wait as in frontMenu, written out because the step needs the popup as
                  // a PopupRestoreId to reach its edit box.
                  if (input == nullptr || input->getNumberOfRunningActions() > 0) return false;
                  input->editBox->setText(*code);
                  input->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
                  return true;
                }});
    driver.add({"the confirmation shows the code",
                [code](host::HostFrame&) {
                  PopupMenuCCB* popup = frontMenu();
                  if (popup == nullptr) return false;
                  const std::string text = labelText(popup, 10);
                  // The popup is recognised by the code in its text, so any other popup in front
                  // only keeps the step waiting.
                  if (text.find(*code) == std::string::npos) return false;
                  return true;
                },
                800});
    driver.add(Driver::frames("the popup slides in", 20));
    driver.add(picture((shots / "RestoreConfirm_en.png").string()));
    driver.add(press("the takeover is confirmed", 1));
    driver.add({"the completion popup",
                [](host::HostFrame&) {
                  PopupMenuCCB* popup = frontMenu();
                  return popup != nullptr &&
                         labelText(popup, 10) == LocalizedString("Your data was restored.");
                },
                800});
    driver.add(Driver::frames("the popup slides in", 20));
    driver.add(picture((shots / "RestoreComplete_en.png").string()));
    // The data as the restore left it, before the play it opens counts a new game.
    driver.add({"the restored data is kept aside", [&](host::HostFrame&) {
                  const fs::path kept = fs::path(folder.path()) / "restored";
                  fs::create_directories(kept);
                  // These are the two files storedView reads: the preferences and the deal
                  // database.
                  for (const char* name : {"UserDefault.xml", "solitaire2.db"})
                    fs::copy_file(second / name, kept / name, fs::copy_options::overwrite_existing);
                  return true;
                }});
    driver.add(press("the completion is answered", -1));
    driver.add({"play starts on the restored data",
                [](host::HostFrame&) { return playingScreen() != nullptr; }, 800});
    EXPECT_TRUE(driver.run(second.string(), "en", engine::Size(640, 1136),
                           [this](host::HostOptions& o) { useService(o); }));
  }));
  // Both sides list the same keys and rows in the same order, so a mismatch shows the key it
  // belongs to. A key missing on both devices reads "(none)" twice and counts as equal.
  EXPECT_EQ(playData(fs::path(folder.path()) / "restored"), playData(first));
}

}  // namespace
}  // namespace host_e2e
