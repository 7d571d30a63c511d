// Drawing one 640 x 1136 frame in software: a table background, 60 card sprites from a generated sheet
// (some turned, some faded) and 10 labels, Latin and Japanese.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

namespace {

using namespace engine;

constexpr int kWidth = 640, kHeight = 1136;
constexpr int kCardWidth = 80, kCardHeight = 112, kCardKinds = 8;

// A sheet of kCardKinds card pictures side by side: white faces with a coloured border and corner mark.
std::string writeCardSheet(const std::filesystem::path& folder) {
  const int width = kCardWidth * kCardKinds;
  std::vector<uint8_t> rgba(size_t(width) * kCardHeight * 4);
  for (int y = 0; y < kCardHeight; ++y) {
    for (int x = 0; x < width; ++x) {
      const int kind = x / kCardWidth, cx = x % kCardWidth;
      const bool border = cx < 3 || cx >= kCardWidth - 3 || y < 3 || y >= kCardHeight - 3;
      const bool mark = cx > 8 && cx < 24 && y > 8 && y < 30;
      uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
      const uint8_t shade = uint8_t(40 + 25 * kind);
      p[0] = border || mark ? shade : 250;
      p[1] = border || mark ? uint8_t(200 - shade) : 250;
      p[2] = border ? 60 : 245;
      p[3] = 255;
    }
  }
  Ref<Image> image = Image::createWithPixels(width, kCardHeight, std::move(rgba));
  image->savePng((folder / "cards.png").string(), true);
  std::string plist =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
  for (int k = 0; k < kCardKinds; ++k) {
    char frame[512];
    std::snprintf(
        frame, sizeof frame,
        "<key>card%d</key><dict><key>frame</key><string>{{%d,0},{%d,%d}}</string><key>offset</key>"
        "<string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{%d,%d}</string>"
        "</dict>",
        k, k * kCardWidth, kCardWidth, kCardHeight, kCardWidth, kCardHeight);
    plist += frame;
  }
  plist +=
      "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
      "<string>cards.png</string></dict></dict></plist>\n";
  Files::instance().writeAll((folder / "cards.plist").string(), plist);
  return (folder / "cards.plist").string();
}

// The table: a pyramid of 28 cards, a stock and waste of 24 fanned cards, 8 cards in play (turned and
// faded as they fly), and the score and menu labels.
Node* buildTable() {
  Node* root = SolidLayer::create(Color4B(20, 90, 40, 255), float(kWidth), float(kHeight));
  int n = 0;
  for (int row = 0; row < 7; ++row) {
    for (int i = 0; i <= row; ++i, ++n) {
      Sprite* card = Sprite::create("card" + std::to_string(n % kCardKinds));
      card->setPosition(320 + (float(i) - float(row) / 2) * 84, 1000 - float(row) * 60);
      root->addChild(card);
    }
  }
  for (int i = 0; i < 24; ++i, ++n) {
    Sprite* card = Sprite::create("card" + std::to_string(n % kCardKinds));
    card->setPosition(70 + float(i % 12) * 6 + float(i / 12) * 300, 260);
    root->addChild(card);
  }
  for (int i = 0; i < 8; ++i, ++n) {
    Sprite* card = Sprite::create("card" + std::to_string(n % kCardKinds));
    card->setPosition(120 + float(i) * 55, 480);
    card->setRotation(float(i) * 11);
    card->setOpacity(uint8_t(255 - i * 20));
    root->addChild(card);
  }
  const char* texts[] = {"Score 12345", "Time 01:23.45", "Deal #4521", "ピラミッド", "スコア 980",
                         "Undo",        "Hint",          "Menu",       "ベスト記録", "Moves 37"};
  for (int i = 0; i < 10; ++i) {
    TextLabel* label = TextLabel::create(texts[i], "Helvetica", i < 5 ? 30 : 24);
    label->setPosition(i < 5 ? 170 + float(i % 2) * 300 : 64 + float(i - 5) * 128,
                       i < 5 ? 1110 - float(i / 2) * 36 : 40);
    root->addChild(label);
  }
  return root;
}

class TableFixture {
 public:
  TableFixture() {
    char pattern[] = "/tmp/render-bench-XXXXXX";
    mFolder = ::mkdtemp(pattern) ? pattern : "";
    Files::instance().setAssetRoot(mFolder);
    Files::instance().setSearchPaths({});
    installFontMeasurer();
    FrameAtlas::instance().addSheet(writeCardSheet(mFolder));
    mRoot = buildTable();
  }
  ~TableFixture() {
    mRoot = nullptr;
    FrameAtlas::instance().removeAll();
    ReleasePool::instance().drain();
    std::error_code ignored;
    std::filesystem::remove_all(mFolder, ignored);
  }
  Node* root() const { return mRoot; }

 private:
  std::string mFolder;
  Ref<Node> mRoot;
};

// A new transparent image per frame, as render-to-texture and screenshots get.
void BM_RenderFrame60SpritesAnd10Labels(benchmark::State& state) {
  TableFixture table;
  for (auto _ : state) {
    Image* image = Renderer::render(table.root(), kWidth, kHeight, 1);
    benchmark::DoNotOptimize(image);
    ReleasePool::instance().drain();
  }
}
BENCHMARK(BM_RenderFrame60SpritesAnd10Labels)->Unit(benchmark::kMillisecond);

// Redrawing into one image kept from frame to frame, as a window showing the screen would.
void BM_RedrawFrame60SpritesAnd10Labels(benchmark::State& state) {
  TableFixture table;
  Ref<Image> image =
      Image::createWithPixels(kWidth, kHeight, std::vector<uint8_t>(size_t(kWidth) * kHeight * 4));
  const AffineTransform toPixels = Renderer::pixelTransform(kHeight, 1);
  for (auto _ : state) {
    Renderer::renderInto(*image, table.root(), toPixels, PixelBox{0, 0, kWidth, kHeight});
    benchmark::DoNotOptimize(image->rgba().data());
  }
}
BENCHMARK(BM_RedrawFrame60SpritesAnd10Labels)->Unit(benchmark::kMillisecond);

}  // namespace
