// The game-kind chooser on a live play screen with a real deal database: each offered kind's
// clear rate, the chosen kind tinted and marked, the choice remembered and started, a stored
// choice that names no offered kind falling back to the first, and the first-run panel that
// cannot be dismissed.
#include "Classes/controller/GameLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Classes/cardgame/Games.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/screens/PlayScene.h"
#include "cardgame/CardGameTestFixture.h"
#include "cardgame/DatabaseTestFixture.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"
#include "engine/scene/TextLabel.h"
#include "support/LogCapture.h"
#include "support/PlayTable.h"
#include "support/Screenshots.h"

namespace {

constexpr int kClearedPyramids = 37;
const engine::Color3B kChosen(0x86, 0x5D, 0x00);

class GameKindChooserTest : public cardgame_test::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    cardtest::registerCardFrames();
    // Kind 5 has 37 of its 40 listed deals cleared; kind 6 none of its 5.
    std::vector<cardgame_test::DealRow> rows = cardgame_test::listedDeals(5, 1, 40, 1001);
    for (int i = 0; i < kClearedPyramids; ++i) rows[static_cast<size_t>(i)].cleared = "20240101";
    for (const auto& row : cardgame_test::listedDeals(6, 101, 5, 2001)) rows.push_back(row);
    ASSERT_TRUE(installDatabase(rows));
    // The chooser and the play screens it opens are built from the packaged layouts and sheets.
    engine::Files& files = engine::Files::instance();
    files.setAssetRoot(SOLITAIRE_ASSETS_DIR);
    files.setSearchPaths({"Published"});
    files.setResolutionOrder({"resources"});
    table.openScreen({320, 420}, play_test::PlayTable::View::Phone);
  }
  void TearDown() override {
    if (auto* popup = dynamic_cast<PopupMenuCCB*>(MyHelpers::frontPopup())) close(popup);
    PlayScene::firstFlow = 0;
    table.close();
    DatabaseTest::TearDown();
  }

  static void storeChoice(int index) { MyUserDefault::getInstance()->setIntegerForKey("selectGame", index); }
  static int storedChoice() { return MyUserDefault::getInstance()->getIntegerForKey("selectGame", -99); }

  /// The chooser on screen after its slide-in, or a failure.
  static PopupMenuCCB* shown() {
    play_test::PlayTable::run(0.5f);
    return dynamic_cast<PopupMenuCCB*>(MyHelpers::frontPopup());
  }
  /// Closes a chooser whose answer the test does not look at.
  static void close(PopupMenuCCB* popup) {
    popup->callback = nullptr;
    popup->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
    play_test::PlayTable::run(0.5f);
  }
  static engine::TextLabel* label(engine::Node* popup, int tag) {
    return dynamic_cast<engine::TextLabel*>(MyHelpers::findByTag(popup, tag));
  }
  /// The kind of the play screen running after the press (nullopt when none replaced the first).
  std::optional<int> startedKind() {
    play_test::PlayTable::run(0.5f);
    PlayScene* live = PlayScene::getCurrentScene();
    if (live == nullptr || live == first.get()) return std::nullopt;
    return PlayScene::gameId2;
  }

  play_test::PlayTable table{1.7e9};
  engine::Ref<PlayScene> first{nullptr};
  const std::vector<int> kinds = Games::getGames();
};

TEST_F(GameKindChooserTest, ShowsEachKindsClearRateAndTintsAndMarksTheChosenOne) {
  ASSERT_EQ(kinds.size(), 2u);
  for (int chosen : {0, 1}) {
    SCOPED_TRACE(chosen);
    storeChoice(chosen);
    Solitaire::GameLogic::gameSelectMenu([](int) {});
    PopupMenuCCB* popup = shown();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(label(popup, 20)->getText(), "3.7%");
    EXPECT_EQ(label(popup, 21)->getText(), "0.0%");
    for (int i = 0; i < 2; ++i) {
      engine::TextLabel* name = label(popup, 30 + i);
      EXPECT_EQ(name->getText(), Games::getGameName(kinds[static_cast<size_t>(i)]));
      EXPECT_TRUE(label(popup, 20 + i)->isVisible());
      EXPECT_EQ(name->getColor() == kChosen, i == chosen) << i;
      EXPECT_EQ(label(popup, 20 + i)->getColor() == kChosen, i == chosen) << i;
    }
    const engine::Vec2 rate = label(popup, 20 + chosen)->getPosition();
    const engine::Node* marker = MyHelpers::findByTag(popup, 99);
    EXPECT_FLOAT_EQ(marker->getPosition().x, rate.x);
    EXPECT_FLOAT_EQ(marker->getPosition().y, rate.y - 0.3f * marker->getContentSize().height);
    // Outside the first run the first-run panel stays hidden and the other apps are offered.
    EXPECT_FALSE(MyHelpers::findByTag(popup, 10)->isVisible());
    EXPECT_TRUE(MyHelpers::findByTag(popup, Solitaire::GameLogic::kOtherAppsTag)->isVisible());
    close(popup);
  }
}

TEST_F(GameKindChooserTest, APressedKindIsRememberedAndStartsARandomDealOfIt) {
  storeChoice(0);
  PlayScene::dealIndex = 4;
  first = PlayScene::getCurrentScene();
  Solitaire::GameLogic::gameSelectMenu();
  PopupMenuCCB* popup = shown();
  ASSERT_NE(popup, nullptr);
  popup->onClickButton(MyHelpers::findByTag(popup, 1), engine::ButtonEvent::TouchUpInside);
  EXPECT_EQ(startedKind(), kinds[1]);
  EXPECT_EQ(storedChoice(), 1);
  // A random deal was asked for, not the deal played before.
  EXPECT_EQ(PlayScene::gameId3, -1);
}

TEST_F(GameKindChooserTest, ClosedOutsideTheFirstRunNothingStarts) {
  storeChoice(1);
  first = PlayScene::getCurrentScene();
  Solitaire::GameLogic::gameSelectMenu();
  PopupMenuCCB* popup = shown();
  ASSERT_NE(popup, nullptr);
  popup->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
  EXPECT_EQ(startedKind(), std::nullopt);
  EXPECT_EQ(storedChoice(), 1);
}

TEST_F(GameKindChooserTest, AStoredChoiceOfNoOfferedKindFallsBackToTheFirstWithALogLine) {
  for (int stored : {-1, 2, 40}) {
    SCOPED_TRACE(stored);
    storeChoice(stored);
    engine::testsupport::LogCapture log;
    Solitaire::GameLogic::gameSelectMenu([](int) {});
    PopupMenuCCB* popup = shown();
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(log.text().find("names no offered kind"), std::string::npos);
    EXPECT_TRUE(label(popup, 30)->getColor() == kChosen);
    EXPECT_FALSE(label(popup, 31)->getColor() == kChosen);
    close(popup);
  }
}

TEST_F(GameKindChooserTest, InTheFirstRunThePanelShowsAndEveryWayOutStartsAKind) {
  struct Row {
    const char* name;
    int stored;
    int tag;  // -1: the chooser is closed
    int startedIndex;
  };
  const Row rows[] = {
      {"closed", 1, -1, 0},
      {"the next button with the stored kind", 1, 11, 1},
      {"the next button with a stored kind not offered", 5, 11, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    storeChoice(row.stored);
    PlayScene::firstFlow = 2;
    first = PlayScene::getCurrentScene();
    Solitaire::GameLogic::gameSelectMenu();
    PopupMenuCCB* popup = shown();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(MyHelpers::findByTag(popup, 10)->isVisible());
    EXPECT_FALSE(MyHelpers::findByTag(popup, Solitaire::GameLogic::kOtherAppsTag)->isVisible());
    // The first kind's rate label stays shown: the other-apps button has a tag of its own.
    EXPECT_TRUE(label(popup, 20)->isVisible());
    if (row.tag < 0) {
      popup->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
    } else {
      popup->onClickButton(MyHelpers::findByTag(popup, row.tag), engine::ButtonEvent::TouchUpInside);
    }
    EXPECT_EQ(startedKind(), kinds[static_cast<size_t>(row.startedIndex)]);
    EXPECT_EQ(storedChoice(), row.startedIndex);
    PlayScene::firstFlow = 0;
    play_test::PlayTable::run(1.0f);
  }
}

// Pictures of the chooser in both languages, kept as screenshots/GameSelectMenu_<lang>.png beside
// the test program (or in $SOLITAIRE_TEST_OUTPUT) for a person to look at.
TEST_F(GameKindChooserTest, PicturesInBothLanguagesShowTheKindsAndTheirRates) {
  ASSERT_TRUE(engine::installFontMeasurer());
  const engine::Language saved = engine::Device::language();
  const std::filesystem::path shots = engine::testsupport::screenshotFolder();
  for (const auto& [language, suffix] :
       {std::pair{engine::Language::English, "en"}, std::pair{engine::Language::Japanese, "ja"}}) {
    SCOPED_TRACE(suffix);
    LocalizedStrings::reset();
    engine::Device::setLanguage(language);
    storeChoice(0);
    Solitaire::GameLogic::gameSelectMenu([](int) {});
    PopupMenuCCB* popup = shown();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(label(popup, 30)->getText(), Games::getGameName(kinds[0]));
    engine::Ref<engine::Image> image(
        engine::Renderer::render(engine::Runtime::instance().runningScene(), 640, 960, 2));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->savePng((shots / (std::string("GameSelectMenu_") + suffix + ".png")).string(), false));
    close(popup);
  }
  engine::TextLabel::setMeasurer({});
  LocalizedStrings::reset();
  engine::Device::setLanguage(saved);
}

// Relative luminance and the contrast of two colours, as readability is usually judged.
double luminance(engine::Color4B c) {
  const auto channel = [](uint8_t v) {
    const double x = v / 255.0;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double contrast(engine::Color4B a, engine::Color4B b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The chosen kind's tint and the other kinds' colour both read on the button art: the strongest ink of
// each name and rate label stands at least 4.5 : 1 against the button beside it.
TEST_F(GameKindChooserTest, TheChosenAndTheOtherKindsReadOnTheirButtons) {
  ASSERT_TRUE(engine::installFontMeasurer());
  storeChoice(0);
  Solitaire::GameLogic::gameSelectMenu([](int) {});
  PopupMenuCCB* popup = shown();
  ASSERT_NE(popup, nullptr);
  engine::Ref<engine::Image> image(
      engine::Renderer::render(engine::Runtime::instance().runningScene(), 640, 960, 2));
  ASSERT_NE(image, nullptr);
  for (int tag : {30, 20, 31, 21}) {
    SCOPED_TRACE(tag);
    engine::TextLabel* text = label(popup, tag);
    ASSERT_NE(text, nullptr);
    const engine::Rect box = text->getBoundingBox();
    const engine::Vec2 low = text->getParent()->convertToWorldSpace(box.origin);
    const engine::Vec2 centre = text->getParent()->convertToWorldSpace(text->getPosition());
    // The button's own colour, beside the text and inside the button (200 points wide).
    const engine::Color4B button = engine::testsupport::pixelAt(*image, centre.x - 90, centre.y);
    double best = 1;
    for (float y = low.y; y < low.y + box.size.height; y += 0.5f)
      for (float x = low.x; x < low.x + box.size.width; x += 0.5f)
        best = std::max(best, contrast(engine::testsupport::pixelAt(*image, x, y), button));
    EXPECT_GE(best, 4.5);
  }
  engine::TextLabel::setMeasurer({});
}

}  // namespace
