// types.h: the engine's plain value types.
// Holds: Vec2, Size, Rect, Color3B/Color4B/Color4F, AffineTransform, BlendFunc.
// Depends on: nothing but the standard library.
#pragma once
#include <cmath>
#include <cstdint>

namespace stage {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  float distance(Vec2 o) const { return (*this - o).length(); }
  static const Vec2 ZERO, ANCHOR_MIDDLE, ANCHOR_BOTTOM_LEFT;
};
inline constexpr Vec2 Vec2::ZERO{0, 0};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};

struct Size {
  float width = 0, height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr bool operator==(const Size&) const = default;
  static const Size ZERO;
};
inline constexpr Size Size::ZERO{0, 0};

// An axis-aligned rectangle; one with zero (or negative) width or height is
// empty and contains no point, so a node scaled to 0 takes no touch. No rectangle
// contains a point with a NaN coordinate.
struct Rect {
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
  constexpr float getMinX() const { return origin.x; }
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMaxY() const { return origin.y + size.height; }
  constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
  constexpr bool isEmpty() const { return !(size.width > 0) || !(size.height > 0); }
  constexpr bool containsPoint(Vec2 p) const {
    return !isEmpty() && p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  constexpr bool intersectsRect(const Rect& r) const {
    return !isEmpty() && !r.isEmpty() && !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() ||
                                           getMaxY() < r.getMinY() || r.getMaxY() < getMinY());
  }
  constexpr bool operator==(const Rect&) const = default;
  static const Rect ZERO;
};
inline constexpr Rect Rect::ZERO{0, 0, 0, 0};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color3B&) const = default;
  static const Color3B WHITE, BLACK, RED, GREEN, BLUE;
};
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color4F&) const = default;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This transform applied after `inner`: result(p) = this(inner(p)).
  constexpr AffineTransform operator*(const AffineTransform& in) const {
    return {a * in.a + c * in.b, b * in.a + d * in.b, a * in.c + c * in.d,
            b * in.c + d * in.d, a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty};
  }
  // False for a transform that flattens the plane (a scale of 0): it has no inverse.
  constexpr bool isInvertible() const { return a * d - b * c != 0; }
  // The identity when there is no inverse; check isInvertible() before mapping points back.
  AffineTransform inverse() const {
    float det = a * d - b * c;
    if (det == 0) return {};
    float id = 1.0f / det;
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
  }
  // Bounding box of `r` mapped through this transform.
  Rect applyRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) { x0 = std::fmin(x0, q.x); x1 = std::fmax(x1, q.x); y0 = std::fmin(y0, q.y); y1 = std::fmax(y1, q.y); }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  static const AffineTransform IDENTITY;
};
inline constexpr AffineTransform AffineTransform::IDENTITY{};

// Blend factors, as GL enum values (kept numeric so the core needs no GL header).
struct BlendFunc {
  uint32_t src = 1, dst = 0x0303;  // ONE, ONE_MINUS_SRC_ALPHA
  constexpr bool operator==(const BlendFunc&) const = default;
  static const BlendFunc ALPHA_PREMULTIPLIED, ADDITIVE, DISABLE;
};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{1, 0x0303};
inline constexpr BlendFunc BlendFunc::ADDITIVE{0x0302, 1};  // SRC_ALPHA, ONE
inline constexpr BlendFunc BlendFunc::DISABLE{1, 0};

}  // namespace stage
