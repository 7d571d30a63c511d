// The settings popup on the manual clock: every switch changes its option and is kept in the
// preference file for the next run, whose popup opens with it; the stock position cycles, the last
// tab comes back, and a design unlocked at its exact clear count is offered and downloaded from the
// local service on a yes.
#include "Classes/menus/SettingScene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyOSServiceMethods.h"
#include "Classes/foundation/MyOSServiceState.h"
#include "Classes/foundation/MyScrollView.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/foundation/Sound.h"
#include "Classes/foundation/ToastMessage.h"
#include "Classes/player/ContentsManager.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/PlayScene.h"
#include "engine/net/HttpService.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/ImageMenuEntry.h"
#include "engine/scene/MenuEntry.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/NinePatch.h"
#include "engine/ui/PushButton.h"
#include "fixtures/LocalService.h"
#include "foundation/JavaSideTestSupport.h"
#include "foundation/PopupTestSupport.h"
#include "service/Routes.h"

namespace {

namespace fs = std::filesystem;

// Drives the real popup against a copied resource folder, a preference store and a local HTTP
// service. Time moves only through advance, step and settle, so a test has to spell out each wait
// for a slide, a reply or a timer. The options, the user and the play screen's static fields
// outlive a single test, which is why tests and TearDown put them back.
class SettingSceneTest : public foundation_test::PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    ASSERT_TRUE(service.started());
    const fs::path packaged = fs::path(SOLITAIRE_ASSETS_DIR) / "Published" / "resources";
    const fs::path copy = fs::path(folder.file("Published")) / "resources";
    fs::create_directories(copy);
    // Copies the packaged files into the test's own folder; overwrite_existing replaces a file
    // that is already there, where a plain copy_file would throw.
    for (const auto& entry : fs::directory_iterator(packaged))
      fs::copy_file(entry.path(), copy / entry.path().filename(), fs::copy_options::overwrite_existing);
    engine::Files::instance().setResolutionOrder({"resources"});
    engine::FrameAtlas::instance().addSheet("02_Common.plist");
    engine::HttpService::instance().reset();
    myosservice::state().oldDevice = false;
    GameUser::restart();
    ContentsManager::getInstance()->checkFileContents();
  }
  void TearDown() override {
    // Outstanding replies are delivered first, while the popup, the user and the service they may
    // refer to still exist. Only then is the HTTP service reset and the stored state cleared.
    settle();
    engine::HttpService::instance().reset();
    store.clear();
    GameUser::restart();
    ContentsManager::getInstance()->checkFileContents();
    PopupTest::TearDown();
  }

  // Adds the popup to the scene before calling onLoad, then gives it a quarter second to finish
  // opening. Tests that need the layout as it was before onLoad call createLayer themselves.
  SettingScene* open() {
    SettingScene* popup = SettingScene::createLayer();
    EXPECT_NE(popup, nullptr);
    MyHelpers::addPopupLayer(scene, popup);
    popup->onLoad();
    advance(0.25f);
    return popup;
  }

  // Takes turns waiting for a reply and stepping the engine, because a finished download shows its
  // effect only once the engine has run. It gives up after 400 rounds of at most 50 ms, about 20
  // seconds. Each step also moves the manual clock by 0.025 s.
  static void settle() {
    for (int i = 0; i < 400 && engine::HttpService::instance().pendingCount() > 0; ++i) {
      engine::HttpService::instance().waitForReply(std::chrono::milliseconds(50));
      step(0.025f);
    }
    step(0.025f);
  }

  /// Writes the store to its file and reads it back, and the options from it, as the next run does.
  void nextRun() {
    const std::string path = folder.file("writable/prefs.plist");
    // An ASSERT in a helper leaves only the helper, so after a failed flush the calling test still
    // goes on, with the failure recorded.
    ASSERT_TRUE(store.flush());
    // Emptying the memory between writing and reading proves that the values seen afterwards came
    // from the file.
    store.clear();
    ASSERT_TRUE(store.open(path));
    // GameOptions is restarted while SolitaireOptions keeps its instance and is loaded again; both
    // must follow the reopening of the store.
    GameOptions::restart();
    SolitaireOptions::getInstance()->load();
  }

  /// The text of the last queued top toast; empty when none.
  static std::string lastToastText() {
    if (MyHelpers::sToasts.empty()) return {};
    auto* toast = dynamic_cast<ToastMessage*>(MyHelpers::sToasts.back().node.get());
    // A toast of another type or one without a detail label also gives an empty string, so an
    // empty result does not prove that the queue is empty.
    return toast != nullptr && toast->detailLabel != nullptr ? toast->detailLabel->getText() : std::string();
  }

  fixtures::ScopedLocalService service;
};

TEST_F(SettingSceneTest, EverySwitchChangesItsOptionAndIsKeptForTheNextRun) {
  struct Switch {
    const char* name;
    // A pointer to the member instead of a button, so the same table can be applied to the first
    // popup and to the one opened in the next run.
    engine::MenuEntry* SettingScene::*button;
    // A function, so the option is read afresh at each check, including after the options have
    // been restarted.
    std::function<bool()> option;
    const char* key;  // null: never stored
  };
  const Switch switches[] = {
      {"sound", &SettingScene::soundButton, [] { return GameOptions::getInstance()->soundEnabled; },
       "options.soundEnabled"},
      {"music", &SettingScene::bgmButton, [] { return GameOptions::getInstance()->bgmEnabled; }, nullptr},
      {"reminders", &SettingScene::notificationButton,
       [] { return GameOptions::getInstance()->notificationEnabled; }, "options.notificationEnabled"},
      {"ranking", &SettingScene::rankingButton, [] { return GameOptions::getInstance()->rankingEnabled; },
       "options.ranking"},
      {"automatic moves", &SettingScene::autoMoveButton,
       [] { return SolitaireOptions::getInstance()->autoAlignmentCard; }, "Sol.op.autoAlignmentCard"},
      {"refused-move animation", &SettingScene::ngAnimeButton,
       [] { return SolitaireOptions::getInstance()->ngAnime; }, "Sol.op.ngAnime"},
      {"highlight", &SettingScene::highlightButton,
       [] { return SolitaireOptions::getInstance()->dragHighlight; }, "Sol.op.dragHighlight"},
  };
  // A first run: the card games' options at their defaults, read from the empty store.
  SolitaireOptions::getInstance()->load();
  SettingScene* popup = open();
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.name);
    engine::MenuEntry* button = popup->*(s.button);
    ASSERT_NE(button, nullptr);
    const bool before = s.option();
    // Checked before the first press: the button has to show the option as it was when the popup
    // opened, not merely follow later presses.
    EXPECT_EQ(button->isSelected(), before) << "the look shows the option";
    button->activate();
    EXPECT_EQ(s.option(), !before);
    EXPECT_EQ(button->isSelected(), !before);
    if (s.key != nullptr) {
      // The old value is passed as the default, so a key that was never written fails this check
      // just as a stale value does.
      EXPECT_EQ(store.getBool(s.key, before), !before);
    }
    button->activate();
    EXPECT_EQ(s.option(), before);
    // The third press leaves the switch opposite to its start, so the next run has something to
    // show. Switches that began on are now off; music began off and is now on, yet it must open
    // off again because it is not stored.
    button->activate();
  }
  // The stock side: one press from the right-hand default.
  popup->stockLocateButton->activate();
  // The position goes from 3 round to 0. The default of -1 keeps a missing key from passing as
  // position 0.
  EXPECT_EQ(store.getInt("Sol.op.stockLocate", -1), 0);
  MyHelpers::resetPopupsAndToasts();

  // The next run reads the preference file back: every switch opens off, the stock side kept.
  nextRun();
  // A newly built popup, so the looks checked below come from the options that were read back and
  // not from the buttons pressed earlier.
  SettingScene* again = open();
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.name);
    EXPECT_FALSE(s.option()) << (s.key ? "every default-on switch was left off"
                                       : "music is off after a start");
    EXPECT_FALSE((again->*(s.button))->isSelected());
  }
  EXPECT_EQ(SolitaireOptions::getInstance()->stockLocate, 0);
  auto* stockPicture = dynamic_cast<engine::Sprite*>(again->stockLocateButton->getNormalImage());
  ASSERT_NE(stockPicture, nullptr);
  // Picture names count from 1 while positions count from 0, so position 0 shows the picture
  // ending in 1.
  EXPECT_EQ(stockPicture->getSpriteFrameName(), "settings_options_btn_stockposition1");
}

TEST_F(SettingSceneTest, TheStockPositionCyclesThroughItsFourPicturesAndIsKept) {
  SolitaireOptions::getInstance()->stockLocate = 3;
  SettingScene* popup = open();
  // Starting from 3, the first press already tests the wrap to 0, and the fourth returns to the
  // start.
  const int expected[] = {0, 1, 2, 3};
  for (int position : expected) {
    popup->stockLocateButton->activate();
    EXPECT_EQ(SolitaireOptions::getInstance()->stockLocate, position);
    EXPECT_EQ(store.getInt("Sol.op.stockLocate", -1), position);
  }
}

TEST_F(SettingSceneTest, TheLastTabComesBackAtTheNextOpening) {
  SettingScene* popup = open();
  EXPECT_TRUE(popup->optionPage->isVisible());
  // The tab being shown has its own button disabled, so it cannot be pressed again.
  EXPECT_FALSE(popup->optionsTab->isEnabled());
  popup->changeTab(1);
  EXPECT_TRUE(popup->designPage->isVisible());
  EXPECT_EQ(store.getInt("setting.select", -1), 1);
  MyHelpers::removePopupLayer(popup, {});
  // The popup needs this time to slide out and be removed before a second one is opened.
  advance(0.25f);
  SettingScene* again = open();
  EXPECT_TRUE(again->designPage->isVisible());
  EXPECT_FALSE(again->optionPage->isVisible());
  EXPECT_NE(again->cardBackContainer, nullptr) << "the rows are built at once";
}

TEST_F(SettingSceneTest, ADesignUnlockedAtItsClearCountIsOfferedAndDownloadedOnAYes) {
  GameUser* user = GameUser::getInstance();
  user->downloadCardBacks = {{10, service.url("/design/small/card_back_4.png")},
                             {20, service.url("/design/small/card_back_5.png")}};
  user->thumbnailUrl = service.url("/design/small/thumbnail");
  user->downloadThumbnail("");
  settle();
  // One clear short of the first threshold of 10: nothing may be unlocked yet. The next call, with
  // exactly 10, unlocks the first back and leaves the second, at 20, locked.
  user->unlockCheck(scene, 9);
  EXPECT_EQ(user->unlockedCardBackCount, 0);
  user->unlockCheck(scene, 10);
  EXPECT_EQ(user->unlockedCardBackCount, 1) << "exactly at the threshold";
  EXPECT_EQ(store.getInt("unlockedCardBackCount", -1), 1);
  ASSERT_EQ(MyHelpers::sToasts.size(), 1u);
  // Takes away the unlock message, so the toast read after the download is the download's own.
  MyHelpers::cancelToastTop();

  store.setInt("setting.select", 1);
  SettingScene* popup = open();
  engine::Node* offered = popup->cardBackContainer->getChildByTag(4);
  ASSERT_NE(offered, nullptr) << "the unlocked back is in the row";
  EXPECT_EQ(popup->cardBackContainer->getChildByTag(5), nullptr) << "the locked one is not";
  EXPECT_NE(offered->getChildByTag(SettingScene::TAG_DOWNLOAD_ICON), nullptr);

  // The clock stands still unless it is advanced, so this pause is written out; the thumbnail
  // presses in these tests come at least 0.6 s after the opening or the press before.
  advance(0.6f);
  popup->onClickCardBack(offered, engine::ButtonEvent::TouchUpInside);
  EXPECT_EQ(GameOptions::getInstance()->cardBackNo, 0) << "not chosen before it is on the device";
  // Answers yes to the question the click raised. The request starts from that answer, so settle
  // has to come after it.
  MyOSService::answerAlert(true);
  settle();
  // The file on the device is named from the prefix and the design number, the same pair that
  // isDownloaded is asked about below.
  EXPECT_TRUE(fs::exists(MyHelpers::getWritablePath() + "card_back_4.png"));
  EXPECT_TRUE(ContentsManager::getInstance()->isDownloaded("card_back_", 4));
  EXPECT_EQ(lastToastText(), LocalizedString("ダウンロードが完了しました。"));
  advance(2.2f);
  EXPECT_EQ(offered->getChildByTag(SettingScene::TAG_DOWNLOAD_ICON), nullptr) << "the icon goes after 2.1 s";
  // Downloading does not choose the design; it takes this second click, now that the file is on
  // the device.
  popup->onClickCardBack(offered, engine::ButtonEvent::TouchUpInside);
  EXPECT_EQ(GameOptions::getInstance()->cardBackNo, 4);
  EXPECT_EQ(store.getInt("options.cardBackNo", -1), 4);
}

TEST_F(SettingSceneTest, ARegularFrontEndsTheCampaignPairAndTheQuestionNamesTheDesign) {
  // Records the calls made to the Java side, so the test can count the alerts and read their text.
  bridge_test::JavaSide side;
  GameUser* user = GameUser::getInstance();
  user->downloadCardBacks = {{10, service.url("/design/small/card_back_4.png")},
                             {20, service.url("/design/small/card_back_5.png")}};
  // Set directly instead of through unlockCheck, so both backs are offered and no unlock toast
  // appears.
  user->unlockedCardBackCount = 2;
  user->thumbnailUrl = service.url("/design/small/thumbnail");
  user->downloadThumbnail("");
  settle();
  GameOptions* options = GameOptions::getInstance();
  // The campaign front and back are worn as a pair. Both are set here so that choosing a regular
  // front can be seen to change the back as well, to the built-in design 0.
  options->cardNo = SettingScene::CAMPAIGN_DESIGN_NO;
  options->cardBackNo = SettingScene::CAMPAIGN_DESIGN_NO;
  store.setInt("setting.select", 1);
  SettingScene* popup = open();
  auto marked = [](engine::Node* row, int n) {
    engine::Node* thumbnail = row->getChildByTag(n);
    return thumbnail != nullptr && thumbnail->getChildByTag(SettingScene::TAG_SELECTED_MARK) != nullptr;
  };
  // Searches everything under each row, so a mark hung on any thumbnail would be found.
  EXPECT_TRUE(MyHelpers::findByTagAll(popup->cardContainer, SettingScene::TAG_SELECTED_MARK).empty() &&
              MyHelpers::findByTagAll(popup->cardBackContainer, SettingScene::TAG_SELECTED_MARK).empty())
      << "the campaign designs are in no row";

  advance(0.6f);
  popup->onClickCard(popup->cardContainer->getChildByTag(1), engine::ButtonEvent::TouchUpInside);
  EXPECT_EQ(options->cardNo, 1);
  EXPECT_EQ(options->cardBackNo, 0) << "the campaign back goes with the campaign front";
  EXPECT_EQ(store.getInt("options.cardNo", -1), 1);
  EXPECT_EQ(store.getInt("options.cardBackNo", -1), 0);
  EXPECT_TRUE(marked(popup->cardContainer, 1));
  EXPECT_TRUE(marked(popup->cardBackContainer, 0));

  // The current design again: the click, nothing else.
  advance(0.6f);
  // Forgets the effects played so far, so the list checked next holds only the sound of this
  // press.
  engine::Audio::reset();
  popup->onClickCard(popup->cardContainer->getChildByTag(1), engine::ButtonEvent::TouchUpInside);
  EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"se_bpop_1"});
  EXPECT_TRUE(side.callsTo(JavaMethods::showAlert).empty());

  // Back 5, not on the device: the question numbers it 6, and a no fetches nothing.
  advance(0.6f);
  popup->onClickCardBack(popup->cardBackContainer->getChildByTag(5), engine::ButtonEvent::TouchUpInside);
  const auto alerts = side.callsTo(JavaMethods::showAlert);
  ASSERT_EQ(alerts.size(), 1u);
  // The question counts designs from 1 while the code counts from 0: back 5 is asked about as
  // card6.
  EXPECT_EQ(std::get<std::string>(alerts[0].args[1]),
            std::string("card6") + LocalizedString("をダウンロードしますか？"));
  MyOSService::answerAlert(false);
  // Gives a download started by mistake the time to arrive; without it the next check would pass
  // too early.
  settle();
  EXPECT_FALSE(ContentsManager::getInstance()->isDownloaded("card_back_", 5));
  EXPECT_EQ(options->cardBackNo, 0);
}

TEST_F(SettingSceneTest, EachRowStartsScrolledSoItsCurrentDesignIsInView) {
  GameUser* user = GameUser::getInstance();
  user->downloadBackgrounds = {
      GameUser::DownloadBackgroundItem{5, service.url("/design/small/background5"), true},
      GameUser::DownloadBackgroundItem{6, service.url("/design/small/background6"), true}};
  user->unlockedBackgroundCount = 2;
  user->thumbnailUrl = service.url("/design/small/thumbnail");
  user->downloadThumbnail("");
  settle();
  struct Case {
    const char* name;
    int background;
    int cardFront;
    // The content moves left to reveal later thumbnails, so the offset is negative. Background 4
    // gives min(4, 6 - 5) = 1 step, hence -1. Background 3 is already among the five in view and
    // needs none, and the campaign background is in no row, so that row stays at 0.
    float backgroundSteps;  // the row's offset, in thumbnail steps
  };
  // Six backgrounds, five in view: from background 4 on, the row scrolls by min(n, 6 - 5) steps.
  const Case cases[] = {
      {"background 4", 4, 0, -1},
      {"background 3", 3, 0, 0},
      {"the campaign background", SettingScene::CAMPAIGN_DESIGN_NO, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the popup of the case before, and has to come before the next one is opened.
    MyHelpers::resetPopupsAndToasts();
    GameOptions::getInstance()->backgroundNo = c.background;
    GameOptions::getInstance()->cardNo = c.cardFront;
    store.setInt("setting.select", 1);
    SettingScene* popup = open();
    auto* row = dynamic_cast<MyScrollView*>(popup->backgroundParent->getChildren().front());
    ASSERT_NE(row, nullptr);
    const engine::Node* first = popup->backgroundContainer->getChildByTag(0);
    const engine::Node* second = popup->backgroundContainer->getChildByTag(1);
    // The step is measured between two neighbouring thumbnails, so the check holds whatever their
    // width and spacing are.
    const float step = second->getPositionX() - first->getPositionX();
    EXPECT_FLOAT_EQ(row->getContentOffset().x, c.backgroundSteps * step);
    auto* fronts = dynamic_cast<MyScrollView*>(popup->cardParent->getChildren().front());
    ASSERT_NE(fronts, nullptr);
    EXPECT_FLOAT_EQ(fronts->getContentOffset().x, 0) << "two fronts, seven in view";
  }
}

TEST_F(SettingSceneTest, AFailedDownloadShowsTheFailureAndKeepsTheIcon) {
  GameUser* user = GameUser::getInstance();
  // This route stands in for a design whose download fails; the thumbnails still come from their
  // usual address.
  user->downloadCardBacks = {{10, service.url("/test/status")}};
  user->unlockedCardBackCount = 1;
  user->thumbnailUrl = service.url("/design/small/thumbnail");
  user->downloadThumbnail("");
  settle();
  store.setInt("setting.select", 1);
  SettingScene* popup = open();
  engine::Node* offered = popup->cardBackContainer->getChildByTag(4);
  ASSERT_NE(offered, nullptr);
  advance(0.6f);
  popup->onClickCardBack(offered, engine::ButtonEvent::TouchUpInside);
  MyOSService::answerAlert(true);
  settle();
  EXPECT_FALSE(ContentsManager::getInstance()->isDownloaded("card_back_", 4));
  // A failure must leave no file under the design's name.
  EXPECT_FALSE(fs::exists(MyHelpers::getWritablePath() + "card_back_4.png"));
  EXPECT_EQ(lastToastText(), LocalizedString("ダウンロードが失敗しました。"));
  // As long as the wait after a successful download, when the icon would be gone; here it has to
  // stay so that the player can try again.
  advance(2.2f);
  EXPECT_NE(offered->getChildByTag(SettingScene::TAG_DOWNLOAD_ICON), nullptr);
  EXPECT_EQ(GameOptions::getInstance()->cardBackNo, 0);
}

TEST_F(SettingSceneTest, ShareToUnlockPostsAboutTheDealInPlay) {
  // The example settings are needed for the challenge page address checked in the post; they are
  // reset at the end because they are shared.
  ASSERT_TRUE(Constant::loadSettings(fixtures::ScopedLocalService::exampleSettingsPath()));
  bridge_test::JavaSide side;
  GameUser::getInstance()->downloadCardBacks = {{10, "k4"}};
  PlayScene::gameId2 = 5;
  // -1 means that no numbered deal is in play, and the help button is then hidden.
  PlayScene::dealIndex = -1;
  EXPECT_FALSE(open()->helpButton->isVisible()) << "no numbered deal in play";
  MyHelpers::resetPopupsAndToasts();
  // Deals are stored from 0 and shown from 1, so index 41 appears as d=42 in the posted address,
  // while g=5 is the game id set above.
  PlayScene::dealIndex = 41;
  SettingScene* popup = open();
  ASSERT_TRUE(popup->helpButton->isVisible());
  int closed = 0;
  popup->closeCallback = [&closed] { ++closed; };
  popup->onClickHelp(nullptr, engine::ButtonEvent::TouchUpInside);
  // The settings popup first slides out and runs its callback; the share menu is in front only
  // after that.
  advance(0.3f);
  EXPECT_EQ(closed, 1) << "the settings popup closed first";
  auto* share = dynamic_cast<PopupMenuCCB*>(MyHelpers::frontPopup());
  ASSERT_NE(share, nullptr);
  engine::Audio::reset();
  // The argument is the number of the chosen button: 2 for LINE, 0 for Twitter and -1 for closing
  // the menu. LINE's number 2 reaches the Java side as 3.
  share->callback(2);  // LINE: no click sound
  EXPECT_TRUE(effectsPlayed().empty());
  const auto posts = side.callsTo(JavaMethods::postSNS);
  ASSERT_EQ(posts.size(), 1u);
  const std::string post = posts[0].describe();
  EXPECT_NE(post.find("(3, "), std::string::npos) << post;
  EXPECT_NE(post.find("/challenge/en/halvanis.html?g=5&d=42"), std::string::npos) << post;
  EXPECT_NE(post.find("42"), std::string::npos) << post;
  share->callback(0);  // Twitter, after the click
  EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"se_bpop_1"});
  share->callback(-1);  // closed: nothing posted
  // The LINE and Twitter choices make two posts; closing the menu adds none.
  EXPECT_EQ(side.callsTo(JavaMethods::postSNS).size(), 2u);
  // A static field of the play screen, put back so that later tests again start without a numbered
  // deal.
  PlayScene::dealIndex = -1;
  Constant::resetSettings();
}

TEST_F(SettingSceneTest, RowsOfferNoMoreDownloadsThanTheListHolds) {
  GameUser* user = GameUser::getInstance();
  user->downloadCardBacks = {{10, service.url("/design/small/card_back_4.png")}};
  // The count exceeds the list of one. The row has to stop at the list's end, since there is no
  // entry to read for a back 5.
  user->unlockedCardBackCount = 3;  // restored from a backup taken with a longer list
  user->thumbnailUrl = service.url("/design/small/thumbnail");
  user->downloadThumbnail("");
  settle();
  store.setInt("setting.select", 1);
  SettingScene* popup = open();
  EXPECT_NE(popup->cardBackContainer->getChildByTag(4), nullptr);
  EXPECT_EQ(popup->cardBackContainer->getChildByTag(5), nullptr);
  EXPECT_EQ(popup->cardBackContainer->getChildrenCount(), 5u + 1u) << "four built in, one download, the mark";
}

TEST_F(SettingSceneTest, TheCampaignButtonWearsTheCampaignPictureOnlyWhileOneRunsWithItsImages) {
  struct Case {
    const char* name;
    bool campaign;
    bool downloaded;
    bool imageOnDisk;
    // The expected outcome: true only in the row where a campaign runs, its download is marked as
    // done and the picture file exists. Each other row lacks exactly one of the three.
    bool dressed;
  };
  const Case cases[] = {
      // First, before the picture has ever been loaded into the texture cache.
      {"the image missing", true, true, false, false},
      {"a campaign with its images", true, true, true, true},
      {"no campaign", false, true, true, false},
      {"images not downloaded", true, false, true, false},
  };
  const std::string image = GameUser::getTopCampaignFile(3);
  const engine::Color3B grey(0x77, 0x77, 0x77);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MyHelpers::resetPopupsAndToasts();
    // Removes the picture left by the case before; when there is none, remove simply returns
    // false.
    fs::remove(image);
    if (c.imageOnDisk)
      fs::copy_file(std::string(SOLITAIRE_ASSETS_DIR) + "/Campaign/resources-hd/top_btn_cp.png", image);
    GameUser* user = GameUser::getInstance();
    user->currentCampaign.campaign = c.campaign;
    user->campaignDownloaded = c.downloaded;
    // Built without open, because the button's original background has to be noted before onLoad
    // can replace it.
    SettingScene* popup = SettingScene::createLayer();
    ASSERT_NE(popup, nullptr);
    auto* button =
        dynamic_cast<engine::PushButton*>(MyHelpers::findByTag(popup, SettingScene::TAG_CAMPAIGN_BUTTON));
    ASSERT_NE(button, nullptr);
    engine::Node* laidOut = button->getBackgroundForState(engine::ButtonState::Normal);
    MyHelpers::addPopupLayer(scene, popup);
    popup->onLoad();
    engine::Node* normal = button->getBackgroundForState(engine::ButtonState::Normal);
    // Compares the nodes themselves: a different background object means the campaign picture was
    // put on, the same one means that onLoad left the button alone.
    EXPECT_EQ(normal != laidOut, c.dressed);
    if (c.dressed) {
      auto* picture = dynamic_cast<engine::NinePatch*>(normal);
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->getImagePath(), image);
    }
    // Checked in each case, because the pressed look has to be greyed with the campaign picture
    // and without it.
    engine::Node* pressed = button->getBackgroundForState(engine::ButtonState::Highlighted);
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->getColor(), grey) << "pressed, it is greyed";
  }
  // The cases changed the campaign fields of the shared user, so it is started afresh.
  GameUser::restart();
}

TEST_F(SettingSceneTest, TheFirstRunsGuidanceShowsItsLabelsFittedToTheScreen) {
  struct Case {
    const char* name;
    int firstFlow;
    float designHeight;
    bool shown;
    // Distances in design units, each counted as positive in the direction its name gives. At 568
    // the whole group moves down by 30. At 480 the group stays, the upper label moves down by 16,
    // the lower one up by 8, and the text shrinks to 0.8 of its size.
    float groupDown, upperDown, lowerUp, fontScale;
  };
  const Case cases[] = {
      {"no guidance", 0, 568, false, 0, 0, 0, 1},
      {"the tall phone", 2, 568, true, 30, 0, 0, 1},
      {"a short screen", 2, 480, true, 0, 16, 8, 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MyHelpers::resetPopupsAndToasts();
    // The view is replaced before the popup is created, so both the layout and the fitting in
    // onLoad see this case's height.
    engine::View* view = engine::View::create("test", engine::Size(320, c.designHeight));
    view->setDesignResolutionSize(320, c.designHeight, engine::ResolutionPolicy::ShowAll);
    engine::Runtime::instance().setView(view);
    PlayScene::firstFlow = c.firstFlow;
    SettingScene* popup = SettingScene::createLayer();
    ASSERT_NE(popup, nullptr);
    engine::Node* labels = popup->firstFlowLabels;
    ASSERT_NE(labels, nullptr);
    engine::Node* upper = MyHelpers::findByTag(labels, 201);
    engine::Node* lower = MyHelpers::findByTag(labels, 202);
    auto* text = dynamic_cast<engine::TextLabel*>(labels->getChildren().back());
    ASSERT_TRUE(upper && lower && text);
    // The positions are taken between createLayer and onLoad, so the differences below are exactly
    // what onLoad moved.
    const float groupY = labels->getPositionY(), upperY = upper->getPositionY(),
                lowerY = lower->getPositionY();
    const float fontSize = text->getFontSize();
    MyHelpers::addPopupLayer(scene, popup);
    popup->onLoad();
    EXPECT_EQ(labels->isVisible(), c.shown);
    // The y axis points up, so the old position minus the new one is positive for a move down; the
    // lower label is subtracted the other way round because it moves up.
    EXPECT_FLOAT_EQ(groupY - labels->getPositionY(), c.groupDown);
    EXPECT_FLOAT_EQ(upperY - upper->getPositionY(), c.upperDown);
    EXPECT_FLOAT_EQ(lower->getPositionY() - lowerY, c.lowerUp);
    EXPECT_FLOAT_EQ(text->getFontSize(), fontSize * c.fontScale);
  }
  // The guidance step is static and would otherwise show its labels in popups opened by later
  // tests.
  PlayScene::firstFlow = 0;
}

TEST_F(SettingSceneTest, TheCloseButtonRunsTheCreatorsCallbackAndTheBackKeyDoesNot) {
  int closed = 0;
  SettingScene* popup = open();
  popup->closeCallback = [&closed] { ++closed; };
  // The callback is set, so a count of 0 after the popup has gone shows that the back key closes
  // it without running the callback.
  popup->onBackKey();
  advance(0.25f);
  EXPECT_EQ(SettingScene::getInstance(), nullptr) << "closed";
  EXPECT_EQ(closed, 0);
  popup = open();
  popup->closeCallback = [&closed] { ++closed; };
  popup->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
  // The callback waits for the closing slide, which cannot move until the clock is advanced below.
  EXPECT_EQ(closed, 0) << "only after the slide";
  advance(0.25f);
  EXPECT_EQ(SettingScene::getInstance(), nullptr);
  EXPECT_EQ(closed, 1);
}

TEST_F(SettingSceneTest, TheSoundSwitchesPlayWhatTheyTurnOn) {
  // The music file has to exist to be found; its content does not matter, because only the path of
  // the track is checked.
  folder.write("Published/android/sound/bgm_common.ogg", "placeholder");
  SettingScene* popup = open();
  // Drops the sounds made while the popup opened, so the lists below hold only what the switches
  // play.
  engine::Audio::reset();
  popup->soundButton->activate();  // off: silent
  EXPECT_TRUE(effectsPlayed().empty());
  popup->soundButton->activate();  // on: the click after the switch
  EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"se_bpop_1"});
  popup->bgmButton->activate();  // no play screen: the top screen's music
  EXPECT_NE(engine::Audio::music().path.find("bgm_common"), std::string::npos);
  // The second press turns the music off again, which has to stop the track at once and not only
  // change the option.
  popup->bgmButton->activate();
  EXPECT_FALSE(Sound::getInstance()->isBGMPlaying());
}

}  // namespace
