// The generic layout-file popup, the share popup and the restore-id popup: what each button and
// the back key report, and when.
#include "Classes/foundation/PopupMenuCCB.h"

#include <gtest/gtest.h>

#include "Classes/foundation/PopupRestoreId.h"
#include "Classes/foundation/PopupShare.h"
#include "Classes/foundation/Toast.h"
#include "PopupTestSupport.h"

namespace {

using foundation_test::PopupTest;

// Drives layout-file popups through real scene time and checks which tag reaches the callback, and
// after how long. A popup is created from a layout name, given a callback, added to the scene and
// advanced past its slide-in; a handler, key or touch then starts the closing. Answers arrive only
// as time is advanced, so checks follow a step rather than the click itself. The share and
// restore-id popups use the same fixture but bring their own expectations, because they report
// through sounds or a string instead of a tag.
class GenericPopupTest : public PopupTest {
 protected:
  // Sets the callback before the popup is added, then lets a quarter of a second pass so that
  // clicks meet a popup already in place. The returned pointer is plain: a test that reads the
  // popup after it has closed must hold it in a Ref of its own.
  PopupMenuCCB* shown(const std::string& file) {
    PopupMenuCCB* popup = PopupMenuCCB::createLayer(file);
    popup->callback = [this](int tag) { answers.push_back(tag); };
    MyHelpers::addPopupLayer(scene, popup);
    advance(0.25f);
    return popup;
  }
  // Collects tags from every popup opened through the helper, in order of arrival, so a test with
  // several popups sees one combined list.
  std::vector<int> answers;
};

TEST_F(GenericPopupTest, HiddenTagsGoTagByTagUntilATagHasNoNode) {
  // The layout has tags 100 and 102 but no 101. Hiding starts at 100, finds nothing at 101 and
  // stops there, so 102 can still be found although it belongs to the same range.
  folder.write("Published/Gaps.ccbi", R"({"version": 1, "root": {"class": "Layer", "children": [
    {"class": "Node", "children": [{"class": "Node"}, {"class": "Node", "children": [
      {"class": "PushButton", "tag": 100, "onTouchUpInside": "onClickButton"},
      {"class": "PushButton", "tag": 102, "onTouchUpInside": "onClickButton"}]}]}]}})");
  PopupMenuCCB* popup = PopupMenuCCB::createLayer("Gaps.ccbi");
  EXPECT_EQ(MyHelpers::findByTag(popup, 100), nullptr);
  EXPECT_NE(MyHelpers::findByTag(popup, 102), nullptr);
  PopupMenuCCB* other = PopupMenuCCB::createLayer("OtherMenu.ccbi");
  // Without a gap the walk reaches all three tags, so none of them is found in this layout.
  for (int tag : {100, 101, 102}) EXPECT_EQ(MyHelpers::findByTag(other, tag), nullptr) << tag;
}

TEST_F(GenericPopupTest, ButtonsReportTheirTagAfterTheSlideOut) {
  // Held: the popup is released once it has left, and the test still looks at it.
  engine::Ref<PopupMenuCCB> popup = shown("ShareMenu.ccbi");
  engine::Node* zero = MyHelpers::findByTag(popup, 0);
  // The tag comes from the node passed as sender, here 0, which shows that zero is reported as an
  // ordinary answer.
  popup->onClickButton(zero, engine::ButtonEvent::TouchUpInside);
  step(0.05f);
  EXPECT_TRUE(answers.empty()) << "not before the popup has left";
  advance(0.25f);
  EXPECT_EQ(answers, std::vector<int>{0});
  EXPECT_EQ(popup->getParent(), nullptr);
}

// Both ways out give -1, which keeps a dismissal distinct from button tag 0. The first popup is
// given time to leave before the second is shown, and both answers land in the same list.
TEST_F(GenericPopupTest, TheCloseButtonAndTheBackKeyReportMinusOne) {
  PopupMenuCCB* closed = shown("PopupBackup.ccbi");
  closed->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
  advance(0.25f);
  shown("PopupBackup.ccbi");
  // The key goes through the input router rather than straight to the popup's handler, so this
  // also covers the popup being registered for keys.
  engine::InputRouter::instance().keyReleased(engine::KeyCode::Back);
  advance(0.25f);
  EXPECT_EQ(answers, (std::vector<int>{-1, -1}));
}

TEST_F(GenericPopupTest, ATapOnARealButtonGoesThroughInput) {
  PopupMenuCCB* popup = shown("PopupBackup.ccbi");
  engine::Node* yes = MyHelpers::findByTag(popup, 1);
  // A node's position is relative to its parent, so the parent does the conversion; the router
  // expects world coordinates.
  const engine::Vec2 at = yes->getParent()->convertToWorldSpace(yes->getPosition());
  engine::InputRouter::instance().touchesBegan({{1, at}});
  engine::InputRouter::instance().touchesEnded({{1, at}});
  advance(0.375f);
  EXPECT_EQ(answers, std::vector<int>{1});
}

TEST_F(GenericPopupTest, DoubleTapsWithinHalfASecondAreIgnored) {
  PopupMenuCCB* popup = shown("ShareMenu.ccbi");
  popup->onClickButton(MyHelpers::findByTag(popup, 2), engine::ButtonEvent::TouchUpInside);
  // No time passes between the two clicks and they hit different buttons, so the guard covers the
  // popup as a whole: 2 is reported and 3 is dropped.
  popup->onClickButton(MyHelpers::findByTag(popup, 3), engine::ButtonEvent::TouchUpInside);
  advance(0.5f);
  EXPECT_EQ(answers, std::vector<int>{2});
}

TEST_F(GenericPopupTest, TheCampaignButtonSavesTheGameLeavesItsPopupBehindAndNeverCallsBack) {
  struct Case {
    const char* name;
    bool boundToScene;  // queued for the scene rather than for "the running scene"
    bool anotherWaits;  // a null-parent popup waits behind it and follows the player
  };
  for (const Case& c : {Case{"bound popup", true, false}, Case{"roaming popup", false, false},
                        Case{"roaming popup, one waiting", false, true}}) {
    SCOPED_TRACE(c.name);
    // The fixture is set up once for the whole test, so popups and answers left from the previous
    // case must be cleared here.
    MyHelpers::resetPopupsAndToasts();
    answers.clear();
    int saves = 0;
    // This Ref keeps the scene alive for the whole case, since the hook below hands out only a
    // plain pointer to it.
    engine::Ref<engine::Scene> campaign(engine::Scene::create());
    auto* campaignScreen = engine::createAutoreleased<foundation_test::ProbeScreen>();
    campaign->addChild(campaignScreen);
    MyHelpers::Neighbours& outer = MyHelpers::neighbours();
    // The hooks capture this iteration's counter and scene by reference, so each case must install
    // its own before the button is clicked.
    outer.playScreenExists = [] { return true; };
    outer.saveGame = [&saves] { ++saves; };
    outer.createCampaignScene = [&campaign] { return campaign.get(); };
    // Held here: the queue releases it, and the test still looks at it afterwards.
    engine::Ref<PopupMenuCCB> popup(PopupMenuCCB::createLayer("OtherMenu.ccbi"));
    popup->callback = [this](int tag) { answers.push_back(tag); };
    MyHelpers::addPopupLayer(c.boundToScene ? engine::Runtime::instance().runningScene() : nullptr, popup);
    // Stays null in the first two cases; that null is later passed to the final check, where no
    // popup is expected to have followed the player.
    engine::Ref<PopupMenuCCB> waiting(c.anotherWaits ? PopupMenuCCB::createLayer("PopupBackup.ccbi")
                                                     : nullptr);
    if (waiting != nullptr) MyHelpers::addPopupLayer(nullptr, waiting);
    advance(0.25f);

    popup->onClickCampaign(nullptr, engine::ButtonEvent::TouchUpInside);
    advance(0.5f);
    EXPECT_EQ(saves, 1);
    // Fatal, unlike the checks around it: if the scene did not change, the test ends here and the
    // remaining cases do not run.
    ASSERT_EQ(engine::Runtime::instance().runningScene(), campaign.get());
    EXPECT_TRUE(answers.empty());
    EXPECT_NE(popup->getParent(), campaign.get()) << "not shown again on the campaign screen";
    expectOnlyCarried(waiting, campaign.get(), campaignScreen);
  }
}

TEST_F(GenericPopupTest, AMissingFileLogsAndStillMakesAPopup) {
  foundation_test::LogCapture log;
  PopupMenuCCB* popup = PopupMenuCCB::createLayer("NoSuchMenu.ccbi");
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(log.contains("NoSuchMenu.ccbi"));
  popup->callback = [this](int tag) { answers.push_back(tag); };
  MyHelpers::addPopupLayer(scene, popup);
  // With no layout there are no buttons to press, so the back key is the way out, and it must
  // still report -1.
  popup->onBackKey();
  advance(0.5f);
  EXPECT_EQ(answers, std::vector<int>{-1});
}

// Each handler is called twice without time passing. The four share handlers play their sounds for
// the first tap only, whereas close plays its sound again, giving two entries in place of one.
TEST_F(GenericPopupTest, ShareButtonsPlayTheirSoundsInOrderAndAllClose) {
  struct Case {
    void (PopupShare::*handler)(engine::Object*, engine::ButtonEvent);
    std::vector<std::string> sounds;
  };
  const std::vector<Case> cases = {
      {&PopupShare::onClickLine, {"se_bpop_2"}},
      {&PopupShare::onClickTwitter, {"se_bpop_2", "se_bpop_1"}},
      {&PopupShare::onClickFacebook, {"se_bpop_2", "se_bpop_1"}},
      {&PopupShare::onClickReview, {"se_bpop_1", "se_bpop_2"}},
      {&PopupShare::onClickClose, {"se_bpop_2"}},
  };
  for (const Case& c : cases) {
    PopupShare* share = PopupShare::createLayer("PopupShare.ccbi");
    MyHelpers::addPopupLayer(scene, share);
    advance(0.25f);
    // Clears what was recorded while the popup opened, so the comparison covers just the two taps.
    engine::Audio::reset();
    (share->*c.handler)(nullptr, engine::ButtonEvent::TouchUpInside);
    (share->*c.handler)(nullptr, engine::ButtonEvent::TouchUpInside);  // a second tap at once
    advance(0.25f);
    std::vector<std::string> expected = c.sounds;
    if (c.handler == &PopupShare::onClickClose) expected.push_back("se_bpop_2");  // no guard on close
    EXPECT_EQ(effectsPlayed(), expected);
    EXPECT_FALSE(MyHelpers::isPopuplayerDisplayed());
  }
}

// An empty box produces a toast and leaves the popup open with no callback. Once text is entered,
// one code is delivered even though OK is pressed twice.
TEST_F(GenericPopupTest, RestoreIdWantsAnEntryAndHandsOverExactlyWhatTheBoxHolds) {
  std::vector<std::string> codes;
  PopupRestoreId* popup = PopupRestoreId::createLayer();
  popup->callback = [&codes](const std::string& code) { codes.push_back(code); };
  MyHelpers::addPopupLayer(nullptr, popup);
  step();
  ASSERT_NE(popup->editBox, nullptr);
  EXPECT_EQ(popup->editBox->getParent(), popup->popup);
  EXPECT_EQ(popup->editBox->getPlaceholder(), "ID:");
  popup->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
  step();
  bool toastShown = false;
  // The toast is looked for among the popup's direct children, by type, because the order of
  // children is not fixed by this test.
  for (engine::Node* child : popup->getChildren()) toastShown |= dynamic_cast<Toast*>(child) != nullptr;
  EXPECT_TRUE(toastShown);
  // The wait is long enough to show that the refusal does not close the popup late: it is still in
  // front and no code has arrived.
  advance(2.25f);
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(MyHelpers::frontPopup(), popup);
  popup->editBox->insertText("0123456789");
  popup->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
  popup->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
  advance(0.25f);
  // Ten characters were inserted but six come back, so the code is what the box kept, not what was
  // typed.
  EXPECT_EQ(codes, std::vector<std::string>{"012345"});
}

}  // namespace
