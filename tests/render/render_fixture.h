// render_fixture.h: an offscreen GL context, view and renderer per test, and pixel helpers.
// Holds: RenderTest (open a frame buffer of a size, draw a node tree as one frame, read
//        pixels from the lower-left origin), solid sprites, and colour comparison with a
//        tolerance for the software rasteriser's rounding.
// Depends on: stage_render, stage core, GoogleTest.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stage/director.h"
#include "stage/gl_context.h"
#include "stage/gl_renderer.h"
#include "stage/sprite.h"

namespace render_test {

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows top-to-bottom
  // (x, y) from the lower-left corner, as GL and the design space count.
  stage::Color4B at(int x, int y) const {
    size_t i = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

inline std::string describe(stage::Color4B c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

// Colour channels within `tolerance`; alpha only when `withAlpha`.
inline ::testing::AssertionResult near(stage::Color4B found, stage::Color4B wanted, int tolerance = 2,
                                       bool withAlpha = false) {
  auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
  if (close(found.r, wanted.r) && close(found.g, wanted.g) && close(found.b, wanted.b) &&
      (!withAlpha || close(found.a, wanted.a)))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "found " << describe(found) << ", wanted " << describe(wanted);
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override { open(960, 640); }
  void TearDown() override { close(); }

  // A fresh context with a frame buffer of w × h pixels showing the 960 × 640 design space.
  void open(int w, int h) {
    close();
    stage::Director::reset();
    stage::GLContext::Options options;
    options.width = w;
    options.height = h;
    options.headless = true;
    std::string error;
    context_ = stage::GLContext::create(options, &error);
    ASSERT_TRUE(context_) << error;
    int fw = 0, fh = 0;
    context_->drawableSize(&fw, &fh);
    ASSERT_EQ(fw, w);
    ASSERT_EQ(fh, h);
    stage::Director* director = stage::Director::getInstance();
    stage::GLView* view = stage::GLView::createWithRect("render test", stage::Rect(0, 0, float(w), float(h)));
    view->setDesignResolutionSize(960, 640, stage::ResolutionPolicy::ExactFit);
    director->setOpenGLView(view);
    director->setAnimationInterval(1.0 / 30);
    renderer_ = std::make_unique<stage::GLRenderer>(w, h);
    director->setRenderer(renderer_.get());
  }
  void close() {
    if (!context_) return;
    stage::Director::reset();
    renderer_.reset();
    context_.reset();
  }

  // One whole frame of `root` (cleared to black first).
  Pixels frame(stage::Node* root) {
    renderer_->beginFrame();
    if (root) root->visit(renderer_.get(), stage::AffineTransform::IDENTITY, 255);
    renderer_->endFrame();
    return screen();
  }
  Pixels screen() const {
    return {renderer_->framebufferWidth(), renderer_->framebufferHeight(), renderer_->readScreenPixels()};
  }

  static stage::Sprite* solid(int w, int h, stage::Color4B colour) {
    return stage::Sprite::createWithTexture(stage::Texture2D::createSolid(w, h, colour));
  }
  // A full-design-space background of one colour.
  static stage::Sprite* background(stage::Color4B colour) {
    stage::Sprite* s = solid(960, 640, colour);
    s->setAnchorPoint({0, 0});
    return s;
  }

  std::unique_ptr<stage::GLContext> context_;
  std::unique_ptr<stage::GLRenderer> renderer_;
};

}  // namespace render_test
