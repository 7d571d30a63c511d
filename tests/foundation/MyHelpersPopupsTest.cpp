// The popup queue: one popup on screen, the screen beneath paused, the play clock held until the
// last popup closes, scene changes, the slide timings and the back key's one road.
#include <gtest/gtest.h>

#include "Classes/foundation/LoadingScene.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/foundation/PopupRestoreId.h"
#include "Classes/foundation/Toast.h"
#include "PopupTestSupport.h"
#include "engine/audio/Audio.h"

namespace {

using foundation_test::PopupTest;

// Replaces the questions and calls that the popup code sends to the play screen with counters and
// flags, so the tests can see when the clock is held and released without a real game.
class PopupQueueTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    // Taken by reference, so the assignments change the hooks the helpers use. The lambdas read
    // the members at the time of the call, which lets a test set a flag after SetUp.
    MyHelpers::Neighbours& outer = MyHelpers::neighbours();
    outer.playScreenExists = [this] { return playScreen; };
    outer.pauseTimer = [this] { ++pauses; };
    outer.resumeTimer = [this] { ++resumes; };
    outer.gameInPlay = [this] { return playing; };
  }

  // The callback keeps the pointer to the answers, so the vector has to outlive any close that may
  // still report. Several popups can share one vector when just the order or number of reports
  // matters.
  PopupMenuCCB* menu(std::vector<int>* answers) {
    PopupMenuCCB* popup = PopupMenuCCB::createLayer("PopupBackup.ccbi");
    popup->callback = [answers](int tag) { answers->push_back(tag); };
    return popup;
  }

  bool playScreen = true;
  bool playing = false;
  int pauses = 0;
  int resumes = 0;
};

TEST_F(PopupQueueTest, OnlyTheFrontPopupShowsAndTheClockHoldsUntilTheLastCloses) {
  std::vector<int> answers;
  // Held: the queue releases each popup once it has closed, and the test still looks at it.
  engine::Ref<PopupMenuCCB> first = menu(&answers);
  engine::Ref<PopupMenuCCB> second = menu(&answers);
  MyHelpers::addPopupLayer(scene, first);
  MyHelpers::addPopupLayer(scene, second);
  step();
  EXPECT_EQ(first->getParent(), scene);
  EXPECT_EQ(second->getParent(), nullptr);
  // The pause reaches the screen but spares the popup on show, which has to keep moving and taking
  // input.
  EXPECT_TRUE(screen->isPaused());
  EXPECT_FALSE(first->isPaused());
  EXPECT_EQ(pauses, 1);

  // Closing takes time: the panel slides out for 0.1 seconds, and the next popup appears after
  // that. The 0.25 seconds below leave room for it.
  MyHelpers::removePopupLayer(first);
  advance(0.25f);
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(second->getParent(), scene);
  EXPECT_TRUE(screen->isPaused());
  EXPECT_EQ(resumes, 0) << "the clock stays paused between two queued popups";

  MyHelpers::removePopupLayer(second);
  advance(0.25f);
  EXPECT_FALSE(MyHelpers::isPopuplayerDisplayed());
  EXPECT_FALSE(screen->isPaused());
  // One pause and one resume for two popups: the calls go with the queue filling and emptying, not
  // with each popup.
  EXPECT_EQ(resumes, 1);
}

// The parent passed to addPopupLayer chooses the entrance as well as the place. A given parent
// moves the panel to its start position within the call itself, before any frame has run.
TEST_F(PopupQueueTest, AnExplicitParentSlidesInFromBelowANullParentShowsInPlace) {
  PopupMenuCCB* sliding = PopupMenuCCB::createLayer("PopupBackup.ccbi");
  engine::Node* panel = panelOf(sliding);
  // Read before the popup is queued, because addPopupLayer moves the panel away from its laid-out
  // place.
  const engine::Vec2 laidOut = panel->getPosition();
  MyHelpers::addPopupLayer(scene, sliding);
  EXPECT_FLOAT_EQ(panel->getPositionX(), 160);
  // Minus half its height puts a centred panel just under the lower edge: a panel 200 high would
  // start at -100, with its top at 0.
  EXPECT_FLOAT_EQ(panel->getPositionY(), -panel->getBoundingBox().size.height / 2);
  advance(0.125f);
  // Checked partway, so a panel that jumped straight to its final place would fail here.
  EXPECT_LT(panel->getPositionY(), laidOut.y);
  step();
  EXPECT_FLOAT_EQ(panel->getPositionY(), laidOut.y);
  // The first popup has to be gone before the next part, or the second one would wait behind it
  // and not show at once.
  MyHelpers::removePopupLayer(sliding);
  advance(0.25f);

  PopupMenuCCB* inPlace = PopupMenuCCB::createLayer("PopupBackup.ccbi");
  engine::Node* still = panelOf(inPlace);
  const engine::Vec2 where = still->getPosition();
  MyHelpers::addPopupLayer(nullptr, inPlace);
  // With a null parent the popup goes to the running scene, which is the fixture's scene here.
  EXPECT_EQ(inPlace->getParent(), scene);
  EXPECT_EQ(still->getPosition().y, where.y);
  EXPECT_EQ(still->getNumberOfRunningActions(), 0);
}

// Either condition alone removes the slot: a height of 480 with first flow 0, or a height of 568
// with first flow 2. It stays at 568 with first flow 0.
TEST_F(PopupQueueTest, TheCampaignSlotGoesOnTheShortScreenAndDuringTheFirstRun) {
  struct Case {
    float height;
    int firstFlow;
    bool slotKept;
  };
  for (const Case& c : {Case{568, 0, true}, Case{480, 0, false}, Case{568, 2, false}}) {
    engine::Runtime::instance().view()->setDesignResolutionSize(320, c.height,
                                                                engine::ResolutionPolicy::ShowAll);
    // The case is captured by value because the hook is stored and can be called after this pass
    // of the loop, when the reference c is no longer valid.
    MyHelpers::neighbours().firstFlow = [c] { return c.firstFlow; };
    PopupMenuCCB* popup = PopupMenuCCB::createLayer("OtherMenu.ccbi");
    // Shows that the layout does contain the slot, so its absence further down is the work of
    // addPopupLayer.
    ASSERT_NE(MyHelpers::findByTag(popup, 501), nullptr);
    MyHelpers::addPopupLayer(scene, popup);
    EXPECT_EQ(MyHelpers::findByTag(popup, 501) != nullptr, c.slotKept) << c.height << " " << c.firstFlow;
    // Empties the queue without a close, so the next case's popup is shown at once. The popup is
    // then taken off the scene by hand.
    MyHelpers::resetPopupsAndToasts();
    popup->removeFromParent();
  }
}

TEST_F(PopupQueueTest, ASceneChangeDropsParentBoundPopupsAndCarriesTheOthers) {
  // Counted before the popups are made, so a dropped popup that was still referenced would show up
  // in the later count.
  const long before = engine::Object::liveCount();
  std::vector<int> answers;
  PopupMenuCCB* bound = menu(&answers);
  PopupMenuCCB* roaming = menu(&answers);
  MyHelpers::addPopupLayer(scene, bound);
  MyHelpers::addPopupLayer(nullptr, roaming);
  step();
  engine::Scene* next = engine::Scene::create();
  auto* nextScreen = engine::createAutoreleased<foundation_test::ProbeScreen>();
  next->addChild(nextScreen);
  // The queue is sorted out inside this call: the entry with a parent is gone and the null-parent
  // one has moved to the front before the next frame runs.
  MyHelpers::replaceScene(next);
  ASSERT_EQ(MyHelpers::sPopups.size(), 1u);
  EXPECT_EQ(MyHelpers::frontPopup(), roaming);
  step();  // the new scene starts
  EXPECT_EQ(engine::Runtime::instance().runningScene(), next);
  EXPECT_EQ(roaming->getParent(), nullptr);
  step();  // one frame later the carried popup slides in
  EXPECT_EQ(roaming->getParent(), next);
  EXPECT_TRUE(nextScreen->isPaused());
  MyHelpers::removePopupLayer(roaming);
  advance(0.25f);
  EXPECT_FALSE(nextScreen->isPaused());
  // Being dropped by a scene change is not a close, so the bound popup's callback stays silent.
  // The roaming one went through removePopupLayer, which does not report either.
  EXPECT_TRUE(answers.empty());
  // Objects still waiting in the pool would count as alive, so it is drained before counting.
  engine::ReleasePool::instance().drain();
  EXPECT_LE(engine::Object::liveCount(), before + 2) << "the dropped popups were released";
}

// When the slide ends, the popup it belongs to is no longer in the queue. Its ending must not take
// off whatever is in front by then, or the roaming popup would be lost.
TEST_F(PopupQueueTest, ASlideOutEndingAfterASceneChangeKeepsTheCarriedPopup) {
  std::vector<int> answers;
  PopupMenuCCB* bound = menu(&answers);
  PopupMenuCCB* roaming = menu(&answers);
  MyHelpers::addPopupLayer(scene, bound);
  MyHelpers::addPopupLayer(nullptr, roaming);
  advance(0.25f);
  // Starts the slide-out; the answer -1 is reported later, when the slide ends.
  bound->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
  engine::Scene* next = engine::Scene::create();
  auto* nextScreen = engine::createAutoreleased<foundation_test::ProbeScreen>();
  next->addChild(nextScreen);
  MyHelpers::replaceScene(next);  // drops the sliding popup's entry; the carried one is now in front
  step();                         // the slide ends, then the new scene starts
  EXPECT_EQ(answers, std::vector<int>{-1}) << "the closed popup still reports";
  ASSERT_EQ(MyHelpers::sPopups.size(), 1u);
  EXPECT_EQ(MyHelpers::frontPopup(), roaming);
  EXPECT_NE(roaming->getParent(), scene) << "not shown on the scene that is going away";
  step();
  EXPECT_EQ(roaming->getParent(), next);
  EXPECT_TRUE(nextScreen->isPaused());
  // Closes the carried popup in the usual way, to show that it still works after the move and
  // reports its own -1.
  roaming->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
  advance(0.25f);
  EXPECT_EQ(answers, (std::vector<int>{-1, -1}));
  EXPECT_FALSE(nextScreen->isPaused());
}

// Frames shorter than the 0.1 s slide-out, so the scene changes while the panel is still moving.
TEST_F(PopupQueueTest, ACloseUnderwayWhenTheSceneChangesCompletesOnce) {
  struct Case {
    const char* name;
    bool boundToScene;  // queued for the scene rather than for "the running scene"
    bool anotherWaits;  // a null-parent popup waits behind it
  };
  for (const Case& c : {Case{"roaming popup", false, false}, Case{"roaming popup, one waiting", false, true},
                        Case{"bound popup", true, false}}) {
    SCOPED_TRACE(c.name);
    // Read anew in each pass, because the scene that the previous case changed to is the old one
    // for this case.
    engine::Scene* old = engine::Runtime::instance().runningScene();
    std::vector<int> answers;
    std::vector<int> waitingAnswers;
    // Held here: the queue releases them, and the test still looks at them afterwards.
    engine::Ref<PopupMenuCCB> closing(menu(&answers));
    // The reference stays empty when the case has no second popup, and the checks below have to
    // allow for that.
    engine::Ref<PopupMenuCCB> waiting(c.anotherWaits ? menu(&waitingAnswers) : nullptr);
    MyHelpers::addPopupLayer(c.boundToScene ? old : nullptr, closing);
    if (waiting != nullptr) MyHelpers::addPopupLayer(nullptr, waiting);
    advance(0.25f);
    closing->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
    // 0.02 of the 0.1 seconds: the panel has moved a fifth of the way, so the close is neither
    // finished nor untouched when the scene changes.
    step(0.02f);
    engine::Scene* next = engine::Scene::create();
    auto* nextScreen = engine::createAutoreleased<foundation_test::ProbeScreen>();
    next->addChild(nextScreen);
    MyHelpers::replaceScene(next);
    // Fifteen frames of 0.02 seconds are 0.3 seconds, three times the slide. A second report or a
    // popup brought back would have shown itself by then.
    engine::Runtime::instance().stepFrames(15, 0.02f);  // well past the slide's end and the carry

    ASSERT_EQ(engine::Runtime::instance().runningScene(), next);
    EXPECT_EQ(answers, std::vector<int>{-1}) << "the close reports once";
    EXPECT_EQ(closing->getParent(), nullptr) << "not brought back on the new scene";
    expectOnlyCarried(waiting, next, nextScreen);
    // With nothing waiting there is no popup left to close. Otherwise the rest closes the carried
    // one, which also leaves the queue empty for the next case.
    if (waiting == nullptr) continue;
    waiting->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
    advance(0.25f);
    EXPECT_EQ(waitingAnswers, std::vector<int>{-1});
    EXPECT_FALSE(nextScreen->isPaused());
  }
}

TEST_F(PopupQueueTest, ClosingTheLastPopupStartsTheMusicOnlyWhenNoneIsPlaying) {
  // The game in play and the music option are both switched on here; the fixture starts with
  // playing false.
  playing = true;
  GameOptions::getInstance()->bgmEnabled = true;
  MyHelpers::addPopupLayer(scene, PopupMenuCCB::createLayer("PopupBackup.ccbi"));
  // Null stands for the popup in front, so the test needs no pointer to it.
  MyHelpers::removePopupLayer(nullptr);
  advance(0.25f);
  EXPECT_TRUE(engine::Audio::isMusicPlaying());
  EXPECT_NE(engine::Audio::music().path.find("bgm_02"), std::string::npos);

  // Put on before the second popup is opened. If closing started the game's music regardless, this
  // path would be replaced by the bgm_02 one.
  engine::Audio::playMusic("android/sound/other.ogg");
  MyHelpers::addPopupLayer(scene, PopupMenuCCB::createLayer("PopupBackup.ccbi"));
  MyHelpers::removePopupLayer(nullptr);
  advance(0.25f);
  EXPECT_NE(engine::Audio::music().path.find("other"), std::string::npos) << "music already playing is kept";
}

TEST_F(PopupQueueTest, ASecondCloseDuringTheSlideHasNoFurtherEffect) {
  std::vector<int> answers;
  PopupMenuCCB* popup = menu(&answers);
  PopupMenuCCB* waiting = menu(&answers);
  MyHelpers::addPopupLayer(scene, popup);
  MyHelpers::addPopupLayer(scene, waiting);
  advance(0.25f);
  popup->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
  // Halfway through the 0.1 second slide. A back key that closed once more at this point would
  // report a second -1 or take the waiting popup off the queue.
  step(0.05f);
  popup->onBackKey();
  advance(0.5f);
  EXPECT_EQ(answers, std::vector<int>{-1});
  EXPECT_EQ(MyHelpers::frontPopup(), waiting) << "the waiting popup is still queued and on screen";
  EXPECT_EQ(waiting->getParent(), scene);
}

// Follows one queue through three stages: a popup that refuses the key, one that closes on it, and
// no popup at all. The screen's counter is checked at each stage, so a key that a popup took and
// also passed on would be noticed.
TEST_F(PopupQueueTest, TheBackKeyReachesOnlyTheFrontPopupAndRunsItsOwnRule) {
  std::string code;
  PopupRestoreId* restore = PopupRestoreId::createLayer();
  restore->callback = [&code](const std::string& text) { code = text; };
  std::vector<int> answers;
  PopupMenuCCB* next = menu(&answers);
  MyHelpers::addPopupLayer(nullptr, restore);
  MyHelpers::addPopupLayer(nullptr, next);
  step();
  // The keyboard and the Java side: the restore-id popup cannot be dismissed.
  engine::InputRouter::instance().keyReleased(engine::KeyCode::Back);
  // The second road is tried as well, since a rule applied to the keyboard alone would let this
  // call close the popup.
  MyHelpers::deliverBackKey();
  advance(0.5f);
  EXPECT_EQ(MyHelpers::frontPopup(), restore);
  EXPECT_EQ(screen->backKeys, 0);

  // The popup that ignores the back key leaves through its OK button, and the typed text reaches
  // the callback.
  restore->editBox->insertText("123456");
  restore->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
  advance(0.25f);
  EXPECT_EQ(code, "123456");
  EXPECT_EQ(MyHelpers::frontPopup(), next);
  // One press from the keyboard closes the generic popup with -1, once.
  engine::InputRouter::instance().keyReleased(engine::KeyCode::Back);
  advance(0.5f);
  EXPECT_EQ(answers, std::vector<int>{-1});
  // The press that closed the popup is used up by it and does not reach the screen beneath.
  EXPECT_EQ(screen->backKeys, 0);
  // With no popup the key reaches the screen, by either road, once per press.
  engine::InputRouter::instance().keyReleased(engine::KeyCode::Back);
  step();
  MyHelpers::deliverBackKey();
  // One from the keyboard and one from deliverBackKey; both earlier stages left the counter at 0.
  EXPECT_EQ(screen->backKeys, 2);
}

TEST_F(PopupQueueTest, TheLoadingOverlayOnTopSwallowsTheBackKey) {
  LoadingScene* overlay = LoadingScene::createLayer();
  overlay->startAnimation(scene);
  step();
  engine::InputRouter::instance().keyReleased(engine::KeyCode::Back);
  step();
  MyHelpers::deliverBackKey();
  EXPECT_EQ(screen->backKeys, 0);
  // The press must not ask for a change of scene either, which the screen's counter alone would
  // not show.
  EXPECT_EQ(engine::Runtime::instance().pendingSceneRequests(), 0u);
  // Followed by the key with no frame between, so the overlay has to stop swallowing as soon as it
  // is stopped.
  overlay->stopAnimation();
  MyHelpers::deliverBackKey();
  EXPECT_EQ(screen->backKeys, 1);
}

// Who gets one back press, for what lies on the running scene (in the order laid there).
TEST_F(PopupQueueTest, OneBackPressGoesToTheFrontMostThingThatTakesIt) {
  enum class Layer { QueuePopup, OutsidePopup, BlockingToast, MessageToast, TextToast, Overlay };
  enum class Taker { Screen, QueuePopup, OutsidePopup, Nobody };
  // Counts the key instead of closing, so the popup stays where it is and a second delivery of the
  // same press would show as 2.
  struct OutsidePopup : MyBasePopup {
    void onBackKey() override { ++backKeys; }  // as its OK button would
    int backKeys = 0;
  };
  struct Case {
    const char* name;
    std::vector<Layer> layers;
    Taker taker;
  };
  // Later entries lie above earlier ones. Message and text toasts let the key through to what is
  // beneath them. The overlay stops it unless a popup lies above. The blocking toast stops it even
  // from underneath: {BlockingToast, OutsidePopup} gives Nobody, while {Overlay, OutsidePopup}
  // gives the popup.
  const std::vector<Case> cases = {
      {"the screen alone", {}, Taker::Screen},
      {"a queued popup", {Layer::QueuePopup}, Taker::QueuePopup},
      {"a popup laid outside the queue", {Layer::OutsidePopup}, Taker::OutsidePopup},
      {"a message toast", {Layer::MessageToast}, Taker::Screen},
      {"a text toast", {Layer::TextToast}, Taker::Screen},
      {"a toast with the back-key block", {Layer::BlockingToast}, Taker::Nobody},
      {"the loading overlay", {Layer::Overlay}, Taker::Nobody},
      {"a queued popup over the overlay", {Layer::Overlay, Layer::QueuePopup}, Taker::QueuePopup},
      {"an outside popup over the overlay", {Layer::Overlay, Layer::OutsidePopup}, Taker::OutsidePopup},
      {"an outside popup over a queued one", {Layer::QueuePopup, Layer::OutsidePopup}, Taker::OutsidePopup},
      {"a queued popup over an outside one", {Layer::OutsidePopup, Layer::QueuePopup}, Taker::QueuePopup},
      {"a message toast over a queued popup", {Layer::QueuePopup, Layer::MessageToast}, Taker::QueuePopup},
      {"a text toast over an outside popup", {Layer::OutsidePopup, Layer::TextToast}, Taker::OutsidePopup},
      {"a message toast over the overlay", {Layer::Overlay, Layer::MessageToast}, Taker::Nobody},
      {"a blocking toast over a queued popup", {Layer::QueuePopup, Layer::BlockingToast}, Taker::Nobody},
      {"a blocking toast under an outside popup", {Layer::BlockingToast, Layer::OutsidePopup}, Taker::Nobody},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left queued, which could otherwise take this case's key press.
    MyHelpers::resetPopupsAndToasts();
    engine::Scene* stage = engine::Scene::create();
    auto* probe = engine::createAutoreleased<foundation_test::ProbeScreen>();
    stage->addChild(probe);
    // Goes to the engine directly, as the queue is empty and there is nothing to carry over. The
    // step after it makes the stage the running scene, which the null-parent popups below need.
    engine::Runtime::instance().replaceScene(stage);
    step();
    std::vector<int> answers;
    OutsidePopup* outside = nullptr;
    for (Layer layer : c.layers) {
      switch (layer) {
        case Layer::QueuePopup:
          MyHelpers::addPopupLayer(nullptr, menu(&answers));
          break;
        case Layer::OutsidePopup:
          outside = engine::createAutoreleased<OutsidePopup>();
          stage->addChild(outside);
          break;
        case Layer::BlockingToast:
        case Layer::MessageToast:
          // The two toasts differ in the last argument alone, so a different taker comes from the
          // block and not from the look of the toast.
          MyHelpers::toastTop(stage, "t", "d", "", 3.0f, false, layer == Layer::BlockingToast);
          break;
        case Layer::TextToast:
          Toast::createToast()->show(stage, "text", 3.0f);
          break;
        case Layer::Overlay:
          LoadingScene::createLayer()->startAnimation(stage);
          break;
      }
    }
    step();
    MyHelpers::deliverBackKey();
    // A queued popup reports after its slide-out, so its answer is read once that time has passed.
    advance(0.25f);
    EXPECT_EQ(probe->backKeys, c.taker == Taker::Screen ? 1 : 0);
    EXPECT_EQ(answers, c.taker == Taker::QueuePopup ? std::vector<int>{-1} : std::vector<int>{});
    // Stays null in the cases without an outside popup.
    if (outside != nullptr) {
      EXPECT_EQ(outside->backKeys, c.taker == Taker::OutsidePopup ? 1 : 0);
    }
    EXPECT_EQ(engine::Runtime::instance().pendingSceneRequests(), 0u);
  }
}

TEST_F(PopupQueueTest, APopupQueuedBeforeAnySceneRunsIsDroppedAndHoldsNothingBack) {
  // Brings the engine back to the state before the first scene, undoing the scene that the fixture
  // started.
  engine::Runtime::instance().reset();
  ASSERT_EQ(engine::Runtime::instance().runningScene(), nullptr);
  std::vector<int> answers;
  engine::Ref<PopupMenuCCB> early(menu(&answers));
  // Taken before queuing and compared afterwards, so a reference left behind by the dropped entry
  // would show as one too many.
  const int references = early->referenceCount();
  foundation_test::LogCapture log;
  MyHelpers::addPopupLayer(nullptr, early);
  EXPECT_FALSE(MyHelpers::isPopuplayerDisplayed());
  EXPECT_EQ(early->referenceCount(), references) << "the queue's reference is given back";
  EXPECT_FALSE(log.lines().empty());
  EXPECT_EQ(pauses, 0) << "nothing was shown, so the play clock is not held";

  engine::Scene* first = startScene();
  std::vector<int> later;
  PopupMenuCCB* next = menu(&later);
  MyHelpers::addPopupLayer(nullptr, next);
  // Had the dropped popup stayed in the queue, this one would wait behind it with no parent.
  EXPECT_EQ(next->getParent(), first) << "the next popup shows at once";
}

TEST_F(PopupQueueTest, CanAddPopupSceneWantsAScreenWithoutNativeView) {
  // The web screen is added last, above the fixture's screen, so its answer is the one that counts
  // and the scene that was accepted a line earlier is refused.
  struct WebScreen : MyBaseScene {
    bool isExistNativeView() override { return true; }
  };
  EXPECT_FALSE(MyHelpers::canAddPopupScene(nullptr));
  EXPECT_FALSE(MyHelpers::canAddPopupScene(engine::Scene::create()));
  EXPECT_TRUE(MyHelpers::canAddPopupScene(scene));
  scene->addChild(engine::createAutoreleased<WebScreen>());
  EXPECT_FALSE(MyHelpers::canAddPopupScene(scene));
}

TEST_F(PopupQueueTest, CancelPopupLayerKeepsNullParentEntriesInOrder) {
  std::vector<int> answers;
  PopupMenuCCB* a = menu(&answers);
  PopupMenuCCB* b = menu(&answers);
  PopupMenuCCB* c = menu(&answers);
  PopupMenuCCB* d = menu(&answers);
  MyHelpers::addPopupLayer(scene, a);
  MyHelpers::addPopupLayer(nullptr, b);
  MyHelpers::addPopupLayer(scene, c);
  MyHelpers::addPopupLayer(nullptr, d);
  // Entries with a parent go even when they are on show, as a is here. Of a, b, c, d the
  // null-parent b and d stay, b still ahead of d.
  MyHelpers::cancelPopupLayer();
  ASSERT_EQ(MyHelpers::sPopups.size(), 2u);
  EXPECT_EQ(MyHelpers::sPopups[0].second.get(), b);
  EXPECT_EQ(MyHelpers::sPopups[1].second.get(), d);
}

}  // namespace
