// Node transforms, bounding boxes and point conversions along the parent chain.
#include "engine/scene/Node.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Cosine and sine of a clockwise angle, exact at multiples of 90 degrees.
void cosSin(float degrees, float& c, float& s) {
  double turns = std::fmod(double(degrees), 360.0);
  if (turns < 0) turns += 360.0;
  if (turns == 0) {
    c = 1;
    s = 0;
    return;
  }
  if (turns == 90) {
    c = 0;
    s = 1;
    return;
  }
  if (turns == 180) {
    c = -1;
    s = 0;
    return;
  }
  if (turns == 270) {
    c = 0;
    s = -1;
    return;
  }
  double rad = turns * std::numbers::pi / 180.0;
  c = float(std::cos(rad));
  s = float(std::sin(rad));
}

}  // namespace

AffineTransform Node::getNodeToParentTransform() const {
  float c = 1, s = 0;
  cosSin(mRotation, c, s);
  // Scale, then rotate clockwise (y up), about the anchor, then move to the position.
  AffineTransform t;
  t.a = c * mScaleX;
  t.b = -s * mScaleX;
  t.c = s * mScaleY;
  t.d = c * mScaleY;
  float ax = mAnchorPoint.x * mContentSize.width;
  float ay = mAnchorPoint.y * mContentSize.height;
  t.tx = mPosition.x - (t.a * ax + t.c * ay);
  t.ty = mPosition.y - (t.b * ax + t.d * ay);
  return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  for (const Node* p = mParent; p; p = p->mParent) t = t.concat(p->getNodeToParentTransform());
  return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
  return getNodeToWorldTransform().inverse();
}

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().apply(Rect(0, 0, mContentSize.width, mContentSize.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return getNodeToWorldTransform().apply(nodePoint);
}

bool Node::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->mParent) {
    if (!n->mVisible) return false;
  }
  return true;
}

}  // namespace engine
