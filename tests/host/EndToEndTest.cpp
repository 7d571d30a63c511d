// The whole app in the host, headless on the manual clock: a fresh start through the splash and the
// top screen's first-run flow to the first Pyramid deal, its stored solution played by touches at
// the cards, the clear, the result screen and its records, home to the top screen and the next game;
// pictures of each screen in both languages and two frame shapes.
#include "host/EndToEnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/cardgame/AutoPlayManager.h"
#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/rules/Pyramid.h"
#include "Classes/screens/PlayResultScene.h"
#include "Classes/screens/PlayScene.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/PushButton.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "tools/dealdb/common/DealDatabase.h"

namespace host_e2e {
namespace {

constexpr int kKind = 5;
constexpr int kFinger = 2000;

// What the run saw of the first game.
struct FirstGame {
  int dealId = -1;
  Pyramid* game = nullptr;
  std::vector<AutoPlayManager::PlayItem> moves;
  int score = -1;
  int moveCount = -1;
  double playTime = -1;
};

// The result screen's Home button: the push button titled so in either language.
engine::PushButton* homeButton(engine::Node* node) {
  if (auto* button = dynamic_cast<engine::PushButton*>(node)) {
    const std::string title = button->getTitle();
    if (title == "Home" || title == "ホーム") return button;
  }
  for (engine::Node* child : node->getChildren()) {
    if (engine::PushButton* found = homeButton(child)) return found;
  }
  return nullptr;
}

// The titles of the push buttons under a node, for a failure message.
std::string buttonTitles(engine::Node* node) {
  std::string out;
  if (auto* button = dynamic_cast<engine::PushButton*>(node)) out += "\"" + button->getTitle() + "\" ";
  for (engine::Node* child : node->getChildren()) out += buttonTitles(child);
  return out;
}

// The result screen's figures, its records and the deal's row in the database copy.
void checkResult(const FirstGame& first) {
  PlayResultScene* screen = resultScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->mCleared);
  EXPECT_EQ(screen->mGameType, kKind);
  EXPECT_EQ(screen->mScore, first.score) << "the score the game ended with";
  EXPECT_EQ(screen->mMoves, first.moveCount) << "the moves the game ended with";
  EXPECT_GT(screen->mClearTime, 0);
  EXPECT_NEAR(screen->mClearTime, first.playTime, 1.0) << "the play time the game ended with";
  EXPECT_EQ(shownDigits(screen->mTimeSprites, "text2_l_"),
            PlayResultScene::formatClearTime(screen->mClearTime));
  EXPECT_EQ(shownDigits(screen->mScoreSprites, "text2_l_"), std::to_string(first.score));
  EXPECT_EQ(shownDigits(screen->mMovesSprites, "text2_l_"), std::to_string(first.moveCount));

  int storedDeals = 0;
  const auto rows = dealdb::readDatabase(DatabaseManager::writablePath(kKind));
  ASSERT_TRUE(rows.has_value()) << "the writable deal database cannot be read";
  for (const dealdb::DatabaseRow& row : *rows) {
    if (row.kind != kKind || row.type != dealdb::kListedType) continue;
    ++storedDeals;
    if (row.idx != first.dealId) continue;
    EXPECT_EQ(row.played, 1) << "deal " << row.idx << " marked played";
    EXPECT_TRUE(row.cleared.has_value()) << "deal " << row.idx << " marked cleared";
  }
  EXPECT_EQ(shownDigits(screen->mClearedDealSprites, "textp_s_"), "1/" + std::to_string(storedDeals))
      << "the kind's cleared deals";

  MyUserDefault* prefs = MyUserDefault::getInstance();
  EXPECT_EQ(prefs->getIntegerForKey("game.clearCount.5", -1), 1);
  EXPECT_EQ(prefs->getIntegerForKey("game.serialwin.5", -1), 1) << "the streak of one clear";
  EXPECT_EQ(prefs->getIntegerForKey("game.serialwinmax.5", -1), 1) << "the longest streak";
  EXPECT_EQ(prefs->getIntegerForKey("app.allClearCount", -1), 1);
}

// The steps of the first game from its first playing frame: the moves by touches (a picture halfway),
// then the clear and its animation.
std::vector<Step> playSteps(const std::shared_ptr<FirstGame>& first, const std::string& shots) {
  std::vector<Step> steps;
  const std::size_t half = first->moves.size() / 2;
  for (std::size_t i = 0; i < first->moves.size(); ++i) {
    if (i == half && !shots.empty()) steps.push_back(picture(shots + "mid-game.png"));
    for (Step& s : touchesFor(first->moves[i], "move " + std::to_string(i + 1) + " of the stored solution"))
      steps.push_back(std::move(s));
  }
  return steps;
}

void addFirstRunSteps(Driver& driver, const std::shared_ptr<FirstGame>& first, const std::string& shots) {
  driver.add({"the splash hands over to the top screen", [](host::HostFrame&) { return topScreenRuns(); }});
  if (!shots.empty()) driver.add(picture(shots + "top.png"));
  for (Step& s : chooseKindInFirstRun(0)) driver.add(std::move(s));
  driver.add({"the first-run flow starts the first game and its deal settles",
              [&driver, first, shots](host::HostFrame&) {
                Pyramid* game = playingPyramid();
                if (game == nullptr || !tableSettled(*game)) return false;
                EXPECT_EQ(game->gameType, kKind) << "the first kind of the game list";
                first->game = game;
                first->dealId = PlayScene::dealId;
                EXPECT_GE(first->dealId, 0) << "a deal from the packaged database";
                const std::string solution = storedSolution(kKind, first->dealId);
                AutoPlayManager list;
                EXPECT_TRUE(list.load(solution)) << "the stored solution of deal " << first->dealId;
                first->moves = list.playItems;
                EXPECT_FALSE(first->moves.empty());
                std::vector<Step> next;
                if (!shots.empty()) next.push_back(picture(shots + "deal.png"));
                for (Step& s : playSteps(first, shots)) next.push_back(std::move(s));
                driver.then(std::move(next));
                return true;
              }});
}

void addClearSteps(Driver& driver, const std::shared_ptr<FirstGame>& first, const std::string& shots) {
  driver.add({"the last move clears the deal", [first](host::HostFrame&) {
                if (!first->game->cleared) return false;
                first->score = first->game->scorePoint;
                first->moveCount = first->game->cardMoveCount;
                first->playTime = first->game->playTime;
                return true;
              }});
  if (!shots.empty()) {
    driver.add(Driver::frames("the clear animation runs", 20));
    driver.add({"the clear animation is still on", [](host::HostFrame&) {
                  EXPECT_EQ(resultScreen(), nullptr) << "the result came before the picture of the clear";
                  return true;
                }});
    driver.add(picture(shots + "clear.png"));
  }
  driver.add({"the result screen follows the clear",
              [](host::HostFrame&) { return resultScreen() != nullptr; }, 800});
  driver.add(Driver::frames("the result screen's entrance", 40));
  if (!shots.empty()) driver.add(picture(shots + "result.png"));
  driver.add({"the result shows the game's figures and records", [first](host::HostFrame&) {
                checkResult(*first);
                return true;
              }});
}

void addHomeSteps(Driver& driver, const std::shared_ptr<FirstGame>& first) {
  auto pressed = std::make_shared<engine::Vec2>();
  driver.add({"the Home button is pressed", [pressed](host::HostFrame& f) {
                // The layout's nodes lie in the scene beside the screen's own layer.
                engine::Scene* screen =
                    resultScreen() != nullptr ? engine::Runtime::instance().runningScene() : nullptr;
                engine::PushButton* home = screen != nullptr ? homeButton(screen) : nullptr;
                EXPECT_NE(home, nullptr) << "the result screen has no Home button; its buttons: "
                                         << (screen != nullptr ? buttonTitles(screen) : "");
                if (home == nullptr) return true;
                const engine::Size size = home->getContentSize();
                *pressed = home->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
                f.touch(host::TouchPhase::Began, kFinger, *pressed);
                return true;
              }});
  driver.add({"the Home button is released", [pressed](host::HostFrame& f) {
                f.touch(host::TouchPhase::Ended, kFinger, *pressed);
                return true;
              }});
  driver.add({"Home leads to the top screen", [](host::HostFrame&) { return topScreenRuns(); }});
  // Registered by now, the player is dealt the kind played last at once.
  driver.add({"the top screen starts the next game", [first](host::HostFrame&) {
                Pyramid* game = playingPyramid();
                if (game == nullptr || game->cleared || PlayScene::dealId == first->dealId) return false;
                EXPECT_EQ(game->gameType, kKind) << "the kind played last";
                EXPECT_GE(PlayScene::dealId, 0) << "another stored deal";
                return true;
              }});
}

// The whole run of a fresh start; pictures into `shots` (a folder path ending in '/') when given.
void freshStartToTheNextGame(const Variant& v, const std::string& shots) {
  engine::testsupport::TempFolder temp("host-e2e");
  if (!shots.empty()) std::filesystem::create_directories(shots);
  engine::testsupport::LogCapture log;
  Driver driver;
  auto first = std::make_shared<FirstGame>();
  addFirstRunSteps(driver, first, shots);
  addClearSteps(driver, first, shots);
  addHomeSteps(driver, first);
  EXPECT_TRUE(driver.run(temp.file("writable"), v.language, v.frame)) << v.name;
  EXPECT_TRUE(driver.report().coldStart) << "a fresh writable folder";
  EXPECT_TRUE(driver.report().databaseCopied);
  EXPECT_GT(driver.report().touches, 0) << "the moves went through the host's touch path";
  // Every file the screens and effects ask for is packaged; a missing one would log at each use.
  const std::vector<std::string> errors = log.textsAt(engine::LogPriority::Error);
  EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();
}

class EndToEndTest : public ::testing::TestWithParam<Variant> {};

TEST_P(EndToEndTest, AFreshStartPlaysTheFirstDealToItsResultThenHomeStartsTheNextGame) {
  const Variant v = GetParam();
  const std::string shots = (std::filesystem::current_path() / "e2e-screens" / v.name).string() + "/";
  EXPECT_TRUE(inOwnProcess([&] { freshStartToTheNextGame(v, shots); })) << "the run " << v.name << " failed";
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndFrames, EndToEndTest, ::testing::ValuesIn(languagesAndFrames()),
                         [](const ::testing::TestParamInfo<Variant>& p) { return p.param.name; });

}  // namespace
}  // namespace host_e2e
