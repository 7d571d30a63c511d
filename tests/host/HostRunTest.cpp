// The host program end to end: a short fast run with --screenshot leaves a PNG of the frame's size.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/foundation/Constant.h"
#include "engine/base/Object.h"
#include "engine/resources/Image.h"
#include "fixtures/FirstRunReplies.h"
#include "fixtures/ScriptedService.h"
#include "support/TempFolder.h"

namespace host {
namespace {

// A first run shows the tutorial before the first game: two taps anywhere go through its pages.
// The first start's restore offer answered "start afresh", then a tap on each of the tutorial's pages.
constexpr const char* kTutorialTaps = " --tap 160,254@1 --tap 160,240@1.5 --tap 160,240@2";

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs the host binary with arguments; answers its exit status (-1 when it did not exit normally).
int runHostProgram(const std::string& arguments, const std::string& outputFile) {
  const std::string command =
      quoted(SOLITAIRE_HOST_BINARY) + " " + arguments + " >" + quoted(outputFile) + " 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether some output line is an error log line ("E/tag: ..."); paths may hold "E/" anywhere else.
bool hasErrorLine(const std::string& output) {
  return output.rfind("E/", 0) == 0 || output.find("\nE/") != std::string::npos;
}

// The host's exit status and output for a run with these options, on the packaged assets, the
// example settings and a writable folder inside `temp`.
struct HostRun {
  int status;
  std::string output;
};
HostRun runHostWith(const engine::testsupport::TempFolder& temp, const std::string& options,
                    const std::string& settings = std::string(SOLITAIRE_SOURCE_DIR) +
                                                  "/config/settings.example.json") {
  const std::string args = options + " --assets " + quoted(SOLITAIRE_ASSETS_DIR) + " --settings " +
                           quoted(settings) + " --writable " + quoted(temp.file("writable"));
  const int status = runHostProgram(args, temp.file("out.txt"));
  return {status, engine::testsupport::readBytes(temp.file("out.txt"))};
}

// The local service answering a new player's registration, and the tap on the nickname popup's OK
// (design point of its button, once the first-run flow has shown it) that sends it.
struct RegisteringService {
  RegisteringService() {
    fixtures::answerFirstRun(service);
    EXPECT_TRUE(service.startService());
  }
  std::string settings() { return service.settingsFile(); }
  static constexpr const char* kTapOk = " --tap 160,124@2.8";
  fixtures::ScriptedService service;
};

// The picture of a file, held: no frame runs in this program to drain what decoding autoreleased.
engine::Ref<engine::Image> decodedPicture(const std::string& file) {
  engine::Ref<engine::Image> image = engine::Image::decodeFile(file);
  engine::ReleasePool::instance().drain();
  return image;
}

TEST(HostRunTest, ScreenshotOptionWritesAPictureOfTheFrame) {
  engine::testsupport::TempFolder temp("host-run");
  const std::string shot = temp.file("screen.png");
  const auto [status, output] =
      runHostWith(temp, "--fast --seconds 0.05 --frame 320x568 --screenshot " + quoted(shot));
  ASSERT_EQ(status, 0) << output;
  EXPECT_NE(output.find("screenshot: " + shot + " written"), std::string::npos) << output;
  engine::Ref<engine::Image> image = decodedPicture(shot);
  ASSERT_NE(image, nullptr) << output;
  EXPECT_EQ(image->width(), 320);
  EXPECT_EQ(image->height(), 568);
  for (size_t i = 3; i < image->rgba().size(); i += 4) ASSERT_EQ(image->rgba()[i], 255) << "opaque";
}

TEST(HostRunTest, TheSplashIsLegible) {
  engine::testsupport::TempFolder temp("host-run");
  const std::string shot = temp.file("splash.png");
  const auto [status, output] =
      runHostWith(temp, "--fast --seconds 3 --frame 320x568 --screenshot-at " + quoted(shot) + "@0.25");
  ASSERT_EQ(status, 0) << output;
  EXPECT_NE(output.find("event 0.250 s: screenshot " + shot + " written"), std::string::npos) << output;
  engine::Ref<engine::Image> image = decodedPicture(shot);
  ASSERT_NE(image, nullptr) << output;
  const auto& px = image->rgba();
  auto at = [&](int x, int y) { return size_t((y * image->width() + x) * 4); };
  // The table colour in a corner, and white text on the middle rows (the app's name, centred).
  EXPECT_EQ((std::vector<int>{px[at(5, 5)], px[at(5, 5) + 1], px[at(5, 5) + 2]}),
            (std::vector<int>{46, 125, 50}));
  int white = 0, left = image->width(), right = 0;
  for (int y = 264; y < 304; ++y) {
    for (int x = 0; x < image->width(); ++x) {
      if (px[at(x, y)] > 230 && px[at(x, y) + 1] > 230 && px[at(x, y) + 2] > 230) {
        ++white;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  EXPECT_GT(white, 100) << "the name is drawn";
  EXPECT_NEAR((left + right) / 2.0, image->width() / 2.0, 8) << "and centred";
}

TEST(HostRunTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  engine::testsupport::TempFolder temp("host-run");
  const auto [status, output] = runHostWith(temp, "--fast --seconds 0.05 --frame 64x64 --screenshot " +
                                                      quoted(temp.file("missing/folder/screen.png")));
  EXPECT_EQ(status, 1) << output;
  EXPECT_NE(output.find("NOT written"), std::string::npos) << output;
}

TEST(HostRunTest, TheAppStartsThroughTheSplashAndPlaysTheLifecycleEvents) {
  engine::testsupport::TempFolder temp("host-run");
  RegisteringService service;
  // A first run registers the player, so this run goes from the splash straight to a game.
  const auto registering =
      runHostWith(temp, std::string("--fast --seconds 4") + kTutorialTaps + RegisteringService::kTapOk,
                  service.settings());
  ASSERT_EQ(registering.status, 0) << registering.output;
  const auto [status, output] =
      runHostWith(temp, "--fast --seconds 6 --background 0.1 --foreground 0.2", service.settings());
  ASSERT_EQ(status, 0) << output;
  const size_t background = output.find("event 0.100 s: background");
  const size_t foreground = output.find("event 0.200 s: foreground");
  EXPECT_NE(background, std::string::npos) << output;
  EXPECT_NE(foreground, std::string::npos) << output;
  EXPECT_LT(background, foreground) << output;
  // 0.5 s of splash, with the frames of the background time stopped.
  EXPECT_NE(output.find("splash handed over to the top screen at"), std::string::npos) << output;
  EXPECT_NE(output.find("first game playing at"), std::string::npos) << output;
  EXPECT_NE(output.find("labels: measured with the font "), std::string::npos) << output;
  EXPECT_FALSE(hasErrorLine(output)) << output;
}

TEST(HostRunTest, BackKeyPressesArePlayedAtTheirTimes) {
  engine::testsupport::TempFolder temp("host-back");
  const auto [status, output] = runHostWith(temp, "--fast --seconds 5 --back 0.1 --back 0.7");
  ASSERT_EQ(status, 0) << output;
  const size_t first = output.find("event 0.100 s: back");
  const size_t second = output.find("event 0.700 s: back");
  EXPECT_NE(first, std::string::npos) << output;
  EXPECT_NE(second, std::string::npos) << output;
  EXPECT_LT(first, second) << output;
  // The splash hears no key: the press during it does not hold up the hand-over.
  EXPECT_NE(output.find("splash handed over to the top screen at"), std::string::npos) << output;
  EXPECT_FALSE(hasErrorLine(output)) << output;
}

TEST(HostRunTest, AScriptFilePlaysTouchesAndScreenshotsAtTheirTimes) {
  engine::testsupport::TempFolder temp("host-script");
  const std::string shot = temp.file("during-splash.png");
  temp.write("input.txt",
             "# taps and a drag during the splash\n"
             "tap 160,284@0.1\n"
             "drag 10,20:300,400@0.2+0.1\n"
             "screenshot-at " +
                 shot + "@0.15\n");
  const auto [status, output] =
      runHostWith(temp, "--fast --seconds 5 --frame 320x568 --script " + quoted(temp.file("input.txt")));
  ASSERT_EQ(status, 0) << output;
  const char* lines[] = {
      "event 0.100 s: touch 1 began at design (160.0, 284.0), dispatched in frame ",
      "event 0.125 s: touch 1 ended at design (160.0, 284.0), dispatched in frame ",
      "event 0.150 s: screenshot ",
      "event 0.200 s: touch 2 began at design (10.0, 20.0), dispatched in frame ",
      "event 0.300 s: touch 2 ended at design (300.0, 400.0), dispatched in frame ",
  };
  size_t last = 0;
  for (const char* line : lines) {
    const size_t at = output.find(line);
    EXPECT_NE(at, std::string::npos) << line << "\n" << output;
    EXPECT_GE(at, last) << line << " comes in order\n" << output;
    last = at == std::string::npos ? last : at;
  }
  EXPECT_NE(output.find("screenshot " + shot + " written"), std::string::npos) << output;
  // Every touch reaches the game on the frame after it was made.
  EXPECT_NE(output.find("touches: 8 dispatched;"), std::string::npos) << output;
  EXPECT_NE(output.find(", 1 frame(s)"), std::string::npos) << output;
  engine::Ref<engine::Image> image = decodedPicture(shot);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 320);
  EXPECT_EQ((std::vector<int>{image->rgba()[0], image->rgba()[1], image->rgba()[2]}),
            (std::vector<int>{46, 125, 50}))
      << "the splash";
  EXPECT_FALSE(hasErrorLine(output)) << output;
}

// The milliseconds the start line gives for a milestone ("top screen 98 ms"); -1 when it has none.
double startFigure(const std::string& output, const std::string& milestone) {
  const size_t line = output.find("start: ");
  if (line == std::string::npos) return -1;
  const size_t at = output.find(milestone + " ", line);
  if (at == std::string::npos || at > output.find('\n', line)) return -1;
  return std::atof(output.c_str() + at + milestone.size() + 1);
}

// The cold start copies the deal database and makes the preferences; both starts reach the top screen
// and the first game. The figures are recorded with the test's results, not judged: their goals (a
// cold start under 500 ms, a warm one under 200 ms) are for the benchmarks on a quiet machine.
TEST(HostRunTest, TheFirstStartIsColdAndTheNextOneWarm) {
  engine::testsupport::TempFolder temp("host-start");
  RegisteringService service;
  const auto first =
      runHostWith(temp, std::string("--fast --seconds 4") + kTutorialTaps + RegisteringService::kTapOk,
                  service.settings());
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("start: cold (no preferences yet), first screen drawn "), std::string::npos)
      << first.output;
  EXPECT_NE(first.output.find("deal database copy: in the writable folder"), std::string::npos)
      << first.output;
  // Registered by the first run: the second goes straight to the kind chosen last.
  const auto second = runHostWith(temp, "--fast --seconds 5", service.settings());
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("start: warm (preferences kept from an earlier run), first screen drawn "),
            std::string::npos)
      << second.output;
  // The first run ends in the first-run guidance, which waits for the player: its first game is the
  // warm run's.
  for (const auto& [name, run] : {std::pair{"cold", &first}, std::pair{"warm", &second}}) {
    const double top = startFigure(run->output, "top screen");
    const double game = startFigure(run->output, "first game playing");
    EXPECT_GE(top, 0) << run->output;
    if (run == &second) {
      EXPECT_GE(game, top) << run->output;
    }
    ::testing::Test::RecordProperty(std::string(name) + "_top_screen_ms", std::to_string(top));
    ::testing::Test::RecordProperty(std::string(name) + "_first_game_ms", std::to_string(game));
  }
}

TEST(HostRunTest, AWindowWithoutADisplayIsRefusedPlainly) {
  engine::testsupport::TempFolder temp("host-nowindow");
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  const auto [status, output] = runHostWith(temp, "--window --seconds 1");
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_EQ(status, 1) << output;
  EXPECT_NE(output.find("solitaire-host: no window (SDL video does not start: "), std::string::npos)
      << output;
}

TEST(HostRunTest, ASettingsFileWithANumberBeyondTheDoubleRangeIsRefusedAndTheAppRuns) {
  engine::testsupport::TempFolder temp("host-huge");
  std::string settings =
      engine::testsupport::readBytes(std::string(SOLITAIRE_SOURCE_DIR) + "/config/settings.example.json");
  settings.insert(settings.rfind('}'), ", \"limit\": 1e999");
  const auto [status, output] =
      runHostWith(temp, "--fast --seconds 1", temp.write("huge-settings.json", settings));
  ASSERT_EQ(status, 0) << output;
  EXPECT_NE(output.find("number out of range"), std::string::npos) << output;
  EXPECT_NE(output.find("configured values stay empty"), std::string::npos) << output;
  EXPECT_NE(output.find("splash handed over to the top screen at"), std::string::npos) << output;
}

}  // namespace
}  // namespace host
