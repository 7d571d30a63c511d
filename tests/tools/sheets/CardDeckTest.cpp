// Card pictures from SVG decks: frame names map to deck elements, an element fills its picture exactly,
// missing decks and elements are errors that name them, and the packaged deck's faces and backs read as
// cards (suit colours, opaque faces, the four back colours) in a drawn table.
#include "tools/sheets/CardDeck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "engine/base/Object.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ContentScale.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/Image.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "support/TempFolder.h"
#include "tools/sheets/FramePainter.h"
#include "tools/sheets/SheetWriter.h"

namespace {

// Checks card drawing from SVG decks in stages: frame names to element names, single elements of a
// tiny two-shape deck, manifests that must fail, and the packaged deck's faces and backs. Small
// helpers read, count and compare pixels, and one builds the frame specs handed to the painter.
// The last test writes real sheets to disk and draws them through the engine's shared file, atlas
// and texture objects, so it must point those at its own folder before loading and put the
// settings back afterwards.
constexpr const char* kPackagedDeck = "svg-standard/standard.svgz";

// A back with a 1-unit blue outline round a red card of 31 x 41 units (outline included), and a half
// transparent green club without an outline.
constexpr const char* kTinyDeck =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
    "<rect id=\"back\" x=\"10.5\" y=\"20.5\" width=\"30\" height=\"40\" fill=\"#ff0000\" stroke=\"#0000ff\" "
    "stroke-width=\"1\"/>"
    "<rect id=\"1_club\" x=\"100\" y=\"0\" width=\"20\" height=\"50\" fill=\"#00ff00\" fill-opacity=\"0.5\"/>"
    "</svg>";

// Pixels lie row by row from the top left, four bytes each, and there is no bounds check, so x and
// y must be inside the image. In a picture 62 wide, (1, 40) starts at byte (40 * 62 + 1) * 4 =
// 9924.
engine::Color4B pixel(const engine::Image& image, int x, int y) {
  const uint8_t* p = &image.rgba()[(size_t(y) * size_t(image.width()) + size_t(x)) * 4];
  return engine::Color4B(p[0], p[1], p[2], p[3]);
}

// Visits transparent pixels too, so a test that cares about alpha has to check it itself.
int count(const engine::Image& image, const std::function<bool(engine::Color4B)>& test) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += test(pixel(image, x, y)) ? 1 : 0;
  }
  return n;
}

std::string describe(engine::Color4B c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a);
}

// Each channel, alpha included, is judged on its own: with tolerance 2, a colour that is off by 2
// in all four still matches.
bool near(engine::Color4B a, engine::Color4B b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// The size is in units, not pixels; paintFrame multiplies it by its scale, so 50 x 75 at scale 2
// becomes 100 x 150 pixels.
sheets::FrameSpec card(const std::string& name, sheets::FrameStyle style, int design = 0) {
  sheets::FrameSpec frame;
  frame.name = frame.text = name;
  frame.width = 50;
  frame.height = 75;
  frame.style = style;
  frame.deck = kPackagedDeck;
  frame.design = design;
  return frame;
}

TEST(CardDeck, FrameNamesMapToDeckElements) {
  const std::pair<const char*, const char*> cases[] = {
      {"crd_s_1", "1_spade"},
      {"crd_h_12", "queen_heart"},
      {"crd_c_11", "jack_club"},
      {"crd_d_13", "king_diamond"},
      {"crd_d_10", "10_diamond"},
      {"crd_h_7", "7_heart"},
      {"crd_x_1", ""},
      {"crd_s_14", ""},
      {"crd_s_0", ""},
      {"crd_s_1x", ""},
      {"card_back_0", ""},
      {"crd_s_", ""},
  };
  // An empty element stands for a refused name: an unknown suit, rank 0 or 14, a character after
  // the rank, no rank at all, or another prefix.
  for (const auto& [frame, element] : cases) EXPECT_EQ(sheets::cardElement(frame), element) << frame;
}

TEST(CardDeck, AnElementFillsItsPictureWithStraightAlpha) {
  engine::testsupport::TempFolder folder{"deck"};
  const std::string path = folder.write("tiny.svg", kTinyDeck);
  std::string error;
  const auto deck = sheets::CardDeck::open(path, &error);
  ASSERT_TRUE(deck) << error;
  EXPECT_TRUE(deck->has("back"));
  EXPECT_FALSE(deck->has("2_club"));

  // 31 x 41 units onto 62 x 82 pixels: two pixels a unit, the outline the outer two pixels.
  engine::Ref<engine::Image> back = deck->render("back", 62, 82, &error);
  ASSERT_NE(back, nullptr) << error;
  ASSERT_EQ(back->width(), 62);
  ASSERT_EQ(back->height(), 82);
  struct Case {
    int x, y;
    engine::Color4B expected;
  };
  // The points sit on both sides of the outline's inner edge. At two pixels a unit it takes
  // columns 0, 1, 60 and 61, so x = 1 must be blue while x = 2 and x = 59 are the first and last
  // red columns. A shift of one pixel would fail.
  const Case cases[] = {
      {0, 0, {0, 0, 255, 255}},  {61, 81, {0, 0, 255, 255}}, {1, 40, {0, 0, 255, 255}},
      {2, 40, {255, 0, 0, 255}}, {31, 41, {255, 0, 0, 255}}, {59, 2, {255, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(near(pixel(*back, c.x, c.y), c.expected, 2))
        << c.x << "," << c.y << ": " << describe(pixel(*back, c.x, c.y));
  }
  // Stretched to another shape, the half-transparent club still covers every pixel with its own colour.
  engine::Ref<engine::Image> club = deck->render("1_club", 10, 40, &error);
  ASSERT_NE(club, nullptr) << error;
  // Straight alpha keeps green at 255, where premultiplied storage would hold about 128. Half of
  // 255 is 127.5, hence the tolerance of 1, and 400 is every pixel of 10 x 40.
  EXPECT_EQ(count(*club, [](engine::Color4B c) { return near(c, engine::Color4B(0, 255, 0, 128), 1); }), 400);
  engine::ReleasePool::instance().drain();
}

TEST(CardDeck, MissingDecksAndElementsAreErrorsThatNameThem) {
  engine::testsupport::TempFolder folder{"deck"};
  const std::string tiny = folder.write("tiny.svg", kTinyDeck);
  const std::string notSvg = folder.write("broken.svg", "<svg this is not");
  struct Case {
    std::string manifest;
    std::vector<std::string> named;  // each part of the message
  };
  const Case cases[] = {
      {"deck svg-nothing/none.svgz\nsheet S\nframe card_back_0 50 75 back\n",
       {"/usr/share/carddecks/svg-nothing/none.svgz", "is missing", "kdegames-card-data-kf5", "sheet S"}},
      {"deck " + folder.file("absent.svg") + "\nsheet S\nframe card_back_0 50 75 back\n",
       {folder.file("absent.svg"), "is missing"}},
      {"deck " + notSvg + "\nsheet S\nframe card_back_0 50 75 back\n", {"cannot read card deck", notSvg}},
      {"deck " + tiny + "\nsheet Cards\ncards 50 75\n",
       {"sheet Cards", tiny, "\"1_spade\"", "frame crd_s_1"}},
  };
  // Each manifest must parse, so that the failure comes from writeAll, which returns -1 and has to
  // mention every listed part. The first case also expects a relative deck path to be looked up
  // under /usr/share/carddecks.
  for (const Case& c : cases) {
    const auto manifest = sheets::parseManifest(c.manifest);
    ASSERT_TRUE(manifest) << c.manifest;
    std::string error;
    EXPECT_EQ(sheets::writeAll(*manifest, folder.file("out"), &error), -1) << c.manifest;
    for (const std::string& part : c.named) EXPECT_NE(error.find(part), std::string::npos) << error;
    engine::ReleasePool::instance().drain();
  }
}

// The packaged deck: every face its own picture, opaque within its rounded corners; hearts and diamonds
// red, spades and clubs without red; each back design its own colour.
TEST(PackagedDeck, FacesShowTheirSuitColoursAndBacksTheirDesignColours) {
  std::set<std::vector<uint8_t>> distinct;
  const std::string suits = "shcd";
  // White fails this test on green and blue, black fails it on red, and partly transparent edge
  // pixels fail it on alpha.
  auto red = [](engine::Color4B c) { return c.a == 255 && c.r > 160 && c.g < 90 && c.b < 90; };
  for (char suit : suits) {
    for (int rank = 1; rank <= 13; ++rank) {
      const std::string name = std::string("crd_") + suit + "_" + std::to_string(rank);
      std::string error;
      engine::Image* face = sheets::paintFrame(card(name, sheets::FrameStyle::CardFace), 2, &error);
      ASSERT_NE(face, nullptr) << name << ": " << error;
      ASSERT_EQ(face->width(), 100);
      ASSERT_EQ(face->height(), 150);
      // The set keeps its own copy of the bytes, so faces stay comparable after their images are
      // gone; two identical faces would leave fewer than 52 entries.
      distinct.insert(face->rgba());
      EXPECT_LT(pixel(*face, 0, 0).a, 128) << name << ": a rounded corner";
      EXPECT_EQ(pixel(*face, 50, 75).a, 255) << name;
      // Aces and court cards skip the colour counts and are judged only by size, corner, centre
      // and being distinct.
      if (rank >= 2 && rank <= 10) {
        const bool isRed = suit == 'h' || suit == 'd';
        // One comparison checks both directions: hearts and diamonds need more than 200 red
        // pixels, spades and clubs may have at most 200.
        EXPECT_EQ(count(*face, red) > 200, isRed) << name;
        EXPECT_GT(count(*face, [](engine::Color4B c) { return c.r > 230 && c.g > 230 && c.b > 230; }), 7000)
            << name << ": mostly white";
      }
    }
    // The faces are held by raw pointers, so the pool is drained only after the last check of a
    // suit.
    engine::ReleasePool::instance().drain();
  }
  EXPECT_EQ(distinct.size(), 52u) << "every face differs";

  struct Back {
    int design;
    std::function<bool(engine::Color4B)> colour;
  };
  // A channel has to lead by more than 80, so white, grey and black never count. Design 3 needs
  // red and blue both ahead of green: (200, 40, 180) matches it but not design 1, because red
  // leads blue by only 20.
  const Back backs[] = {
      {0, [](engine::Color4B c) { return c.b > c.r + 80 && c.b > c.g + 80; }},
      {1, [](engine::Color4B c) { return c.r > c.g + 80 && c.r > c.b + 80; }},
      {2, [](engine::Color4B c) { return c.g > c.r + 80 && c.g > c.b + 80; }},
      {3, [](engine::Color4B c) { return c.r > c.g + 80 && c.b > c.g + 80; }},
  };
  for (const Back& b : backs) {
    std::string error;
    engine::Ref<engine::Image> back =
        sheets::paintFrame(card("card_back_x", sheets::FrameStyle::CardBack, b.design), 1, &error);
    ASSERT_NE(back, nullptr) << error;
    // At scale 1 the picture has 3750 pixels, so more than 1250 must show the design's colour.
    EXPECT_GT(count(*back, b.colour), 50 * 75 / 3) << "design " << b.design;
  }
  engine::ReleasePool::instance().drain();
}

// A table drawn from the generated sheets: faces, a turned face and a faded back over felt. Set
// SOLITAIRE_TEST_OUTPUT to a folder to keep the picture.
TEST(PackagedDeck, CardsFromTheGeneratedSheetsDrawOnATable) {
  engine::testsupport::TempFolder folder{"deck-table"};
  engine::Files& files = engine::Files::instance();
  const std::string oldRoot = files.assetRoot();
  const auto oldPaths = files.getSearchPaths();
  const auto oldOrder = files.getResolutionOrder();
  // Lookups now go to the Published folder that writeAll fills below, with the resources-hd
  // variant and scale 2. This has to happen before addSheet searches for the plists.
  files.setAssetRoot(folder.path());
  files.setSearchPaths({"Published"});
  files.setResolutionOrder({"resources-hd"});
  engine::setContentScale(2);
  // The sheet names become the file names card1.plist and backs.plist loaded below, and the range
  // line yields card_back_0 to card_back_3.
  const auto manifest =
      sheets::parseManifest(std::string("deck ") + kPackagedDeck +
                            "\nsheet card1\ncards 50 75\nsheet backs\nrange card_back_%d 0 3 50 75 back\n");
  ASSERT_TRUE(manifest);
  std::string error;
  ASSERT_GT(sheets::writeAll(*manifest, folder.file("Published"), &error), 0) << error;
  ASSERT_TRUE(engine::FrameAtlas::instance().addSheet("card1.plist"));
  ASSERT_TRUE(engine::FrameAtlas::instance().addSheet("backs.plist"));

  const engine::Color4B felt(20, 110, 60, 255);
  engine::Ref<engine::Node> table = engine::SolidLayer::create(felt, 330, 110);
  struct Place {
    const char* frame;
    float x, y, rotation;
    uint8_t opacity;
  };
  const Place places[] = {{"crd_h_1", 30, 55, 0, 255},
                          {"crd_s_13", 85, 55, 0, 255},
                          {"crd_d_10", 148, 55, 15, 255},
                          {"card_back_1", 215, 55, 0, 160},
                          {"card_back_0", 275, 55, 0, 255}};
  for (const Place& p : places) {
    engine::Sprite* sprite = engine::Sprite::create(p.frame);
    ASSERT_NE(sprite, nullptr) << p.frame;
    sprite->setPosition(p.x, p.y);
    sprite->setRotation(p.rotation);
    sprite->setOpacity(p.opacity);
    table->addChild(sprite);
  }
  // The 330 x 110 layer at scale 2 fills 660 x 220 pixels, so a sprite at x = 30 is centred on
  // pixel column 60.
  engine::Ref<engine::Image> image = engine::Renderer::render(table, 660, 220, 2);
  ASSERT_NE(image, nullptr);
  if (const char* keep = std::getenv("SOLITAIRE_TEST_OUTPUT")) {
    std::filesystem::create_directories(keep);
    image->savePng(std::string(keep) + "/sheets-card-table.png", false);
  }
  // In pixels (y down): the felt between two cards, the ace of hearts' red index in its top-left corner,
  // the faded red back showing the felt through it, the blue back beside it.
  EXPECT_EQ(pixel(*image, 115, 110), felt);
  auto redInk = [](engine::Color4B c) { return c.r > 160 && c.g < 90 && c.b < 90; };
  int redCorner = 0;
  // The ace is centred at (30, 55) and measures 50 x 75, so its top-left corner falls on pixel
  // (10, 35). The window starts just inside that and covers 20 x 32 pixels.
  for (int y = 38; y < 70; ++y) {
    for (int x = 12; x < 32; ++x) redCorner += redInk(pixel(*image, x, y)) ? 1 : 0;
  }
  EXPECT_GT(redCorner, 10) << "the ace of hearts' index";
  // This is the centre of the back drawn at opacity 160. The felt's green of 110 keeps a share of
  // 95 / 255, about 41, which is just above the limit even if the back adds no green.
  const engine::Color4B faded = pixel(*image, 430, 110);
  EXPECT_GT(faded.g, 40) << "felt shows through the faded back: " << describe(faded);
  EXPECT_EQ(faded.a, 255);

  engine::FrameAtlas::instance().removeAll();
  engine::ReleasePool::instance().drain();
  engine::TextureStore::instance().removeUnused();
  // The Files object is shared by the whole process, so later tests would otherwise search this
  // test's temporary folder.
  files.setAssetRoot(oldRoot);
  files.setSearchPaths(oldPaths);
  files.setResolutionOrder(oldOrder);
  engine::setContentScale(1);
}

}  // namespace
