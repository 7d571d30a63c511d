// Colour layers.
#include "engine/scene/SolidLayer.h"

namespace engine {

// Keeps a layer's colour and alpha in the node's own colour and opacity, so no extra state is
// stored here. The init overloads build on each other: the plain one passes transparent black to
// the colour one, and the sized one runs the colour one before setting its size.
SolidLayer* SolidLayer::create(const Color4B& color) {
  return createAutoreleased<SolidLayer>(color);
}

SolidLayer* SolidLayer::create(const Color4B& color, float width, float height) {
  return createAutoreleased<SolidLayer>(color, width, height);
}

bool SolidLayer::init() {
  return init(Color4B(0, 0, 0, 0));
}

bool SolidLayer::init(const Color4B& color) {
  if (!Layer::init()) return false;
  setColor4B(color);
  return true;
}

bool SolidLayer::init(const Color4B& color, float width, float height) {
  if (!init(color)) return false;
  // Comes after the base init, so this size replaces whatever was set there.
  setContentSize(Size(width, height));
  return true;
}

void SolidLayer::setColor4B(const Color4B& color) {
  setColor(color.rgb());
  setOpacity(color.a);
}

void SolidLayer::changeWidth(float width) {
  setContentSize(Size(width, getContentSize().height));
}

void SolidLayer::changeHeight(float height) {
  setContentSize(Size(getContentSize().width, height));
}

void SolidLayer::changeWidthAndHeight(float width, float height) {
  setContentSize(Size(width, height));
}

}  // namespace engine
