// The live-table fixture: asset tree, generated card sheet, play screen, controller and clock.
#include "rules/LiveTableFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Classes/cardgame/TCard.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/screens/PlayScene.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/Image.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/SolidLayer.h"
#include "engine/storage/Plist.h"
#include "engine/storage/VarFile.h"

namespace livetable {

// Edits the map in place through references, so the caller's saved game itself changes. Only
// records whose moveType is MOVE_TYPE_TYPE are touched, value1 taking the list type and value2 the
// list index; the other records of the same unit keep their values.
void spoilPileChanges(engine::VarMap& saved, int listType, int listIndex) {
  for (engine::Var& unit : saved["undo"].list()) {
    for (engine::Var& item : unit.map()["items"].list()) {
      if (item.map()["moveType"].asInt() != CardGame::MOVE_TYPE_TYPE) continue;
      item.map()["value1"] = listType;
      item.map()["value2"] = listIndex;
    }
  }
}

namespace {

// The size strings in writeCardSheet and the offsets in drawFace are written for these numbers:
// the large rank starts at 22,33 and is 15 by 25, so it ends at 37,58, just inside the frame.
constexpr int kFrameW = 40, kFrameH = 60;

// 3 x 5 glyphs, one row per string, for the card pictures of the screenshots.
const std::map<char, std::vector<const char*>>& glyphs() {
  // Canvas::glyph reads exactly five rows of three characters, so each entry must have that shape.
  // It looks characters up with at(), which throws for one that has no entry here.
  static const std::map<char, std::vector<const char*>> g = {
      {'A', {"010", "101", "111", "101", "101"}}, {'2', {"110", "001", "010", "100", "111"}},
      {'3', {"110", "001", "010", "001", "110"}}, {'4', {"101", "101", "111", "001", "001"}},
      {'5', {"111", "100", "110", "001", "110"}}, {'6', {"011", "100", "110", "101", "010"}},
      {'7', {"111", "001", "010", "010", "010"}}, {'8', {"010", "101", "010", "101", "010"}},
      {'9', {"010", "101", "011", "001", "110"}}, {'T', {"111", "010", "010", "010", "010"}},
      {'J', {"001", "001", "001", "101", "010"}}, {'Q', {"010", "101", "101", "110", "011"}},
      {'K', {"101", "110", "100", "110", "101"}}, {'s', {"010", "111", "111", "010", "111"}},
      {'h', {"101", "111", "111", "010", "000"}}, {'c', {"010", "111", "010", "111", "010"}},
      {'d', {"010", "111", "111", "111", "010"}}, {'X', {"101", "101", "010", "101", "101"}},
      {'O', {"111", "101", "101", "101", "111"}}, {'F', {"111", "100", "110", "100", "100"}},
  };
  return g;
}

// A pixel buffer with four bytes per pixel, row after row, so pixel x,y starts at byte (y * width
// + x) * 4. It starts all zero, which is fully transparent; frames that nothing draws on stay that
// way.
struct Canvas {
  int width, height;
  std::vector<uint8_t> rgba;
  Canvas(int w, int h) : width(w), height(h), rgba(std::size_t(w * h * 4), 0) {}
  // Clips the rectangle to the canvas, so one that sticks out writes nothing out of bounds. Pixels
  // are overwritten, alpha included, not blended; later fills therefore cover earlier ones.
  void fill(int x0, int y0, int w, int h, engine::Color4B c) {
    for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y) {
      for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x) {
        uint8_t* p = &rgba[std::size_t((y * width + x) * 4)];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      }
    }
  }
  // Each '1' becomes a square of scale by scale pixels and each '0' leaves what lies beneath. At
  // scale 3 a glyph covers 9 by 15 pixels.
  void glyph(char ch, int x0, int y0, int scale, engine::Color4B c) {
    const auto& rows = glyphs().at(ch);
    for (int r = 0; r < 5; ++r) {
      for (int k = 0; k < 3; ++k) {
        if (rows[std::size_t(r)][k] == '1') fill(x0 + k * scale, y0 + r * scale, scale, scale, c);
      }
    }
  }
};

// The second fill is inset by one pixel, which leaves the grey of the first as a border. The upper
// right stays free of ink, and the face colour is above 200 in all three channels, as isFace
// needs.
void drawFace(Canvas& cv, int x, char rank, char suit, bool red) {
  const engine::Color4B ink = red ? engine::Color4B(200, 20, 30, 255) : engine::Color4B(20, 20, 20, 255);
  cv.fill(x, 0, kFrameW, kFrameH, engine::Color4B(90, 90, 90, 255));
  cv.fill(x + 1, 1, kFrameW - 2, kFrameH - 2, engine::Color4B(250, 250, 245, 255));
  cv.glyph(rank, x + 3, 3, 3, ink);
  cv.glyph(suit, x + 3, 21, 3, ink);
  cv.glyph(rank, x + 22, 33, 5, ink);
}

// An empty place: a light outline on dark felt, with a letter naming what it takes.
void drawSpot(Canvas& cv, int x, char letter) {
  const engine::Color4B line(170, 210, 180, 255);
  cv.fill(x, 0, kFrameW, kFrameH, line);
  // isSpot compares with exactly this colour, so the two must change together.
  cv.fill(x + 2, 2, kFrameW - 4, kFrameH - 4, engine::Color4B(10, 80, 40, 255));
  // A space means no letter; glyphs() has no entry for it, so it must not reach glyph().
  if (letter != ' ') cv.glyph(letter, x + 13, 22, 5, line);
}

// Small badges: only the top-left corner of the frame is drawn.
bool isBadge(const std::string& name) {
  // Asked both when drawing and when writing the frame size, so that the picture and the property
  // list agree on which frames are small.
  return name == "bg_stocknum" || name == "card_tap_highlight";
}

void drawExtra(Canvas& cv, int x, const std::string& name) {
  if (name == "card_back_0") {
    cv.fill(x, 0, kFrameW, kFrameH, engine::Color4B(240, 240, 240, 255));
    // This blue and that of the stripes both pass isBack (blue above 150, red below 100), so a
    // probe may land on either.
    cv.fill(x + 3, 3, kFrameW - 6, kFrameH - 6, engine::Color4B(30, 70, 170, 255));
    for (int y = 6; y < kFrameH - 6; y += 6)
      cv.fill(x + 6, y, kFrameW - 12, 2, engine::Color4B(80, 120, 220, 255));
    return;
  }
  if (isBadge(name)) {
    cv.fill(x, 0, 20, 12, engine::Color4B(40, 40, 40, 200));
    return;
  }
  if (name == "crd_space_redeal_ok" || name == "crd_space_redeal_ng") {
    const bool ok = name == "crd_space_redeal_ok";
    const engine::Color4B c = ok ? engine::Color4B(40, 160, 60, 255) : engine::Color4B(190, 40, 40, 255);
    cv.fill(x, 0, kFrameW, kFrameH, c);
    cv.fill(x + 3, 3, kFrameW - 6, kFrameH - 6, engine::Color4B(0, 90, 40, 255));
    cv.glyph(ok ? 'O' : 'X', x + 12, 22, 5, c);
    return;
  }
  // "card_transparent" stays clear; the other places show what they take.
  if (name == "card_transparent") return;
  // Names not listed here, such as crd_space_1, get the outline without a letter.
  drawSpot(cv, x,
           name == "crd_space_3_1"      ? 'A'
           : name == "crd_space_3_13"   ? 'K'
           : name == "s1crd_space_free" ? 'F'
                                        : ' ');
}

}  // namespace

// Lays all frames side by side in one row, the 52 faces first and the extras after them, and
// writes the PNG together with the property list that locates each frame by name. Frame i starts
// at x = i * 40.
void LiveTableTest::writeCardSheet() {
  const char ranks[] = "A23456789TJQK";
  const char suits[] = "shcd";
  std::vector<std::string> names;
  // The drawing loop below recovers suit and rank from the index alone, so the names must be added
  // suit by suit, thirteen at a time.
  for (int s = 0; s < 4; ++s) {
    for (int n = 1; n <= 13; ++n) names.push_back(std::string("crd_") + suits[s] + "_" + std::to_string(n));
  }
  const std::vector<std::string> extra = {"card_back_0",         "crd_space_redeal_ok", "crd_space_redeal_ng",
                                          "bg_stocknum",         "card_tap_highlight",  "crd_space_3_1",
                                          "crd_space_3_13",      "crd_space_1",         "s1crd_space_free",
                                          "s3crd_space_tableau", "card_transparent"};
  names.insert(names.end(), extra.begin(), extra.end());
  Canvas cv(kFrameW * int(names.size()), kFrameH);
  engine::VarMap frames;
  for (int i = 0; i < int(names.size()); ++i) {
    const std::string& name = names[std::size_t(i)];
    const int x = i * kFrameW;
    if (i < 52) {
      // For i = 14 the suit index is 1 and the rank index 1: the two of hearts, named crd_h_2, at
      // x = 560. Hearts and diamonds have the odd suit indices, which makes them red.
      drawFace(cv, x, ranks[i % 13], suits[i / 13], (i / 13) % 2 == 1);
    } else {
      drawExtra(cv, x, name);
    }
    engine::VarMap dict;
    // A badge still occupies a cell 40 pixels wide; only its listed frame is smaller.
    const std::string size = isBadge(name) ? "{20,12}" : "{40,60}";
    dict["frame"] = "{{" + std::to_string(x) + ",0}," + size + "}";
    dict["offset"] = "{0,0}";
    dict["rotated"] = false;
    dict["sourceSize"] = size;
    frames[name] = dict;
  }
  // The pixels are moved out here, so nothing may be drawn on the canvas after this line.
  engine::Image* image = engine::Image::createWithPixels(cv.width, cv.height, std::move(cv.rgba));
  const std::string png = folder.file("Published/card1.png");
  std::filesystem::create_directories(folder.file("Published"));
  ASSERT_TRUE(image != nullptr && image->savePng(png, true));
  engine::VarMap metadata;
  metadata["format"] = 2;
  // Must name the PNG saved above, which lies in the same folder as the property list.
  metadata["textureFileName"] = "card1.png";
  engine::VarMap root;
  root["frames"] = frames;
  root["metadata"] = metadata;
  folder.write("Published/card1.plist", engine::Plist::serialize(engine::Var(root)));
}

// Points the file system at the test's own folder and fills it before any screen is opened. The
// card image is released first, so that one loaded by an earlier test is not carried over to the
// new sheet.
void LiveTableTest::SetUp() {
  engine::Files& files = engine::Files::instance();
  files.setAssetRoot(folder.path());
  files.setSearchPaths({"Published"});
  files.setResolutionOrder({});
  files.setWritablePath(folder.file("writable/"));
  std::filesystem::create_directories(folder.file("writable"));
  TCard::releaseCardImage();
  writeCardSheet();
  SolitaireOptions* options = SolitaireOptions::getInstance();
  // Moves come only from the driver, so a stored solution plays exactly as written.
  options->enableAutoOpenStock = false;
  // The options are one shared instance, so the value is set for every test instead of being taken
  // as found.
  options->stockLocate = 0;
}

// Goes from the users to what they use: the table is closed first, draining the pool then lets go
// of objects still waiting for release, and only after that are the frames and textures dropped.
void LiveTableTest::TearDown() {
  finish();
  TCard::releaseCardImage();
  engine::ReleasePool::instance().drain();
  engine::FrameAtlas::instance().removeAll();
  engine::TextureStore::instance().removeAll();
}

// The state is checked before each frame, so a game already cleared, or no game at all, answers 0.
// Time advances in whole frames: with a limit of 0.12 an uncleared game gets three steps and the
// answer is about 0.15.
float LiveTableTest::runUntilCleared(float maxSeconds) {
  float t = 0;
  for (; t < maxSeconds && liveGame != nullptr && !liveGame->cleared; t += 0.05f) {
    engine::Runtime::instance().step(0.05f);
  }
  return t;
}

void LiveTableTest::launch(int kind, CardGame* game, const engine::VarMap* saved, engine::Size board) {
  table.openScreen(board, play_test::PlayTable::View::Phone, 0.05f);
  // Has to be in place before the controller starts, as that is when the saved game is restored.
  if (saved != nullptr) scene->mSavedGame = *saved;
  table.makeController(kind, -1, -1, game);
  logic->setup();
  liveGame = logic->mCardGame;
  if (liveGame == nullptr) return;
  // The play screen starts the controller after the opening deal; the controller restores a saved
  // game at once, and for a new deal its begin step (the card game's startGame) follows the start
  // sound. A replay's first move comes later.
  if (liveGame->autoPlayMode) {
    // As on the play screen: the start comes 0.05 s after the set-up, the replay's first move once the
    // opening deal has ended.
    settle(0.05f);
    // Returns without waiting any further, so the caller steps the clock through the replay, for
    // instance with runUntilCleared.
    logic->start();
    return;
  }
  settle(3.0f);
  logic->start();
  if (saved == nullptr) settle(Constant::SE::PLAY_START_SEC + 0.05f);
  // Two more frames pass before the opening animation is first looked at. The wait that follows
  // gives up after ten seconds, so an animation that does not end cannot hang the test.
  settle(0.1f);
  // The controller takes no touch while the opening animation runs (it flies more cards for more decks).
  for (float t = 0; t < 10 && liveGame->dealAnimating; t += 0.05f) settle(0.05f);
}

// Closing the table deletes the game, so the pointer is cleared with it; runUntilCleared relies on
// null to mean that there is no game.
void LiveTableTest::finish() {
  table.close();
  liveGame = nullptr;
}

// Steps whole frames and rounds up: 0.12 seconds gives three frames, 0 gives none.
void LiveTableTest::settle(float seconds) {
  for (float t = 0; t < seconds; t += 0.05f) engine::Runtime::instance().step(0.05f);
}

// A text that does not load marks the test as failed but does not stop it; the caller then gets
// whatever items the manager holds.
std::vector<AutoPlayManager::PlayItem> LiveTableTest::moves(const std::string& text) {
  AutoPlayManager m;
  EXPECT_TRUE(m.load(text)) << text;
  return m.playItems;
}

// Answers the map read from the file, not the one passed in, so a test that goes on with it
// restores what was really stored.
engine::VarMap LiveTableTest::throughFile(const engine::VarMap& saved) {
  const std::string path = folder.file("writable/savegame.pfile");
  EXPECT_TRUE(engine::VarFile::write(saved, path));
  engine::VarMap read = engine::VarFile::read(path);
  EXPECT_EQ(read, saved);
  return read;
}

engine::Image* LiveTableTest::picture(const std::string& name) {
  const engine::Size size = area->getContentSize();
  // isFelt compares with exactly this colour. The order -100 puts the layer behind children of the
  // area with a higher order.
  engine::SolidLayer* felt =
      engine::SolidLayer::create(engine::Color4B(20, 110, 60, 255), size.width, size.height);
  area->addChild(felt, -100);
  const char* keep = std::getenv("SOLITAIRE_PICTURES");
  const std::string path = (keep != nullptr ? std::string(keep) + "/" : folder.file("")) + name;
  // At scale 1 one scene unit is one pixel, which colourAt counts on when it turns a scene point
  // into a pixel.
  engine::Image* image = engine::Renderer::render(area, int(size.width), int(size.height), 1.0f);
  EXPECT_NE(image, nullptr);
  if (image == nullptr) return nullptr;
  EXPECT_TRUE(image->savePng(path, false)) << path;
  // Decoding the saved file means that the caller probes the pixels of the PNG itself, not those
  // of the render in memory.
  return engine::Image::decodeFile(path);
}

}  // namespace livetable
