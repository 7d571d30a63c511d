// Drawers of the engine's node kinds: colour layers, sprites, nine-slice sprites, labels, clipping panes,
// and the controls whose colour and opacity pass to their children.
#include "engine/render/BuiltinDrawers.h"

#include <array>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/resources/ContentScale.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Texture.h"
#include "engine/scene/ImageMenuEntry.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuEntry.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/NinePatch.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/ScrollPane.h"

namespace engine::render_detail {
namespace {

// Points times the content scale, snapped to whole pixels when within rounding noise of them.
float toPixels(float points, float scale) {
  const float px = points * scale;
  const float whole = std::round(px);
  return std::fabs(px - whole) < 1e-3f ? whole : px;
}

Rect rectToPixels(const Rect& points, float scale) {
  return Rect(toPixels(points.origin.x, scale), toPixels(points.origin.y, scale),
              toPixels(points.size.width, scale), toPixels(points.size.height, scale));
}

void drawSolidLayer(const Node& node, DrawContext& context) {
  const Size& size = node.getContentSize();
  context.fill(Rect(0, 0, size.width, size.height));
}

void drawSprite(const Node& node, DrawContext& context) {
  const auto& sprite = static_cast<const Sprite&>(node);
  const Texture* texture = sprite.getTexture();
  if (!texture || !texture->image()) return;
  const Rect& rect = sprite.getTextureRect();
  const SpriteFrame* frame = sprite.getSpriteFrame();
  Rect pixels;
  Vec2 offset;  // of the trimmed picture's centre from the content's centre, in points
  if (frame && frame->rectInPoints() == rect) {
    pixels = frame->rectInPixels();
    offset = frame->offsetInPoints();
  } else {
    pixels = rectToPixels(rect, contentScale());
  }
  ImagePart part;
  part.image = texture->image();
  part.origin = pixels.origin;
  part.size = pixels.size;
  part.rotated = sprite.isTextureRectRotated();
  part.flipX = sprite.isFlippedX();
  part.flipY = sprite.isFlippedY();

  const Size& content = sprite.getContentSize();
  float x = (content.width - rect.size.width) / 2 + offset.x;
  float y = (content.height - rect.size.height) / 2 + offset.y;
  if (part.flipX) x = content.width - x - rect.size.width;  // a trimmed picture mirrors with its offset
  if (part.flipY) y = content.height - y - rect.size.height;
  context.image(Rect(x, y, rect.size.width, rect.size.height), part);
}

// The three spans of one side of a nine-slice picture, source and destination, in points.
struct Slices {
  std::array<float, 3> from{}, length{};   // in the picture
  std::array<float, 3> to{}, stretched{};  // in the node
};

// Ends keep their length and the middle stretches; ends longer than the whole shrink in proportion.
Slices slice(float pictureLength, float insetStart, float insetLength, float wanted) {
  Slices s;
  const float start = insetStart, end = pictureLength - insetStart - insetLength;
  s.from = {0, insetStart, insetStart + insetLength};
  s.length = {start, insetLength, end};
  float k = 1;
  if (start + end > wanted && start + end > 0) k = wanted / (start + end);
  s.stretched = {start * k, std::max(0.0f, wanted - (start + end) * k), end * k};
  s.to = {0, s.stretched[0], s.stretched[0] + s.stretched[1]};
  return s;
}

void drawNinePatch(const Node& node, DrawContext& context) {
  const auto& patch = static_cast<const NinePatch&>(node);
  const Texture* texture = patch.getTexture();
  if (!texture || !texture->image()) return;
  const SpriteFrame* frame = patch.getSpriteFrame();
  const Rect picture = patch.getTextureRect();
  const Rect pixels = frame ? frame->rectInPixels() : rectToPixels(picture, contentScale());
  if (!(picture.size.width > 0) || !(picture.size.height > 0)) return;
  const float scale = pixels.size.width / picture.size.width;  // picture pixels per point

  const Rect& insets = patch.getCapInsets();
  const Size& size = patch.getContentSize();
  const Slices across = slice(picture.size.width, insets.origin.x, insets.size.width, size.width);
  const Slices down = slice(picture.size.height, insets.origin.y, insets.size.height, size.height);

  ImagePart part;
  part.image = texture->image();
  part.origin = pixels.origin;
  part.size = pixels.size;
  part.rotated = patch.isTextureRectRotated();
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (across.length[column] <= 0 || down.length[row] <= 0) continue;
      part.part = Rect(across.from[column] * scale, down.from[row] * scale, across.length[column] * scale,
                       down.length[row] * scale);
      // Rows run down from the top; the node's space runs up.
      const float top = size.height - down.to[row];
      context.image(
          Rect(across.to[column], top - down.stretched[row], across.stretched[column], down.stretched[row]),
          part);
    }
  }
}

bool clipScrollPane(const Node& node, Rect& clip) {
  const auto& pane = static_cast<const ScrollPane&>(node);
  if (!pane.isClippingToBounds()) return false;
  const Size& view = pane.getViewSize();
  clip = Rect(0, 0, view.width, view.height);
  return true;
}

NodeDrawer drawing(NodeDrawer::DrawFn fn) {
  NodeDrawer drawer;
  drawer.draw = std::move(fn);
  return drawer;
}

NodeDrawer cascading() {
  NodeDrawer drawer;
  drawer.cascade = Cascade::ColorAndOpacity;
  return drawer;
}

}  // namespace

void registerBuiltinDrawers() {
  Renderer::registerDrawerFor<SolidLayer>(drawing(drawSolidLayer));
  Renderer::registerDrawerFor<Sprite>(drawing(drawSprite));
  Renderer::registerDrawerFor<TextLabel>(drawing(drawTextLabel));
  Renderer::registerDrawerFor<NinePatch>(drawing(drawNinePatch));
  NodeDrawer pane;
  pane.clipChildren = clipScrollPane;
  Renderer::registerDrawerFor<ScrollPane>(pane);
  // Their pictures are children (state backgrounds, titles, entry images): fading or tinting the control
  // fades or tints them.
  Renderer::registerDrawerFor<PushButton>(cascading());
  Renderer::registerDrawerFor<Menu>(cascading());
  Renderer::registerDrawerFor<MenuEntry>(cascading());
  Renderer::registerDrawerFor<ImageMenuEntry>(cascading());
}

}  // namespace engine::render_detail
