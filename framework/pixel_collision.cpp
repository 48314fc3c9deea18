// pixel_collision.cpp: off-screen rendering of sprites and the read-back of their pixels.
// Depends on: framework/pixel_collision.h, framework/game_log.h, stage core (director,
//        draw, shader, sprite, renderer), stage/file_utils.h, stage/gl_renderer.h
//        (readTargetPixels).
#include "framework/pixel_collision.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "framework/game_log.h"
#include "stage/director.h"
#include "stage/draw.h"
#include "stage/file_utils.h"
#include "stage/gl_renderer.h"
#include "stage/renderer.h"
#include "stage/shader.h"
#include "stage/sprite.h"

using stage::Rect;
using stage::Vec2;

PixelCollision* PixelCollision::instance_ = nullptr;

namespace {

// A missing file yields an empty source rather than stopping, so the constructor still builds its
// program object.
std::string shaderSource(const char* file) {
  std::optional<std::string> text = stage::FileUtils::getInstance()->getStringFromFile(file);
  if (!text) {
    gameLog("pixel collision: shader %s missing; pixel tests will find nothing", file);
    return {};
  }
  return *text;
}

// The renderer to draw the tests with; null (logged once) when there is none.
stage::Renderer* testRenderer() {
  stage::Renderer* renderer = stage::Director::getInstance()->getRenderer();
  static bool told = false;
  if (!renderer && !told) {
    told = true;
    gameLog("pixel collision: no renderer, so no pixel can be drawn; every test reports no hit");
  }
  return renderer;
}

// The result is an upright box around the transformed sprite, so for a rotated sprite it also
// covers empty corners.
Rect worldRect(stage::Sprite* sprite) {
  const stage::Size& size = sprite->getContentSize();
  return sprite->getNodeToWorldTransform().applyRect(Rect(0, 0, size.width, size.height));
}

// The tests visit a sprite with an identity parent transform, so its position has to be turned
// into world space first. Under an unscaled parent placed at (100, 50), the point (10, 10) becomes
// (110, 60).
Vec2 toWorld(stage::Node* node, const Vec2& pointInParent) {
  stage::Node* parent = node->getParent();
  return parent ? parent->convertToWorldSpace(pointInParent) : pointInParent;
}

}  // namespace

// --- PixelReaderNode ---------------------------------------------------------------------

PixelCollision::PixelReaderNode* PixelCollision::PixelReaderNode::create(const Vec2& originInPixels) {
  auto* node = new PixelReaderNode();
  node->origin_ = originInPixels;
  node->autorelease();
  return node;
}

// Negative sides count as zero, and each pixel takes four bytes: 20 × 10 needs 800. A later 10 ×
// 10 read keeps those 800 bytes and fills just the first 400, so callers must count pixels by the
// read size, not the buffer size.
void PixelCollision::PixelReaderNode::setReadSize(const stage::Size& sizeInPixels) {
  const auto wanted = static_cast<size_t>(std::max(0.0f, sizeInPixels.width)) *
                      static_cast<size_t>(std::max(0.0f, sizeInPixels.height));
  if (wanted * 4 > buffer_.size()) buffer_.assign(wanted * 4, 0);
  readSize_ = sizeInPixels;
}

void PixelCollision::PixelReaderNode::clearBuffer() { std::fill(buffer_.begin(), buffer_.end(), 0); }

// The read is queued, not done at once, because the sprites visited before it are themselves drawn
// only when the renderer flushes. The command holds this node by raw pointer, so the node must
// live until then.
void PixelCollision::PixelReaderNode::draw(stage::Renderer* renderer, const stage::AffineTransform&) {
  renderer->addCustomCommand(getGlobalZOrder(), [this] { readNow(); });
}

void PixelCollision::PixelReaderNode::readNow() {
  const int w = static_cast<int>(readSize_.width), h = static_cast<int>(readSize_.height);
  if (w <= 0 || h <= 0) return;
  std::vector<uint8_t> pixels = stage::readTargetPixels(static_cast<int>(origin_.x), static_cast<int>(origin_.y), w, h);
  // The copy is bounded by both sizes, so a short read leaves the remaining bytes at the zeros set
  // by clearBuffer, which count as no hit.
  std::copy_n(pixels.begin(), std::min(pixels.size(), buffer_.size()), buffer_.begin());
}

// --- PixelCollision -------------------------------------------------------------------------

PixelCollision* PixelCollision::getInstance() {
  if (!instance_) instance_ = new PixelCollision();
  return instance_;
}

void PixelCollision::destroyInstance() {
  delete instance_;
  instance_ = nullptr;
}

PixelCollision::PixelCollision() {
  program_ = stage::ShaderProgram::create(shaderSource(kVertexShaderFile), shaderSource(kFragmentShaderFile));
  program_->bindAttribLocation("a_position", 0);
  program_->bindAttribLocation("a_color", 1);
  program_->bindAttribLocation("a_texCoord", 2);
  // The target takes the window size once, at first use of the singleton, and keeps it until
  // destroyInstance.
  const stage::Size win = stage::Director::getInstance()->getWinSize();
  target_ = stage::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
  reader_ = PixelReaderNode::create(Vec2::ZERO);
  // The reader arrives autoreleased and would go with the pool; these retains keep the objects
  // across frames and are balanced in the destructor.
  program_->retain();
  target_->retain();
  reader_->retain();
}

PixelCollision::~PixelCollision() {
  program_->release();
  target_->release();
  reader_->release();
}

// For (0, 0, 10, 10) and (6, 4, 10, 10) at scale 2 the overlap (6, 4, 4, 6) becomes (12, 8, 8,
// 12). Rectangles that do not meet give a negative width or height, so test for overlap first.
Rect PixelCollision::getIntersection(const Rect& r1, const Rect& r2) const {
  const float x = std::max(r1.getMinX(), r2.getMinX());
  const float y = std::max(r1.getMinY(), r2.getMinY());
  const float w = std::min(r1.getMaxX(), r2.getMaxX()) - x;
  const float h = std::min(r1.getMaxY(), r2.getMaxY()) - y;
  const float scale = stage::Director::getInstance()->getContentScaleFactor();
  return Rect(x * scale, y * scale, w * scale, h * scale);
}

stage::DrawNode* PixelCollision::drawRect(const Rect& rect, const stage::Color4F& colour) const {
  const float scale = stage::Director::getInstance()->getContentScaleFactor();
  const Rect r(rect.origin.x / scale, rect.origin.y / scale, rect.size.width / scale, rect.size.height / scale);
  stage::DrawNode* node = stage::DrawNode::create();
  node->drawPolygon({{r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()}, {r.getMaxX(), r.getMaxY()}, {r.getMinX(), r.getMaxY()}},
                    stage::Color4F{1, 0, 0, 1}, 1.0f, colour);
  return node;
}

// The sprite is moved to its world position, drawn off screen, read at one pixel and put back, all
// within the call.
bool PixelCollision::collidesWithPoint(stage::Sprite* sprite, const Vec2& point) {
  stage::Renderer* renderer = testRenderer();
  if (!renderer || !sprite) return false;
  target_->beginWithClear(0, 0, 0, 0);
  renderer->setColorMask(true, false, false, true);

  const Vec2 p0 = sprite->getPosition();
  sprite->setPosition(toWorld(sprite, p0));
  sprite->visit(renderer, stage::AffineTransform::IDENTITY, 255);

  const float scale = stage::Director::getInstance()->getContentScaleFactor();
  // Moving the sprite does not disturb this conversion, since it goes through the parent. The
  // scale turns points into target pixels.
  reader_->setReadOrigin(toWorld(sprite, point) * scale);
  reader_->setReadSize(stage::Size(1, 1));
  reader_->clearBuffer();
  reader_->visit(renderer, stage::AffineTransform::IDENTITY, 255);

  target_->end();
  // Nothing is in the buffer until this flush runs the queued draws and the read.
  renderer->flush();
  renderer->setColorMask(true, true, true, true);
  sprite->setPosition(p0);
  // The buffer starts at four bytes and never shrinks, so index 0 is valid even if nothing was
  // read.
  return reader_->getBuffer()[0] != 0;
}

bool PixelCollision::collidesWithSprite(stage::Sprite* a, stage::Sprite* b, bool pixelPerfect) {
  if (!a || !b) return false;
  const Rect ra = worldRect(a), rb = worldRect(b);
  if (!ra.intersectsRect(rb)) return false;
  if (!pixelPerfect) return true;
  stage::Renderer* renderer = testRenderer();
  if (!renderer) return false;

  // The overlap, kept inside the render target.
  Rect area = getIntersection(ra, rb);
  // The start is rounded down and the size cut to whole pixels. An overlap from 3.7 to 10.2 starts
  // at 3 and is 7 wide; one from -5.5 to 20.3 starts at 0 and is 20 wide.
  const float x0 = std::max(0.0f, std::floor(area.getMinX())), y0 = std::max(0.0f, std::floor(area.getMinY()));
  const float x1 = std::min(static_cast<float>(target_->getPixelsWide()), area.getMaxX());
  const float y1 = std::min(static_cast<float>(target_->getPixelsHigh()), area.getMaxY());
  area = Rect(x0, y0, std::max(0.0f, std::floor(x1 - x0)), std::max(0.0f, std::floor(y1 - y0)));
  const auto pixelCount = static_cast<unsigned>(area.size.width * area.size.height);
  // An overlap outside the target or thinner than a pixel counts as no hit: 3.2 to 3.9 gives a
  // width of 0.
  if (pixelCount == 0) return false;

  target_->beginWithClear(0, 0, 0, 0);
  const Vec2 pa = a->getPosition(), pb = b->getPosition();
  struct Pass { stage::Sprite* sprite; int red, blue; };
  // One sprite is drawn in red and the other in blue; additive blending lets a shared pixel keep
  // both colours instead of the second covering the first.
  for (const Pass& pass : {Pass{a, 255, 0}, Pass{b, 0, 255}}) {
    pass.sprite->setPosition(toWorld(pass.sprite, pass.sprite->getPosition()));
    pass.sprite->setShaderProgram(program_);
    pass.sprite->setBlendFunc(stage::BlendFunc::ADDITIVE);
    stage::ShaderProgram* program = program_;
    // Both sprites share one program, so the colours are queued along with each draw; set
    // directly, the second pair would replace the first before anything was drawn. The values are
    // copied because the pass is gone by the flush.
    renderer->addCustomCommand(pass.sprite->getGlobalZOrder(), [program, red = pass.red, blue = pass.blue] {
      program->setUniform("u_color_red", red);
      program->setUniform("u_color_blue", blue);
    });
    pass.sprite->visit(renderer, stage::AffineTransform::IDENTITY, 255);
  }
  reader_->setReadOrigin(area.origin);
  reader_->setReadSize(area.size);
  reader_->clearBuffer();
  reader_->visit(renderer, stage::AffineTransform::IDENTITY, 255);
  target_->end();
  renderer->flush();

  for (auto [sprite, p0] : {std::pair{a, pa}, std::pair{b, pb}}) {
    // Only the position was saved. Shader and blend mode go back to fixed defaults, so a sprite
    // using its own must set them again after a pixel test.
    sprite->setShaderProgram(nullptr);
    sprite->setBlendFunc(stage::BlendFunc::ALPHA_PREMULTIPLIED);
    sprite->setPosition(p0);
  }
  const std::vector<uint8_t>& pixels = reader_->getBuffer();
  // The loop stops at pixelCount because the buffer may be larger from an earlier test. A pixel of
  // (255, 0, 255, 255) is a hit, (255, 0, 0, 255) belongs to the first sprite alone, and an alpha
  // of exactly 50 does not count.
  for (unsigned i = 0; i < pixelCount; ++i) {
    const uint8_t* px = &pixels[size_t(i) * 4];
    if (px[0] != 0 && px[2] != 0 && px[3] > 50) return true;
  }
  return false;
}
