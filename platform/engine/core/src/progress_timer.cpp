// progress_timer.cpp: a sprite shown up to a percentage.
// Holds: ProgressTimer — bar (grows from the midpoint along the axes of the change
//        rate) and radial (a clockwise sweep from twelve o'clock around the midpoint),
//        drawn from the sprite's texture.
// Depends on: draw.h, renderer.h, create.h.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "create.h"
#include "stage/draw.h"
#include "stage/renderer.h"

namespace stage {
namespace {

// Texture coordinates of a point of the sprite's content rectangle (origin lower-left).
struct TexMap {
  Rect rect;
  float texW = 1, texH = 1, w = 1, h = 1;
  Vertex vertex(Vec2 p, const AffineTransform& toWorld, Color4B colour) const {
    const float fx = w > 0 ? p.x / w : 0, fy = h > 0 ? p.y / h : 0;
    return {toWorld.apply(p), colour, (rect.getMinX() + fx * rect.size.width) / texW,
            (rect.getMinY() + (1 - fy) * rect.size.height) / texH};
  }
};

// Where the ray from `from` in direction `dir` leaves the rectangle (0,0)-(w,h).
Vec2 exitPoint(Vec2 from, Vec2 dir, float w, float h) {
  float t = 1e9f;
  if (dir.x > 1e-6f) t = std::min(t, (w - from.x) / dir.x);
  if (dir.x < -1e-6f) t = std::min(t, -from.x / dir.x);
  if (dir.y > 1e-6f) t = std::min(t, (h - from.y) / dir.y);
  if (dir.y < -1e-6f) t = std::min(t, -from.y / dir.y);
  return from + dir * std::max(0.0f, t);
}

// Clockwise angle from straight up, in [0, 2π).
float clockAngle(Vec2 d) {
  float a = std::atan2(d.x, d.y);
  return a < 0 ? a + 2 * std::numbers::pi_v<float> : a;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
  auto* p = new ProgressTimer();
  p->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  if (sprite) {
    sprite->retain();
    p->sprite_ = sprite;
    p->setContentSize(sprite->getContentSize());
  }
  return finishCreate(p);
}

ProgressTimer::~ProgressTimer() {
  if (sprite_) sprite_->release();
}

void ProgressTimer::setPercentage(float p) { percentage_ = std::clamp(p, 0.0f, 100.0f); }

Rect ProgressTimer::visibleRect() const {
  const float w = size_.width, h = size_.height;
  if (percentage_ <= 0) return Rect(midpoint_.x * w, midpoint_.y * h, 0, 0);
  if (type_ == Type::Radial) return Rect(0, 0, w, h);
  const float alpha = percentage_ / 100;
  const float fx = rate_.x * alpha + (1 - rate_.x), fy = rate_.y * alpha + (1 - rate_.y);
  return Rect(midpoint_.x * w * (1 - fx), midpoint_.y * h * (1 - fy), w * fx, h * fy);
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& toWorld) {
  Texture2D* texture = sprite_ ? sprite_->getTexture() : nullptr;
  if (!renderer || !texture || percentage_ <= 0) return;
  TexMap map{sprite_->getTextureRect(), float(std::max(1, texture->getPixelsWide())),
             float(std::max(1, texture->getPixelsHigh())), size_.width, size_.height};
  const uint8_t a = uint8_t(displayedOpacity_ * sprite_->getOpacity() / 255);
  const Color4B colour{uint8_t(displayedColor_.r * a / 255), uint8_t(displayedColor_.g * a / 255),
                       uint8_t(displayedColor_.b * a / 255), a};
  std::vector<Quad> quads;
  if (type_ == Type::Bar) {
    const Rect r = visibleRect();
    quads.push_back({map.vertex({r.getMinX(), r.getMinY()}, toWorld, colour),
                     map.vertex({r.getMaxX(), r.getMinY()}, toWorld, colour),
                     map.vertex({r.getMinX(), r.getMaxY()}, toWorld, colour),
                     map.vertex({r.getMaxX(), r.getMaxY()}, toWorld, colour)});
  } else {
    // A fan around the midpoint through the rectangle's corners inside the sweep; each
    // triangle is a quad whose top edge has collapsed to one point.
    const float w = size_.width, h = size_.height;
    const float sweep = percentage_ / 100 * 2 * std::numbers::pi_v<float>;
    const Vec2 centre{midpoint_.x * w, midpoint_.y * h};
    std::vector<std::pair<float, Vec2>> rim{{0.0f, exitPoint(centre, {0, 1}, w, h)}};
    for (Vec2 corner : {Vec2(w, h), Vec2(w, 0), Vec2(0, 0), Vec2(0, h)}) {
      const float angle = clockAngle(corner - centre);
      if (angle > 0 && angle < sweep) rim.push_back({angle, corner});
    }
    std::sort(rim.begin(), rim.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    rim.push_back({sweep, exitPoint(centre, {std::sin(sweep), std::cos(sweep)}, w, h)});
    const Vertex mid = map.vertex(centre, toWorld, colour);
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
      const Vertex next = map.vertex(rim[i + 1].second, toWorld, colour);
      quads.push_back({mid, map.vertex(rim[i].second, toWorld, colour), next, next});
    }
  }
  renderer->drawQuads(globalZ_, texture, quads.data(), quads.size(), blend_, program_);
}

}  // namespace stage
