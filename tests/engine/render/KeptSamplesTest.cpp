// Scaled and turned pictures drawn again at the same place come from their kept samples: the pixels are
// the same as sampling afresh, a later paint applies, changed picture pixels are sampled again, and the
// kept pictures stay within their limits.
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/Renderer.h"
#include "engine/render/SampledPictures.h"
#include "engine/resources/Image.h"
#include "engine/resources/Texture.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollPane.h"

namespace rendertest {
namespace {

using namespace engine;
using engine::render_detail::SampledPicture;
using engine::render_detail::SampledPictures;
using engine::render_detail::SampleKey;

class KeptSamplesTest : public RenderTest {
 protected:
  // 7 x 6 texels of every colour, rows of clear to opaque alpha, so edges, clamping and blending all show.
  static Texture* gradient(const std::string& name, uint8_t blue = 0) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 7; ++x) {
        const uint8_t alpha = y < 2 ? 255 : uint8_t(std::min(255, x * 45 + y * 20));
        rgba.insert(rgba.end(),
                    {uint8_t(x * 40), uint8_t(255 - y * 50), uint8_t((x * 90 + y * 70 + blue) % 256), alpha});
      }
    }
    return Texture::create(Image::createWithPixels(7, 6, std::move(rgba)), name);
  }

  struct Look {
    float rotation = 0, scaleX = 1, scaleY = 1, x = 20, y = 20;
    uint8_t opacity = 255;
    Color3B tint = Color3B::WHITE;
    bool flipX = false, flipY = false;
  };

  static Sprite* spriteOf(Texture* texture, const Look& look) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(look.x, look.y);
    sprite->setRotation(look.rotation);
    sprite->setScaleX(look.scaleX);
    sprite->setScaleY(look.scaleY);
    sprite->setOpacity(look.opacity);
    sprite->setColor(look.tint);
    sprite->setFlippedX(look.flipX);
    sprite->setFlippedY(look.flipY);
    return sprite;
  }

  static Ref<Image> frame(Node* root) { return Ref<Image>(Renderer::render(root, 48, 40, 1)); }
};

TEST_F(KeptSamplesTest, DrawingAgainGivesThePixelsOfSamplingAfresh) {
  struct Case {
    const char* what;
    Look look;
    bool overFelt;  // an opaque layer below, else the transparent image
    bool clipped;   // inside a pane that shows part of it
  };
  const Case cases[] = {
      {"enlarged", {0, 4.5f, 4.5f}, true, false},
      {"shrunk between pixels", {0, 0.7f, 0.55f, 20.3f, 19.6f}, true, false},
      {"turned and enlarged", {30, 5.2f, 3.1f}, true, false},
      {"faded", {0, 3.3f, 3.3f, 20, 20, 150}, true, false},
      {"tinted and faded, turned back", {-100, 4, 4, 24, 18, 200, Color3B(200, 100, 50)}, true, false},
      {"flipped both ways", {15, 3, 3.5f, 20, 20, 255, Color3B::WHITE, true, true}, true, false},
      {"onto a transparent image", {45, 4, 4}, false, false},
      {"faded onto a transparent image", {0, 3.7f, 2.9f, 20, 20, 90}, false, false},
      {"past the image's edge", {10, 6, 6, 44, 3}, true, false},
      {"clipped by a pane", {20, 5, 5, 10, 10}, true, true},
  };
  const Color4B felt(30, 90, 50, 255);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<Node> root = c.overFelt ? static_cast<Node*>(SolidLayer::create(felt, 48, 40)) : Node::create();
    Node* parent = root.get();
    if (c.clipped) {
      ScrollPane* pane = ScrollPane::create(Size(23, 17));
      pane->setPosition(9, 7);
      root->addChild(pane);
      parent = pane->getContainer();
    }
    parent->addChild(spriteOf(gradient(c.what), c.look));
    const Ref<Image> fresh = frame(root);
    const Ref<Image> keptNow = frame(root);
    const Ref<Image> fromKept = frame(root);
    ASSERT_TRUE(fresh && keptNow && fromKept);
    EXPECT_GT(
        countPixels(*fresh, 0, 0, 48, 40, [&](Color4B p) { return p != (c.overFelt ? felt : Color4B()); }),
        10);
    EXPECT_EQ(keptNow->rgba(), fresh->rgba()) << "the draw that keeps the samples";
    EXPECT_EQ(fromKept->rgba(), fresh->rgba()) << "a draw from the kept samples";
  }
}

TEST_F(KeptSamplesTest, ALaterPaintAppliesToTheKeptSamples) {
  const Look plain{25, 4, 3.5f};
  Look painted = plain;
  painted.opacity = 120;
  painted.tint = Color3B(90, 200, 255);
  Ref<Node> root = SolidLayer::create(Color4B(200, 30, 60, 255), 48, 40);
  Sprite* sprite = spriteOf(gradient("kept"), plain);
  root->addChild(sprite);
  frame(root);
  frame(root);
  sprite->setOpacity(painted.opacity);
  sprite->setColor(painted.tint);
  const Ref<Image> fromKept = frame(root);

  // The same picture in a texture of its own is sampled afresh.
  Ref<Node> twin = SolidLayer::create(Color4B(200, 30, 60, 255), 48, 40);
  twin->addChild(spriteOf(gradient("twin"), painted));
  EXPECT_EQ(fromKept->rgba(), frame(twin)->rgba());
}

TEST_F(KeptSamplesTest, ChangedPicturePixelsAreSampledAgain) {
  Texture* texture = gradient("changing");
  Ref<Node> root = SolidLayer::create(Color4B(0, 0, 0, 255), 48, 40);
  root->addChild(spriteOf(texture, Look{0, 4, 4}));
  frame(root);
  frame(root);
  // Drawn into, as a canvas draws into its picture.
  Image& image = *texture->image();
  const Ref<Image> changed = Image::createWithPixels(7, 6, gradient("other", 77)->image()->rgba());
  image.pixels() = changed->rgba();

  Ref<Node> twin = SolidLayer::create(Color4B(0, 0, 0, 255), 48, 40);
  twin->addChild(spriteOf(gradient("twin", 77), Look{0, 4, 4}));
  EXPECT_EQ(frame(root)->rgba(), frame(twin)->rgba());
}

TEST_F(KeptSamplesTest, KeptPicturesStayWithinTheirLimits) {
  SampledPictures kept;
  auto keyOf = [](uint64_t n) {
    SampleKey key;
    key.stamp = n;
    return key;
  };
  SampledPictures::Found found;
  // Many pictures seen once: the oldest are forgotten, the latest are remembered.
  const uint64_t many = SampledPictures::kMaxEntries * 3;
  for (uint64_t n = 1; n <= many; ++n) kept.lookup(keyOf(n), found);
  EXPECT_LE(kept.size(), SampledPictures::kMaxEntries);
  kept.lookup(keyOf(many), found);
  EXPECT_EQ(found, SampledPictures::Found::Seen);
  kept.lookup(keyOf(1), found);
  EXPECT_EQ(found, SampledPictures::Found::New);

  // Large pictures kept one after another: never more than the byte limit, the latest always kept.
  kept.clear();
  const int rowsPerPicture = int(SampledPictures::kMaxPicturePixels / 1024);
  for (uint64_t n = 1; n <= 40; ++n) {
    SampledPicture& picture = kept.lookup(keyOf(n), found);
    for (int y = 0; y < rowsPerPicture; ++y) picture.addRow(y, 0, 1024);
    kept.built(picture);
    EXPECT_LE(kept.bytes(), SampledPictures::kMaxBytes);
    kept.lookup(keyOf(n), found);
    EXPECT_EQ(found, SampledPictures::Found::Built);
  }
}

}  // namespace
}  // namespace rendertest
