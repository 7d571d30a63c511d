// Every packaged layout file loads with its owner class and gives it every member, handler and tag
// the code relies on; a missing file, member, handler or tag fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "Classes/foundation/LoadingScene.h"
#include "Classes/foundation/PopupMenu.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/foundation/PopupMenuItem.h"
#include "Classes/foundation/PopupRestoreId.h"
#include "Classes/foundation/PopupShare.h"
#include "Classes/foundation/Toast.h"
#include "Classes/foundation/ToastMessage.h"
#include "PopupTestSupport.h"
#include "engine/layout/LayoutReader.h"
#include "support/PackagedAssets.h"

namespace {

using foundation_test::PopupTest;

/// Records what a file offers its owner, and hands everything on to the real owner.
class Recorder : public engine::Object, public engine::HandlerResolver, public engine::MemberBinder {
 public:
  // Returning a callable and not null tells the reader that the name was resolved. It does
  // nothing, because no button is pressed in these tests; only the name matters.
  engine::ControlHandler resolveControl(engine::Object*, const std::string& name) override {
    handlers.insert(name);
    return [](engine::Object*, engine::ButtonEvent) {};
  }
  // Menu entries are noted apart from controls because they are judged differently: menu handlers
  // must match their list exactly, while control handlers have to lie between a required and an
  // allowed set.
  engine::MenuHandler resolveMenu(engine::Object*, const std::string& name) override {
    menuHandlers.insert(name);
    return [](engine::Object*) {};
  }
  // Claims every name that is offered, so a layout may offer more members than its row asks for.
  // The node is not kept, which means that a wrong node type under the right name is not noticed
  // here.
  bool bindMember(engine::Object*, const std::string& name, engine::Node*) override {
    members.insert(name);
    return true;
  }
  // Sets, so a name used by several nodes is noted once. The checks ask whether a name occurs, not
  // how often.
  std::set<std::string> handlers, menuHandlers, members;
};

// What the code expects of one layout file. Members have only a lower bound, so extra ones pass.
// Control handlers have two: `handlers` is the most a file may use and `required` the least.
// PopupShare.ccbi, for example, may use onClickClose but need not, while its four share and review
// handlers must be there.
struct LayoutCase {
  std::string file;
  std::set<std::string> members;   // every one must be offered
  std::set<std::string> handlers;  // the file may use only these, and must use `required`
  std::set<std::string> required;
  std::vector<int> tags;                                // nodes the code finds by tag
  std::function<void(engine::Node* owner)> checkOwner;  // loads with the owner class
};

// Besides being the allowed names, this set is the mark of a layout shown through PopupMenuCCB:
// two tests below recognise such a row by comparing its handlers with it. A row for another owner
// class must therefore not carry exactly these three names, or it would be built with the wrong
// class.
const std::set<std::string> kGenericHandlers = {"onClickButton", "onClickClose", "onClickCampaign"};

// The play screen's two layouts bind the same names.
const std::set<std::string> kPlayMembers = {"background",
                                            "background1",
                                            "background2",
                                            "backgroundBack",
                                            "starGauge",
                                            "nextBackGauge",
                                            "nextBackGaugeBack",
                                            "txtStage",
                                            "txtMission",
                                            "timeGauge",
                                            "timeGaugeFrame",
                                            "leftTree",
                                            "rightTree",
                                            "tutorialMessage",
                                            "modeIcon",
                                            "star1",
                                            "star2",
                                            "star3",
                                            "bombGauge",
                                            "feverBomb",
                                            "chara",
                                            "bgAnime",
                                            "firstFlowPointer",
                                            "telop",
                                            "pointLabel",
                                            "movesLabel",
                                            "timeLabel",
                                            "titleLabel",
                                            "normaLabel1",
                                            "normaLabel2",
                                            "normaLabel3",
                                            "normaLabel4",
                                            "dealLabel",
                                            "stageLabel1",
                                            "stageLabel2",
                                            "numLabel",
                                            "gameNameLabel",
                                            "timeGaugeBack",
                                            "gaugeBack",
                                            "gauge",
                                            "demoStopButton",
                                            "demoSpeed1Button",
                                            "demoSpeed2Button",
                                            "bgAlert",
                                            "bgAlert1",
                                            "bgAlert2",
                                            "gaugeArrow",
                                            "bgAnimePoint",
                                            "backBlack",
                                            "playArea",
                                            "playArea35",
                                            "button1",
                                            "ownItemsParent",
                                            "adParent",
                                            "shootPos",
                                            "bubbleArrow",
                                            "movesBaloon",
                                            "bottomLine",
                                            "topLine",
                                            "scoreParent",
                                            "timeParent",
                                            "blockWallParent",
                                            "infobar",
                                            "telopParent",
                                            "pieceCountParent",
                                            "movesParent",
                                            "redealParent",
                                            "toolbar"};
// Serves as both bounds for the two play layouts, so each of them has to use all ten names and no
// other. A handler added for one of the two screens alone needs a set of its own.
const std::set<std::string> kPlayHandlers = {
    "onClickPlay", "onClickPause",   "onClickDebug",   "onClickUndo",     "onClickHint",
    "onClickMenu", "onClickButton1", "onClickSetting", "onClickDemoStop", "onClickDemoSpeed"};
// A node renamed in AppliTop.ccbi fails here with the name that is no longer offered. A node added
// there passes unnoticed until its name is entered.
const std::set<std::string> kTopMembers = {
    "adParent",     "adParentTop", "recommendButton",   "soundButton",  "stageButton",  "lifePanel",
    "puzzleButton", "startButton", "leaderBoardButton", "stageButton1", "stageButton2", "stageButton3",
    "logo",         "ground",      "background1",       "background2",  "copyright"};
// Both bounds at once: a new button in AppliTop.ccbi fails until its handler is entered here, and
// an entry fails once no button uses it any more.
const std::set<std::string> kTopHandlers = {
    "onClickPlayStage", "onClickHelp",    "onClickInfo",    "onClickWorldRanking", "onClickGameCenter",
    "onClickClose",     "onClickSNS",     "onClickTwitter", "onClickLine",         "onClickFacebook",
    "onClickReview",    "onClickMoreApp", "onClickSound",   "onClickSetting",      "onClickPuzzle",
    "onClickGames",     "onClickStart"};

const std::set<std::string> kSelectDealMembers = {"menu",
                                                  "adParent",
                                                  "adParentTop",
                                                  "lifePanel",
                                                  "scrollViewParent",
                                                  "totalParent",
                                                  "rankingMyScore",
                                                  "rankingFirst",
                                                  "rankingSecond",
                                                  "rankingThird",
                                                  "ranking",
                                                  "buttonArea",
                                                  "totalTitle",
                                                  "bgRankingOff",
                                                  "leftButton",
                                                  "rightButton",
                                                  "leftButtonUnder",
                                                  "rightButtonUnder",
                                                  "title",
                                                  "rankingMyScoreRankLabel",
                                                  "dealIdLabel",
                                                  "clearedPercentageLabel",
                                                  "playCountLabel",
                                                  "clearedCountInGameLabel",
                                                  "rankingOffMyBest"};
// Holds control handlers only. The same file also has onClickPageDot, but on a menu entry, which
// the reader resolves through resolveMenu(), so it is listed in kMenuHandlers. Entered here as
// well, it would be required of the controls and fail.
const std::set<std::string> kSelectDealHandlers = {"onClickClose",       "onClickLeft", "onClickRight",
                                                   "onClickLeaderBoard", "onClickPlay", "onClickGameList",
                                                   "onClickShare"};
/// The menu-entry handlers of the files whose menus have any; every other file has none.
const std::map<std::string, std::set<std::string>> kMenuHandlers = {
    {"SelectDeal.ccbi", {"onClickPageDot"}},
    {"Setting.ccbi",
     {"onClickBGM", "onClickSE", "onClickStockLocate", "onClickAutoMove", "onClickNGAnime",
      "onClickHighlight", "onClickNotification", "onClickRanking"}}};

// Shared by PopupBadgeCalendar.ccbi and PopupDailyBadgeCalendar.ccbi. A name that only one of them
// offers cannot go in here, as the other file would then fail.
const std::set<std::string> kBadgeCalendarMembers = {
    "animeSpr", "monthLabel", "calendarParent", "helpView",    "helpCloseButton", "popup",
    "light",    "prevButton", "nextButton",     "background1", "background2",     "adParent"};
// Both bounds for the two calendar files, so opening and closing the help view has to be wired in
// each of them.
const std::set<std::string> kBadgeCalendarHandlers = {"onClickClose", "onClickPrev", "onClickNext",
                                                      "onClickHelp", "onClickHelpClose"};

// The list that three of the tests walk. They do not search the folder, so a new layout is checked
// only once it has a row here. Each call builds a fresh list, and no test can change the rows of
// another.
std::vector<LayoutCase> cases() {
  // Makes the row of a PopupMenuCCB layout. Such a file needs no named members, since its nodes
  // are found by tag, and it must have at least one onClickButton; the close and campaign handlers
  // are optional. The tag list is a parameter by value, so it can be moved into the row without a
  // further copy.
  auto generic = [](const std::string& file, std::vector<int> tags) {
    return LayoutCase{file, {}, kGenericHandlers, {"onClickButton"}, std::move(tags), nullptr};
  };
  // An empty handler set is a demand too: the loading, splash and toast layouts may not use a
  // control handler at all. Pause.ccbi shows the space between the bounds: onClickWall,
  // onClickPuzzle and onClickCampaign are allowed, but the file passes without them.
  return {
      generic("OtherMenu.ccbi", {0, 1, 2, 3, 4, 5, 6, 7, 8, 99, 501}),
      generic("PlayMenu.ccbi", {0, 1, 2, 3, 4, 98, 99}),
      generic("GoogleRankingMenu.ccbi", {1, 2}),
      generic("ShareMenu.ccbi", {0, 1, 2, 3, 4}),
      generic("GameSelectMenu.ccbi", {0, 1, 10, 11, 20, 21, 30, 31, 50, 51, 60, 92, 99, 201}),
      generic("ShareUnlock.ccbi", {0, 1, 2}),
      generic("PopupUnlock.ccbi", {}),
      generic("PopupAutoMoveConfirm.ccbi", {1, 11}),
      generic("PopupStart.ccbi", {1, 2, 10}),
      generic("PopupBackup.ccbi", {0, 1}),
      generic("PopupBackupComplete.ccbi", {10, 11}),
      generic("PopupRestoreConfirm.ccbi", {1, 10}),
      generic("PopupRestoreComplete.ccbi", {10}),
      generic("PopupRestoreFail.ccbi", {10, 11}),
      {"Loading.ccbi", {"loading", "backBlack"}, {}, {}, {}, nullptr},
      {"PlaySolitaire.ccbi", kPlayMembers, kPlayHandlers, kPlayHandlers, {0, 1}, nullptr},
      {"PlayCommon.ccbi", kPlayMembers, kPlayHandlers, kPlayHandlers, {0, 1}, nullptr},
      {"Splash.ccbi", {}, {}, {}, {}, nullptr},
      {"AppliTop.ccbi", kTopMembers, kTopHandlers, kTopHandlers, {}, nullptr},
      {"SelectDeal.ccbi",
       kSelectDealMembers,
       kSelectDealHandlers,
       kSelectDealHandlers,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1001},
       nullptr},
      {"PopupMenu.ccbi", {"textLabel", "topView"}, {}, {}, {}, nullptr},
      {"PopupMenuItem.ccbi", {"textLabel", "checkBox", "separater", "back"}, {}, {}, {}, nullptr},
      {"Toast.ccbi", {"textLabel", "topView"}, {}, {}, {}, nullptr},
      {"ToastMessage.ccbi", {"titleLabel", "detailLabel", "image", "frame"}, {}, {}, {}, nullptr},
      {"PopupRestoreId.ccbi", {"editParent", "popup", "animeSpr"}, {"onClickOK"}, {"onClickOK"}, {}, nullptr},
      {"PopupShare.ccbi",
       {},
       {"onClickClose", "onClickTwitter", "onClickLine", "onClickFacebook", "onClickReview"},
       {"onClickTwitter", "onClickLine", "onClickFacebook", "onClickReview"},
       {},
       nullptr},
      {"Pause.ccbi",
       {"soundButton", "detailLabel", "bestScoreParent", "bestScoreTitle", "adParent", "animeSpr"},
       {"onClickContinue", "onClickNew", "onClickHome", "onClickHelp", "onClickSound", "onClickWall",
        "onClickPuzzle", "onClickCampaign"},
       {"onClickContinue", "onClickNew", "onClickHome", "onClickHelp", "onClickSound"},
       {100, 501},
       nullptr},
      {"PopupMessage.ccbi",
       {"titleLabel", "detailLabel", "image", "closeButton"},
       {"onClickOK", "onClickClose"},
       {"onClickOK", "onClickClose"},
       {},
       nullptr},
      {"PopupError.ccbi", {}, {"onClickOK"}, {"onClickOK"}, {}, nullptr},
      {"PopupNickname.ccbi",
       {"editParent", "popup", "scrollBack", "countryLabel", "userImage"},
       {"onClickOK", "onClickCountry", "onClickAlbum"},
       {"onClickOK", "onClickCountry", "onClickAlbum"},
       {},
       nullptr},
      {"RectangleAdAlert.ccbi",
       {"yesButton", "noButton", "adParent"},
       {"onClickYes", "onClickNo"},
       {"onClickYes", "onClickNo"},
       {},
       nullptr},
      {"PlayResult.ccbi",
       {"scoreParent",
        "bestScoreParent",
        "linesParent",
        "stageParent",
        "balloon",
        "heart",
        "retryButton",
        "lifePanel",
        "lifeLabel",
        "newMark1st",
        "nextButton",
        "adParent",
        "star1",
        "star2",
        "star3",
        "balloonParent",
        "title",
        "worldRankingLogo",
        "worldRankingRank",
        "worldRankingUnit",
        "leaderBoardButton",
        "backgroundParent",
        "unlockTitle",
        "nextButtonParent",
        "toolbar",
        "rankingBack",
        "clearedDealCountParent",
        "myTimeParent",
        "myScoreParent",
        "myMovesParent",
        "campTimeParent",
        "campScoreParent",
        "campMovesParent",
        "myRankParent",
        "gameTitle",
        "myImage",
        "campImage",
        "campParent",
        "badgeBack",
        "allCountParent",
        "light"},
       {"onClickRetry", "onClickNext", "onClickHome", "onClickList", "onClickRecommend",
        "onClickWorldRanking", "onClickGameCenter", "onClickTwitter", "onClickLine", "onClickFacebook",
        "onClickReview", "onClickClose", "onClickPlay", "onClickMenu", "onClickSetting", "onClickShare",
        "onClickMyScore", "onClickDailyBadge"},
       {"onClickRetry", "onClickNext", "onClickHome", "onClickList", "onClickRecommend",
        "onClickWorldRanking", "onClickGameCenter", "onClickTwitter", "onClickLine", "onClickFacebook",
        "onClickReview", "onClickClose", "onClickPlay", "onClickMenu", "onClickSetting", "onClickShare",
        "onClickMyScore", "onClickDailyBadge"},
       {},
       nullptr},
      {"PopupMyRecord.ccbi",
       {"titleLabel",
        "clearedCountLabel",
        "clearedDealLabel",
        "playCountLabel",
        "timeLabel",
        "scoreLabel",
        "maxLabel",
        "currentLabal",
        "calendarParent",
        "prevButton",
        "nextButton",
        "helpView",
        "popup",
        "light",
        "helpCloseButton",
        "background1",
        "background2",
        "clearedCountParent",
        "bar",
        "adParent",
        "animeSpr"},
       {"onClickClose", "onClickPrev", "onClickNext"},
       {"onClickClose", "onClickPrev", "onClickNext"},
       {},
       nullptr},
      {"Tutorial.ccbi",
       {"adParent", "background1", "background2"},
       {"onClickClose"},
       {"onClickClose"},
       {},
       nullptr},
      {"Help.ccbi",
       {"webParent", "adParent", "backgroundParent", "title", "loading", "loadingBack"},
       {"onClickClose"},
       {"onClickClose"},
       {},
       nullptr},
      {"PopupDealInfo.ccbi",
       {"popup", "titleLabel", "autoPlayButton", "rankingMyScore", "rankingFirst", "rankingSecond",
        "rankingThird", "ranking", "rankingMyScoreRankLabel", "dealIdLabel", "clearedPercentageLabel",
        "playCountLabel", "clearedCountInGameLabel", "rankingBack", "animeSpr"},
       {"onClickClose", "onClickLeaderBoard", "onClickAutoPlay"},
       {"onClickClose", "onClickLeaderBoard", "onClickAutoPlay"},
       {},
       nullptr},
      {"ToastDealInfo.ccbi",
       {"frame", "rankingMyScore", "rankingFirst", "rankingSecond", "rankingThird", "ranking",
        "rankingMyScoreRankLabel", "dealIdLabel", "clearedPercentageLabel", "playCountLabel",
        "clearedCountInGameLabel"},
       {},
       {},
       {},
       nullptr},
      {"PopupBadgeCalendar.ccbi",
       kBadgeCalendarMembers,
       kBadgeCalendarHandlers,
       kBadgeCalendarHandlers,
       {},
       nullptr},
      {"PopupDailyBadgeCalendar.ccbi",
       kBadgeCalendarMembers,
       kBadgeCalendarHandlers,
       kBadgeCalendarHandlers,
       {},
       nullptr},
      {"Setting.ccbi",
       {"soundButton",   "bgmButton",       "notificationButton", "rankingButton",    "autoMoveButton",
        "ngAnimeButton", "highlightButton", "stockLocateButton",  "cloudButton",      "optionsTab",
        "designTab",     "campaignTab",     "helpButton",         "optionPage",       "designPage",
        "campaignPage",  "cardParent",      "cardBackParent",     "backgroundParent", "firstFlowLabels"},
       {"onClickClose", "onClickHelp", "onClickProfile", "onClickCloud", "onClickCard", "onClickCardBack",
        "onClickBackground", "onClickTab", "onClickDownloadTest", "onClickDownloadTest2",
        "onClickDownloadTest3"},
       {"onClickClose", "onClickHelp", "onClickProfile", "onClickCloud", "onClickTab"},
       {0, 1, 2, 201, 202, 501},
       nullptr},
      {"Info.ccbi",
       {"versionLabel", "webParent", "adParent", "backgroundParent", "loading", "loadingBack"},
       {"onClickClose", "onClickAppStore", "onClickWebSite", "onClickLogo", "onClickReview"},
       {"onClickClose", "onClickAppStore", "onClickWebSite", "onClickLogo", "onClickReview"},
       {},
       nullptr},
      {"Campaign.ccbi",
       {"webParent", "adParent", "backgroundParent", "loading", "loadingBack", "title"},
       {"onClickClose"},
       {"onClickClose"},
       {},
       nullptr},
  };
}

// Only the first test fetches the sprite sheets, and it is also the one that fails on any error
// line in the log. The owner test looks just for lines about member binding, and the other two do
// not read the log.
class PackagedLayoutsTest : public PopupTest {
 protected:
  /// The generated sprite sheets beside the copied layouts, for the layouts that name sheets.
  void usePackagedSheets() { engine::testsupport::usePackagedPictures(folder.file("Published")); }
};

// Puts a Recorder in the owner's place, so every file can be read and judged in the same way
// without its real class. That the real classes accept their files is left to the last test.
TEST_F(PackagedLayoutsTest, EveryLayoutOffersWhatItsOwnerNeeds) {
  // Comes before the first read, so that layouts which name sheets find them while they are being
  // loaded.
  usePackagedSheets();
  for (const LayoutCase& c : cases()) {
    // Adds the file name to each failure of this round, so the messages below need only the
    // member, handler or tag.
    SCOPED_TRACE(c.file);
    // A new capture for each file, so an error line is charged to the layout that caused it.
    foundation_test::LogCapture log;
    engine::Ref<Recorder> recorder(new Recorder());
    // The object is born with one reference and the Ref has taken a second. Giving up the first
    // leaves the Ref as sole owner, and the recorder goes at the end of the round. Released before
    // the Ref held it, the object would be destroyed at once.
    recorder->release();
    engine::Node* tree = engine::LayoutReader::readNode(c.file, recorder.get());
    // Stops the whole test, because the tag search below needs the tree. The rows after an
    // unreadable file are then not checked in this run.
    ASSERT_NE(tree, nullptr) << "missing or unreadable";
    for (const std::string& member : c.members) EXPECT_TRUE(recorder->members.count(member)) << member;
    // The upper bound: a name that the file uses but the row does not list is a button the code is
    // not known to answer.
    for (const std::string& handler : recorder->handlers) EXPECT_TRUE(c.handlers.count(handler)) << handler;
    // The lower bound: a handler the code counts on, but which no control in the file calls.
    for (const std::string& handler : c.required) EXPECT_TRUE(recorder->handlers.count(handler)) << handler;
    // A file that is not in the map has to use no menu handler at all, so the comparison falls
    // back to the empty set. The match is exact in both directions: SelectDeal.ccbi must give
    // onClickPageDot and nothing else.
    const auto menuHandlers = kMenuHandlers.find(c.file);
    EXPECT_EQ(recorder->menuHandlers,
              menuHandlers == kMenuHandlers.end() ? std::set<std::string>{} : menuHandlers->second);
    // Shows that some node carries the tag, not that it is the only one or of the expected type.
    for (int tag : c.tags) EXPECT_NE(MyHelpers::findByTag(tree, tag), nullptr) << "tag " << tag;
    for (const auto& line : log.lines()) {
      EXPECT_NE(line.priority, engine::LogPriority::Error) << line.text;
    }
  }
}

// The panel of a queued popup is found by position and not by name: the first child of the popup,
// then the second child of that. A node inserted before the panel in a layout would be moved in
// its place, and this count would not notice; the slide test below looks at the geometry.
TEST_F(PackagedLayoutsTest, QueuedLayoutsHaveTheirPanelAsSecondChildOfTheFirst) {
  for (const LayoutCase& c : cases()) {
    // Wider than queuedPopup() below, which builds only the layouts whose owner class it knows.
    // PopupMessage.ccbi, for example, has its children counted here but is not slid in the next
    // test.
    const bool queued = c.handlers == kGenericHandlers || c.file == "PopupRestoreId.ccbi" ||
                        c.file == "PopupShare.ccbi" || c.file == "PopupMessage.ccbi" ||
                        c.file == "PopupError.ccbi" || c.file == "PopupMyRecord.ccbi" ||
                        c.file == "PopupDealInfo.ccbi" || c.file == "PopupNickname.ccbi";
    if (!queued) continue;
    // Nothing it records is looked at here; it gives the reader an owner to offer the names to.
    engine::Ref<Recorder> recorder(new Recorder());
    recorder->release();
    engine::Node* tree = engine::LayoutReader::readNode(c.file, recorder.get());
    ASSERT_NE(tree, nullptr) << c.file;
    // The tree becomes the popup's first child, so the panel is the tree's second child.
    EXPECT_GE(tree->getChildrenCount(), 2u) << c.file;
  }
}

/// The popup built from a queued layout by its owner class; null for a layout that is not queued.
engine::Layer* queuedPopup(const LayoutCase& c) {
  // These two files have owner classes of their own. Their rows do not carry the generic handler
  // set, so the order of the three checks does not matter. PopupRestoreId names its file itself,
  // which is why it gets none.
  if (c.file == "PopupRestoreId.ccbi") return PopupRestoreId::createLayer();
  if (c.file == "PopupShare.ccbi") return PopupShare::createLayer(c.file);
  // Chosen by the handler set and not by name, so a new row made with generic() is built and slid
  // without a change here.
  if (c.handlers == kGenericHandlers) return PopupMenuCCB::createLayer(c.file);
  return nullptr;
}

// The queue slides a panel in from just below the bottom edge and out to below it, taking the panel's
// position as its centre: every queued layout centres its panel, on the tall and the short screen.
TEST_F(PackagedLayoutsTest, EveryQueuedPanelSlidesInFromBelowIntoViewAndOutOfSight) {
  // The same popups on both screens, since a panel placed by a fixed offset could be centred on
  // one and not on the other. The middle is at 284 on the tall screen and at 240 on the short one.
  for (float height : {568.0f, 480.0f}) {
    // Set before the popups of this round are built, so that layout and slide work with the same
    // height.
    engine::Runtime::instance().view()->setDesignResolutionSize(320, height,
                                                                engine::ResolutionPolicy::ShowAll);
    for (const LayoutCase& c : cases()) {
      // Keeps the popup alive beyond its removal from the scene. panel is a plain pointer into it
      // and is still read when the popup closes.
      engine::Ref<engine::Layer> popup(queuedPopup(c));
      if (!popup) continue;
      SCOPED_TRACE(c.file + " on a screen " + std::to_string(static_cast<int>(height)) + " high");
      ASSERT_GE(popup->getChildren().front()->getChildrenCount(), 2u) << "the panel is the second child";
      engine::Node* panel = panelOf(popup.get());
      MyHelpers::addPopupLayer(scene, popup.get());
      // Read before any time has passed, so addPopupLayer() must have put the panel at its start
      // already. The small allowance covers float rounding at an edge that may lie exactly on 0.
      EXPECT_LE(panel->getBoundingBox().getMaxY(), 0.01f) << "starts below the bottom edge";
      // Half of the design width of 320. The panel has to be centred sideways from the start,
      // because the slide is a vertical one.
      EXPECT_NEAR(panel->getBoundingBox().getMidX(), 160, 0.01f);
      // The slide has to be finished within this quarter of a second, or the centre check below
      // fails.
      advance(0.25f);
      const engine::Rect shown = panel->getBoundingBox();
      // With the next check this asks that the whole panel fits between the edges, so on the short
      // screen it can be at most 480 high.
      EXPECT_GE(shown.getMinY(), 0);
      EXPECT_LE(shown.getMaxY(), height);
      EXPECT_NEAR(shown.getMidY(), height / 2, 0.5f) << "centred";
      engine::Rect closed;
      // The panel is measured inside the callback, at the moment the popup counts as closed. The
      // reference to closed stays valid because the callback is expected during the advance() that
      // follows, within this round.
      MyHelpers::removePopupLayer(popup.get(), [&closed, panel] { closed = panel->getBoundingBox(); });
      advance(0.25f);
      // Matters to the next row as well, which expects to slide in with no other popup on display.
      EXPECT_FALSE(MyHelpers::isPopuplayerDisplayed());
      // Stricter than at the start: the panel may begin touching the edge but has to end fully
      // beneath it.
      EXPECT_LT(closed.getMaxY(), 0) << "gone below the bottom edge when removed";
    }
  }
}

// Here the real owner classes read their files. A member that is set afterwards shows that the
// name in the layout and the name the class binds agree, which the Recorder cannot show, as it
// accepts any name.
TEST_F(PackagedLayoutsTest, EveryOwnerClassBindsItsFileWithoutAnError) {
  foundation_test::LogCapture log;
  // One file is enough for this class: the generic layouts differ in their tags, and those are
  // checked in the first test.
  PopupMenuCCB* generic = PopupMenuCCB::createLayer("PopupBackup.ccbi");
  LoadingScene* loading = LoadingScene::createLayer();
  PopupMenuItem* item = PopupMenuItem::createItem();
  ToastMessage* message = ToastMessage::createLayer();
  Toast* toast = Toast::createToast();
  PopupRestoreId* restore = PopupRestoreId::createLayer();
  PopupMenu* menu = PopupMenu::createPopup();
  // Stops the test on a null, because the members are read through these pointers next. PopupShare
  // is only created, as its row asks for no members.
  ASSERT_TRUE(generic && loading && item && message && toast && restore && menu &&
              PopupShare::createLayer("PopupShare.ccbi"));
  // The reader binds by name, so a member renamed in the class or in the layout alone stays null
  // and fails here.
  EXPECT_TRUE(loading->loading && loading->backBlack);
  EXPECT_TRUE(item->textLabel && item->checkBox && item->separater && item->back);
  EXPECT_TRUE(message->titleLabel && message->detailLabel && message->image && message->frame);
  EXPECT_TRUE(toast->textLabel && toast->topView);
  EXPECT_TRUE(restore->editParent && restore->popup && restore->animeSpr);
  EXPECT_TRUE(menu->textLabel && menu->topView);
  for (const auto& line : log.lines()) {
    // Any line with this name in it counts as a failed binding, whatever its priority. Other
    // lines, such as those about pictures, are let through.
    EXPECT_FALSE(line.text.find("onAssignCCBMemberVariable") != std::string::npos) << line.text;
  }
}

}  // namespace
