// A filled rectangle: a layer with a colour, an opacity and a size.
#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace engine {

/// A colour layer. The colour is the node colour, the opacity the node opacity.
class SolidLayer : public Layer {
 public:
  /// Window-sized layer of the colour (alpha becomes the opacity).
  static SolidLayer* create(const Color4B& color);
  static SolidLayer* create(const Color4B& color, float width, float height);
  bool init() override;
  bool init(const Color4B& color);
  bool init(const Color4B& color, float width, float height);

  /// Colour and opacity together.
  Color4B getColor4B() const { return Color4B(getColor(), getOpacity()); }
  void setColor4B(const Color4B& color);
  void changeWidth(float width);
  void changeHeight(float height);
  void changeWidthAndHeight(float width, float height);
};

}  // namespace engine
