// Playing in the host's window on a real X server (Xvfb): the app starts in window mode and comes to
// its first Pyramid deal, a capture of the window shows the dealt pyramid, and a mouse click through
// X on a king removes it from the table, its sound reaching SDL's disk audio driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/cardgame/AutoPlayManager.h"
#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/TCard.h"
#include "Classes/foundation/Constant.h"
#include "Classes/rules/Pyramid.h"
#include "Classes/screens/PlayScene.h"
#include "XServer.h"
#include "engine/audio/Audio.h"
#include "engine/base/Object.h"
#include "engine/resources/Image.h"
#include "host/EndToEnd.h"
#include "support/TempFolder.h"

namespace host_e2e {
namespace {

// The first run's choice must lead to this kind; the stored solution is looked up and a
// replacement deal started under the same number, so all of them have to agree.
constexpr int kKind = 5;
constexpr char kRemovalSound[] = "se_soli_put_l";

// The window of the running host and how the frame sits in it (shown whole, centred).
struct ShownWindow {
  unsigned long id = 0;
  int width = 0, height = 0;

  /// The window pixel that shows a design point (the 320 x 568 design fills the 640 x 1136 frame at
  /// scale 2, y up).
  std::pair<int, int> pixelOf(engine::Vec2 design) const {
    // The smaller ratio keeps the whole frame in the window, and what is left over is split evenly
    // at both sides. For a 389 x 691 window the scale is 389 / 640 = 0.6078, left is 0 and top
    // about 0.26, so the design centre (160, 284) lands on pixel (194, 345).
    const double scale = std::min(width / 640.0, height / 1136.0);
    const double left = (width - 640 * scale) / 2, top = (height - 1136 * scale) / 2;
    // Design y grows upwards and window y downwards, hence the subtraction from the frame's
    // height.
    return {int(left + design.x * 2 * scale), int(top + (1136 - design.y * 2) * scale)};
  }
};

bool findWindow(const std::string& display, ShownWindow* window) {
  std::string found, geometry;
  if (!host::runOn(display, "xdotool search --name '^Solitaire'", &found)) return false;
  // Reads the leading number only, so when the search prints several ids the first one is taken.
  window->id = std::stoul(found);
  if (!host::runOn(display, "xdotool getwindowgeometry " + std::to_string(window->id), &geometry))
    return false;
  const std::size_t at = geometry.find("Geometry: ");
  // The npos test has to come first, as the pointer handed to sscanf is built from `at`.
  return at != std::string::npos &&
         std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &window->width, &window->height) == 2;
}

// The caller must keep x and y inside the image, since nothing is checked here. Each channel may
// differ by at most 11: red passes from 35 to 57. Alpha is ignored.
bool isTableGreen(const engine::Image& image, int x, int y) {
  const std::size_t at = std::size_t(y * image.width() + x) * 4;
  const uint8_t* p = image.rgba().data() + at;
  return std::abs(p[0] - 46) < 12 && std::abs(p[1] - 125) < 12 && std::abs(p[2] - 50) < 12;
}

// Whether the bytes of the file from `from` on hold a sound that is not silence.
bool soundsAfter(const std::string& file, std::uintmax_t from) {
  const std::string bytes = engine::testsupport::readBytes(file);
  // A file that has not grown past `from` counts as silent, and the test also keeps the start of
  // the search inside the string.
  if (bytes.size() <= from) return false;
  return std::any_of(bytes.begin() + std::ptrdiff_t(from), bytes.end(), [](char c) { return c != 0; });
}

// Where a king of the stored solution is removed by a tap alone: the index of that move.
std::size_t firstKingTap(const std::vector<AutoPlayManager::PlayItem>& moves) {
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const AutoPlayManager::PlayItem& m = moves[i];
    // A king is worth 13 by itself, so its move has no partner card; it goes from the pyramid
    // straight to the removed cards.
    if (m.toType == CardGame::LISTTYPE_ALIGNMENT && !m.hasWith() && m.fromType == CardGame::LISTTYPE_SHUFFLE)
      return i;
  }
  // The size of the list means that no such move exists; callers must test for it before indexing.
  return moves.size();
}

// State handed from one step to the next. The steps hold it through a shared_ptr because they run
// after addSteps has returned.
struct Play {
  ShownWindow window;
  std::vector<AutoPlayManager::PlayItem> moves;
  TCard* king = nullptr;
  std::size_t callsBefore = 0;
  std::uintmax_t soundBefore = 0;
  int dealsPassed = 0;  // deals passed over for want of a king in the pyramid
  int passedDeal = -1;  // the last of them
};

// Queues the steps up to the first deal; the last of them adds the rest itself, since those depend
// on which deal came up. A step that returns false is tried again. `driver` is captured by
// reference and must outlive its steps.
void addSteps(Driver& driver, const std::string& display, const std::string& shot, const std::string& sound,
              const std::shared_ptr<Play>& play) {
  for (Step& s : chooseKindInFirstRun(0)) driver.add(std::move(s));
  driver.add(
      {"the first game plays in the window and its deal settles",
       [&driver, display, shot, sound, play](host::HostFrame&) {
         Pyramid* game = playingPyramid();
         // The window search starts other processes, so it comes last and runs only once the table
         // is settled.
         if (game == nullptr || !tableSettled(*game) || !findWindow(display, &play->window)) return false;
         if (PlayScene::dealId == play->passedDeal) return false;  // the next deal is on its way
         EXPECT_EQ(game->gameType, kKind);
         AutoPlayManager list;
         EXPECT_TRUE(list.load(storedSolution(kKind, PlayScene::dealId))) << "deal " << PlayScene::dealId;
         play->moves = list.playItems;
         const std::size_t king = firstKingTap(play->moves);
         if (king >= play->moves.size()) {
           // About one deal in 25 has no king in its pyramid: the player picks the next deal, as the
           // deal chooser starts it, and the step waits for that one.
           EXPECT_LT(++play->dealsPassed, 20) << "no deal with a king in its pyramid";
           // A failed EXPECT does not stop the step, so this return ends the search for a deal
           // after the twentieth one passed over.
           if (play->dealsPassed >= 20) return true;
           // Noted before playGame, so that the old deal, while it is still the current one, is
           // not judged a second time.
           play->passedDeal = PlayScene::dealId;
           PlayScene::playGame(Constant::GAME_ID_SOLITAIRE, kKind, play->dealsPassed, -1, false, false);
           return false;
         }
         std::vector<Step> next;
         next.push_back(
             {"a capture of the window shows the dealt pyramid", [display, shot, play](host::HostFrame&) {
                Pyramid* g = playingPyramid();
                if (g == nullptr) return true;
                const std::string command =
                    "import -window " + std::to_string(play->window.id) + " png:" + shot;
                if (!host::runOn(display, command)) return false;
                engine::Ref<engine::Image> image = engine::Image::decodeFile(shot);
                EXPECT_TRUE(image) << "the capture cannot be read";
                // Ends the step after the failure is recorded, because the lines below dereference
                // the image.
                if (!image) return true;
                int shown = 0;
                for (TCard* card : g->pyramidCards) {
                  const auto [x, y] = play->window.pixelOf(designPointOf(card));
                  // The bounds are tested before the colour, which reads the pixel unchecked. A
                  // place counts as showing a card when its pixel is anything but table green.
                  if (x >= 0 && y >= 0 && x < image->width() && y < image->height() &&
                      !isTableGreen(*image, x, y))
                    ++shown;
                }
                EXPECT_EQ(shown, int(g->pyramidCards.size())) << "a card at each pyramid place";
                // Seven rows of one to seven cards: 1 + 2 + ... + 7 = 28.
                EXPECT_EQ(g->pyramidCards.size(), 28u);
                return true;
              }});
         // Plays the solution up to the king's move, so that the table matches what that move
         // expects. With king = 3, moves[0] to moves[2] are played as "move 1" to "move 3".
         for (std::size_t i = 0; i < king; ++i) {
           for (Step& s : touchesFor(play->moves[i], "move " + std::to_string(i + 1)))
             next.push_back(std::move(s));
         }
         // Music would also write non-zero bytes to the sound file and satisfy the last step
         // without any effect.
         next.push_back({"the music stops, so that only effects sound", [](host::HostFrame&) {
                           engine::Audio::stopMusic();
                           return true;
                         }});
         // Gives earlier effects time to fade before the file size is noted, or their tails would
         // be taken for the king's sound.
         next.push_back(Driver::frames("the effects of the moves so far end", 45));
         const AutoPlayManager::PlayItem move = play->moves[king];
         next.push_back({"the king is clicked through X", [display, sound, play, move](host::HostFrame&) {
                           Pyramid* g = playingPyramid();
                           if (g == nullptr || !tableSettled(*g)) return false;
                           EXPECT_LT(int(move.fromCard), int(g->pyramidCards.size()));
                           // Leaves `king` null, which the next step accepts, rather than indexing
                           // past the pyramid.
                           if (int(move.fromCard) >= int(g->pyramidCards.size())) return true;
                           play->king = g->pyramidCards[move.fromCard];
                           EXPECT_EQ(play->king->number, 13) << "the card is a king";
                           // Both marks are taken before the click, so that only calls and bytes
                           // that follow it count. Should file_size fail, it gives the largest
                           // value and no later sound would count.
                           play->callsBefore = engine::Audio::calls().size();
                           std::error_code ignored;
                           play->soundBefore = std::filesystem::file_size(sound, ignored);
                           // xdotool takes the position relative to the window, which is what
                           // pixelOf yields; "click 1" is the left button.
                           const auto [x, y] = play->window.pixelOf(designPointOf(play->king));
                           EXPECT_TRUE(host::runOn(
                               display, "xdotool mousemove --window " + std::to_string(play->window.id) +
                                            " " + std::to_string(x) + " " + std::to_string(y) + " click 1"));
                           return true;
                         }});
         next.push_back({"the king leaves the pyramid",
                         [play](host::HostFrame&) {
                           // A null king means the click step gave up, so there is nothing to wait
                           // for.
                           return play->king == nullptr ||
                                  play->king->getListType() == CardGame::LISTTYPE_ALIGNMENT;
                         },
                         300});
         next.push_back(
             {"the removal's sound reaches the audio device",
              [sound, play](host::HostFrame&) {
                const std::vector<std::string> calls = engine::Audio::calls();
                const bool played = std::any_of(
                    calls.begin() + std::ptrdiff_t(std::min(play->callsBefore, calls.size())), calls.end(),
                    [](const std::string& c) { return c.find(kRemovalSound) != std::string::npos; });
                // The request alone is not enough: non-zero samples must also have reached the
                // file, which may happen some frames later.
                return played && soundsAfter(sound, play->soundBefore);
              },
              300});
         driver.then(std::move(next));
         return true;
       },
       1200});
}

TEST(WindowPlayXvfbTest, AClickOnAKingOfTheDealtPyramidRemovesItWithItsSound) {
  engine::testsupport::TempFolder temp("host-window-play");
  // Declared after `temp`, so the server is stopped before the folder that holds its log is
  // destroyed.
  host::Xvfb server(temp);
  if (server.display().empty()) GTEST_SKIP() << "Xvfb cannot start here: " << server.log();
  for (const char* tool : {"xdotool", "import"}) {
    ASSERT_EQ(std::system((std::string("command -v ") + tool + " >/dev/null").c_str()), 0)
        << tool << " is missing (scripts/setup installs it)";
  }
  const std::string display = server.display();
  const std::string sound = temp.file("sound.raw");
  const std::string shot = temp.file("window-deal.png");
  const bool passed = inOwnProcess([&] {
    // SDL reads these variables when it opens its video and audio, so they must be set before the
    // driver runs the host.
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", sound.c_str(), 1);
    Driver driver;
    auto play = std::make_shared<Play>();
    addSteps(driver, display, shot, sound, play);
    EXPECT_TRUE(driver.run(temp.file("writable"), "en", engine::Size(640, 1136), [](host::HostOptions& o) {
      o.mode = host::HostMode::Window;
      o.fast = false;
      o.manualClock = false;
      o.seconds = 90;
      o.secondsGiven = true;
    }));
    EXPECT_TRUE(driver.report().windowOpened) << driver.report().windowError;
  });
  EXPECT_TRUE(passed);
  std::error_code ignored;
  // Keeps the capture in the working directory for a look afterwards; a failed copy does not fail
  // the test.
  std::filesystem::copy_file(shot, "window-deal.png", std::filesystem::copy_options::overwrite_existing,
                             ignored);
}

}  // namespace
}  // namespace host_e2e
