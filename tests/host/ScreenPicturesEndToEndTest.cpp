// Pictures of the choosers, the pause screen and the message and error popups as the host shows them,
// in both languages and in a tall and a 4:3 frame, for a person to look at: kept under
// e2e-screens/<language>_<frame>/ beside the test program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/menus/ErrorScene.h"
#include "Classes/menus/MessageScene.h"
#include "Classes/screens/AppliTopScene.h"
#include "Classes/screens/PauseScene.h"
#include "Classes/screens/PlayScene.h"
#include "Classes/screens/SelectDealScene.h"
#include "engine/scene/TextLabel.h"
#include "host/EndToEnd.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace host_e2e {
namespace {

// Takes one run of the game per language and frame through a queue of steps and keeps pictures
// along the way. The add functions queue lambdas that do their work when driver.run() plays them,
// so scenes and popups are looked up inside a lambda, once they exist. Their order matters: the
// chooser steps leave a game playing, the pause and popup steps work over that game and return to
// it, and the deal chooser leaves it for another screen. The test then looks for error lines
// logged during the run.
constexpr int kKind = 5;
// Past a popup's slide-in or a screen's entrance, in 25 ms frames.
constexpr long kEntranceFrames = 20;

// Expects a run without earlier player data, since it waits for the first-run guidance before it
// opens the same chooser from a game.
void addChooserSteps(Driver& driver, const std::string& shots) {
  driver.add({"the splash hands over to the top screen", [](host::HostFrame&) { return topScreenRuns(); }});
  driver.add(popupShown("the first-run guidance opens the game-kind chooser"));
  driver.add(picture(shots + "GameSelectMenu-first-run.png"));
  for (Step& s : chooseKindInFirstRun(0)) driver.add(std::move(s));
  driver.add({"the first game plays", [](host::HostFrame&) { return playingPyramid() != nullptr; }});
  driver.add(Driver::frames("the deal settles", 60));
  driver.add(once("the game-kind chooser from the game", [] { Solitaire::GameLogic::gameSelectMenu(); }));
  driver.add(popupShown("the chooser slides in"));
  driver.add(picture(shots + "GameSelectMenu.png"));
  // frontPopup() is asked when the step runs, after the chooser has come to the front; asked while
  // queueing, it would find no chooser.
  driver.add(once("the chooser is closed", [] { MyHelpers::removePopupLayer(MyHelpers::frontPopup()); }));
  driver.add(Driver::frames("the chooser slides out", kEntranceFrames));
}

void addPauseSteps(Driver& driver, const std::string& shots) {
  driver.add(once("the pause button", [] { PlayScene::getCurrentScene()->onClickPause(); }));
  driver.add(Driver::frames("the pause screen's entrance", kEntranceFrames));
  driver.add(picture(shots + "Pause.png"));
  // Sends the key stamped with the current elapsed time and returns true at once, so it goes out a
  // single time; the wait after it gives the screen time to close.
  driver.add({"the back key closes it", [](host::HostFrame& f) {
                f.play(host::HostEvent{host::HostEvent::Kind::Back, f.elapsed(), {}, {}, 0, ""});
                return true;
              }});
  driver.add(Driver::frames("the game runs again", kEntranceFrames));
}

void addPopupSteps(Driver& driver, const std::string& shots, bool japanese) {
  // The flag is captured by value because the lambda runs in driver.run(), after this function has
  // returned and its parameter is gone.
  driver.add(once("a message", [japanese] {
    MessageScene* popup = MessageScene::createLayer();
    // A failed ASSERT_NE returns from this lambda alone, before the null popup is used.
    ASSERT_NE(popup, nullptr);
    // Message texts come from the service as they are, in the player's language.
    popup->titleLabel->setText(japanese ? "新しいデザイン" : "A new design");
    popup->detailLabel->setText(japanese ? "期間限定のデザインが\n登場しました。"
                                         : "A design for a limited time\nis out now.");
    popup->callback = [](bool) {};
    MyHelpers::addPopupLayer(nullptr, popup);
    popup->onLoad();
  }));
  driver.add(popupShown("the message slides in"));
  driver.add(picture(shots + "PopupMessage.png"));
  driver.add(once("the message is closed", [] { MyHelpers::removePopupLayer(MyHelpers::frontPopup()); }));
  driver.add(Driver::frames("the message slides out", kEntranceFrames));
  driver.add(once("an error", [] {
    ErrorScene* popup = ErrorScene::createLayer();
    ASSERT_NE(popup, nullptr);
    MyHelpers::addPopupLayer(nullptr, popup);
    popup->onLoad();
  }));
  driver.add(popupShown("the error slides in"));
  driver.add(picture(shots + "PopupError.png"));
  driver.add(once("the error is closed", [] { MyHelpers::removePopupLayer(MyHelpers::frontPopup()); }));
  driver.add(Driver::frames("the error slides out", kEntranceFrames));
}

void addDealChooserSteps(Driver& driver, const std::string& shots) {
  driver.add(once("the deal chooser", [] { AppliTopScene::toSolitaireDealList(kKind); }));
  // Null is tested first because the static pointer may not be set yet in the frames before the
  // chooser runs.
  driver.add({"the deal chooser shows", [](host::HostFrame&) {
                SelectDealScene* chooser = SelectDealScene::sCurrentScene;
                return chooser != nullptr && chooser->isRunning();
              }});
  // Past the selected square's second.
  driver.add(Driver::frames("its page and selection show", 50));
  // 50 frames of 25 ms are 1.25 s, a quarter second more than the selection needs.
  driver.add(picture(shots + "SelectDeal.png"));
}

class ScreenPicturesEndToEndTest : public ::testing::TestWithParam<Variant> {};

TEST_P(ScreenPicturesEndToEndTest, TheChoosersThePauseScreenAndThePopupsAsTheHostShowsThem) {
  const Variant v = GetParam();
  const std::string shots = picturesFolder(v.name);
  EXPECT_TRUE(inOwnProcess([&] {
    engine::testsupport::TempFolder temp("host-pictures");
    engine::testsupport::LogCapture log;
    Driver driver;
    addChooserSteps(driver, shots);
    addPauseSteps(driver, shots);
    addPopupSteps(driver, shots, v.language == "ja");
    addDealChooserSteps(driver, shots);
    // EXPECT rather than ASSERT, so the logged errors are still checked when the run itself fails.
    EXPECT_TRUE(driver.run(temp.file("writable"), v.language, v.frame)) << v.name;
    // A file a screen asks for and the package lacks would log at each use.
    const std::vector<std::string> errors = log.textsAt(engine::LogPriority::Error);
    // The streamed message is evaluated when the expectation fails, and then the list has an
    // entry, so front() is not called on an empty one.
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();
  })) << "the run "
      << v.name << " failed";
}

// The variant's name becomes the suffix of the test's name, so it must be unique and hold nothing
// but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(LanguagesAndFrames, ScreenPicturesEndToEndTest,
                         ::testing::ValuesIn(languagesAndFrames()),
                         [](const ::testing::TestParamInfo<Variant>& p) { return p.param.name; });

}  // namespace
}  // namespace host_e2e
