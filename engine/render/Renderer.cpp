// Renderer: the drawer registry and the walk over the tree in drawing order.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/BuiltinDrawers.h"
#include "engine/resources/Image.h"

namespace engine {
namespace {

// Walks a node tree depth first and hands each visible node to the drawer found for its type,
// along with a DrawContext that carries its pixel transform, colour and opacity to the raster. The
// transform is folded on the way down, and so are colour and opacity below a cascading drawer. The
// clip box is shared state in the Raster, narrowed for a list of children and put back afterwards.
// Drawers sit in one static registry with a per-type cache of answers, which a new registration
// empties.
constexpr const char* kTag = "render";

// Rounds a * b / 255 without a division, for factors up to 255: 255 and 255 give 255, 128 and 255
// give 128, 128 and 128 give 64.
inline uint8_t mul255(uint32_t a, uint32_t b) {
  uint32_t x = a * b + 128;
  return uint8_t((x + (x >> 8)) >> 8);
}

struct Entry {
  std::type_index type;
  std::function<bool(const Node&)> matches;  // empty: this exact type only
  NodeDrawer drawer;
};

struct Registry {
  std::vector<std::unique_ptr<Entry>> entries;  // in registration order
  // Points into the entries, which stay put when the vector grows because each is held by its own
  // allocation. A null value is a cached answer too: no drawer for that type.
  std::unordered_map<std::type_index, const NodeDrawer*> resolved;
  bool builtinsDone = false;
};

Registry& registry() {
  static Registry r;
  // The built-in drawers go in at first use, so a registration from outside comes after them and
  // wins as the later one.
  if (!r.builtinsDone) {
    r.builtinsDone = true;  // before registering, which comes back here
    render_detail::registerBuiltinDrawers();
  }
  return r;
}

// Replaces an entry of the same type and sort; an exact and a matching entry for one type live
// side by side. The cache must be emptied, since its answers may change and may point into the
// erased entry. For the same reason a pointer from drawerFor must not be held across a
// registration.
void addEntry(std::unique_ptr<Entry> entry) {
  Registry& r = registry();
  std::erase_if(r.entries, [&](const std::unique_ptr<Entry>& e) {
    return e->type == entry->type && bool(e->matches) == bool(entry->matches);
  });
  r.entries.push_back(std::move(entry));
  r.resolved.clear();
}

// The pixels whose centres lie inside a rectangle of the node's space (its bounding box when turned).
PixelBox centresInside(const AffineTransform& toPixels, const Rect& rect) {
  const Rect r = toPixels.apply(rect);
  static constexpr double kLimit = 1 << 24;
  // Gives the first pixel whose centre is at or past v, which serves as start and as exclusive
  // end: 2.6 to 5.5 gives 3 to 5, so pixels 3 and 4. The clamp keeps the conversion to int in
  // range.
  auto edge = [](double v) { return int(std::clamp(std::ceil(v - 0.5), -kLimit, kLimit)); };
  // Clamping would let NaN through to the int conversion, so such a rectangle becomes an empty
  // box, which hides the children.
  if (!std::isfinite(r.getMinX()) || !std::isfinite(r.getMaxX()) || !std::isfinite(r.getMinY()) ||
      !std::isfinite(r.getMaxY())) {
    return PixelBox{};
  }
  return PixelBox{edge(r.getMinX()), edge(r.getMinY()), edge(r.getMaxX()), edge(r.getMaxY())};
}

// What a child gets from the node above it.
struct Inherited {
  AffineTransform toPixels;
  // False for the root, so the colour and opacity below are read only under a cascading parent.
  bool cascade = false;
  Color3B color;
  uint8_t opacity = 255;
};

void visit(const Node& node, Raster& raster, const Inherited& above);

void visitChildren(const std::vector<Node*>& children, bool negative, Raster& raster, const Inherited& mine,
                   const std::optional<PixelBox>& clip) {
  const PixelBox saved = raster.clip();
  bool clipped = false;
  for (const Node* child : children) {
    if ((child->getLocalZOrder() < 0) != negative) continue;
    // The clip is set at the first child that belongs to this pass, and intersected with the saved
    // box so that nested clips can only narrow.
    if (clip && !clipped) {
      raster.setClip(saved.intersect(*clip));
      clipped = true;
    }
    visit(*child, raster, mine);
  }
  if (clipped) raster.setClip(saved);
}

void visit(const Node& node, Raster& raster, const Inherited& above) {
  if (!node.isVisible()) return;
  Inherited mine;
  // The node's own transform comes first, then the way from its parent to the pixels.
  mine.toPixels = node.getNodeToParentTransform().concat(above.toPixels);
  mine.color = node.getColor();
  mine.opacity = node.getOpacity();
  // The values above already hold the product of a cascading chain, so one multiplication is
  // enough: opacity 128 under 128 shows as 64. A node that does not cascade ends the chain, and
  // its children start afresh.
  if (above.cascade) {
    mine.color = Color3B(mul255(mine.color.r, above.color.r), mul255(mine.color.g, above.color.g),
                         mul255(mine.color.b, above.color.b));
    mine.opacity = mul255(mine.opacity, above.opacity);
  }
  const NodeDrawer* drawer = Renderer::drawerFor(node);
  mine.cascade = drawer && drawer->cascade == Cascade::ColorAndOpacity;
  std::optional<PixelBox> clip;
  Rect clipRect;
  // The clip binds both passes over the children, but not the node's own picture drawn between
  // them.
  if (drawer && drawer->clipChildren && drawer->clipChildren(node, clipRect)) {
    clip = centresInside(mine.toPixels, clipRect);
  }

  const std::vector<Node*>& children = node.getChildren();
  visitChildren(children, true, raster, mine, clip);
  if (drawer && drawer->draw) {
    DrawContext context(raster, mine.toPixels, mine.color, mine.opacity);
    drawer->draw(node, context);
  }
  visitChildren(children, false, raster, mine, clip);
}

}  // namespace

DrawContext::DrawContext(Raster& raster, const AffineTransform& toPixels, Color3B color, uint8_t opacity)
    : mRaster(raster), mToPixels(toPixels), mColor(color), mOpacity(opacity) {}

float DrawContext::pixelScale() const {
  // The lengths of the mapped unit x and y vectors, so rotation and the y flip do not matter: a =
  // 2 and d = -3 give 3.
  return std::max(std::hypot(mToPixels.a, mToPixels.b), std::hypot(mToPixels.c, mToPixels.d));
}

void DrawContext::fill(const Rect& rect) {
  mRaster.fill(mToPixels, rect, Paint{mColor, mOpacity});
}

void DrawContext::fill(const Rect& rect, Color4B color) {
  // The node's colour is left out here; alpha 128 at node opacity 128 fills at 64.
  mRaster.fill(mToPixels, rect, Paint{color.rgb(), mul255(mOpacity, color.a)});
}

void DrawContext::image(const Rect& rect, const ImagePart& part, Sampling sampling) {
  mRaster.image(mToPixels, rect, part, Paint{mColor, mOpacity}, sampling);
}

void DrawContext::mask(const Rect& rect, const AlphaMask& mask, Color3B color, Sampling sampling) {
  mRaster.mask(mToPixels, rect, mask, Paint{color, mOpacity}, sampling);
}

Image* Renderer::render(Node* root, int width, int height, float pointsToPixels) {
  // The product is taken in 64 bits, so large sizes cannot wrap around below the limit.
  if (width <= 0 || height <= 0 || (long long)width * height > Renderer::kMaxPixels) {
    logf(LogPriority::Error, kTag, "cannot render into a %d x %d image", width, height);
    return nullptr;
  }
  // Written as a negated comparison so that NaN is caught as well.
  if (!(pointsToPixels > 0) || !std::isfinite(pointsToPixels)) {
    logf(LogPriority::Error, kTag, "points-to-pixels %g is not a positive number; using 1",
         double(pointsToPixels));
    pointsToPixels = 1;
  }
  Image* image =
      Image::createWithPixels(width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4, 0));
  // A null root still yields the blank transparent image.
  if (image && root)
    renderInto(*image, root, pixelTransform(height, pointsToPixels), PixelBox{0, 0, width, height});
  return image;
}

void Renderer::renderInto(Image& target, Node* root, const AffineTransform& worldToPixels,
                          const PixelBox& clip) {
  if (!root) return;
  Raster raster(target, clip);
  Inherited top;
  top.toPixels = worldToPixels;
  visit(*root, raster, top);
}

AffineTransform Renderer::pixelTransform(int heightInPixels, float pointsToPixels) {
  AffineTransform t;
  // With height 100 and scale 2, a point at y = 0 lands on pixel edge 100 at the bottom, and y =
  // 50 on edge 0 at the top.
  t.a = pointsToPixels;
  t.d = -pointsToPixels;
  t.ty = float(heightInPixels);
  return t;
}

void Renderer::registerDrawer(std::type_index type, NodeDrawer drawer) {
  addEntry(std::make_unique<Entry>(Entry{type, {}, std::move(drawer)}));
}

void Renderer::registerDrawer(std::type_index type, NodeDrawer::DrawFn draw) {
  NodeDrawer drawer;
  drawer.draw = std::move(draw);
  registerDrawer(type, std::move(drawer));
}

void Renderer::registerMatching(std::type_index type, std::function<bool(const Node&)> matches,
                                NodeDrawer drawer) {
  addEntry(std::make_unique<Entry>(Entry{type, std::move(matches), std::move(drawer)}));
}

const NodeDrawer* Renderer::drawerFor(const Node& node) {
  Registry& r = registry();
  const std::type_index type(typeid(node));
  auto found = r.resolved.find(type);
  if (found != r.resolved.end()) return found->second;
  const NodeDrawer* drawer = nullptr;
  // An exact registration wins; otherwise the latest kind the node derives from.
  for (auto it = r.entries.rbegin(); it != r.entries.rend() && !drawer; ++it) {
    if (!(*it)->matches && (*it)->type == type) drawer = &(*it)->drawer;
  }
  // The newest match wins, even over a closer kind, so a base kind must be registered before the
  // kinds derived from it.
  for (auto it = r.entries.rbegin(); it != r.entries.rend() && !drawer; ++it) {
    if ((*it)->matches && (*it)->matches(node)) drawer = &(*it)->drawer;
  }
  // The answer is kept for the whole type, so a matching function must judge by type and not by
  // the node's state.
  r.resolved.emplace(type, drawer);
  return drawer;
}

}  // namespace engine
