// draw_node.cpp: filled polygons with a border, and the off-screen target node.
// Holds: DrawNode (fills as triangle fans, borders as one quad per edge, all sent to
//        Renderer::drawTriangles) and RenderTexture's begin/end, which redirect the
//        director's renderer when one is set (readPixels is in the render library).
// Depends on: draw.h, director.h, renderer.h, create.h.
#include <algorithm>
#include <cmath>

#include "create.h"
#include "stage/director.h"
#include "stage/draw.h"
#include "stage/renderer.h"

namespace stage {
namespace {

// Clamps the alpha, scales it by the opacity, then multiplies it into each colour channel: (1,
// 0.5, 0, 0.5) at opacity 255 gives bytes 128, 64, 0, 128.
Color4B premultiplied(const Color4F& c, uint8_t opacity) {
  const float a = std::clamp(c.a, 0.0f, 1.0f) * float(opacity) / 255.0f;
  auto channel = [a](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * a * 255.0f)); };
  return {channel(c.r), channel(c.g), channel(c.b), uint8_t(std::lround(a * 255.0f))};
}

void addTriangle(std::vector<Vertex>& out, Vec2 a, Vec2 b, Vec2 c, Color4B colour) {
  out.push_back({a, colour});
  out.push_back({b, colour});
  out.push_back({c, colour});
}

}  // namespace

DrawNode* DrawNode::create() { return finishCreate(new DrawNode()); }

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
  // Fewer than three points enclose no area, so neither fill nor border is kept. A negative width
  // is stored as 0, which draw() takes as no border.
  if (points.size() < 3) return;
  polygons_.push_back({points, fill, border, std::max(0.0f, borderWidth)});
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& colour) {
  // With width 0 the border colour is never used.
  drawPolygon({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, colour, 0, colour);
}

void DrawNode::clear() { polygons_.clear(); }

void DrawNode::draw(Renderer* renderer, const AffineTransform& toWorld) {
  if (!renderer || polygons_.empty()) return;
  std::vector<Vertex> triangles;
  for (const Polygon& poly : polygons_) {
    std::vector<Vec2> world;
    for (Vec2 p : poly.points) world.push_back(toWorld.apply(p));
    const Color4B fill = premultiplied(poly.fill, displayedOpacity_);
    // The fan starts at the first corner: four points give triangles 0-1-2 and 0-2-3, which match
    // the outline exactly when it is convex.
    if (fill.a > 0)
      for (size_t i = 1; i + 1 < world.size(); ++i) addTriangle(triangles, world[0], world[i], world[i + 1], fill);
    if (poly.borderWidth <= 0) continue;
    const Color4B edge = premultiplied(poly.border, displayedOpacity_);
    // The modulo joins the last point to the first, closing the outline.
    for (size_t i = 0; i < poly.points.size(); ++i) {
      const Vec2 a = poly.points[i], b = poly.points[(i + 1) % poly.points.size()];
      const float len = (b - a).length();
      // Repeated points give an edge without direction; skipping it avoids a division by zero
      // below.
      if (len <= 0) continue;
      // The edge's normal, half the border long: from (0,0) to (10,0) with width 2 it is (0,1), so
      // the quad spans y -1 to 1. It is added before the transform, so the border scales with the
      // node.
      const Vec2 n = Vec2(-(b.y - a.y), b.x - a.x) * (poly.borderWidth / 2 / len);
      const Vec2 a0 = toWorld.apply(a - n), a1 = toWorld.apply(a + n);
      const Vec2 b0 = toWorld.apply(b - n), b1 = toWorld.apply(b + n);
      addTriangle(triangles, a0, b0, b1, edge);
      addTriangle(triangles, a0, b1, a1, edge);
    }
  }
  // One call carries every polygon in the order added, each border after its own fill.
  if (!triangles.empty()) renderer->drawTriangles(globalZ_, triangles.data(), triangles.size(), blend_);
}

RenderTexture* RenderTexture::create(int width, int height) {
  auto* rt = new RenderTexture();
  // Negative sizes become 0, and the content size is set before finishCreate runs init().
  rt->width_ = std::max(0, width);
  rt->height_ = std::max(0, height);
  rt->setContentSize(Size(float(rt->width_), float(rt->height_)));
  return finishCreate(rt);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  // The renderer is looked up on each call, so begin and end reach the same one only if it is not
  // replaced in between.
  if (Renderer* renderer = Director::getInstance()->getRenderer()) renderer->beginTarget(this, true, {r, g, b, a});
}

void RenderTexture::begin() {
  if (Renderer* renderer = Director::getInstance()->getRenderer()) renderer->beginTarget(this, false, {});
}

void RenderTexture::end() {
  if (Renderer* renderer = Director::getInstance()->getRenderer()) renderer->endTarget();
}

}  // namespace stage
