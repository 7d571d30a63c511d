// sheetgen: writes the generated sprite sheets and sounds named by a manifest into the packaged assets.
//   sheetgen MANIFEST OUTPUT_ROOT [STAMP_FILE]
#include <cstdio>
#include <fstream>
#include <sstream>

#include "SheetManifest.h"
#include "SheetWriter.h"
#include "engine/render/Font.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: sheetgen MANIFEST OUTPUT_ROOT [STAMP_FILE]\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "sheetgen: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const auto manifest = sheets::parseManifest(text.str(), &error);
  if (!manifest) {
    std::fprintf(stderr, "sheetgen: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // Without the font the frames would carry no text; the sheets are still usable, so only warn.
  if (!engine::Font::instance().ensureLoaded())
    std::fprintf(stderr, "sheetgen: no font; frames carry no text\n");
  const int written = sheets::writeAll(*manifest, argv[2], &error);
  if (written < 0) {
    std::fprintf(stderr, "sheetgen: %s\n", error.c_str());
    return 1;
  }
  std::printf("sheetgen: %zu sheets, %zu sounds, %d files written\n", manifest->sheets.size(),
              manifest->sounds.size(), written);
  if (argc == 4) std::ofstream(argv[3]) << written << "\n";
  return 0;
}
