// The message popup: the title fit, OK and close after the slide-out, the back key answering as
// close, a forced message that cannot be dismissed, and the loading overlay beneath.
#include "Classes/menus/MessageScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/foundation/LoadingScene.h"
#include "engine/device/Device.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "foundation/PopupTestSupport.h"

namespace {

using foundation_test::PopupTest;

// Checks how the message popup sizes its title and picture on loading, and when and how often it
// answers. show fills in the texts, the forced flag and the callback before it queues and loads
// the popup, and the callback appends each answer to a list the tests compare. The two sizing
// tests only load the popup and never queue it. Game time moves only through step and advance,
// which lets a test look at the middle of the slide-out.
class MessageSceneTest : public PopupTest {
 protected:
  /// A message queued over the screen and slid into place, as the player-data code shows it.
  MessageScene* show(bool forced, const std::string& title = "News") {
    MessageScene* popup = MessageScene::createLayer();
    EXPECT_NE(popup, nullptr);
    // Set before onLoad, which chooses the title's size from the text it finds.
    popup->titleLabel->setText(title);
    popup->detailLabel->setText("A new design is out.");
    popup->forced = forced;
    popup->callback = [this](bool ok) { answers.push_back(ok); };
    MyHelpers::addPopupLayer(scene, popup);
    popup->onLoad();
    advance(0.25f);
    return popup;
  }

  // True stands for OK, false for close or the back key, in the order they arrived.
  std::vector<bool> answers;
};

TEST_F(MessageSceneTest, LongTitlesAreDrawnSmallerByTheirLengthInBytes) {
  struct Case {
    std::string title;
    float factor;
  };
  // The cases sit on both sides of each limit: up to 20 bytes keeps the full size, 21 to 30 gives
  // 0.9 and 31 or more gives 0.7. These Japanese characters take three bytes each in UTF-8, so
  // nine of them make 27 bytes and fall under 0.9.
  const Case cases[] = {
      {std::string(20, 'a'), 1.0f},           {std::string(21, 'a'), 0.9f}, {std::string(30, 'a'), 0.9f},
      {std::string(31, 'a'), 0.7f},           {"お知らせです", 1.0f},  // 6 characters, 18 bytes
      {"新しいお知らせです", 0.9f},                                    // 9 characters, 27 bytes
      {"新しいデザインのお知らせです", 0.7f},                          // 14 characters, 42 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    MessageScene* popup = MessageScene::createLayer();
    ASSERT_NE(popup, nullptr);
    // Taken before onLoad shrinks the label. Each case has a popup of its own, so the factors do
    // not multiply.
    const float size = popup->titleLabel->getFontSize();
    popup->titleLabel->setText(c.title);
    popup->callback = [](bool) {};
    popup->onLoad();
    EXPECT_FLOAT_EQ(popup->titleLabel->getFontSize(), size * c.factor);
  }
}

TEST_F(MessageSceneTest, ThePictureIsHalvedOnlyOnASmallIPhoneScreen) {
  struct Case {
    engine::Platform platform;
    float frameWidth;
    float scale;
  };
  // The second case changes only the width and the third only the platform, which shows that both
  // conditions are needed for the half size.
  const Case cases[] = {
      {engine::Platform::IPhone, 320, 0.5f},
      {engine::Platform::IPhone, 640, 1.0f},
      {engine::Platform::Android, 320, 1.0f},
  };
  // The platform is shared by the whole process, so it is put back after the loop.
  const engine::Platform saved = engine::Device::platform();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameWidth);
    engine::Device::setPlatform(c.platform);
    // The height keeps the design's proportions: a width of 640 gives 1136, so the 320 by 568
    // design fills the frame without borders.
    engine::View* view = engine::View::create("test", engine::Size(c.frameWidth, 568 * c.frameWidth / 320));
    view->setDesignResolutionSize(320, 568, engine::ResolutionPolicy::ShowAll);
    // The view has to be in place before the popup is created and loaded, or the popup would see
    // the previous frame width.
    engine::Runtime::instance().setView(view);
    MessageScene* popup = MessageScene::createLayer();
    ASSERT_NE(popup, nullptr);
    popup->onLoad();
    EXPECT_FLOAT_EQ(popup->image->getScale(), c.scale);
  }
  engine::Device::setPlatform(saved);
}

TEST_F(MessageSceneTest, OpeningPlaysTheLongSoundAndKeepsTheCloseButton) {
  MessageScene* popup = show(false);
  EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"se_bpop_1"});
  EXPECT_TRUE(popup->closeButton->isVisible());
  EXPECT_EQ(MyHelpers::frontPopup(), popup);
  EXPECT_TRUE(screen->isPaused());
}

TEST_F(MessageSceneTest, EachWayOutAnswersOnceTheSlideOutIsOver) {
  struct Case {
    const char* what;
    std::function<void(MessageScene*)> act;
    bool answer;
    std::vector<std::string> sounds;  // after the opening sound
  };
  // The last two cases act again while the panel is sliding out. A second tap sounds again but
  // adds no answer, and a back key after OK does not turn the answer into false.
  const Case cases[] = {
      {"OK",
       [](MessageScene* p) { p->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside); },
       true,
       {"se_bpop_1"}},
      {"close",
       [](MessageScene* p) { p->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside); },
       false,
       {}},
      // The back key answers as close does, so a flow waiting on the message goes on.
      {"back key", [](MessageScene*) { MyHelpers::deliverBackKey(); }, false, {}},
      {"OK tapped twice",
       [](MessageScene* p) {
         p->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
         p->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
       },
       true,
       {"se_bpop_1", "se_bpop_1"}},
      {"back key during the slide-out",
       [](MessageScene* p) {
         p->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
         MyHelpers::deliverBackKey();
       },
       true,
       {"se_bpop_1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one fixture, so the answer of the previous case has to go first.
    answers.clear();
    engine::Ref<MessageScene> popup(show(false));
    // Reset after show, so the opening sound is not counted among the sounds of the way out.
    engine::Audio::reset();
    c.act(popup.get());
    step(0.05f);  // half the 0.1 s slide-out
    EXPECT_TRUE(answers.empty()) << "not before the panel has slid out";
    // Together with the 0.05 s above this goes well past the 0.1 s slide-out.
    advance(0.25f);
    EXPECT_EQ(answers, std::vector<bool>{c.answer});
    EXPECT_EQ(effectsPlayed(), c.sounds);
    EXPECT_FALSE(MyHelpers::isPopuplayerDisplayed());
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_FALSE(screen->isPaused());
    EXPECT_EQ(screen->backKeys, 0) << "the screen beneath heard no back key";
  }
}

TEST_F(MessageSceneTest, AForcedMessageCannotBeDismissed) {
  MessageScene* popup = show(true);
  EXPECT_FALSE(popup->closeButton->isVisible());
  // The key is swallowed: the message gives no answer, and the screen beneath must not hear it
  // either.
  MyHelpers::deliverBackKey();
  popup->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
  advance(0.25f);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(MyHelpers::frontPopup(), popup);
  EXPECT_EQ(screen->backKeys, 0);
  for (int press = 0; press < 3; ++press) {
    popup->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
    // Every press gets time of its own, because in an ordinary message two taps without a pause
    // yield a single answer.
    advance(0.25f);
  }
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true})) << "OK answers each time";
  EXPECT_EQ(MyHelpers::frontPopup(), popup) << "and the popup stays";
  EXPECT_EQ(popup->getParent(), scene);
  EXPECT_TRUE(screen->isPaused());
}

TEST_F(MessageSceneTest, TheLoadingOverlayBeneathTakesItsPauseBackAfterAnAnswer) {
  LoadingScene* overlay = LoadingScene::createLayer();
  overlay->startAnimation(scene);
  step();
  show(false)->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
  advance(0.25f);
  EXPECT_EQ(answers, std::vector<bool>{true});
  // The answer has already arrived; the extra time is for the overlay to pause the screen again.
  advance(0.25f);
  EXPECT_TRUE(screen->isPaused()) << "the overlay pauses the screen again";
  EXPECT_FALSE(overlay->isPaused());
}

}  // namespace
