// draw.h: nodes that draw something other than a whole sprite.
// Holds: ProgressTimer (a sprite shown up to a percentage, bar type), DrawNode
//        (filled polygons with a border), RenderTexture (an off-screen target).
// Depends on: node.h, sprite.h, renderer.h.
#pragma once
#include <vector>

#include "stage/sprite.h"

namespace stage {

class ProgressTimer : public Node {
 public:
  enum class Type { Radial, Bar };
  static ProgressTimer* create(Sprite* sprite);
  ~ProgressTimer() override;
  void setType(Type t) { type_ = t; }
  Type getType() const { return type_; }
  // Where the bar grows from (0..1 in each axis), and in which axes it grows.
  void setMidpoint(const Vec2& m) { midpoint_ = m; }
  const Vec2& getMidpoint() const { return midpoint_; }
  void setBarChangeRate(const Vec2& r) { rate_ = r; }
  const Vec2& getBarChangeRate() const { return rate_; }
  void setPercentage(float p);
  float getPercentage() const { return percentage_; }
  Sprite* getSprite() const { return sprite_; }
  // The visible part of the sprite's content rectangle for the current percentage.
  Rect visibleRect() const;
  void draw(Renderer* renderer, const AffineTransform& toWorld) override;

 private:
  ProgressTimer() = default;
  Sprite* sprite_ = nullptr;
  Type type_ = Type::Radial;
  Vec2 midpoint_{0.5f, 0.5f}, rate_{1, 1};
  float percentage_ = 0;
};

class DrawNode : public Node {
 public:
  static DrawNode* create();
  void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                   const Color4F& border);
  void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& colour);
  void clear();
  size_t getPolygonCount() const { return polygons_.size(); }
  void draw(Renderer* renderer, const AffineTransform& toWorld) override;

  struct Polygon {
    std::vector<Vec2> points;
    Color4F fill, border;
    float borderWidth = 0;
  };
  const std::vector<Polygon>& getPolygons() const { return polygons_; }

 private:
  std::vector<Polygon> polygons_;
};

// An off-screen colour target of a fixed size in points (pixels = points here).
// begin/end queue the redirection on the director's renderer.
class RenderTexture : public Node {
 public:
  static RenderTexture* create(int width, int height);
  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  void beginWithClear(float r, float g, float b, float a);
  void begin();
  void end();
  // The target's current pixels (RGBA, rows top-to-bottom); read back by the renderer.
  std::vector<uint8_t> readPixels() const;

  std::unique_ptr<GpuResource> gpu;  // framebuffer and texture, owned by the renderer

 private:
  RenderTexture() = default;
  int width_ = 0, height_ = 0;
};

}  // namespace stage
