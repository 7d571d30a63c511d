// The back key's two roads, the keyboard and the Java side's export, end to end: each press reaches
// the front-most thing that handles it, once, on the game thread.
#include <gtest/gtest.h>

#include <thread>

#include "AppShellTestSupport.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/PopupMenu.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/foundation/PopupRestoreId.h"
#include "engine/core/InputRouter.h"
#include "engine/core/Runtime.h"
#include "jni/JavaExports.h"

namespace {

/// A screen layer that counts the back keys it is given.
class KeyScreen : public MyBaseScene {
 public:
  void onBackKey() override { ++backKeys; }
  int backKeys = 0;
};

class BackKeyRoadTest : public app_test::AppShellTest {
 protected:
  void SetUp() override {
    AppShellTest::SetUp();
    useView(engine::Size(320, 568), engine::Size(320, 568));
    MyHelpers::resetPopupsAndToasts();
    engine::InputRouter::instance().reset();
    screen = engine::createAutoreleased<KeyScreen>();
    scene = runScene({screen});
  }
  void TearDown() override {
    MyHelpers::resetPopupsAndToasts();
    engine::InputRouter::instance().reset();
    AppShellTest::TearDown();
  }

  /// The export, called as the platform calls it: from a thread attached to the Java side.
  void pressFromJava() {
    fromJavaThread(
        [](JNIEnv* env) { Java_jp_co_tarvello_util_OSServiceHelpers_onBackKeyDown(env, nullptr); });
  }

  static void pressOnKeyboard() { engine::InputRouter::instance().keyReleased(engine::KeyCode::Back); }

  KeyScreen* screen = nullptr;
  engine::Scene* scene = nullptr;
};

TEST_F(BackKeyRoadTest, FromTheJavaSideTheGenericPopupAnswersMinusOneOnce) {
  std::vector<int> answers;
  PopupMenuCCB* popup = PopupMenuCCB::createLayer("PopupBackup.ccbi");
  popup->callback = [&answers](int tag) { answers.push_back(tag); };
  MyHelpers::addPopupLayer(nullptr, popup);
  step();

  pressFromJava();
  EXPECT_EQ(MyHelpers::frontPopup(), popup) << "nothing runs on the platform's thread";
  step();  // the hand-over runs: the popup starts its slide-out
  engine::Runtime::instance().stepFrames(4, bridge_test::kFrame);
  EXPECT_EQ(answers, std::vector<int>{-1});
  EXPECT_FALSE(MyHelpers::isPopuplayerDisplayed());
  EXPECT_EQ(screen->backKeys, 0) << "the press went to the popup alone";
}

TEST_F(BackKeyRoadTest, FromTheJavaSideTheRestoreIdPopupStays) {
  std::string code = "untouched";
  PopupRestoreId* restore = PopupRestoreId::createLayer();
  restore->callback = [&code](const std::string& text) { code = text; };
  MyHelpers::addPopupLayer(nullptr, restore);
  step();

  pressFromJava();
  engine::Runtime::instance().stepFrames(5, bridge_test::kFrame);
  EXPECT_EQ(MyHelpers::frontPopup(), restore);
  EXPECT_EQ(restore->getParent(), scene);
  EXPECT_EQ(code, "untouched");
  EXPECT_EQ(screen->backKeys, 0);
}

TEST_F(BackKeyRoadTest, AScreenPausedUnderTheDropDownListHearsNeitherRoad) {
  engine::Node* anchor = engine::Node::create();
  screen->addChild(anchor);
  PopupMenu* list = PopupMenu::createPopup();
  list->setItems({"Leaderboards", "Achievements"});
  list->show(anchor, [](int) {});
  step();
  ASSERT_TRUE(screen->isPaused());

  pressOnKeyboard();
  step();
  pressFromJava();
  step();
  EXPECT_EQ(screen->backKeys, 0);

  list->close();
  pressOnKeyboard();
  step();
  pressFromJava();
  step();
  EXPECT_EQ(screen->backKeys, 2) << "once the list is gone, each press reaches the screen once";
}

}  // namespace
