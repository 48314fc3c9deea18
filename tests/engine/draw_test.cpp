// Drawing nodes: the sprite quad (rectangle, flips, premultiplied colour), the progress
// bar's visible part, draw-node triangles and render-texture redirection.
#include "engine_fixture.h"
#include "support/test_names.h"

namespace stage::test {
namespace {

using Drawing = EngineTest;

// Builds drawing nodes and textures by hand and compares the geometry, colours and counts they
// yield with values worked out beforehand. Most drawing tests pass a RecordingRenderer to visit(),
// which copies quads and vertices into its vectors instead of drawing, so a test can inspect what
// a node asked for. The recorder keeps adding to those vectors until a test clears them, so counts
// cover each visit so far. The last tests leave rendering aside and check pixel storage and the
// reference counts behind the texture cache.
TEST_F(Drawing, SpriteQuadCoversItsContentWithTextureCoordinatesOfItsRectangle) {
  Sprite* s = Sprite::createWithTexture(Texture2D::createSolid(100, 50, Color4B{}), Rect(10, 5, 40, 20));
  EXPECT_EQ(s->getContentSize(), Size(40, 20));
  s->setPosition(200, 100);
  s->setOpacity(128);
  s->setColor({255, 0, 100});
  const Quad q = s->makeQuad(s->getNodeToParentTransform());
  EXPECT_EQ(q.bl.pos, Vec2(180, 90));
  EXPECT_EQ(q.tr.pos, Vec2(220, 110));
  EXPECT_FLOAT_EQ(q.tl.u, 0.1f);
  EXPECT_FLOAT_EQ(q.tl.v, 0.1f);  // v = 0 at the image's top row
  EXPECT_FLOAT_EQ(q.br.u, 0.5f);
  EXPECT_FLOAT_EQ(q.br.v, 0.5f);
  EXPECT_EQ(q.bl.colour, (Color4B{128, 0, 50, 128}));
  s->setFlippedX(true);
  EXPECT_FLOAT_EQ(s->makeQuad(AffineTransform::IDENTITY).bl.u, 0.5f);
  EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
}

TEST_F(Drawing, SpriteDrawsOnlyWithATexture) {
  RecordingRenderer renderer;
  Sprite* s = Sprite::create();
  s->visit(&renderer, AffineTransform::IDENTITY, 255);
  EXPECT_TRUE(renderer.quadCalls.empty());
  // The first visit recorded nothing, so the single call counted below can only come from the
  // visit after this line. The sprite was created without a size and takes 4 × 4 from the texture.
  s->setTexture(Texture2D::createSolid(4, 4, Color4B{}));
  s->setGlobalZOrder(2);
  s->visit(&renderer, AffineTransform::IDENTITY, 255);
  ASSERT_EQ(renderer.quadCalls.size(), 1u);
  EXPECT_EQ(renderer.quadCalls[0].globalZ, 2.0f);
  EXPECT_EQ(s->getContentSize(), Size(4, 4));
}

// One bar set-up and the part expected to show, in the sprite's own points with the origin at the
// bottom left. An axis whose rate is 0 keeps its full length: 25 percent of a 200 × 20 bar from
// the right is 50 wide, starts at 200 - 50 = 150 and stays 20 high.
struct BarCase {
  Vec2 midpoint, rate;
  float percent;
  Rect visible;
};

// "25 percent across from the left": the rate says the bar's direction, the midpoint its start.
void PrintTo(const BarCase& c, std::ostream* os) {
  *os << c.percent << " percent " << (c.rate.x > 0 ? "across from the " : "up from the ")
      << (c.rate.x > 0 ? (c.midpoint.x < 0.5f ? "left" : "right") : (c.midpoint.y < 0.5f ? "bottom" : "top"));
}

// Drawing already brings the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class ProgressBars : public Drawing, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ProgressBars, ShowThePartForThePercentage) {
  ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(Texture2D::createSolid(200, 20, Color4B{})));
  bar->setType(ProgressTimer::Type::Bar);
  bar->setMidpoint(GetParam().midpoint);
  bar->setBarChangeRate(GetParam().rate);
  bar->setPercentage(GetParam().percent);
  EXPECT_EQ(bar->visibleRect(), GetParam().visible);
}

// Zero percent is a case of its own: both sides become 0, not just the one that changes, and the
// empty rectangle sits at the midpoint, y = 0.5 × 20 = 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressBars,
    ::testing::Values(BarCase{{0, 0.5f}, {1, 0}, 0, Rect(0, 10, 0, 0)},      // the loading bar, empty
                      BarCase{{0, 0.5f}, {1, 0}, 25, Rect(0, 0, 50, 20)},    // grows from the left
                      BarCase{{0, 0.5f}, {1, 0}, 150, Rect(0, 0, 200, 20)},  // clamped to 100
                      BarCase{{1, 0.5f}, {1, 0}, 25, Rect(150, 0, 50, 20)},  // from the right
                      BarCase{{0.5f, 0}, {0, 1}, 50, Rect(0, 0, 200, 10)}),
    testnames::Printed());

TEST_F(Drawing, ProgressTimerDrawsItsVisiblePart) {
  RecordingRenderer renderer;
  ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(Texture2D::createSolid(200, 20, Color4B{})));
  // With the anchor at the corner the quad starts at (0, 0), so at 50 percent its top right is
  // (100, 20) and u there is 100 / 200 = 0.5.
  bar->setAnchorPoint(Vec2::ZERO);
  bar->setType(ProgressTimer::Type::Bar);
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->visit(&renderer, AffineTransform::IDENTITY, 255);
  EXPECT_TRUE(renderer.quadCalls.empty());  // 0 percent draws nothing
  bar->setPercentage(50);
  bar->visit(&renderer, AffineTransform::IDENTITY, 255);
  ASSERT_EQ(renderer.quadCalls.size(), 1u);
  const Quad& q = renderer.quadCalls[0].quads[0];
  EXPECT_EQ(q.tr.pos, Vec2(100, 20));
  EXPECT_FLOAT_EQ(q.tr.u, 0.5f);
  bar->setType(ProgressTimer::Type::Radial);
  bar->setMidpoint({0.5f, 0.5f});
  bar->setPercentage(100);
  // Drops the bar's quad, so that the count below covers the radial visit alone.
  renderer.quadCalls.clear();
  bar->visit(&renderer, AffineTransform::IDENTITY, 255);
  ASSERT_EQ(renderer.quadCalls.size(), 1u);
  EXPECT_EQ(renderer.quadCalls[0].quads.size(), 5u);  // a fan through the four corners
}

TEST_F(Drawing, DrawNodeFillsPolygonsAndBordersTheirEdges) {
  RecordingRenderer renderer;
  DrawNode* d = DrawNode::create();
  d->drawSolidRect({10, 10}, {30, 20}, Color4F{1, 0, 0, 1});
  d->drawPolygon({{0, 0}, {10, 0}, {0, 10}}, Color4F{0, 0, 0, 0}, 2, Color4F{0, 0, 1, 0.5f});
  d->drawPolygon({{0, 0}, {1, 1}}, Color4F{}, 0, Color4F{});  // too few points: ignored
  // Counts accepted polygons, not triangles: the rectangle and the bordered triangle. The
  // two-point call adds nothing.
  EXPECT_EQ(d->getPolygonCount(), 2u);
  d->visit(&renderer, AffineTransform::IDENTITY, 255);
  // Rectangle: 2 fill triangles. Triangle: transparent fill skipped, 3 edges × 2.
  EXPECT_EQ(renderer.triangles.size(), (2 + 6) * 3u);
  EXPECT_EQ(renderer.triangles[0].colour, (Color4B{255, 0, 0, 255}));
  // The last vertex belongs to the triangle's border. Its blue is multiplied by its alpha: 1 × 0.5
  // × 255 = 127.5, rounded to 128, the same as the alpha itself.
  EXPECT_EQ(renderer.triangles.back().colour, (Color4B{0, 0, 128, 128}));
  d->clear();
  EXPECT_EQ(d->getPolygonCount(), 0u);
}

TEST_F(Drawing, RenderTextureRedirectsTheDirectorsRendererWhenThereIsOne) {
  RenderTexture* rt = RenderTexture::create(64, 32);
  EXPECT_EQ(rt->getContentSize(), Size(64, 32));
  rt->begin();  // no renderer: nothing happens
  rt->end();
  RecordingRenderer renderer;
  director()->setRenderer(&renderer);
  rt->beginWithClear(0, 0, 0, 0);
  // The recorder adds one in beginTarget and takes one off in endTarget, so 1 means a target is
  // open and 0 that begin and end are balanced.
  EXPECT_EQ(renderer.targets, 1);
  rt->end();
  EXPECT_EQ(renderer.targets, 0);
  // The renderer is a local that dies with this test body, before TearDown resets the director, so
  // the director must let go of it here.
  director()->setRenderer(nullptr);
}

TEST_F(Drawing, TexturesWithTheWrongNumberOfBytesArePaddedWithALogLine) {
  LogRecorder log;
  Texture2D* t = Texture2D::create(2, 2, std::vector<uint8_t>(3, 255));
  // 2 × 2 pixels at 4 bytes each need 16 bytes; only 3 were given.
  EXPECT_EQ(t->getPixels().size(), 16u);
  EXPECT_EQ(log.lines.size(), 1u);
  const unsigned version = t->getVersion();
  t->setPixels(1, 1, {1, 2, 3, 4});
  EXPECT_EQ(t->getPixelsWide(), 1);
  EXPECT_GT(t->getVersion(), version);
}

TEST_F(Drawing, TextureCacheFindsByResolvedOrRelativeKeyAndDropsUnused) {
  TextureCache* cache = director()->getTextureCache();
  Texture2D* kept = Texture2D::createSolid(1, 1, Color4B{});
  // The test's own reference keeps this texture alive when the pool is drained, and is also what
  // makes it count as used in removeUnusedTextures.
  kept->retain();
  cache->addTexture("/pkg/misc/home.png", kept);
  cache->addTexture("/pkg/misc/next.png", Texture2D::createSolid(1, 1, Color4B{}));
  driver->step();  // drains the pool: the cache alone holds next.png
  EXPECT_EQ(cache->getTextureForKey("/pkg/misc/home.png"), kept);
  EXPECT_EQ(cache->getTextureForKey("home.png"), kept);
  // A relative key must match whole path parts: "me.png" is the tail of "home.png" as text, but
  // does not start after a slash.
  EXPECT_EQ(cache->getTextureForKey("me.png"), nullptr);
  cache->removeUnusedTextures();
  EXPECT_EQ(cache->size(), 1u);
  cache->removeAllTextures();
  // The cache has given up its reference, and the one left is the test's, released next.
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  kept->release();
}

}  // namespace
}  // namespace stage::test
