// node_transform.cpp: where a node sits.
// Holds: the transform setters, the node-to-parent transform (position, anchor, scale,
//        clockwise rotation; layers and scenes put their lower-left corner at the
//        position), world transforms, space conversions (a world point has no place in a
//        node scaled to 0: NaN) and the bounding box.
// Depends on: node.h.
#include <cmath>
#include <numbers>

#include "stage/node.h"

namespace stage {

void Node::setPosition(const Vec2& p) {
  position_ = p;
  markTransformDirty();
}

void Node::setNormalizedPosition(const Vec2& p) {
  const Size parentSize = parent_ ? parent_->getContentSize() : Size::ZERO;
  setPosition(Vec2(p.x * parentSize.width, p.y * parentSize.height));
}

void Node::setAnchorPoint(const Vec2& a) {
  anchor_ = a;
  markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  ignoreAnchor_ = ignore;
  markTransformDirty();
}

void Node::setContentSize(const Size& s) {
  size_ = s;
  markTransformDirty();
}

void Node::setScaleX(float s) {
  scaleX_ = s;
  markTransformDirty();
}

void Node::setScaleY(float s) {
  scaleY_ = s;
  markTransformDirty();
}

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  markTransformDirty();
}

// p' = position + pivot - R·S·anchor + R·S·p, where pivot is the anchor in points for
// nodes that ignore the anchor for their position and zero otherwise.
AffineTransform Node::getNodeToParentTransform() const {
  if (!transformDirty_) return transform_;
  const float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
  const float cosine = rotation_ == 0 ? 1.0f : std::cos(radians);
  const float sine = rotation_ == 0 ? 0.0f : std::sin(radians);
  AffineTransform t;
  t.a = cosine * scaleX_;
  t.b = -sine * scaleX_;
  t.c = sine * scaleY_;
  t.d = cosine * scaleY_;
  const Vec2 anchor = getAnchorPointInPoints();
  const Vec2 pivot = ignoreAnchor_ ? anchor : Vec2::ZERO;
  t.tx = position_.x + pivot.x - (t.a * anchor.x + t.c * anchor.y);
  t.ty = position_.y + pivot.y - (t.b * anchor.x + t.d * anchor.y);
  transform_ = t;
  transformDirty_ = false;
  return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

// A node scaled to 0, or under an ancestor scaled to 0, covers no area: no world point
// maps into it, and the answer is the point (NaN, NaN), which no rectangle contains.
Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  const AffineTransform toWorld = getNodeToWorldTransform();
  if (!toWorld.isInvertible()) return {std::nanf(""), std::nanf("")};
  return toWorld.inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

}  // namespace stage
