// render_target_test.cpp: render textures (clear, colour-write masks, read-back), custom
// commands in order with the draws around them, flush, and batching.
// Depends on: render_fixture.h, stage core (draw.h).
#include "render_fixture.h"
#include "stage/draw.h"

using namespace render_test;
using stage::Color4B;

namespace {

// The tests draw sprites, clears and custom commands through the fixture's renderer, into render
// textures and onto the screen, then read pixels back to see where they landed. Drawing calls are
// queued and carried out at a flush, at the end of a frame, or by the time readPixels returns,
// since several tests read straight after end(). Sprites are placed with y upwards, while pixels
// read from a target have their first row on top.
Color4B texel(const std::vector<uint8_t>& rgba, int width, int column, int rowFromTop) {
  size_t i = (size_t(rowFromTop) * size_t(width) + size_t(column)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

}  // namespace

class RenderTarget : public RenderTest {};

TEST_F(RenderTarget, ColourMaskLimitsWhatTheTargetReceives) {
  stage::RenderTexture* target = stage::RenderTexture::create(64, 64);
  stage::Sprite* white = solid(32, 32, {255, 255, 255, 255});
  white->setPosition(32, 48);  // the top half, centred: x 16..48, y 32..64

  target->beginWithClear(0, 0, 0, 0);
  renderer_->setColorMask(true, false, false, true);
  white->visit(renderer_.get(), stage::AffineTransform::IDENTITY, 255);
  target->end();
  renderer_->flush();
  // The mask stays set until it is changed, so without this the second drawing below would come
  // out red as well.
  renderer_->setColorMask(true, true, true, true);

  std::vector<uint8_t> pixels = target->readPixels();
  ASSERT_EQ(pixels.size(), 64u * 64u * 4u);
  // Row 8 from the top is y 55, inside the sprite's 32 to 64, and row 56 is y 7, below it. Column
  // 4 lies left of the sprite, which starts at 16. The values are pure 0 or 255, so no tolerance
  // is given.
  EXPECT_TRUE(near(texel(pixels, 64, 32, 8), {255, 0, 0, 255}, 0, true)) << "red and alpha only, rows from the top";
  EXPECT_TRUE(near(texel(pixels, 64, 32, 56), {0, 0, 0, 0}, 0, true)) << "the cleared bottom half";
  EXPECT_TRUE(near(texel(pixels, 64, 4, 8), {0, 0, 0, 0}, 0, true));

  // Without the mask the same drawing arrives whole.
  target->beginWithClear(0, 0, 0, 0);
  white->visit(renderer_.get(), stage::AffineTransform::IDENTITY, 255);
  target->end();
  pixels = target->readPixels();
  EXPECT_TRUE(near(texel(pixels, 64, 32, 8), {255, 255, 255, 255}, 0, true));
}

TEST_F(RenderTarget, MaskBelongsToTheCommandsQueuedWhileItWasSet) {
  // The mask is reset before a command with a lower global z is queued: sorting puts that
  // command first, but it must still be drawn with all channels.
  stage::RenderTexture* target = stage::RenderTexture::create(64, 64);
  stage::Sprite* masked = solid(16, 16, {255, 255, 255, 255});
  masked->setPosition(16, 32);
  // The sprites cover x 8 to 24 and 40 to 56 and do not overlap, so the effect of either mask can
  // be read on its own.
  stage::Sprite* later = solid(16, 16, {255, 255, 255, 255});
  later->setPosition(48, 32);
  later->setGlobalZOrder(-1);

  target->beginWithClear(0, 0, 0, 0);
  renderer_->setColorMask(false, true, false, true);
  masked->visit(renderer_.get(), stage::AffineTransform::IDENTITY, 255);
  // Both draws may still be waiting at this point, so the mask has to be stored with a command
  // when it is queued, not looked up when it is drawn.
  renderer_->setColorMask(true, true, true, true);
  later->visit(renderer_.get(), stage::AffineTransform::IDENTITY, 255);
  target->end();

  std::vector<uint8_t> pixels = target->readPixels();
  EXPECT_TRUE(near(texel(pixels, 64, 16, 32), {0, 255, 0, 255}, 0, true));
  EXPECT_TRUE(near(texel(pixels, 64, 48, 32), {255, 255, 255, 255}, 0, true));
}

TEST_F(RenderTarget, TargetMadeBetweenTwoDrawsOfTheSameStateDrawsThatStateIntoIt) {
  // Making the target's framebuffer binds its own texture and resets the mask; the draw
  // after it must still sample the sprite's texture with the mask that was asked for.
  stage::Texture2D* white = stage::Texture2D::createSolid(16, 16, {255, 255, 255, 255});
  // Both sprites share one texture, blend and mask, so a renderer that remembers its last state
  // could wrongly take it as still set after the target's framebuffer is made.
  stage::Sprite* onScreen = stage::Sprite::createWithTexture(white);
  onScreen->setPosition(100, 100);
  stage::Sprite* intoTarget = stage::Sprite::createWithTexture(white);
  intoTarget->setPosition(16, 16);
  stage::RenderTexture* target = stage::RenderTexture::create(32, 32);

  renderer_->setColorMask(true, false, false, true);
  onScreen->visit(renderer_.get(), stage::AffineTransform::IDENTITY, 255);
  target->beginWithClear(0, 0, 0, 0);
  intoTarget->visit(renderer_.get(), stage::AffineTransform::IDENTITY, 255);
  target->end();
  renderer_->flush();
  renderer_->setColorMask(true, true, true, true);

  // White through a red and alpha mask gives (255, 0, 0, 255); a lost mask would leave the texel
  // white.
  EXPECT_TRUE(near(texel(target->readPixels(), 32, 16, 16), {255, 0, 0, 255}, 0, true));
}

TEST_F(RenderTarget, TargetDrawingLeavesTheScreenAlone) {
  stage::RenderTexture* target = stage::RenderTexture::create(32, 32);
  stage::Node* root = stage::Node::create();
  root->addChild(background({0, 0, 255, 255}));
  // The frame is driven by hand instead of through frame(), because the target has to begin and
  // end between two draws to the screen.
  renderer_->beginFrame();
  root->visit(renderer_.get(), stage::AffineTransform::IDENTITY, 255);
  // Nothing is drawn between begin and end, so the clear has to take effect by itself. Its
  // channels run from 0 to 1, and 1 reads back as 255.
  target->beginWithClear(1, 0, 0, 1);
  target->end();
  stage::Sprite* after = solid(20, 20, {0, 255, 0, 255});
  after->setPosition(480, 320);
  after->visit(renderer_.get(), stage::AffineTransform::IDENTITY, 255);
  renderer_->endFrame();

  Pixels px = screen();
  EXPECT_TRUE(near(px.at(10, 10), {0, 0, 255, 255})) << "the target's clear did not reach the screen";
  EXPECT_TRUE(near(px.at(480, 320), {0, 255, 0, 255})) << "drawing after the target lands on the screen";
  EXPECT_TRUE(near(texel(target->readPixels(), 32, 5, 5), {255, 0, 0, 255}, 0, true));
}

TEST_F(RenderTarget, CustomCommandsRunInOrderAndSeeWhatWasDrawnBeforeThem) {
  std::vector<Color4B> seen;
  auto look = [&] {
    std::vector<uint8_t> p = stage::readTargetPixels(100, 100, 1, 1);
    // The stand-by colour marks a failed read. It matches none of the expected colours: even
    // against black its blue of 3 is outside the tolerance of 2.
    seen.push_back(p.size() == 4 ? Color4B{p[0], p[1], p[2], p[3]} : Color4B{1, 2, 3, 4});
  };
  stage::Sprite* red = solid(20, 20, {255, 0, 0, 255});
  red->setPosition(100, 100);
  stage::Sprite* green = solid(20, 20, {0, 255, 0, 255});
  green->setPosition(100, 100);

  renderer_->beginFrame();
  red->visit(renderer_.get(), stage::AffineTransform::IDENTITY, 255);
  // This command must split the two draws: if green were drawn before it ran, it would see green
  // where red is expected.
  renderer_->addCustomCommand(0, look);
  green->visit(renderer_.get(), stage::AffineTransform::IDENTITY, 255);
  renderer_->addCustomCommand(0, look);
  renderer_->addCustomCommand(-1, look);  // queued last, sorted first
  renderer_->endFrame();

  ASSERT_EQ(seen.size(), 3u);
  // The look at z -1 runs before both sprites and finds the black that beginFrame cleared to.
  EXPECT_TRUE(near(seen[0], {0, 0, 0, 255}));
  EXPECT_TRUE(near(seen[1], {255, 0, 0, 255}));
  EXPECT_TRUE(near(seen[2], {0, 255, 0, 255}));
}

TEST_F(RenderTarget, CustomCommandInsideATargetReadsTheTarget) {
  stage::RenderTexture* target = stage::RenderTexture::create(16, 16);
  std::vector<uint8_t> read;
  target->beginWithClear(0, 0, 1, 1);
  // The lambda runs at the flush and writes to a local by reference, so that local must still
  // exist then. A 2 x 2 block at four bytes a pixel gives the 16 bytes checked below.
  renderer_->addCustomCommand(0, [&] { read = stage::readTargetPixels(3, 3, 2, 2); });
  target->end();
  renderer_->flush();
  ASSERT_EQ(read.size(), 16u);
  EXPECT_TRUE(near(Color4B{read[0], read[1], read[2], read[3]}, {0, 0, 255, 255}, 0, true));
}

TEST_F(RenderTarget, ConsecutiveSpritesSharingStateAreOneDrawCall) {
  stage::Texture2D* a = stage::Texture2D::createSolid(4, 4, {255, 0, 0, 255});
  stage::Texture2D* b = stage::Texture2D::createSolid(4, 4, {0, 255, 0, 255});
  auto drawCalls = [&](auto textureFor) {
    stage::Node* root = stage::Node::create();
    for (int i = 0; i < 60; ++i) {
      stage::Sprite* s = stage::Sprite::createWithTexture(textureFor(i));
      // The last sprite stands at 10 + 59 * 15 = 895, inside the 960 wide view, so none is left
      // out and the counts depend on the textures alone.
      s->setPosition(float(10 + i * 15), 300);
      root->addChild(s);
    }
    frame(root);
    return renderer_->lastFlushStats().drawCalls;
  };
  EXPECT_EQ(drawCalls([&](int) { return a; }), 1u);
  // Alternating textures cost a call per sprite: draws at the same z are not regrouped by texture,
  // since that would change which one lies on top.
  EXPECT_EQ(drawCalls([&](int i) { return i % 2 ? a : b; }), 60u);
  EXPECT_EQ(drawCalls([&](int i) { return i < 30 ? a : b; }), 2u);
}
