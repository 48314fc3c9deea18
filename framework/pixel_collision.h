// pixel_collision.h: hit tests on drawn pixels rather than bounding boxes.
// Holds: PixelCollision (singleton) — renders sprites off screen into a window-sized
//        render target with the solid-colour program ("shader/SolidColorShader.vsh" /
//        ".fsh": opaque texels coloured by "u_color_red" and "u_color_blue") and reads
//        pixels back: collidesWithPoint, collidesWithSprite (pixel-perfect or boxes only),
//        getIntersection, drawRect; PixelCollision::PixelReaderNode, the node whose draw
//        step queues the read-back of a rectangle of the current frame buffer.
// Without a renderer (headless) nothing can be drawn: the tests report no collision.
// Main thread only: the GL context is used directly.
// Depends on: stage core (node, sprite, draw, shader, renderer, director), stage_render
//        (readTargetPixels).
#pragma once
#include <cstdint>
#include <vector>

#include "stage/node.h"
#include "stage/types.h"

namespace stage {
class DrawNode;
class RenderTexture;
class ShaderProgram;
class Sprite;
}  // namespace stage

class PixelCollision {
 public:
  class PixelReaderNode : public stage::Node {
   public:
    static PixelReaderNode* create(const stage::Vec2& originInPixels);  // autoreleased
    void setReadOrigin(const stage::Vec2& originInPixels) { origin_ = originInPixels; }
    const stage::Vec2& getReadOrigin() const { return origin_; }
    // Grows the buffer (never shrinks it) when width × height exceeds the current one.
    void setReadSize(const stage::Size& sizeInPixels);
    const stage::Size& getReadSize() const { return readSize_; }
    void clearBuffer();
    // RGBA bytes of the last read, rows top-to-bottom.
    const std::vector<uint8_t>& getBuffer() const { return buffer_; }
    // Queues the read of (origin, read size) at this node's global z.
    void draw(stage::Renderer* renderer, const stage::AffineTransform& toWorld) override;

   private:
    PixelReaderNode() = default;
    void readNow();
    stage::Vec2 origin_;
    stage::Size readSize_{1, 1};
    std::vector<uint8_t> buffer_ = std::vector<uint8_t>(4, 0);
  };

  static PixelCollision* getInstance();  // created on first call
  static void destroyInstance();         // releases the three retained objects
  virtual ~PixelCollision();

  // Whether the sprite's rendered pixel under `point` (in the space of the sprite's
  // parent) has a non-zero red component.
  bool collidesWithPoint(stage::Sprite* sprite, const stage::Vec2& point);
  // Whether the two sprites overlap; with pixelPerfect, only where both have pixels
  // whose combined alpha exceeds 50.
  bool collidesWithSprite(stage::Sprite* a, stage::Sprite* b, bool pixelPerfect);
  bool collidesWithSprite(stage::Sprite* a, stage::Sprite* b) { return collidesWithSprite(a, b, true); }
  // The overlap of two rectangles, in pixels (× content scale factor).
  stage::Rect getIntersection(const stage::Rect& r1, const stage::Rect& r2) const;
  // Debugging aid: a draw node with the rectangle (÷ content scale factor) filled red and
  // bordered in `colour`.
  stage::DrawNode* drawRect(const stage::Rect& rect, const stage::Color4F& colour) const;

  stage::ShaderProgram* getSolidColorProgram() const { return program_; }
  stage::RenderTexture* getRenderTarget() const { return target_; }
  PixelReaderNode* getPixelReader() const { return reader_; }

  static constexpr const char* kVertexShaderFile = "shader/SolidColorShader.vsh";
  static constexpr const char* kFragmentShaderFile = "shader/SolidColorShader.fsh";

 private:
  PixelCollision();
  stage::ShaderProgram* program_ = nullptr;
  stage::RenderTexture* target_ = nullptr;
  PixelReaderNode* reader_ = nullptr;
  static PixelCollision* instance_;
};
