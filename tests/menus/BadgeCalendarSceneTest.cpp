// The badge calendar on a real deal database: the month's grid over known months (a 31-day month
// from a Friday, a common February from a Sunday, December reached back from January and the next
// year's January forward from December), badges by the day's clears, today's cell and light, the
// paging buttons, the help panel, closing; and pictures of both forms in both languages.
#include "Classes/menus/BadgeCalendarScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyBaseScene.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/player/GameUser.h"
#include "cardgame/DealDatabaseFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/device/Device.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Files.h"
#include "engine/resources/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/PushButton.h"
#include "foundation/JavaSideTestSupport.h"
#include "menus/MenuShots.h"
#include "support/FileRootsGuard.h"
#include "support/PackagedAssets.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"

namespace {

// Noon UTC, so the local date is the same in every time zone the machines use.
constexpr double kMarch15th2024 = 1710504000;
// 1770724800 / 86400 = 20494.5 days, the half being noon. This February has 28 days and starts on
// a Sunday, so it fills four rows with no cell to spare.
constexpr double kFebruary10th2026 = 1770724800;
// A day in January, so that a single page back crosses into the year before.
constexpr double kJanuary20th2025 = 1737374400;
// Two pages back from here is December 2024, from where paging forward crosses the year again.
constexpr double kFebruary10th2025 = 1739188800;

class BadgeCalendarSceneTest : public bridge_test::BridgeTest {
 protected:
  // The order matters: the assets and the deal database must be in place before setup() opens it,
  // and the strings are reset after the language is chosen. The restarts and resets clear state
  // that would otherwise carry over from an earlier test.
  void SetUp() override {
    BridgeTest::SetUp();
    ASSERT_TRUE(engine::testsupport::startOnPackagedAssets(folder));
    ASSERT_TRUE(cardgame_test::writeDealDatabase(DatabaseManager::writablePath(5),
                                                 cardgame_test::listedDeals(5, 1, 3, 4001)));
    ASSERT_TRUE(DatabaseManager::getInstance()->setup());
    engine::Device::setLanguage(engine::Language::English);
    LocalizedStrings::reset();
    GameOptions::restart();
    GameUser::restart();
    engine::Audio::reset();
    MyHelpers::resetPopupsAndToasts();
    // 640 x 1136 pixels for a 320 x 568 design, two pixels to a unit. The positions in the tests
    // are in design units.
    useView(engine::Size(640, 1136), engine::Size(320, 568));
    scene = engine::Scene::create();
    engine::Runtime::instance().runWithScene(scene);
    screen = engine::createAutoreleased<MyBaseScene>();
    scene->addChild(screen);
    step();
  }
  // Puts back the shared state that SetUp and the tests change: popups, runtime, stored values,
  // user, language and settings. The base class goes last here, as it went first in SetUp.
  void TearDown() override {
    MyHelpers::resetPopupsAndToasts();
    engine::Runtime::instance().reset();
    store.clear();
    GameUser::restart();
    engine::Device::setLanguage(engine::Language::English);
    LocalizedStrings::reset();
    Constant::resetSettings();
    BridgeTest::TearDown();
  }

  // Each entry is a yyyymmdd date with its number of clears. The assertion leaves this helper
  // alone: a failure is recorded, but the calling test goes on.
  static void rows(const std::vector<DatabaseManager::DateCount>& days) {
    ASSERT_TRUE(DatabaseManager::getInstance()->insertClearedWithDates(days));
  }
  // Runs whole frames until at least the given time has passed, so it may overshoot by part of a
  // frame.
  static void advance(float seconds) {
    for (float t = 0; t < seconds; t += bridge_test::kFrame) step();
  }
  /// A popup opened on `wall`, queued over the screen as the play menu does, and slid in.
  BadgeCalendarScene* open(double wall, const std::string& file = "PopupBadgeCalendar.ccbi") {
    // The clock is set before the popup is made, so the calendar is built with this moment as
    // today.
    engine::Clock::setManualWall(wall);
    BadgeCalendarScene* popup = BadgeCalendarScene::createLayer(file);
    EXPECT_NE(popup, nullptr);
    // An ASSERT cannot be used in a function that returns a value, so a failure gives null and the
    // caller has to assert on it.
    if (popup == nullptr) return nullptr;
    MyHelpers::addPopupLayer(screen, popup);
    advance(0.25f);
    return popup;
  }

  /// The grid's cell sprites, in drawing order.
  static std::vector<engine::Sprite*> cells(BadgeCalendarScene* popup) {
    // Comparing rfind at position 0 is a test for a prefix, so this also finds today's cell,
    // calendar_bg_today.
    return spritesWith(popup, [](const std::string& frame) { return frame.rfind("calendar_bg", 0) == 0; });
  }
  static std::vector<engine::Sprite*> badges(BadgeCalendarScene* popup) {
    return spritesWith(popup, [](const std::string& frame) { return frame.rfind("badge_", 0) == 0; });
  }
  static std::vector<engine::Sprite*> digits(BadgeCalendarScene* popup) {
    // Each digit is a sprite of its own, so the 12th adds two to this list.
    return spritesWith(popup, [](const std::string& frame) { return frame.rfind("text2_l_", 0) == 0; });
  }
  // Looks through the direct children of calendarParent and keeps their order, which lets tests
  // index cells by position. The light is left out because it is checked by itself, and hidden
  // sprites are left out so that the counts cover what is on view.
  template <class Match>
  static std::vector<engine::Sprite*> spritesWith(BadgeCalendarScene* popup, Match match) {
    std::vector<engine::Sprite*> found;
    for (engine::Node* child : popup->calendarParent->getChildren()) {
      auto* sprite = dynamic_cast<engine::Sprite*>(child);
      if (sprite != nullptr && sprite != popup->light && sprite->isVisible() &&
          match(sprite->getSpriteFrameName()))
        found.push_back(sprite);
    }
    return found;
  }

  engine::testsupport::FileRootsGuard fileRoots;
  engine::testsupport::TempFolder folder;
  // The store is a shared instance, not one per test, which is why TearDown clears it.
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  engine::Scene* scene = nullptr;
  MyBaseScene* screen = nullptr;
};

TEST_F(BadgeCalendarSceneTest, TheGridFitsEachMonthsWeeks) {
  struct Case {
    const char* name;
    double today;
    const char* pages;  // '<' the previous month, '>' the next one, in order
    const char* label;
    int firstWeekday;
    int days;
    // The row height follows weeks while the number of cells follows rowsDrawn. They differ for
    // February 2026: its 28 days fill 4 rows, but each is as high as a fifth of the grid.
    int weeks;
    int rowsDrawn;
  };
  const Case cases[] = {
      {"31 days from a Friday", kMarch15th2024, "", "2024/3", 5, 31, 6, 6},
      {"a common February from a Sunday", kFebruary10th2026, "", "2026/2", 0, 28, 5, 4},
      {"December back from January", kJanuary20th2025, "<", "2024/12", 0, 31, 5, 5},
      {"the next year's January forward from December", kFebruary10th2025, "<<>", "2025/1", 3, 31, 5, 5},
      {"December back again from that January", kFebruary10th2025, "<<><", "2024/12", 0, 31, 5, 5},
  };
  // An old row keeps the previous-month button enabled all the way back.
  rows({{"20230105", 0}});
  // The row from 2023 is older than every month visited, so the previous button has something to
  // lead to at each stop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the popup of the case before, so the new one does not have to share the queue with
    // it.
    MyHelpers::resetPopupsAndToasts();
    BadgeCalendarScene* popup = open(c.today);
    ASSERT_NE(popup, nullptr);
    // Walks the string one page at a time. From February 2025, "<<>" goes to January 2025,
    // December 2024 and back to January 2025.
    for (const char* page = c.pages; *page != '\0'; ++page) {
      engine::PushButton* button = *page == '<' ? popup->prevButton : popup->nextButton;
      ASSERT_NE(button, nullptr);
      // The handlers are called directly below, which passes by the button's own enabled state, so
      // that state is checked here.
      ASSERT_TRUE(button->isEnabled()) << "paging " << *page << " from " << popup->monthLabel->getText();
      if (*page == '<') {
        popup->onClickPrev(nullptr, engine::ButtonEvent::TouchUpInside);
      } else {
        popup->onClickNext(nullptr, engine::ButtonEvent::TouchUpInside);
      }
    }
    EXPECT_EQ(popup->monthLabel->getText(), c.label);
    const std::vector<engine::Sprite*> grid = cells(popup);
    // An assertion, since grid[0] and grid[7] are read next.
    ASSERT_EQ(grid.size(), static_cast<size_t>(c.rowsDrawn * 7));
    // Rows share a height of 240: six weeks give 40 and five give 48, cut to whole units.
    const float rowHeight = static_cast<float>(static_cast<int>(240.0f / static_cast<float>(c.weeks)));
    EXPECT_FLOAT_EQ(grid[0]->getPosition().x, 20);
    // The first row's centre lies half a row below the top: 240 - 20 = 220 for six weeks, 240 - 24
    // = 216 for five.
    EXPECT_FLOAT_EQ(grid[0]->getPosition().y,
                    static_cast<float>(static_cast<int>(240 - static_cast<int>(rowHeight) / 2)));
    // Cell 7 is the first of the second row, and y grows upwards, so the difference is one row
    // height.
    EXPECT_FLOAT_EQ(grid[0]->getPosition().y - grid[7]->getPosition().y, rowHeight);
    int outside = 0;
    for (size_t i = 0; i < grid.size(); ++i) {
      // For March 2024, which starts on weekday 5, cell 5 is day 1 and cell 35 is day 31. Cell 0
      // gives -4 and cell 36 gives 32, both outside the month.
      const int day = static_cast<int>(i) - c.firstWeekday + 1;
      const bool inMonth = day >= 1 && day <= c.days;
      EXPECT_EQ(grid[i]->getOpacity(), inMonth ? 255 : 127) << "cell " << i;
      EXPECT_FLOAT_EQ(grid[i]->getScaleY(), c.weeks >= 6 ? 0.81f : 1.0f);
      outside += !inMonth;
    }
    // March 2024 has 42 - 31 = 11 dimmed cells, five before the 1st and six after the 31st;
    // February 2026 has 28 - 28 = 0.
    EXPECT_EQ(outside, c.rowsDrawn * 7 - c.days);
    // Every day of the month shows its number: no day has a row.
    EXPECT_TRUE(badges(popup).empty());
    const size_t twoDigitDays = static_cast<size_t>(c.days - 9);
    // Nine days have one digit and the rest two, so 31 days make 9 + 44 = 53 sprites and 28 days
    // make 9 + 38 = 47.
    EXPECT_EQ(digits(popup).size(), 9 + 2 * twoDigitDays);
  }
}

TEST_F(BadgeCalendarSceneTest, EachDayShowsTheBadgeOfItsClearsAndTodayItsLight) {
  // The counts sit on both sides of the changes of badge: 4 is silver and 5 gold, 9 is still gold
  // and 10 diamond. A row with 0 clears earns bronze, while a negative count earns nothing.
  rows({{"20240301", 0},
        {"20240302", 4},
        {"20240303", 5},
        {"20240304", 9},
        {"20240305", 10},
        {"20240306", -1},
        {"20240315", 1}});
  BadgeCalendarScene* popup = open(kMarch15th2024);
  ASSERT_NE(popup, nullptr);
  std::vector<std::string> frames;
  for (engine::Sprite* badge : badges(popup)) frames.push_back(badge->getSpriteFrameName());
  // Seven rows but six badges, in the order of the days; the last silver is the 15th's single
  // clear.
  EXPECT_EQ(frames, (std::vector<std::string>{"badge_bronze", "badge_silver", "badge_gold", "badge_gold",
                                              "badge_diamond", "badge_silver"}));
  const std::vector<engine::Sprite*> grid = cells(popup);
  // Five cells come before the 1st and fourteen days before the 15th, so today is cell 19.
  const int todayCell = 5 + 14;
  EXPECT_EQ(grid[todayCell]->getSpriteFrameName(), "calendar_bg_today");
  EXPECT_EQ(std::count_if(grid.begin(), grid.end(),
                          [](engine::Sprite* s) { return s->getSpriteFrameName() == "calendar_bg_today"; }),
            1);
  ASSERT_NE(popup->light, nullptr);
  EXPECT_EQ(popup->light->getPosition(), grid[todayCell]->getPosition());
  EXPECT_EQ(popup->light->getLocalZOrder(), 2);
  // The light is at 2 and today's badge at 3, so the badge is drawn over the light.
  EXPECT_EQ(badges(popup).back()->getLocalZOrder(), 3);
  // 25 days without a row, the 6th among them (a negative count): 9 one-digit and 16 two-digit days.
  const std::vector<engine::Sprite*> numbers = digits(popup);
  // Days 6 to 9 show one digit each, and days 10 to 14 and 16 to 31 are 21 days of two digits: 4 +
  // 42 = 46 sprites.
  EXPECT_EQ(numbers.size(), 4 + 2 * 21u);
  for (engine::Sprite* digit : numbers) {
    EXPECT_EQ(digit->getColor(), engine::Color3B(0x41, 0x41, 0x52));
    EXPECT_FLOAT_EQ(digit->getScale(), 0.8f);
  }

  // Paging away and back draws the month again; the light keeps turning at one speed.
  popup->onClickPrev(nullptr, engine::ButtonEvent::TouchUpInside);
  popup->onClickNext(nullptr, engine::ButtonEvent::TouchUpInside);
  popup->onClickPrev(nullptr, engine::ButtonEvent::TouchUpInside);
  popup->onClickNext(nullptr, engine::ButtonEvent::TouchUpInside);
  // The month has been drawn four more times by now. A turn started on each drawing without ending
  // the old one would add up, and the light would spin faster with each page.
  EXPECT_EQ(popup->light->getNumberOfRunningActions(), 1);
  const float before = popup->light->getRotation();
  advance(1.0f);
  // One second turns it by 20 degrees. The tolerance leaves room for advance() running whole
  // frames.
  EXPECT_NEAR(popup->light->getRotation() - before, 20, 1.0f);
}

TEST_F(BadgeCalendarSceneTest, TodayWithoutARowShowsItsNumberAndLeavesTheLight) {
  BadgeCalendarScene* popup = open(kMarch15th2024);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(cells(popup)[5 + 14]->getSpriteFrameName(), "calendar_bg_today");
  // Far below the design's lower edge, so out of view. The light is neither moved to today's cell
  // nor set turning.
  EXPECT_EQ(popup->light->getPosition(), engine::Vec2(140, -600));
  EXPECT_EQ(popup->light->getNumberOfRunningActions(), 0);
}

TEST_F(BadgeCalendarSceneTest, ThePagingButtonsFollowTheRowsAndToday) {
  BadgeCalendarScene* popup = open(kMarch15th2024);
  ASSERT_NE(popup, nullptr);
  // The month shown is today's, and there is no paging into the future.
  EXPECT_FALSE(popup->nextButton->isEnabled());
  EXPECT_EQ(popup->nextButton->getOpacity(), 127);
  EXPECT_FALSE(popup->prevButton->isEnabled()) << "no row before this month";
  EXPECT_EQ(popup->prevButton->getOpacity(), 127);

  // Added while the popup is open, so the month has to be applied again before the buttons can
  // take notice of it.
  rows({{"19991231", 3}});
  popup->applyCalendar(2024, 3);
  EXPECT_TRUE(popup->prevButton->isEnabled()) << "any older row";
  EXPECT_EQ(popup->prevButton->getOpacity(), 255);
  popup->onClickPrev(nullptr, engine::ButtonEvent::TouchUpInside);
  EXPECT_EQ(popup->monthLabel->getText(), "2024/2");
  EXPECT_TRUE(popup->nextButton->isEnabled());
  EXPECT_EQ(popup->nextButton->getOpacity(), 255);
  const std::vector<engine::Sprite*> february = cells(popup);
  EXPECT_TRUE(std::none_of(february.begin(), february.end(), [](engine::Sprite* s) {
    return s->getSpriteFrameName() == "calendar_bg_today";
  })) << "another month marks no day";
  // The one old row, 31 December 1999, belongs to the month now shown and not to an earlier one,
  // so it no longer enables the button.
  popup->applyCalendar(1999, 12);
  EXPECT_FALSE(popup->prevButton->isEnabled()) << "nothing before December 1999";
}

TEST_F(BadgeCalendarSceneTest, TheHelpPanelOpensAndClosesAndClosingLeavesTheQueue) {
  BadgeCalendarScene* popup = open(kMarch15th2024, "PopupDailyBadgeCalendar.ccbi");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->background1, nullptr) << "the backdrop goes in the popup form";
  EXPECT_FALSE(popup->helpView->isVisible());
  popup->onClickHelp(nullptr, engine::ButtonEvent::TouchUpInside);
  // The panel and its close button have to appear together, and below they have to vanish
  // together.
  EXPECT_TRUE(popup->helpView->isVisible() && popup->helpCloseButton->isVisible());
  popup->onClickHelpClose(nullptr, engine::ButtonEvent::TouchUpInside);
  EXPECT_FALSE(popup->helpView->isVisible() || popup->helpCloseButton->isVisible());
  popup->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
  // Closing takes some frames, so the popup is looked for after this pause and not at once.
  advance(0.25f);
  EXPECT_FALSE(MyHelpers::isPopuplayerDisplayed());
}

// Every opener queues the popup over its own screen or scene (the play menu and the result screen
// over their screen, the daily check over the running scene), and the queue slides the panel in:
// it must come to rest where the layout puts it, in view.
TEST_F(BadgeCalendarSceneTest, ThePanelComesToRestInViewOverEveryOpener) {
  struct Opener {
    const char* name;
    const char* file;
    bool overScene;
  };
  // Together the rows cover both layout files and both kinds of parent, a screen inside the scene
  // and the scene itself.
  const Opener openers[] = {
      {"the play menu and the result screen", "PopupBadgeCalendar.ccbi", false},
      {"the daily check", "PopupDailyBadgeCalendar.ccbi", true},
  };
  // "popup" is laid out at the middle of the 320 x 568 design.
  const engine::Vec2 laidOut(160, 284);
  for (const Opener& opener : openers) {
    SCOPED_TRACE(opener.name);
    MyHelpers::resetPopupsAndToasts();
    engine::Clock::setManualWall(kMarch15th2024);
    BadgeCalendarScene* calendar = BadgeCalendarScene::createLayer(opener.file);
    ASSERT_NE(calendar, nullptr);
    // The cast gives both branches one type; a scene pointer and a screen pointer do not convert
    // to each other.
    MyHelpers::addPopupLayer(opener.overScene ? static_cast<engine::Node*>(scene) : screen, calendar);
    // Stops partway through the slide to prove that the panel moves at all. It comes from below,
    // so its y is still under 284.
    advance(0.1f);
    EXPECT_LT(calendar->popup->getPosition().y, laidOut.y) << "still sliding in";
    advance(0.2f);
    // After 0.3 seconds in all, the panel must be exactly at its laid-out place, not merely near
    // it.
    EXPECT_EQ(calendar->popup->getPosition(), laidOut);
    EXPECT_TRUE(calendar->popup->isVisible() && calendar->isVisible());
    // The box is checked as well as the position, since a panel centred on the right point could
    // still reach past an edge.
    const engine::Rect box = calendar->popup->getBoundingBox();
    EXPECT_TRUE(box.origin.y >= 0 && box.origin.y + box.size.height <= 568) << "wholly on screen";
  }
}

TEST_F(BadgeCalendarSceneTest, OnlyTheScreenFormPlacesTheBanner) {
  BadgeCalendarScene* popup = open(kMarch15th2024);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(side->callsTo(JavaMethods::createAd).empty()) << "a popup leaves the screen's adverts alone";

  engine::Clock::setManualWall(kMarch15th2024);
  // Clears away the first popup before the scene is replaced, so that what follows is the screen
  // form's doing alone.
  MyHelpers::resetPopupsAndToasts();
  engine::Scene* calendarScene = BadgeCalendarScene::createScene();
  ASSERT_NE(calendarScene, nullptr);
  engine::Runtime::instance().replaceScene(calendarScene);
  advance(0.25f);
  // The calendar is the last child of the scene that createScene() builds; the cast fails if some
  // other node is on top.
  auto* screenForm = dynamic_cast<BadgeCalendarScene*>(calendarScene->getChildren().back());
  ASSERT_NE(screenForm, nullptr);
  EXPECT_FALSE(screenForm->popupMode);
  EXPECT_NE(screenForm->background1, nullptr) << "the backdrop stays";
  // The popup made no such call, so the single one recorded comes from the screen form.
  EXPECT_EQ(side->callsTo(JavaMethods::createAd).size(), 1u);

  GameUser::getInstance()->bannerUse = false;
  // An empty handle rules out a banner already held as the reason for the missing call, which
  // leaves bannerUse.
  MyBaseScene::sAdhandle = AdHandle{};
  // Forgets the call recorded above, which would otherwise make the check below fail.
  side->java.clearCalls();
  screenForm->createAd();
  EXPECT_TRUE(side->callsTo(JavaMethods::createAd).empty()) << "banners are off";
}

using menus_test::Shot;

class BadgeCalendarScreenshotTest : public BadgeCalendarSceneTest,
                                    public ::testing::WithParamInterface<Shot> {
 protected:
  // Builds on the English set-up of the base class and then changes the language, so the strings
  // have to be reset once more. The popup is opened later, by the test, and so picks up the
  // language, the view size and the rows.
  void SetUp() override {
    BadgeCalendarSceneTest::SetUp();
    ASSERT_TRUE(engine::installFontMeasurer());
    engine::Device::setLanguage(GetParam().language);
    LocalizedStrings::reset();
    useView(engine::Size(640, 2 * GetParam().designHeight), engine::Size(320, GetParam().designHeight));
    // Clears from none to many put different badges in one picture, and the row on the 15th lets
    // today's light show.
    rows({{"20240301", 0}, {"20240305", 3}, {"20240308", 6}, {"20240312", 12}, {"20240315", 1}});
  }
  void TearDown() override {
    // The measurer is set for the whole class of labels, so it is taken out again before other
    // tests lay out text.
    engine::TextLabel::setMeasurer({});
    BadgeCalendarSceneTest::TearDown();
  }
  // Draws the running scene at two pixels to a unit and saves it under a name that ends in the
  // parameter's suffix, so the variants do not overwrite each other. A failed save is recorded but
  // the image is still returned; the caller has to check for null.
  engine::Ref<engine::Image> shoot(const std::string& name) {
    const int height = static_cast<int>(2 * GetParam().designHeight);
    engine::Ref<engine::Image> image(
        engine::Renderer::render(engine::Runtime::instance().runningScene(), 640, height, 2));
    EXPECT_TRUE(image);
    if (image) {
      EXPECT_TRUE(image->savePng(
          (engine::testsupport::screenshotFolder() / (name + "_" + GetParam().suffix + ".png")).string(),
          false));
    }
    return image;
  }
};

TEST_P(BadgeCalendarScreenshotTest, ThePopupShowsTheMonthOverTheScreen) {
  BadgeCalendarScene* popup = open(kMarch15th2024, "PopupDailyBadgeCalendar.ccbi");
  ASSERT_NE(popup, nullptr);
  // Runs on past the slide, so the picture shows the panel at rest.
  advance(0.5f);
  engine::Ref<engine::Image> image = shoot("PopupDailyBadgeCalendar");
  ASSERT_TRUE(image);
  // The panel's white ground in the middle of the grid's left margin.
  EXPECT_EQ(engine::testsupport::pixelAt(*image, 15, GetParam().designHeight / 2),
            engine::Color4B(255, 255, 255, 255));
}

TEST_P(BadgeCalendarScreenshotTest, TheScreenFormKeepsItsBackdrop) {
  // This form does not go through open(), so the date has to be set here, again before the
  // calendar is built.
  engine::Clock::setManualWall(kMarch15th2024);
  engine::Scene* calendarScene = BadgeCalendarScene::createScene();
  ASSERT_NE(calendarScene, nullptr);
  engine::Runtime::instance().replaceScene(calendarScene);
  advance(0.5f);
  engine::Ref<engine::Image> image = shoot("BadgeCalendarScreen");
  ASSERT_TRUE(image);
  // Asks for anything but opaque black in a corner, which would mean that nothing had been drawn
  // there.
  EXPECT_NE(engine::testsupport::pixelAt(*image, 4, 4), engine::Color4B(0, 0, 0, 255))
      << "the table backdrop";
}

// Runs both picture tests once for each entry of kShots, with shotName giving each run its name.
INSTANTIATE_TEST_SUITE_P(LanguagesAndFrames, BadgeCalendarScreenshotTest,
                         ::testing::ValuesIn(menus_test::kShots), menus_test::shotName);

}  // namespace
