// The host's window on a real X server (Xvfb): it opens scaled to fit the screen, shows the splash, a
// mouse click becomes a touch at the design point the letterbox maps it to, Escape is the back key,
// a capture of the window shows the splash scaled to it, and closing the window takes the app
// through its background steps to its end. Sound goes to SDL's disk driver meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "XServer.h"
#include "XWindowClose.h"
#include "engine/base/Object.h"
#include "engine/resources/Image.h"
#include "support/TempFolder.h"

namespace host {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb pixel(const engine::Image& image, int x, int y) {
  const size_t at = size_t(y * image.width() + x) * 4;
  return {image.rgba()[at], image.rgba()[at + 1], image.rgba()[at + 2]};
}

bool isTableGreen(Rgb p) {
  return std::abs(p.r - 46) < 8 && std::abs(p.g - 125) < 8 && std::abs(p.b - 50) < 8;
}

TEST(WindowXvfbTest, TheWindowShowsTheSplashTakesAClickAndClosesThroughTheBackground) {
  engine::testsupport::TempFolder temp("host-window");
  Xvfb server(temp);
  if (server.display().empty()) GTEST_SKIP() << "Xvfb cannot start here: " << server.log();
  const std::string& display = server.display();
  for (const char* tool : {"xdotool", "import"}) {
    ASSERT_EQ(std::system((std::string("command -v ") + tool + " >/dev/null").c_str()), 0)
        << tool << " is missing (scripts/setup installs it)";
  }

  const std::string sound = temp.file("sound.raw");
  std::vector<std::string> hostEnvironment = {"DISPLAY=" + display, "SDL_AUDIODRIVER=disk",
                                              "SDL_DISKAUDIOFILE=" + sound};
  withoutLeakCheck(hostEnvironment);
  Child hostProgram({SOLITAIRE_HOST_BINARY, "--window", "--seconds", "60", "--assets", SOLITAIRE_ASSETS_DIR,
                     "--settings", std::string(SOLITAIRE_SOURCE_DIR) + "/config/settings.example.json",
                     "--writable", temp.file("writable")},
                    hostEnvironment, temp.file("host.txt"));
  ASSERT_TRUE(hostProgram.started());
  auto hostOutput = [&] { return engine::testsupport::readBytes(temp.file("host.txt")); };

  // The window, by its title, once it has settled: the renderer may recreate the window just after
  // it first appears, so the search is repeated until its geometry can be read.
  std::string found, geometry;
  unsigned long window = 0;
  ASSERT_TRUE(waitFor(20, [&] {
    found.clear();
    if (!runOn(display, "xdotool search --name '^Solitaire'", &found)) return false;
    window = std::stoul(found);
    geometry.clear();
    return runOn(display, "xdotool getwindowgeometry " + std::to_string(window), &geometry);
  })) << hostOutput();
  int width = 0, height = 0;
  const size_t at = geometry.find("Geometry: ");
  ASSERT_NE(at, std::string::npos) << geometry;
  ASSERT_EQ(std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &width, &height), 2) << geometry;
  // Scaled down to nine tenths of the 768-pixel screen, in the frame's proportions.
  EXPECT_EQ(height, 691);
  EXPECT_EQ(width, 389);

  // A capture of the window, once the splash shows in it.
  const std::string shot = temp.file("window.png");
  engine::Ref<engine::Image> image;
  ASSERT_TRUE(waitFor(20,
                      [&] {
                        if (!runOn(display, "import -window " + std::to_string(window) + " png:" + shot))
                          return false;
                        image = engine::Image::decodeFile(shot);
                        // Held by `image`: no frame runs here to drain the decoded pictures.
                        engine::ReleasePool::instance().drain();
                        return image && isTableGreen(pixel(*image, image->width() / 2, image->height() / 4));
                      }))
      << "the splash never showed\n"
      << hostOutput();
  std::error_code ignored;
  std::filesystem::copy_file(shot, "window-splash.png", std::filesystem::copy_options::overwrite_existing,
                             ignored);
  EXPECT_EQ(image->width(), width);
  EXPECT_EQ(image->height(), height);
  EXPECT_TRUE(isTableGreen(pixel(*image, 5, 5)));
  EXPECT_TRUE(isTableGreen(pixel(*image, width - 5, height - 5)));
  // The name in white across the middle rows, centred: the whole frame scaled to the window.
  int white = 0, left = width, right = 0;
  for (int y = height * 45 / 100; y < height * 55 / 100; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb p = pixel(*image, x, y);
      if (p.r > 200 && p.g > 200 && p.b > 200) {
        ++white;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  EXPECT_GT(white, 60) << "the name is drawn";
  EXPECT_NEAR((left + right) / 2.0, width / 2.0, 6) << "and centred";
  EXPECT_LT(right - left, width / 2) << "at the window's scale, not the frame's";

  // A click at a quarter of the window: frame pixels through the window's scale, then design points
  // (the 320 x 568 design fills the 640 x 1136 frame at scale 2, y up).
  const int clickX = width / 4, clickY = height / 4;
  ASSERT_TRUE(runOn(display, "xdotool mousemove --window " + std::to_string(window) + " " +
                                 std::to_string(clickX) + " " + std::to_string(clickY) + " click 1"));
  const double scale = std::min(width / 640.0, height / 1136.0);
  const double top = (height - 1136 * scale) / 2;
  const double designX = clickX / scale / 2, designY = (1136 - (clickY - top) / scale) / 2;
  char expected[160];
  std::snprintf(expected, sizeof expected,
                "mouse at window (%d, %d) -> touch 100 began at design (%.1f, %.1f)", clickX, clickY, designX,
                designY);

  ASSERT_TRUE(closeXWindow(display, window));
  ASSERT_EQ(hostProgram.wait(20), 0) << hostOutput();
  const std::string output = hostOutput();
  EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
  EXPECT_NE(output.find("touch 100 ended at design"), std::string::npos) << output;
  EXPECT_NE(output.find("window closed: background, then the app ends"), std::string::npos) << output;
  EXPECT_NE(output.find("sound: through SDL's disk driver"), std::string::npos) << output;
  EXPECT_NE(output.find("start: cold"), std::string::npos) << output;
  EXPECT_NE(output.find("1 frame(s)"), std::string::npos) << output;
  EXPECT_TRUE(std::filesystem::exists(temp.file("writable/UserDefault.xml"))) << "saved on the way out";
  EXPECT_GT(std::filesystem::file_size(sound, ignored), 0u) << "the sound device ran";

  // Escape is the back key. A second run: on the one screen running the back key ends the app by itself,
  // which would hide the close path checked above if both came in one run.
  std::vector<std::string> secondEnvironment = {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"};
  withoutLeakCheck(secondEnvironment);
  Child secondRun({SOLITAIRE_HOST_BINARY, "--window", "--seconds", "60", "--assets", SOLITAIRE_ASSETS_DIR,
                   "--settings", std::string(SOLITAIRE_SOURCE_DIR) + "/config/settings.example.json",
                   "--writable", temp.file("writable-2")},
                  secondEnvironment, temp.file("host-2.txt"));
  ASSERT_TRUE(secondRun.started());
  auto secondOutput = [&] { return engine::testsupport::readBytes(temp.file("host-2.txt")); };
  // Searched again on each try: the renderer may recreate the window just after it first appears,
  // and a key sent to the id of the first one fails.
  unsigned long secondWindow = 0;
  ASSERT_TRUE(waitFor(20, [&] {
    found.clear();
    if (!runOn(display, "xdotool search --name '^Solitaire'", &found)) return false;
    secondWindow = std::stoul(found);
    return runOn(display, "xdotool key --window " + std::to_string(secondWindow) + " Escape");
  })) << secondOutput();
  closeXWindow(display, secondWindow);  // may be gone already, when the back key ended the app
  EXPECT_EQ(secondRun.wait(20), 0) << secondOutput();
  EXPECT_NE(secondOutput().find(": key -> back"), std::string::npos) << secondOutput();
}

}  // namespace
}  // namespace host
