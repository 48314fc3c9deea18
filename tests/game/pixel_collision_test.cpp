// pixel_collision_test.cpp: hit tests on drawn pixels, rendered for real off screen —
// points on coloured pixels, sprites whose boxes overlap but whose opaque pixels do not,
// faint overlaps, and the random point on opaque pixels that builds on them.
#include <vector>

#include "framework/animations.h"
#include "framework/pixel_collision.h"
#include "game_fixture.h"
#include "probe_screen.h"
#include "stage/draw.h"
#include "stage/file_utils.h"
#include "stage/image.h"
#include "stage/sprite.h"
#include "stage/texture.h"

namespace {

using stage::Vec2;

// A w × h texture, transparent except for the rectangle [x0, x1) × [y0, y1) (rows counted
// from the bottom, as in design space) in `colour` (straight alpha, premultiplied here).
stage::Texture2D* patch(int w, int h, int x0, int y0, int x1, int y1, stage::Color4B colour) {
  std::vector<uint8_t> rgba(size_t(w) * h * 4, 0);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      uint8_t* px = &rgba[(size_t(h - 1 - y) * w + x) * 4];
      px[0] = uint8_t(colour.r * colour.a / 255);
      px[1] = uint8_t(colour.g * colour.a / 255);
      px[2] = uint8_t(colour.b * colour.a / 255);
      px[3] = colour.a;
    }
  return stage::Texture2D::create(w, h, std::move(rgba));
}

class PixelCollisionTest : public GLWorld {
 protected:
  void SetUp() override {
    GLWorld::SetUp();
    if (IsSkipped()) return;
    runScreen(ProbeScreen::createScene());
    screen = runningLayerAs<ProbeScreen>();
    ASSERT_NE(screen, nullptr);
  }
  stage::Sprite* sprite(stage::Texture2D* texture, Vec2 at, stage::Node* parent = nullptr) {
    stage::Sprite* s = stage::Sprite::createWithTexture(texture);
    s->setPosition(at);
    (parent ? parent : screen)->addChild(s);
    return s;
  }
  PixelCollision* pixels() { return PixelCollision::getInstance(); }
  ProbeScreen* screen = nullptr;
};

TEST_F(PixelCollisionTest, PointTestReadsTheRedOfTheSpritesOwnPixels) {
  // Left half red, right half pure blue; the top rows transparent.
  std::vector<uint8_t> rgba(64 * 64 * 4, 0);
  for (int y = 16; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* px = &rgba[(size_t(y) * 64 + x) * 4];
      px[x < 32 ? 0 : 2] = 255;
      px[3] = 255;
    }
  stage::Sprite* s = sprite(stage::Texture2D::create(64, 64, std::move(rgba)), {300, 200});
  struct Case { const char* what; Vec2 point; bool hit; };
  const Case cases[] = {
      {"red pixel", {280, 190}, true},
      {"pure blue pixel", {320, 190}, false},
      {"transparent pixel", {280, 228}, false},
      {"outside the sprite", {500, 500}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(pixels()->collidesWithPoint(s, c.point), c.hit) << c.what;
  EXPECT_EQ(s->getPosition(), Vec2(300, 200)) << "the sprite is put back";
  EXPECT_FALSE(screen->isPixelTransparentAtLocation({280, 190}, s));
  EXPECT_TRUE(screen->isPixelTransparentAtLocation({320, 190}, s));
}

TEST_F(PixelCollisionTest, PointIsGivenInTheSpaceOfTheSpritesParent) {
  stage::Node* parent = stage::Node::create();
  parent->setPosition(400, 100);
  screen->addChild(parent);
  stage::Sprite* s = sprite(patch(40, 40, 0, 0, 20, 40, {255, 0, 0, 255}), {50, 50}, parent);
  EXPECT_TRUE(pixels()->collidesWithPoint(s, {40, 50}));   // world (440, 150): the red half
  EXPECT_FALSE(pixels()->collidesWithPoint(s, {60, 50}));  // the transparent half
}

TEST_F(PixelCollisionTest, SpritesCollideOnlyWhereBothAreOpaque) {
  // Both 100 × 100 boxes overlap by 50; the opaque parts are the outer halves.
  stage::Texture2D* leftOpaque = patch(100, 100, 0, 0, 50, 100, {255, 255, 255, 255});
  stage::Texture2D* rightOpaque = patch(100, 100, 50, 0, 100, 100, {255, 255, 255, 255});
  stage::Sprite* a = sprite(leftOpaque, {300, 300});
  stage::Sprite* b = sprite(rightOpaque, {350, 300});
  EXPECT_FALSE(pixels()->collidesWithSprite(a, b));
  EXPECT_TRUE(pixels()->collidesWithSprite(a, b, false)) << "boxes alone overlap";

  stage::Sprite* c = sprite(patch(100, 100, 0, 0, 100, 100, {255, 255, 255, 255}), {300, 300});
  stage::Sprite* d = sprite(rightOpaque, {340, 300});  // its opaque half starts at 340
  EXPECT_TRUE(pixels()->collidesWithSprite(c, d));
  EXPECT_FALSE(pixels()->collidesWithSprite(a, sprite(leftOpaque, {700, 300}))) << "far apart";

  for (stage::Sprite* s : {a, b, c, d}) {
    EXPECT_EQ(s->getShaderProgram(), nullptr) << "the standard program is back";
    EXPECT_EQ(s->getBlendFunc(), stage::BlendFunc::ALPHA_PREMULTIPLIED);
  }
  EXPECT_EQ(a->getPosition(), Vec2(300, 300));
  EXPECT_EQ(b->getPosition(), Vec2(350, 300));
}

TEST_F(PixelCollisionTest, PackageImagesStoredTrimmedAndDecodedLaterHitWhereTheirPixelsAre) {
  // A 400 × 300 stroke of the cleaning game, clear but for a mark at texels x 20–31, rows
  // 184–199 from the top; from the package its pixels arrive later and are stored trimmed.
  const char* const kStroke = "scenes/cleaning/strokes1/0.png";
  std::optional<stage::Image> decoded = stage::loadPng(stage::FileUtils::getInstance()->fullPathForFilename(kStroke));
  ASSERT_TRUE(decoded);
  stage::Sprite* whole = sprite(stage::Texture2D::create(decoded->width, decoded->height, decoded->pixels), {300, 200});
  stage::Sprite* trimmed = stage::Sprite::create(kStroke);
  ASSERT_NE(trimmed, nullptr);
  ASSERT_TRUE(trimmed->getTexture()->hasPendingPixels());
  trimmed->setPosition(300, 200);
  screen->addChild(trimmed);
  EXPECT_EQ(trimmed->getContentSize(), whole->getContentSize()) << "the whole picture's box";
  // The sprite spans x 100–500, y 50–350: the mark covers x 120–131, y 151–166.
  struct Case { const char* what; Vec2 point; bool hit; };
  const Case cases[] = {
      {"on the mark", {125, 158}, true},
      {"just beside it", {140, 158}, false},
      {"in the clear part of the box", {400, 300}, false},
      {"outside the box", {600, 600}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pixels()->collidesWithPoint(trimmed, c.point), c.hit) << c.what;
    EXPECT_EQ(pixels()->collidesWithPoint(whole, c.point), c.hit) << c.what << " (whole)";
  }
  EXPECT_FALSE(trimmed->getTexture()->isStoredWhole());
  stage::Texture2D* block = patch(20, 20, 0, 0, 20, 20, {255, 255, 255, 255});
  EXPECT_TRUE(pixels()->collidesWithSprite(trimmed, sprite(block, {125, 158})));
  EXPECT_FALSE(pixels()->collidesWithSprite(trimmed, sprite(block, {300, 250})));
}

TEST_F(PixelCollisionTest, FaintOverlapsDoNotCount) {
  struct Case { uint8_t alpha; bool hit; };
  // Each sprite adds alpha² / 255 to the overlap's alpha: 2 × 75² / 255 = 44 is at most
  // 50, 2 × 90² / 255 = 63 is more.
  for (Case c : {Case{40, false}, Case{75, false}, Case{90, true}, Case{255, true}}) {
    stage::Texture2D* faint = patch(60, 60, 0, 0, 60, 60, {255, 255, 255, c.alpha});
    EXPECT_EQ(pixels()->collidesWithSprite(sprite(faint, {200, 200}), sprite(faint, {230, 200})), c.hit)
        << "alpha " << int(c.alpha);
  }
}

TEST_F(PixelCollisionTest, IntersectionAndDebugRectangle) {
  EXPECT_EQ(pixels()->getIntersection({0, 0, 100, 50}, {60, 20, 100, 100}), stage::Rect(60, 20, 40, 30));
  stage::DrawNode* node = pixels()->drawRect({10, 20, 30, 40}, {0, 1, 0, 1});
  ASSERT_EQ(node->getPolygonCount(), 1u);
  const auto& polygon = node->getPolygons()[0];
  EXPECT_EQ(polygon.points, (std::vector<Vec2>{{10, 20}, {40, 20}, {40, 60}, {10, 60}}));
  EXPECT_EQ(polygon.fill, (stage::Color4F{1, 0, 0, 1}));
  EXPECT_EQ(polygon.border, (stage::Color4F{0, 1, 0, 1}));
}

TEST_F(PixelCollisionTest, RandomPointLandsOnAnOpaquePixel) {
  // Only the right quarter is opaque red.
  stage::Sprite* s = sprite(patch(80, 40, 60, 0, 80, 40, {255, 0, 0, 255}), {400, 300});
  for (int i = 0; i < 5; ++i) {
    const Vec2 p = screen->randomPoint(s);
    EXPECT_GE(p.x, 360 + 60 - 1) << "draw " << i;
    EXPECT_LE(p.x, 440) << "draw " << i;
    EXPECT_TRUE(pixels()->collidesWithPoint(s, p));
  }
  stage::Sprite* clear = sprite(patch(40, 40, 0, 0, 0, 0, {0, 0, 0, 0}), {100, 100});
  EXPECT_EQ(screen->randomPoint(clear), Vec2(100, 100)) << "nothing opaque: the centre";
}

}  // namespace
