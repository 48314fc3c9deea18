// sprite_drawing_test.cpp: sprites on screen — where their transform puts them, which way
// up their image is, tint and opacity, blending, texture refresh, a new context, and the
// other drawing nodes (draw node, progress bar, fade).
// Depends on: render_fixture.h, stage core.
#include <cmath>

#include "render_fixture.h"
#include "stage/draw.h"
#include "stage/particles.h"
#include "stage/scene.h"

using namespace render_test;
using stage::Color4B;
using stage::Vec2;

namespace {

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};

// One sprite setup and where it must land. Position, anchor and parentAt are in the 960 × 640
// space the tests lay out in; the expected rectangle is in frame buffer pixels. The two differ
// when the frame has another size: at 1920 × 1080, x is multiplied by 2 and y by 1.6875, so y 200
// becomes 337.5 and a height of 20 becomes 33.75.
struct Placement {
  const char* what;
  int frameW, frameH;
  Vec2 position, anchor;
  float scale, rotation;
  Vec2 parentAt;
  // Expected pixel rectangle [x0, x1) × [y0, y1) of the frame buffer.
  float x0, y0, x1, y1;
};

}  // namespace

class SpritePlacement : public RenderTest {};

TEST_F(SpritePlacement, SpriteLandsWhereItsTransformSays) {
  const Placement cases[] = {
      {"centred", 960, 640, {100, 200}, {0.5f, 0.5f}, 1, 0, {0, 0}, 80, 190, 120, 210},
      {"lower-left anchor, scaled 2", 960, 640, {300, 100}, {0, 0}, 2, 0, {0, 0}, 300, 100, 380, 140},
      {"turned 90 degrees", 960, 640, {500, 300}, {0.5f, 0.5f}, 1, 90, {0, 0}, 490, 280, 510, 320},
      {"inside a moved parent", 960, 640, {10, 10}, {0, 0}, 1, 0, {50, 50}, 60, 60, 100, 80},
      {"stretched over 1920 x 1080", 1920, 1080, {100, 200}, {0, 0}, 1, 0, {0, 0}, 200, 337.5f, 280, 371.25f},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.frameW, c.frameH);
    stage::Node* parent = stage::Node::create();
    parent->setPosition(c.parentAt);
    stage::Sprite* sprite = solid(40, 20, kRed);
    sprite->setAnchorPoint(c.anchor);
    sprite->setPosition(c.position);
    sprite->setScale(c.scale);
    sprite->setRotation(c.rotation);
    parent->addChild(sprite);
    Pixels px = frame(parent);

    // The inner probes sit one pixel in from each edge, so rounding at the border can't decide the
    // result. For 80 to 120 the last covered pixel is 119 and the probes are 81 and 118. Rounding
    // inwards also skips half-covered rows: 337.5 to 371.25 gives 339 and 369.
    int x0 = int(std::ceil(c.x0)) + 1, x1 = int(std::floor(c.x1)) - 2;
    int y0 = int(std::ceil(c.y0)) + 1, y1 = int(std::floor(c.y1)) - 2;
    for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}})
      EXPECT_TRUE(near(px.at(x, y), kRed)) << "inside at " << x << ", " << y;
    // The outer probes round the other way and leave one pixel free beyond each edge: 80 to 120
    // gives 78 and 121. Each lies level with the middle of a side, so a sprite that is too large,
    // shifted or not turned reaches at least one of them.
    int left = int(std::floor(c.x0)) - 2, right = int(std::ceil(c.x1)) + 1;
    int below = int(std::floor(c.y0)) - 2, above = int(std::ceil(c.y1)) + 1;
    int midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
    for (auto [x, y] : {std::pair{left, midY}, {right, midY}, {midX, below}, {midX, above}})
      EXPECT_TRUE(near(px.at(x, y), kBlack)) << "outside at " << x << ", " << y;
  }
}

TEST_F(SpritePlacement, ImageTopRowIsDrawnOnTop) {
  // 2 × 2 image: top row red, bottom row blue.
  std::vector<uint8_t> rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  stage::Sprite* sprite = stage::Sprite::createWithTexture(stage::Texture2D::create(2, 2, rgba));
  sprite->setAnchorPoint({0, 0});
  sprite->setScale(100);  // 200 × 200 points at the origin
  Pixels px = frame(sprite);
  // Scaled by 100, the two rows have their texel centres at y 150 and y 50 and blend in between.
  // Probing at 180 and 20 stays beyond both centres, where each row shows its own colour. Frame
  // buffer y grows upwards, so the image's first row belongs at 180.
  EXPECT_TRUE(near(px.at(100, 180), kRed, 8));
  EXPECT_TRUE(near(px.at(100, 20), {0, 0, 255, 255}, 8));
}

// A w × 1 image of alternating black and white texels, opaque.
stage::Texture2D* stripes(int w) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < w; ++i) {
    // Even texels are black and odd ones white, so neighbours always differ and a shift of one
    // texel flips the value read.
    uint8_t v = i % 2 ? 255 : 0;
    rgba.insert(rgba.end(), {v, v, v, 255});
  }
  return stage::Texture2D::create(w, 1, rgba);
}

TEST_F(SpritePlacement, TexelsShowOneToOneOnWholePixelsAndBlendWhenScaledOrBetweenPixels) {
  // How the mixed ranges come about: at x 200.5 the centre of pixel 204 falls exactly between
  // texels 3 and 4, giving about 128. Scaled by 100, the centre of column 75 is at 0.755 texels, a
  // quarter of the way from the centre of black texel 0 to that of white texel 1, giving about 65.
  // Mirrored, column 3 of 8 shows texel 8 - 1 - 3 = 4.
  struct Case {
    const char* what;
    float x, scale;
    bool flipped;
    int column;     // pixel column from the sprite's left edge to look at
    int low, high;  // expected red channel range there
  };
  const Case cases[] = {
      {"one to one: texel 3 is white", 200, 1, false, 3, 250, 255},
      {"one to one: texel 4 is black", 200, 1, false, 4, 0, 5},
      {"mirrored: column 3 shows texel 4", 200, 1, true, 3, 0, 5},
      {"half a pixel off: neighbours mix", 200.5f, 1, false, 4, 100, 155},
      {"scaled up: between texel centres", 200, 100, false, 75, 40, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stage::Sprite* sprite = stage::Sprite::createWithTexture(stripes(8));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(c.x, 300);
    // Only x is scaled; the sprite stays one pixel high, so row 300 is the only row it covers.
    sprite->setScale(c.scale, 1);
    sprite->setFlippedX(c.flipped);
    Pixels px = frame(sprite);
    // Columns are counted from pixel 200 in every case, including the one placed at 200.5. The
    // texels are grey, so red stands for all three colours.
    int red = px.at(200 + c.column, 300).r;
    EXPECT_GE(red, c.low);
    EXPECT_LE(red, c.high);
  }
}

struct Look {
  const char* what;
  Color4B texture;  // straight alpha
  stage::Color3B tint;
  uint8_t opacity;
  Color4B background;
  stage::BlendFunc blend;
  Color4B expected;
};

class SpriteLook : public RenderTest {};

TEST_F(SpriteLook, OpacityTintAndBlendingGiveTheExpectedColour) {
  const stage::BlendFunc normal = stage::BlendFunc::ALPHA_PREMULTIPLIED, add = stage::BlendFunc::ADDITIVE;
  // With normal blending the colour is multiplied by its alpha once and the background by what
  // remains: green at 128 over blue gives green 128 and blue 255 - 128 = 127. Additive blending
  // keeps the whole background and multiplies the source by alpha again: red at half opacity is
  // 128, then 128 × 128 / 255 = 64.
  const Look cases[] = {
      {"white tinted red", {255, 255, 255, 255}, {255, 0, 0}, 255, kBlack, normal, {255, 0, 0, 255}},
      {"half opacity over black", {255, 255, 255, 255}, {255, 255, 255}, 128, kBlack, normal, {128, 128, 128, 255}},
      {"green at half over blue", {255, 255, 255, 255}, {0, 255, 0}, 128, {0, 0, 255, 255}, normal, {0, 128, 127, 255}},
      {"tint multiplies the image", {255, 128, 0, 255}, {128, 255, 255}, 255, kBlack, normal, {128, 128, 0, 255}},
      {"half-transparent image over red", {255, 255, 255, 128}, {255, 255, 255}, 255, kRed, normal, {255, 128, 128, 255}},
      {"additive red over green", {255, 255, 255, 255}, {255, 0, 0}, 255, {0, 100, 0, 255}, add, {255, 100, 0, 255}},
      {"additive at half opacity", {255, 255, 255, 255}, {255, 0, 0}, 128, {0, 100, 0, 255}, add, {64, 100, 0, 255}},
      {"additive saturates", {255, 255, 255, 255}, {200, 200, 200}, 255, {100, 100, 100, 255}, add, {255, 255, 255, 255}},
  };
  for (const Look& c : cases) {
    SCOPED_TRACE(c.what);
    stage::Node* root = stage::Node::create();
    // The background goes in before the sprite so that it is drawn beneath it; blending needs its
    // colour already in the frame.
    root->addChild(background(c.background));
    stage::Sprite* sprite = solid(50, 50, c.texture);
    sprite->setPosition(480, 320);
    sprite->setColor(c.tint);
    sprite->setOpacity(c.opacity);
    sprite->setBlendFunc(c.blend);
    root->addChild(sprite);
    Pixels px = frame(root);
    EXPECT_TRUE(near(px.at(480, 320), c.expected));
    EXPECT_TRUE(near(px.at(10, 10), c.background)) << "the background around it";
  }
}

TEST_F(SpriteLook, ChangedPixelsAreUploadedAgain) {
  stage::Texture2D* texture = stage::Texture2D::createSolid(8, 8, kRed);
  stage::Sprite* sprite = stage::Sprite::createWithTexture(texture);
  sprite->setPosition(100, 100);
  // This first frame matters: it gets the red pixels uploaded, so the green ones below can only
  // show if the texture is uploaded a second time.
  EXPECT_TRUE(near(frame(sprite).at(100, 100), kRed));

  std::vector<uint8_t> green(8 * 8 * 4);
  // The vector starts as zeros, so setting the second and fourth byte of each texel gives opaque
  // green.
  for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
  texture->setPixels(8, 8, green);
  EXPECT_TRUE(near(frame(sprite).at(100, 100), {0, 255, 0, 255}));
}

TEST_F(SpriteLook, ATextureDrawnInAnEarlierContextIsDrawnInTheNextOne) {
  stage::Texture2D* texture = stage::Texture2D::createSolid(8, 8, kRed);
  texture->retain();  // outlives the director reset between the contexts
  stage::Sprite* first = stage::Sprite::createWithTexture(texture);
  first->setPosition(100, 100);
  EXPECT_TRUE(near(frame(first).at(100, 100), kRed));

  open(960, 640);
  // Only the texture was retained, so the new context gets a sprite of its own. It stands at
  // another place, where the first sprite never drew.
  stage::Sprite* again = stage::Sprite::createWithTexture(texture);
  again->setPosition(200, 200);
  EXPECT_TRUE(near(frame(again).at(200, 200), kRed));
  texture->release();
}

class DrawingNodes : public RenderTest {};

TEST_F(DrawingNodes, DrawNodeFillsItsPolygonsWithoutATexture) {
  stage::DrawNode* node = stage::DrawNode::create();
  node->drawSolidRect({100, 100}, {200, 150}, {0, 0, 1, 1});
  // The triangle is 70 pixels wide at y 330, so the probe at x 350 is well inside its fill.
  node->drawPolygon({{300, 300}, {400, 300}, {350, 400}}, {1, 1, 0, 1}, 0, {1, 1, 1, 1});
  Pixels px = frame(node);
  EXPECT_TRUE(near(px.at(150, 125), {0, 0, 255, 255}));
  EXPECT_TRUE(near(px.at(350, 330), {255, 255, 0, 255}));
  EXPECT_TRUE(near(px.at(250, 125), kBlack));
}

TEST_F(DrawingNodes, ProgressBarShowsItsPercentage) {
  stage::Sprite* bar = solid(200, 20, {0, 255, 0, 255});
  stage::ProgressTimer* progress = stage::ProgressTimer::create(bar);
  progress->setType(stage::ProgressTimer::Type::Bar);
  // A midpoint at x 0 makes the bar grow from its left end, and a change rate of {1, 0} makes it
  // shrink in width only. At 50 percent, 100 of its 200 pixels remain: x 100 to 200 is green and
  // the probe at 250 falls in the empty half.
  progress->setMidpoint({0, 0.5f});
  progress->setBarChangeRate({1, 0});
  progress->setPercentage(50);
  progress->setAnchorPoint({0, 0});
  progress->setPosition(100, 100);
  Pixels px = frame(progress);
  EXPECT_TRUE(near(px.at(150, 110), {0, 255, 0, 255}));
  EXPECT_TRUE(near(px.at(250, 110), kBlack));
}

TEST_F(DrawingNodes, FadeCoversTheScreenHalfWayAndUncoversTheNewScene) {
  stage::Director* director = stage::Director::getInstance();
  stage::Scene* first = stage::Scene::create();
  first->addChild(background(kRed));
  director->runWithScene(first);
  stage::Scene* second = stage::Scene::create();
  second->addChild(background({0, 0, 255, 255}));
  // No transition is set up here; replacing the running scene is what starts the fade.
  director->replaceScene(second);

  // Advances the director by 1/30 s inside one rendered frame, then reads the middle pixel. The
  // frame has to be ended before the screen is read. Every call moves the fade on, including those
  // made within an expectation.
  auto tick = [&] {
    renderer_->beginFrame();
    director->mainLoop(1.0f / 30);
    renderer_->endFrame();
    return screen().at(480, 320);
  };
  EXPECT_TRUE(near(tick(), kRed, 40)) << "the fade starts on the old scene";
  // With the tick above and the one measured next this makes 8 ticks, about 0.27 s, close to the
  // middle of the 0.5 s fade. The later loop brings the total to 19 ticks, about 0.63 s, past its
  // end.
  for (int i = 0; i < 6; ++i) tick();
  EXPECT_LT(tick().r, 40) << "about half way the cover is nearly black";
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_TRUE(near(tick(), {0, 0, 255, 255})) << "after 0.5 s the new scene shows";
}

TEST_F(DrawingNodes, ParticleSystemDrawsItsParticlesAroundItsPosition) {
  stage::ParticleConfig config;
  // Ten steps of 1/30 s at 200 particles a second emit about 66, below the limit of 100 and well
  // above the 20 asked for. With no speed they start within 10 points of the emitter, and equal
  // start and end colours keep their brightness independent of age.
  config.emissionRate = 200;
  config.maxParticles = 100;
  config.speed = 0;
  config.posVar = {10, 10};
  config.startColor = config.endColor = {1, 1, 1, 1};
  config.additive = true;
  stage::ParticleSystem* particles = stage::ParticleSystem::createWithConfig(config);
  particles->setPosition(700, 200);
  stage::Scene* scene = stage::Scene::create();
  scene->addChild(particles);
  stage::Director* director = stage::Director::getInstance();
  director->runWithScene(scene);
  for (int i = 0; i < 10; ++i) director->mainLoop(1.0f / 30);
  ASSERT_GT(particles->getParticleCount(), 20u);

  Pixels px = frame(scene);
  int lit = 0;
  // Samples every second pixel in a 40-pixel square, 21 × 21 = 441 probes. Start positions are
  // random, so the test counts lit probes instead of expecting any single one to be lit.
  for (int y = 180; y <= 220; y += 2)
    for (int x = 680; x <= 720; x += 2) lit += px.at(x, y).r > 100;
  EXPECT_GT(lit, 50) << "particles cover much of the area around the emitter";
  EXPECT_TRUE(near(px.at(200, 500), kBlack)) << "and nothing far from it";
}
