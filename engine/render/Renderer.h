// The software renderer: draws a node tree into an RGBA image, each node kind through its registered drawer.
#pragma once

#include <functional>
#include <typeindex>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Raster.h"
#include "engine/scene/Node.h"

namespace engine {

class Image;

/// What a drawer sees of the node being drawn: its transform into the image and the colour and opacity
/// it shows with, and the drawing calls, all in the node's own space (points, origin bottom left, y up).
class DrawContext {
 public:
  DrawContext(Raster& raster, const AffineTransform& toPixels, Color3B color, uint8_t opacity);

  /// The node's space into the image's pixels (origin top left, y down).
  const AffineTransform& toPixels() const { return mToPixels; }
  /// Pixels per point of the node's space (the larger axis), for drawing text sharp.
  float pixelScale() const;
  /// The node's colour, times its parent's when the parent passes colour down.
  Color3B color() const { return mColor; }
  /// The node's opacity, times its parent's when the parent passes opacity down.
  uint8_t opacity() const { return mOpacity; }

  /// Fills a rectangle with the node's colour and opacity.
  void fill(const Rect& rect);
  /// Fills a rectangle with a colour at the node's opacity times the colour's own alpha.
  void fill(const Rect& rect, Color4B color);
  /// Draws a picture part onto a rectangle, tinted by the node's colour, at its opacity.
  void image(const Rect& rect, const ImagePart& part, Sampling sampling = Sampling::Auto);
  /// Draws a coverage mask onto a rectangle in a colour, at the node's opacity.
  void mask(const Rect& rect, const AlphaMask& mask, Color3B color, Sampling sampling = Sampling::Auto);

 private:
  Raster& mRaster;
  AffineTransform mToPixels;
  Color3B mColor;
  uint8_t mOpacity;
};

/// Whether a node passes its colour and opacity down to its children.
enum class Cascade {
  /// Children show with their own colour and opacity.
  None,
  /// Children's colour and opacity are multiplied by this node's (buttons, menus and their entries).
  ColorAndOpacity,
};

/// How one node kind draws: its own picture, what its children inherit and where they are clipped.
struct NodeDrawer {
  using DrawFn = std::function<void(const Node& node, DrawContext& context)>;
  using ClipFn = std::function<bool(const Node& node, Rect& clipInNodeSpace)>;

  /// Draws the node itself; empty: the node has no picture of its own.
  DrawFn draw;
  Cascade cascade = Cascade::None;
  /// Answers true and a rectangle to clip the children to (their bounding box in the image when turned).
  ClipFn clipChildren;
};

/// Draws node trees into images.
///
/// Order: a node's children with a negative local z first, then the node, then its other children, each
/// list in the node's drawing order (local z, then arrival). A hidden node is skipped with its subtree.
/// Opacity and colour pass down only through kinds registered with Cascade::ColorAndOpacity (PushButton,
/// Menu, MenuEntry and their subclasses); everything else shows with its own. Blending is "source over".
///
/// Sampling: a picture whose pixels land one to one on image pixels (no scale, rotation by quarter turns
/// only) is copied with nearest sampling, so it comes out exact; scaled or turned pictures are sampled
/// bilinearly. Pixels are drawn when their centre lies inside; edges are not smoothed. A scaled or turned
/// picture drawn a second time exactly as before (same picture pixels, part, transform and clip) keeps its
/// samples, and later frames only blend them again through the paint: the pixels are the same.
///
/// Kinds: SolidLayer, Sprite, TextLabel, NinePatch and ScrollPane (clips to its view) are built in; any
/// kind can be added with registerDrawer. A node without a drawer of its own uses the drawer registered
/// for the nearest kind it derives from (the latest registration when several match); a node of no
/// known kind draws only its children.
class Renderer {
 public:
  /// The largest picture drawn or kept, in pixels: far above any screen, far below memory limits.
  static constexpr long long kMaxPixels = 1LL << 26;

  /// Draws the tree of `root` (its own transform included) into a new transparent image of width x height
  /// pixels at pointsToPixels pixels per point, origin at the bottom left. Autoreleased; null when a size
  /// is not positive.
  static Image* render(Node* root, int width, int height, float pointsToPixels);
  /// Draws the tree into an existing image through a points-to-pixels transform, inside a clip box.
  static void renderInto(Image& target, Node* root, const AffineTransform& worldToPixels,
                         const PixelBox& clip);
  /// The transform `render` uses: points to pixels of an image `heightInPixels` tall, y flipped.
  static AffineTransform pixelTransform(int heightInPixels, float pointsToPixels);

  /// Registers the drawer of exactly one dynamic type (subclasses are not covered).
  static void registerDrawer(std::type_index type, NodeDrawer drawer);
  static void registerDrawer(std::type_index type, NodeDrawer::DrawFn draw);
  /// Registers the drawer of a kind and of the kinds derived from it.
  template <class T>
  static void registerDrawerFor(NodeDrawer drawer) {
    registerMatching(
        std::type_index(typeid(T)), [](const Node& n) { return dynamic_cast<const T*>(&n) != nullptr; },
        std::move(drawer));
  }
  /// The drawer a node is drawn with; null when it has none.
  static const NodeDrawer* drawerFor(const Node& node);

 private:
  static void registerMatching(std::type_index type, std::function<bool(const Node&)> matches,
                               NodeDrawer drawer);
};

}  // namespace engine
