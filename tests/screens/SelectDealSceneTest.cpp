// The deal chooser on the packaged deal database: its pages of squares with the cleared marks, the
// page buttons and dots, taps and swipes on the grid, and the start of the chosen deal on a new play
// screen; a stored deal outside the kind's deals opens the nearest one; the share button.
#include "Classes/screens/SelectDealScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/Games.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSServiceMethods.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/screens/AppliTopScene.h"
#include "Classes/screens/PlayScene.h"
#include "PackagedDeals.h"
#include "cardgame/CardGameTestFixture.h"
#include "engine/base/Object.h"
#include "engine/core/InputRouter.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/device/Device.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ContentScale.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/Image.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/MenuEntry.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/PushButton.h"
#include "foundation/JavaSideTestSupport.h"
#include "support/LogCapture.h"
#include "support/Screenshots.h"

namespace cardtest {
namespace {

// The helpers, the preference key and the database rows all go by this kind. The expected numbers
// below rest on its 1000 deals, ten pages of a hundred squares, so another kind would need the
// same count.
constexpr int kKind = Games::GAME_TYPE_PYRAMID;
// Fixed, because the chooser judges a touch by the inches it moved: at 160 points per inch a swipe
// of 100 points is 0.625 inch.
constexpr float kDpi = 160;

// Puts the packaged deals under the base fixture's card games and drives the chooser by touches
// and game time. A test stores a last deal or marks deals cleared first, then calls open(), then
// sends gestures or calls the chooser's handlers and lets time run before it looks at the result.
class SelectDealSceneTest : public CardGameTest {
 protected:
  void SetUp() override {
    CardGameTest::SetUp();
    // The base fixture's own table is let go before the packaged deals are put in place; from then
    // on db() answers from those.
    table.close();
    // A failed copy ends SetUp here. Googletest then skips the test's body but still calls
    // TearDown, which must therefore cope with a half-made fixture.
    ASSERT_TRUE(usePackagedDeals()) << "the packaged deal database is copied";
    engine::InputRouter::instance().reset();
    engine::Device::setDpi(kDpi);
    // The play screen's statics outlive a test too, and tests here read getCurrentScene() and
    // dealIndex to tell whether a deal was started.
    PlayScene::resetStaticState();
    // The preference store outlives a test: every test opens on the first page.
    storeLastDeal(0);
    // An empty scene runs first, so that there is a running scene for the chooser to take over
    // from.
    engine::Runtime::instance().runWithScene(engine::Scene::create());
  }
  // Goes in the reverse order of SetUp: popups and held touches of this fixture first, the base
  // fixture last.
  void TearDown() override {
    MyHelpers::resetPopupsAndToasts();
    engine::InputRouter::instance().reset();
    CardGameTest::TearDown();
  }
  static DatabaseManager* db() { return DatabaseManager::getInstance(); }
  // Writes under the key the chooser itself uses for this kind. It has to come before open(),
  // since the chooser picks its page and selection as it opens.
  static void storeLastDeal(int deal) {
    MyUserDefault::getInstance()->setIntegerForKey(SelectDealScene::lastDealKey(kKind).c_str(), deal);
  }
  /// The chooser opened as the app opens it, one frame in.
  SelectDealScene* open() {
    // The short run lets the scene change happen. The answer is null when no chooser came up, so
    // each caller asserts on it before reading its fields.
    AppliTopScene::toSolitaireDealList(kKind);
    run(0.05);
    return SelectDealScene::sCurrentScene;
  }
  // Turns a deal's index in the kind's list into its database id. The id starts at -1, so that a
  // lookup which writes nothing cannot pass for a real row; the played and cleared marks are read
  // along but dropped.
  static int idOf(int deal) {
    int id = -1;
    bool played = false, cleared = false;
    db()->selectWinningDeals(kKind, deal, false, &id, &played, &cleared);
    return id;
  }
  // A square's position is given in its parent's space, so the parent converts it, not the square.
  // The result is in the world points that touches are sent in.
  static engine::Vec2 centreOf(const MySprite* square) {
    return square->getParent()->convertToWorldSpace(square->getPosition());
  }
  /// A touch that goes down, moves by `by` after `after` seconds and is released.
  void gesture(engine::Vec2 from, engine::Vec2 by, float after) {
    // Plays one whole touch of finger 0. The move and the release come in the same moment, so
    // `after` is both the age of the touch when it moves and its full length.
    engine::InputRouter& input = engine::InputRouter::instance();
    input.touchesBegan({{0, from}});
    // Game time passes while the finger is down. This is what tells a swipe (0.05 s in these
    // tests) from a late drag (0.3 s).
    run(after);
    input.touchesMoved({{0, from + by}});
    input.touchesEnded({{0, from + by}});
    // Past the click guard and the page slide.
    run(0.6);
  }
  // The move event is still sent, with no distance, so a tap takes the same path through the
  // chooser as a swipe does.
  void tap(engine::Vec2 at) { gesture(at, {0, 0}, 0.05f); }
  /// Two page turns to the left: from page 0 to page 2.
  void flickToPage3(SelectDealScene* chooser) {
    // The name counts pages from one, mPage from zero. The middle is worked out once and used
    // twice: gesture() waits until the slide is over, so the grid is back in its place for the
    // second flick.
    const engine::Vec2 middle = centreOf(chooser->mSquares[55]);
    gesture(middle, {-100, 0}, 0.05f);
    gesture(middle, {-100, 0}, 0.05f);
  }
};

// Goes the whole way from the grid to the dealt cards: two swipes, a tap that selects, a tap on
// the same square that starts, and then the play screen's game compared with the database row of
// the same index.
TEST_F(SelectDealSceneTest, AFlickedToPageTappedTwiceStartsThatDealFromTheDatabase) {
  SelectDealScene* chooser = open();
  ASSERT_NE(chooser, nullptr);
  // Held: the start replaces the chooser's scene, and the test still reads the chooser afterwards.
  const engine::Ref<SelectDealScene> held(chooser);
  ASSERT_EQ(chooser->mSquares.size(), 100u);
  EXPECT_EQ(chooser->mPage, 0);
  EXPECT_EQ(chooser->mSelectedDeal, 0);
  flickToPage3(chooser);
  ASSERT_EQ(chooser->mPage, 2);
  // A square's tag is its deal's index, page times 100 plus its place on the page: 2 * 100 + 37 =
  // 237. The 100 squares are used again for each page with new tags.
  EXPECT_EQ(chooser->mSquares[37]->getTag(), 237);
  tap(centreOf(chooser->mSquares[37]));
  EXPECT_EQ(chooser->mSelectedDeal, 237) << "the first tap selects";
  // The database id is kept beside the index, and both must name the same deal, as the game is
  // later checked by its id.
  EXPECT_EQ(chooser->mSelectedDealId, idOf(237));
  EXPECT_EQ(PlayScene::getCurrentScene(), nullptr);
  tap(centreOf(chooser->mSquares[37]));
  EXPECT_TRUE(chooser->mStarted) << "the second tap starts";
  // mStarted is set at once, but the play screen comes with a later scene change, so time has to
  // run before it is looked for.
  run(0.5);
  PlayScene* play = PlayScene::getCurrentScene();
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(SelectDealScene::sCurrentScene, nullptr) << "the chooser has left";
  // Starting a deal also stores it as the last one, so the next opening of the chooser would go to
  // page 2 with 237 selected.
  EXPECT_EQ(MyUserDefault::getInstance()->getIntegerForKey(SelectDealScene::lastDealKey(kKind).c_str(), 0),
            237);
  ASSERT_NE(play->mGameLogic, nullptr);
  CardGame* game = play->mGameLogic->mCardGame;
  ASSERT_NE(game, nullptr);
  const int id = idOf(237);
  // Checked before the comparison below, which would mean nothing if the lookup had failed and
  // left -1.
  ASSERT_GT(id, 0);
  EXPECT_EQ(PlayScene::dealIndex, 237);
  EXPECT_EQ(game->dealIdInPlay, id) << "the stored deal of that index is dealt";
  EXPECT_FALSE(db()->selectWinningDealsFromId(kKind, id).empty());
}

// The open frame depends on row plus column in rows of ten: 0 is row 0, column 0 and 11 is row 1,
// column 1, both even sums, giving square_open2; 1 and 10 have the sum 1 and give square_open1.
TEST_F(SelectDealSceneTest, ClearedDealsShowOpenInACheckerboardAndCountOnThePanel) {
  // Marked before the chooser opens, so that the first page is built with the marks already in the
  // database.
  for (int deal : {0, 1, 10, 11})
    ASSERT_TRUE(db()->updatePlayedAndClearedFromId(kKind, idOf(deal), true, true));
  SelectDealScene* chooser = open();
  ASSERT_NE(chooser, nullptr);
  const struct {
    int n;
    const char* frame;
  } cases[] = {{0, "square_open2"}, {1, "square_open1"}, {10, "square_open1"}, {11, "square_open2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_TRUE(chooser->mSquares[c.n]->mOpened);
    EXPECT_EQ(chooser->mSquares[c.n]->mOpenFrame, c.frame);
  }
  // mOpenFrame is the frame chosen for a cleared square; this looks at the frame the sprite really
  // shows, which is a separate step.
  EXPECT_EQ(chooser->mSquares[1]->getSpriteFrameName(), "square_open1");
  EXPECT_FALSE(chooser->mSquares[2]->mOpened);
  EXPECT_EQ(chooser->mSquares[2]->getSpriteFrameName(), "square_close");
  EXPECT_EQ(chooser->mSquares[2]->getColor(), SelectDealScene::kClosedTint);
  ASSERT_NE(chooser->clearedCountInGameLabel, nullptr);
  // Four deals were marked above, and the panel sets them against all the deals of the kind, not
  // against the hundred on the page.
  EXPECT_EQ(chooser->clearedCountInGameLabel->getText(), "4/1000");
  // The sheet and the picture in it go by the page, both counted from one: page 0 has sheet b1 and
  // picture 01.
  EXPECT_EQ(chooser->mPageSheet, "06_Deal_Select_b1.plist");
  EXPECT_EQ(chooser->buttonArea->getSpriteFrameName(), "square_bg01_01");
}

TEST_F(SelectDealSceneTest, MarksOfAPageTurnedAfterAPurgeOfUnusedFramesStillShow) {
  SelectDealScene* chooser = open();
  ASSERT_NE(chooser, nullptr);
  // Deal 101 is square 1 of page 1. It is marked while page 0 is on show, so the mark can come to
  // light only if the turn reads the database again.
  ASSERT_TRUE(db()->updatePlayedAndClearedFromId(kKind, idOf(101), true, true));
  // As after a popup closed: frames no square shows yet are forgotten.
  engine::ReleasePool::instance().drain();
  MyHelpers::removeUnusedSpriteFrame();
  // Direction 3 turns to the next page, as a swipe to the left does; 4 turns back.
  chooser->onFlick(3);
  run(1.5);
  ASSERT_EQ(chooser->mPage, 1);
  EXPECT_TRUE(chooser->mSquares[1]->mOpened);
  EXPECT_EQ(chooser->mSquares[1]->getSpriteFrameName(), "square_open1");
}

// Goes from page 0 to page 1 and back, and compares texture pointers: the same pointer means the
// same picture in memory, where an equal frame name would also fit a second decoding.
TEST_F(SelectDealSceneTest, APageTurnedBackToShowsItsPictureWithoutDecodingItAgain) {
  SelectDealScene* chooser = open();
  ASSERT_NE(chooser, nullptr);
  run(0.1);
  // Held, so that a picture decoded anew could not take the old one's place in memory.
  const engine::Ref<engine::Texture> first(chooser->buttonArea->getTexture());
  ASSERT_NE(first.get(), nullptr);
  chooser->onFlick(3);
  run(1.0);
  ASSERT_EQ(chooser->mPage, 1);
  EXPECT_EQ(chooser->buttonArea->getSpriteFrameName(), "square_bg01_02");
  // Shows that the turn really changed the picture, without which the equal pointer after the
  // return would say nothing.
  EXPECT_NE(chooser->buttonArea->getTexture(), first.get());
  chooser->onFlick(4);
  run(1.0);
  ASSERT_EQ(chooser->mPage, 0);
  EXPECT_EQ(chooser->buttonArea->getSpriteFrameName(), "square_bg01_01");
  EXPECT_EQ(chooser->buttonArea->getTexture(), first.get()) << "the picture kept from the first visit";
  // The page left still gives its frames up.
  EXPECT_EQ(engine::FrameAtlas::instance().frame("square_bg01_02"), nullptr);
  EXPECT_EQ(chooser->mPageSheet, "06_Deal_Select_b1.plist");
}

// The page is the deal divided by 100 and the square the remainder: 237 gives page 2, square 37.
// Negative values go to deal 0 without a log line; 1000, the first index past the end, and 1500
// both go to 999, which is page 9, square 99, and are logged.
TEST_F(SelectDealSceneTest, AStoredDealOpensItsPageAndOneOutsideTheDealsOpensTheNearest) {
  const struct {
    int stored;
    int page;
    int selected;
    bool logged;
  } cases[] = {{237, 2, 237, false}, {-3, 0, 0, false}, {1500, 9, 999, true}, {1000, 9, 999, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    storeLastDeal(c.stored);
    // Made anew for each case and before open(), so that it holds this opening's lines and a
    // message from the case before cannot count.
    engine::testsupport::LogCapture log;
    SelectDealScene* chooser = open();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->mPage, c.page);
    EXPECT_EQ(chooser->mSelectedDeal, c.selected);
    EXPECT_EQ(log.has("past the last deal"), c.logged);
    // The selected square takes its frame a second after the opening, so a look before that would
    // find its ordinary frame.
    run(1.1);
    EXPECT_EQ(chooser->mSquares[static_cast<size_t>(c.selected % 100)]->getSpriteFrameName(),
              "square_selected");
  }
}

TEST_F(SelectDealSceneTest, PageButtonsAndDotsFollowThePage) {
  SelectDealScene* chooser = open();
  ASSERT_NE(chooser, nullptr);
  // The dots' tags start at 1, so the dot of page i has tag i + 1. A missing child, or one that is
  // no menu entry, gives null.
  auto dot = [&](int i) { return dynamic_cast<engine::MenuEntry*>(chooser->menu->getChildByTag(i + 1)); };
  // There is no page before the first, so the left button is off and drawn at half strength, 128
  // of 255.
  EXPECT_FALSE(chooser->leftButton->isEnabled());
  EXPECT_EQ(chooser->leftButton->getOpacity(), 128);
  EXPECT_TRUE(chooser->rightButton->isEnabled());
  EXPECT_EQ(chooser->rightButton->getOpacity(), 255);
  ASSERT_NE(dot(0), nullptr);
  EXPECT_TRUE(dot(0)->isSelected());
  // Jumps over eight pages at once, which swipes and arrows cannot do, and lands on the last page,
  // where the right side must now be off and the left on.
  chooser->onClickPageDot(dot(9));
  run(0.7);
  EXPECT_EQ(chooser->mPage, 9);
  // The first square of page 9 stands for deal 9 * 100 + 0 = 900.
  EXPECT_EQ(chooser->mSquares[0]->getTag(), 900);
  EXPECT_TRUE(chooser->leftButton->isEnabled());
  EXPECT_FALSE(chooser->rightButtonUnder->isEnabled());
  EXPECT_EQ(chooser->rightButtonUnder->getOpacity(), 128);
  EXPECT_TRUE(dot(9)->isSelected());
  EXPECT_FALSE(dot(0)->isSelected());
  EXPECT_EQ(chooser->buttonArea->getSpriteFrameName(), "square_bg01_10");
  // The slide moves the grid itself, so a grid left short of home would stay shifted for the pages
  // after it.
  EXPECT_EQ(chooser->buttonArea->getPosition(), chooser->mGridHome) << "the slide ends at home";
  // The dot of the page shown keeps the page.
  chooser->onClickPageDot(dot(9));
  run(0.7);
  EXPECT_EQ(chooser->mPage, 9);
  EXPECT_TRUE(dot(9)->isSelected());
}

TEST_F(SelectDealSceneTest, TouchesAreTapsUnlessTheyMoveFarEnoughSoonEnough) {
  const float inch = kDpi;  // points per inch on this view
  // At 160 points per inch the two short moves are 4.8 and 8 points: the tap limit lies between
  // them. Time matters as well: 150 points is far enough for a swipe, but after 0.3 s it comes too
  // late and counts as a tap on the square where the finger went down.
  const struct {
    const char* what;
    engine::Vec2 by;
    float after;
    int page;
    bool selects;
  } cases[] = {
      {"a tap", {0, 0}, 0.05f, 0, true},
      {"0.03 inch is still a tap", {0.03f * inch, 0}, 0.05f, 0, true},
      {"0.05 inch soon is neither tap nor swipe", {0.05f * inch, 0}, 0.05f, 0, false},
      {"a late drag taps where it went down", {-150, 0}, 0.3f, 0, true},
      {"a swipe to the left turns to the next page", {-100, 0}, 0.05f, 1, false},
      {"an upward swipe does nothing", {0, 100}, 0.05f, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case begins on page 0 with deal 0 selected, so a selection of 0 afterwards means that
    // the touch changed nothing.
    storeLastDeal(0);
    SelectDealScene* chooser = open();
    ASSERT_NE(chooser, nullptr);
    // Square 44 is not the selected one, so a tap there selects it; a tap on square 0 would start
    // the deal instead.
    gesture(centreOf(chooser->mSquares[44]), c.by, c.after);
    EXPECT_EQ(chooser->mPage, c.page);
    EXPECT_EQ(chooser->mSelectedDeal, c.selects ? 44 : 0);
    EXPECT_EQ(SelectDealScene::sCurrentScene, chooser) << "nothing started";
  }
}

TEST_F(SelectDealSceneTest, ASecondFingerMakesTheGestureNoTap) {
  SelectDealScene* chooser = open();
  ASSERT_NE(chooser, nullptr);
  // The selected square is used on purpose: one finger tapping here would start the deal, so a
  // gesture wrongly taken for a tap would show in mStarted.
  const engine::Vec2 selected = centreOf(chooser->mSquares[0]);
  engine::InputRouter& input = engine::InputRouter::instance();
  // Past the click guard that follows the opening; otherwise the guard could swallow the touch and
  // the test would pass for the wrong reason.
  run(0.6);
  input.touchesBegan({{0, selected}});
  // The second call lists both fingers that are down, finger 0 again and finger 1 fifty points to
  // its right; both are then lifted together.
  input.touchesBegan({{0, selected}, {1, selected + engine::Vec2(50, 0)}});
  input.touchesEnded({{0, selected}, {1, selected + engine::Vec2(50, 0)}});
  run(0.6);
  EXPECT_FALSE(chooser->mStarted) << "the selected deal is not started";
  EXPECT_EQ(SelectDealScene::sCurrentScene, chooser);
}

// The mark for deal 5 is due a second after the opening, and by then square 5 stands for deal 105.
// The wait of 1.5 s goes past that moment, so a mark set by the square's place alone would be
// caught.
TEST_F(SelectDealSceneTest, TheSelectedSquareIsNotMarkedOnAnotherPage) {
  storeLastDeal(5);
  SelectDealScene* chooser = open();
  ASSERT_NE(chooser, nullptr);
  // Turn the page before the selection mark's second shows.
  chooser->onFlick(3);
  run(1.5);
  ASSERT_EQ(chooser->mPage, 1);
  EXPECT_EQ(chooser->mSquares[5]->getTag(), 105);
  EXPECT_NE(chooser->mSquares[5]->getSpriteFrameName(), "square_selected");
}

TEST_F(SelectDealSceneTest, ThePlayButtonStartsTheSelectionAndTheBackKeyOpensThePlayScreen) {
  SelectDealScene* chooser = open();
  ASSERT_NE(chooser, nullptr);
  // -1 stands for no selection. The start must refuse it, since there is no deal to look up or to
  // store.
  chooser->mSelectedDeal = -1;
  chooser->onClickPlay(nullptr, engine::ButtonEvent::TouchUpInside);
  EXPECT_FALSE(chooser->mStarted) << "no deal selected: only a sound";
  // The back key works with nothing selected: it leaves the chooser for the play screen of the
  // same kind.
  chooser->onBackKey();
  run(0.1);
  EXPECT_NE(PlayScene::getCurrentScene(), nullptr);
  EXPECT_EQ(PlayScene::gameId2, kKind);
  EXPECT_EQ(SelectDealScene::sCurrentScene, nullptr);
}

// The recorded Java calls are read in order: the banner moves away when the share menu opens, one
// post follows the chosen entry, and the banner moves back after the answer.
TEST_F(SelectDealSceneTest, TheShareButtonSharesTheSelectedDealWithTheBannerOutOfTheWay) {
  bridge_test::JavaSide side;
  SelectDealScene* chooser = open();
  ASSERT_NE(chooser, nullptr);
  // Indexes start at 0 but players count from 1, so deal 6 has to appear in the shared text as #7.
  chooser->mSelectedDeal = 6;
  // A handle other than 0 makes the screen act as if a banner were shown. It is static and is put
  // back to 0 at the end, as later tests would otherwise find a banner too.
  MyBaseScene::sAdhandle = 7;  // a banner is up
  run(0.6);                    // past the click guard
  // Forgets the calls made while the chooser opened, so that the counts below hold the share
  // button's calls alone.
  side.java.clearCalls();
  chooser->onClickShare(nullptr, engine::ButtonEvent::TouchUpInside);
  run(0.5);
  auto* menu = dynamic_cast<PopupMenuCCB*>(MyHelpers::frontPopup());
  ASSERT_NE(menu, nullptr) << "the share menu";
  for (int tag : {0, 1, 2, 3, 4}) EXPECT_NE(MyHelpers::findByTag(menu, tag), nullptr) << tag;
  const auto up = side.callsTo(JavaMethods::moveAd);
  ASSERT_EQ(up.size(), 1u) << "the banner goes up out of the menu's way";
  menu->onClickButton(MyHelpers::findByTag(menu, 0), engine::ButtonEvent::TouchUpInside);
  run(0.6);
  const auto posts = side.callsTo(JavaMethods::postSNS);
  ASSERT_EQ(posts.size(), 1u);
  // The first argument is not the entry's tag: the entry with tag 0 posts the value 1.
  EXPECT_EQ(std::get<int32_t>(posts[0].args[0]), 1);
  const std::string text = std::get<std::string>(posts[0].args[1]);
  EXPECT_NE(text.find("#7"), std::string::npos) << text;
  const auto moves = side.callsTo(JavaMethods::moveAd);
  ASSERT_EQ(moves.size(), 2u) << "and back when the menu has answered";
  // callsTo() still lists the first move, so the way back is entry 1; its arguments must differ,
  // or the banner would have been sent to the same place twice.
  EXPECT_NE(moves[1].args, up[0].args);
  // The chooser is on show again behind the closed menu and still needs its own sheet, so closing
  // the menu must not have unloaded it.
  EXPECT_TRUE(engine::FrameAtlas::instance().isSheetLoaded("06_Deal_Select.plist"));
  MyBaseScene::sAdhandle = 0;
}

// Calls playGame() directly, past the chooser and its own limits on the index. The two cases end
// differently: a wrong index still leaves a kind to deal from, while an unknown kind leaves no
// game at all and the play menu comes up.
TEST_F(SelectDealSceneTest, ADealOrAKindTheBuildDoesNotHoldIsLoggedAndTheNearestGamePlays) {
  struct Case {
    const char* what;
    int kind;
    int deal;
    const char* logged;
    bool playing;
  };
  const Case cases[] = {
      {"a deal index past the database", kKind, 1500, "deal 1500", true},
      {"a kind the build does not offer", 99, -1, "no card game for kind 99", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Listens from before the call, since the message may be written while the play screen is
    // being made.
    engine::testsupport::LogCapture log;
    PlayScene::playGame(Constant::GAME_ID_SOLITAIRE, c.kind, c.deal, -1, false, false);
    run(0.2);
    PlayScene* play = PlayScene::getCurrentScene();
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->mGameLogic, nullptr);
    EXPECT_TRUE(log.has(c.logged)) << log.text();
    EXPECT_EQ(play->mGameLogic->mPlaying, c.playing);
    CardGame* game = play->mGameLogic->mCardGame;
    if (c.playing) {
      ASSERT_NE(game, nullptr);
      // A full pack shows that cards were really dealt and not just that an empty game was made.
      EXPECT_EQ(game->allCards.size(), 52u) << "a deal of the kind instead";
    } else {
      EXPECT_TRUE(MyHelpers::isPopuplayerDisplayed()) << "the play menu instead of a game";
    }
  }
}

// The chooser as the player sees it, in both languages on a tall phone and on a short one, drawn from
// the high-resolution sheets: the selected square's red ring, the gold closed tiles and the cleared
// squares showing the page picture, each with its deal number readable. Kept as
// screenshots/SelectDeal_<language>_<frame>.png.
TEST_F(SelectDealSceneTest, APictureOfAPageWithClearedAndSelectedSquares) {
  // Text is measured with the real font here, so that the labels are laid out as on a device. The
  // last line of the test takes the measurer away again.
  ASSERT_TRUE(engine::installFontMeasurer());
  // The squares looked at later depend on this list: 2 and 11 are in it and show as cleared, while
  // 3 is not and stays closed.
  for (int deal : {0, 1, 2, 10, 11, 12, 20, 21, 33, 34, 44, 45, 46, 57, 99})
    ASSERT_TRUE(db()->updatePlayedAndClearedFromId(kKind, idOf(deal), true, true));
  storeLastDeal(23);
  // Sheets read at the low resolution by the tests before are read again at the high one.
  engine::FrameAtlas::instance().removeAll();
  engine::TextureStore::instance().removeAll();
  // The folder and the scale belong together: pictures from the high-resolution folder have two
  // pixels to a point. Both are set after the stores are emptied and before the first sheet is
  // read.
  engine::Files::instance().setResolutionOrder({"resources-hd"});
  engine::setContentScale(2);
  using L = engine::Language;
  const struct {
    L language;
    const char* code;
    float height;  // design height: 568 tall, 480 short (4:3 class)
    const char* frame;
  } shots[] = {{L::English, "en", 568, "640x1136"},
               {L::Japanese, "ja", 568, "640x1136"},
               {L::English, "en", 480, "4x3"},
               {L::Japanese, "ja", 480, "4x3"}};
  for (const auto& shot : shots) {
    SCOPED_TRACE(std::string(shot.code) + " " + shot.frame);
    engine::Device::setLanguage(shot.language);
    // Texts already looked up stay in the former language until they are reset, so this follows
    // the language change and comes before the chooser makes its labels.
    LocalizedStrings::reset();
    // The view has twice the design size in both directions, 320 x 568 becoming 640 x 1136, so
    // ShowAll scales by exactly 2 and leaves no bars at the sides.
    engine::View* view = engine::View::create("select-deal", engine::Size(640, shot.height * 2));
    view->setDesignResolutionSize(320, shot.height, engine::ResolutionPolicy::ShowAll);
    engine::Runtime::instance().setView(view);
    SelectDealScene* chooser = open();
    ASSERT_NE(chooser, nullptr);
    run(1.2);  // the selected square takes its frame after 1 s
    ASSERT_EQ(chooser->mSquares[23]->getSpriteFrameName(), "square_selected");
    // Drawn at 2 pixels to a point, the same scale as the view, so the picture is filled edge to
    // edge.
    engine::Ref<engine::Image> image(engine::Renderer::render(engine::Runtime::instance().runningScene(), 640,
                                                              int(shot.height * 2), 2.0f));
    ASSERT_NE(image, nullptr);
    const std::string name = std::string("SelectDeal_") + shot.code + "_" + shot.frame + ".png";
    EXPECT_TRUE(image->savePng((engine::testsupport::screenshotFolder() / name).string(), false));
    // One point in from the top left corner of a square: tile, ring or picture.
    const auto cornerOf = [&](int n) {
      const MySprite* square = chooser->mSquares[size_t(n)];
      const engine::Rect box = square->getBoundingBox();
      // World y grows upwards, so the top edge is the origin plus the height. The inset of 1.5
      // points, three pixels, lands inside the square's border.
      const engine::Vec2 at = square->getParent()->convertToWorldSpace(
          engine::Vec2(box.origin.x + 1.5f, box.origin.y + box.size.height - 1.5f));
      return engine::testsupport::pixelAt(*image, at.x, at.y);
    };
    const engine::Color4B closed = cornerOf(3), cleared = cornerOf(2), selected = cornerOf(23);
    // Gold is strong in red and weak in blue, the sky strong in blue, the ring strong in red and
    // weak in green. Wide limits on one or two channels leave room for smoothing at the edges.
    EXPECT_GT(closed.r, 150);
    EXPECT_LT(closed.b, 60) << "a closed square is a gold tile";
    EXPECT_GT(cleared.b, 120) << "a cleared square shows the sky of the page picture";
    EXPECT_GT(selected.r, 150);
    EXPECT_LT(selected.g, 80) << "the selected square has a red ring";
    // Across the middle of a closed and of a washed cleared square: the darkest ink stands well off
    // the plate's cream.
    for (int n : {3, 11}) {
      const engine::Vec2 middle = centreOf(chooser->mSquares[size_t(n)]);
      // Start at the opposite ends of the scale, 0 and 765 for the sum of three channels, so that
      // the first sample sets both.
      int lightest = 0, darkest = 3 * 255;
      // Goes eight points across the number in quarter points. That is half a pixel at this scale,
      // so no pixel column is stepped over and thin strokes are met as well.
      for (float dx = -4; dx <= 4; dx += 0.25f) {
        const engine::Color4B p = engine::testsupport::pixelAt(*image, middle.x + dx, middle.y);
        lightest = std::max(lightest, p.r + p.g + p.b);
        darkest = std::min(darkest, p.r + p.g + p.b);
      }
      EXPECT_GT(lightest - darkest, 300) << "the number of square " << n << " reads";
    }
    // The chooser leaves before the next round sets another view and language, so that it is not
    // on show while they change.
    engine::Runtime::instance().runWithScene(engine::Scene::create());
    run(0.05);
  }
  // Language, scale, stores and measurer are shared by the whole process. The stores are emptied
  // after the scale is back at 1, so later tests read their sheets anew at the low resolution.
  engine::Device::setLanguage(L::English);
  LocalizedStrings::reset();
  engine::setContentScale(1);
  engine::FrameAtlas::instance().removeAll();
  engine::TextureStore::instance().removeAll();
  engine::TextLabel::setMeasurer({});
}

}  // namespace
}  // namespace cardtest
