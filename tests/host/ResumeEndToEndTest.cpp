// Quitting in the middle of a game: part of the first deal's stored solution played by touches, the
// app sent to the background (which saves the game) and the run ended; a new run on the same
// writable folder resumes the same table, figures and undo history from the top screen.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/cardgame/AutoPlayManager.h"
#include "Classes/rules/Pyramid.h"
#include "Classes/screens/PlayScene.h"
#include "host/EndToEnd.h"
#include "support/TempFolder.h"

namespace host_e2e {
namespace {

constexpr int kKind = 5;

// What the first run leaves for the second to compare with.
struct Quit {
  std::string table;
  std::string tableBeforeLastMove;
  int score = -1;
  int moves = -1;
  double playTime = -1;
  int shownSeconds = -1;
  int dealId = -1;
};

void writeQuit(const std::string& folder, const Quit& q) {
  std::ofstream(folder + "/table.txt") << q.table;
  std::ofstream(folder + "/before.txt") << q.tableBeforeLastMove;
  std::ofstream(folder + "/figures.txt")
      << q.score << " " << q.moves << " " << q.playTime << " " << q.shownSeconds << " " << q.dealId;
}

Quit readQuit(const std::string& folder) {
  Quit q;
  auto whole = [](const std::string& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
  };
  q.table = whole(folder + "/table.txt");
  q.tableBeforeLastMove = whole(folder + "/before.txt");
  std::ifstream(folder + "/figures.txt") >> q.score >> q.moves >> q.playTime >> q.shownSeconds >> q.dealId;
  return q;
}

// Steps that wait for the table to settle and note it, so the table before the last real move is known.
Step noteTable(const std::shared_ptr<std::vector<std::string>>& tables, const std::string& name) {
  return {name, [tables](host::HostFrame&) {
            Pyramid* game = playingPyramid();
            if (game == nullptr || !tableSettled(*game)) return false;
            tables->push_back(tableText(*game));
            return true;
          }};
}

// First run: a fresh start, half the solution, then the background and the end.
void playHalfThenQuit(const std::string& writable, const std::string& notes) {
  Driver driver;
  auto tables = std::make_shared<std::vector<std::string>>();
  for (Step& s : chooseKindInFirstRun(0)) driver.add(std::move(s));
  driver.add({"the first game plays", [&driver, tables](host::HostFrame&) {
                Pyramid* game = playingPyramid();
                if (game == nullptr || !tableSettled(*game)) return false;
                AutoPlayManager list;
                EXPECT_TRUE(list.load(storedSolution(kKind, PlayScene::dealId)))
                    << "the stored solution of deal " << PlayScene::dealId;
                std::vector<Step> next;
                const std::size_t half = list.playItems.size() / 2;
                for (std::size_t i = 0; i < half; ++i) {
                  next.push_back(noteTable(tables, "the table before move " + std::to_string(i + 1)));
                  for (Step& s : touchesFor(list.playItems[i], "move " + std::to_string(i + 1)))
                    next.push_back(std::move(s));
                }
                next.push_back(noteTable(tables, "the table after the last move played"));
                driver.then(std::move(next));
                return true;
              }});
  driver.add({"the app goes to the background", [notes, tables](host::HostFrame& f) {
                Pyramid* game = playingPyramid();
                EXPECT_NE(game, nullptr) << "the game plays on until the background";
                if (game == nullptr) return true;
                Quit q;
                q.table = tables->back();
                // The last move that changed the table (a draw the game made itself changes nothing).
                for (std::size_t i = tables->size() - 1; i-- > 0;) {
                  if ((*tables)[i] == q.table) continue;
                  q.tableBeforeLastMove = (*tables)[i];
                  break;
                }
                q.score = game->scorePoint;
                q.moves = game->cardMoveCount;
                q.playTime = game->playTime;
                q.shownSeconds = game->scoreDisplay.seconds;
                q.dealId = game->dealIdInPlay;
                writeQuit(notes, q);
                f.play(host::HostEvent{host::HostEvent::Kind::Background, f.elapsed()});
                return true;
              }});
  driver.add(Driver::frames("the background steps run", 10));
  EXPECT_TRUE(driver.run(writable));
}

// Second run: the top screen resumes the saved game; one undo takes back the last move.
void resumeAndUndo(const std::string& writable, const Quit& q) {
  Driver driver;
  driver.add({"the top screen resumes the saved game", [q](host::HostFrame&) {
                Pyramid* game = playingPyramid();
                if (game == nullptr || !tableSettled(*game)) return false;
                EXPECT_EQ(game->gameType, kKind);
                EXPECT_EQ(game->dealIdInPlay, q.dealId) << "the same deal";
                EXPECT_EQ(tableText(*game), q.table) << "the same table, card by card";
                EXPECT_EQ(game->scorePoint, q.score);
                EXPECT_EQ(game->cardMoveCount, q.moves);
                EXPECT_NEAR(game->savedPlayTime, q.playTime, 1.0)
                    << "the play time goes on from where it was";
                return true;
              }});
  // The clock ticks once a second: after the first tick the screen shows the time gone on.
  driver.add(Driver::frames("the play clock ticks", 50));
  driver.add({"the play time shown goes on from the time saved", [q](host::HostFrame&) {
                Pyramid* game = playingPyramid();
                EXPECT_NE(game, nullptr);
                if (game == nullptr) return true;
                EXPECT_NEAR(game->playTime, q.playTime + 1.25, 1.0);
                EXPECT_NEAR(game->scoreDisplay.seconds, q.shownSeconds + 1, 1) << "the time shown";
                return true;
              }});
  driver.add({"one undo", [](host::HostFrame&) {
                playingScreen()->onClickUndo();
                return true;
              }});
  driver.add({"the undo gives the table before the last move", [q](host::HostFrame&) {
                Pyramid* game = playingPyramid();
                if (game == nullptr || !tableSettled(*game)) return false;
                EXPECT_EQ(tableText(*game), q.tableBeforeLastMove);
                return true;
              }});
  EXPECT_TRUE(driver.run(writable));
  EXPECT_FALSE(driver.report().coldStart) << "the second run finds the first run's preferences";
}

TEST(ResumeEndToEndTest, AGameQuitInTheBackgroundResumesWithItsTableFiguresAndUndo) {
  engine::testsupport::TempFolder temp("host-e2e-resume");
  const std::string writable = temp.file("writable");
  ASSERT_TRUE(inOwnProcess([&] { playHalfThenQuit(writable, temp.path()); })) << "the first run failed";
  const Quit q = readQuit(temp.path());
  ASSERT_FALSE(q.table.empty()) << "the first run noted no table";
  ASSERT_FALSE(q.tableBeforeLastMove.empty()) << "the first run's moves changed no table";
  EXPECT_TRUE(inOwnProcess([&] { resumeAndUndo(writable, q); })) << "the second run failed";
}

}  // namespace
}  // namespace host_e2e
