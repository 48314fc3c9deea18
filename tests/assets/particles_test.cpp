// particles_test.cpp: particle files and systems — reading the keys, malformed files,
// emission over the duration, stop and restart, reproducibility, drawing, and leaving the
// game's lrand48 sequence alone.
#include <cstdlib>

#include "asset_fixture.h"
#include "stage/director.h"
#include "stage/particles.h"
#include "stage/scene.h"

namespace assets_test {
namespace {

using stage::ParticleConfig;
using stage::ParticleSystem;

// Drives particle systems from file or code through their whole life: configuration, emission,
// ageing, restart and drawing. Most tests call update by hand with steps of 1/30 s, so the
// expected counts follow from rate, duration and life; one lets the Director do it. Drawing is
// checked without a graphics context by passing a renderer that records the submitted quads. Files
// are written under the temporary root, and those naming a texture need the image written first
// unless its absence is the point.
class ParticlesTest : public AssetTest {};

// Counts what a draw submits.
struct RecordingRenderer : stage::Renderer {
  void drawQuads(float, stage::Texture2D* texture, const stage::Quad* quads, size_t count, stage::BlendFunc blend,
                 stage::ShaderProgram*) override {
    lastTexture = texture;
    lastBlend = blend;
    // Copies the quads, since the pointer need not stay valid after the call returns.
    submitted.assign(quads, quads + count);
    ++calls;
  }
  // The remaining overrides do nothing, so only quad batches show up in the record.
  void drawTriangles(float, const stage::Vertex*, size_t, stage::BlendFunc) override {}
  void addCustomCommand(float, std::function<void()>) override {}
  void beginTarget(stage::RenderTexture*, bool, stage::Color4F) override {}
  void endTarget() override {}
  void setColorMask(bool, bool, bool, bool) override {}
  void flush() override {}
  stage::Texture2D* lastTexture = nullptr;
  stage::BlendFunc lastBlend;
  std::vector<stage::Quad> submitted;
  int calls = 0;
};

// Shared by several tests. Half a second at 40 per second gives about 20 particles, well under the
// maximum of 50, so the cap does not disturb the counts. EveryKeyOfTheFileIsRead repeats each
// value and must change with it.
constexpr const char* kBurst = R"({
  "duration": 0.5, "maxParticles": 50, "emissionRate": 40, "life": 1, "lifeVar": 0.25,
  "speed": 100, "speedVar": 20, "angle": 90, "angleVar": 30, "gravity": [0, -10], "posVar": [5, 5],
  "startColor": [1, 0.5, 0, 1], "endColor": [0, 0, 1, 0], "startSize": 20, "endSize": 4,
  "texture": "dot.png", "additive": true, "positionType": "relative" })";

TEST_F(ParticlesTest, EveryKeyOfTheFileIsRead) {
  writeImage("dot.png", 8, 8);
  writeFile("burst.plist", kBurst);
  std::optional<ParticleConfig> c = stage::loadParticleConfig("burst.plist");
  ASSERT_TRUE(c.has_value());
  EXPECT_FLOAT_EQ(c->duration, 0.5f);
  EXPECT_EQ(c->maxParticles, 50);
  EXPECT_FLOAT_EQ(c->emissionRate, 40);
  EXPECT_FLOAT_EQ(c->life, 1);
  EXPECT_FLOAT_EQ(c->lifeVar, 0.25f);
  EXPECT_FLOAT_EQ(c->speed, 100);
  EXPECT_FLOAT_EQ(c->speedVar, 20);
  EXPECT_FLOAT_EQ(c->angle, 90);
  EXPECT_FLOAT_EQ(c->angleVar, 30);
  EXPECT_EQ(c->gravity, stage::Vec2(0, -10));
  EXPECT_EQ(c->posVar, stage::Vec2(5, 5));
  EXPECT_EQ(c->startColor, (stage::Color4F{1, 0.5f, 0, 1}));
  EXPECT_EQ(c->endColor, (stage::Color4F{0, 0, 1, 0}));
  EXPECT_FLOAT_EQ(c->startSize, 20);
  EXPECT_FLOAT_EQ(c->endSize, 4);
  EXPECT_EQ(c->texture, "dot.png");
  EXPECT_TRUE(c->additive);
  // The file holds the word "relative", which the loader turns into a flag.
  EXPECT_TRUE(c->relative);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(ParticlesTest, AnEmptyFileGivesTheDefaults) {
  writeFile("plain.plist", "{}");
  std::optional<ParticleConfig> c = stage::loadParticleConfig("plain.plist");
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->duration, -1);
  // A missing endSize takes the start size, so particles keep their size unless the file says
  // otherwise.
  EXPECT_EQ(c->endSize, c->startSize);
  EXPECT_FALSE(c->relative);
  ParticleSystem* system = ParticleSystem::create("plain.plist");
  ASSERT_NE(system, nullptr);
  EXPECT_NE(system->getTexture(), nullptr);  // the built-in dot
  EXPECT_EQ(system->getBlendFunc(), stage::BlendFunc::ALPHA_PREMULTIPLIED);
}

// Each entry breaks one rule: syntax, type, range or number of elements. For example 1e300 exceeds
// the largest float (about 3.4e38), a colour needs four components no greater than 1, and -3 is
// refused as a duration although -1 is the default. A failure has to return null and log one line
// that names the file.
TEST_F(ParticlesTest, MalformedOrTruncatedFilesAreOneErrorAndNoSystem) {
  const char* bad[] = {
      "",
      R"({ "duration": 1, "life": )",
      R"({ "maxParticles": -5 })",
      R"({ "life": "long" })",
      R"({ "speed": 1e300 })",
      R"({ "gravity": [0] })",
      R"({ "startColor": [1, 1, 1] })",
      R"({ "endColor": [2, 0, 0, 1] })",
      R"({ "duration": -3 })",
      R"({ "additive": 1 })",
      R"({ "positionType": "sticky" })",
      R"([1, 2, 3])",
  };
  int i = 0;
  for (const char* content : bad) {
    // A separate name per case lets the log check tell which file the line is about.
    std::string name = "bad" + std::to_string(i++) + ".plist";
    writeFile(name, content);
    clearLog();
    EXPECT_EQ(ParticleSystem::create(name), nullptr) << content;
    ASSERT_EQ(logLines().size(), 1u) << content;
    EXPECT_NE(logLines()[0].find(name), std::string::npos) << logLines()[0];
  }
  clearLog();
  EXPECT_EQ(ParticleSystem::create("missing.plist"), nullptr);
  EXPECT_EQ(logCount("missing.plist"), 1u);
}

TEST_F(ParticlesTest, EmitsAtItsRateForItsDurationThenTheParticlesLiveOut) {
  ParticleConfig c;
  c.duration = 0.5f;
  c.emissionRate = 40;
  c.maxParticles = 100;
  c.life = 1;
  ParticleSystem* system = ParticleSystem::createWithConfig(c);
  EXPECT_TRUE(system->isActive());
  // 16 steps are 0.533 s, just past the 0.5 s duration, so emission has ended while the first
  // particles, with a life of 1 s, are still alive.
  for (int i = 0; i < 16; ++i) system->update(1.0f / 30);
  EXPECT_FALSE(system->isActive());
  size_t emitted = system->getParticleCount();
  // One particle of slack allows for rounding when 40 / 30 births per step are added up.
  EXPECT_NEAR(double(emitted), 20, 1);  // 40 per second for half a second
  // Now at 1.0 s: the oldest particles may just have expired, but the later ones remain.
  for (int i = 0; i < 14; ++i) system->update(1.0f / 30);
  EXPECT_GT(system->getParticleCount(), 0u);
  EXPECT_LE(system->getParticleCount(), emitted);
  // At 1.533 s even a particle born at 0.5 s has outlived its one second.
  for (int i = 0; i < 16; ++i) system->update(1.0f / 30);
  EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticlesTest, NeverHoldsMoreThanItsMaximum) {
  ParticleConfig c;
  // About 33 births are due in the first step alone, more than the 25 allowed, and a life of 10 s
  // means that none dies during the one-second run to make room.
  c.emissionRate = 1000;
  c.maxParticles = 25;
  c.life = 10;
  ParticleSystem* system = ParticleSystem::createWithConfig(c);
  for (int i = 0; i < 30; ++i) system->update(1.0f / 30);
  EXPECT_EQ(system->getParticleCount(), 25u);
}

// Excessive values are lowered, not refused, and a file that exceeds both bounds still gets one
// line covering both. 3e38 still fits in a float, so it reaches the bound, unlike the 1e300 in the
// malformed files. The last case uses values that are still allowed and must stay silent.
TEST_F(ParticlesTest, HugeCountsAreLoweredToTheirBoundsWithOneLogLine) {
  struct Case {
    const char* content;
    int maxParticles;
    float emissionRate;
    const char* logged;  // "" for no line
  };
  const Case cases[] = {
      {R"({ "maxParticles": 2000000000, "emissionRate": 1e12, "life": 100 })", stage::kMaxParticlesBound,
       stage::kMaxEmissionRate, "\"maxParticles\" 2000000000 to 2000, \"emissionRate\""},
      {R"({ "maxParticles": 2001 })", stage::kMaxParticlesBound, 20, "\"maxParticles\" 2001 to 2000"},
      {R"({ "emissionRate": 3e38, "maxParticles": 10 })", 10, stage::kMaxEmissionRate, "\"emissionRate\""},
      {R"({ "maxParticles": 2000, "emissionRate": 10000 })", 2000, 10000, ""},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    std::string name = "huge" + std::to_string(i++) + ".plist";
    writeFile(name, c.content);
    clearLog();
    ParticleSystem* system = ParticleSystem::create(name);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getConfig().maxParticles, c.maxParticles);
    EXPECT_FLOAT_EQ(system->getConfig().emissionRate, c.emissionRate);
    // Tests the first character, so an empty string means that no line is expected.
    if (*c.logged) {
      ASSERT_EQ(logLines().size(), 1u);
      EXPECT_NE(logLines()[0].find(name), std::string::npos) << logLines()[0];
      EXPECT_NE(logLines()[0].find(c.logged), std::string::npos) << logLines()[0];
    } else {
      EXPECT_TRUE(logLines().empty());
    }
    ASSERT_LE(system->getConfig().maxParticles, stage::kMaxParticlesBound);  // else the update below would not end
    for (int frame = 0; frame < 30; ++frame) system->update(1.0f / 30);
    EXPECT_LE(system->getParticleCount(), size_t(c.maxParticles));
  }
}

// createWithConfig does not pass through the file loader, so the bounds have to hold in the system
// too; otherwise 1 << 30, over a billion particles, would be accepted.
TEST_F(ParticlesTest, ConfigsBuiltInCodeAreHeldToTheSameBounds) {
  ParticleConfig c;
  c.maxParticles = 1 << 30;
  c.emissionRate = 1e30f;
  c.life = 100;
  ParticleSystem* system = ParticleSystem::createWithConfig(c);
  EXPECT_EQ(system->getConfig().maxParticles, stage::kMaxParticlesBound);
  EXPECT_FLOAT_EQ(system->getConfig().emissionRate, stage::kMaxEmissionRate);
  system->update(100);  // one long frame: at most the bound is born
  EXPECT_EQ(system->getParticleCount(), size_t(stage::kMaxParticlesBound));
}

TEST_F(ParticlesTest, StopEndsEmissionAndLivingParticlesFinish) {
  ParticleConfig c;
  c.emissionRate = 30;
  c.life = 0.5f;
  ParticleSystem* system = ParticleSystem::createWithConfig(c);
  // Ten steps are a third of a second, shorter than the life of 0.5 s, so no particle has died
  // when the count is taken.
  for (int i = 0; i < 10; ++i) system->update(1.0f / 30);
  size_t alive = system->getParticleCount();
  ASSERT_GT(alive, 0u);
  system->stopSystem();
  EXPECT_FALSE(system->isActive());
  system->update(1.0f / 30);
  EXPECT_LE(system->getParticleCount(), alive);
  // Together with the step above, 21 steps or 0.7 s pass after the stop, longer than any remaining
  // life.
  for (int i = 0; i < 20; ++i) system->update(1.0f / 30);
  EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticlesTest, ResetRestartsFromTheBeginningAndRepeatsExactly) {
  writeImage("dot.png", 8, 8);
  writeFile("burst.plist", kBurst);
  ParticleSystem* system = ParticleSystem::create("burst.plist");
  ASSERT_NE(system, nullptr);
  // The lambda returns the particles by value, so the first result survives the reset and can be
  // compared with the second. Twenty steps are 0.667 s, past the 0.5 s duration, so the system has
  // gone inactive but still holds particles.
  auto run = [&] {
    for (int i = 0; i < 20; ++i) system->update(1.0f / 30);
    return system->getParticles();
  };
  std::vector<ParticleSystem::Particle> first = run();
  EXPECT_FALSE(system->isActive());
  system->resetSystem();
  EXPECT_TRUE(system->isActive());
  EXPECT_EQ(system->getParticleCount(), 0u);
  std::vector<ParticleSystem::Particle> second = run();
  ASSERT_EQ(first.size(), second.size());
  ASSERT_FALSE(first.empty());
  for (size_t i = 0; i < first.size(); ++i) {
    // Exact equality is intended: a reset must also restart the system's random sequence, and
    // equal steps then give equal floats.
    EXPECT_EQ(first[i].pos, second[i].pos);
    EXPECT_EQ(first[i].life, second[i].life);
  }
  // The draws spread the particles: not all alike.
  EXPECT_NE(first.front().pos, first.back().pos);
}

// The game shares the process-wide lrand48 state, so one draw from it by the particles would shift
// every later number. Five values are recorded from a known seed, the seed is set again, and the
// same five must come out after creating, updating and resetting a system.
TEST_F(ParticlesTest, LeavesTheLrand48SequenceUntouched) {
  writeFile("burst.plist", kBurst);
  unsigned short state[3] = {0x1234, 0x5678, 0x9abc};
  seed48(state);
  long expected[5];
  for (long& v : expected) v = lrand48();

  seed48(state);
  ParticleSystem* system = ParticleSystem::create("burst.plist");
  ASSERT_NE(system, nullptr);
  for (int i = 0; i < 30; ++i) system->update(1.0f / 30);
  system->resetSystem();
  system->update(0.1f);
  for (long v : expected) EXPECT_EQ(lrand48(), v);
}

TEST_F(ParticlesTest, FreeParticlesStayWhereTheyWereBornWhenTheNodeMoves) {
  ParticleConfig c;
  c.emissionRate = 30;
  // Without speed the particle stays at its birth point, so any shift of the quad comes from
  // moving the node.
  c.speed = 0;
  c.life = 5;
  for (bool relative : {false, true}) {
    c.relative = relative;
    ParticleSystem* system = ParticleSystem::createWithConfig(c);
    system->setPosition(100, 100);
    // The particles must be born before the node moves; 0.1 s at 30 per second gives about three.
    system->update(0.1f);
    ASSERT_GT(system->getParticleCount(), 0u);
    system->setPosition(300, 100);
    std::vector<stage::Quad> quads = system->buildQuads(system->getNodeToWorldTransform());
    // The middle of two opposite corners is the particle's centre: 100 for a free particle, 300
    // for a relative one that follows the node.
    float centreX = (quads[0].bl.pos.x + quads[0].tr.pos.x) / 2;
    EXPECT_NEAR(centreX, relative ? 300 : 100, 1e-3) << relative;
  }
}

TEST_F(ParticlesTest, DrawsOneBatchWithTheFilesTextureAndBlending) {
  writeImage("dot.png", 8, 8);
  writeFile("burst.plist", kBurst);
  ParticleSystem* system = ParticleSystem::create("burst.plist");
  ASSERT_NE(system, nullptr);
  RecordingRenderer renderer;
  system->draw(&renderer, stage::AffineTransform::IDENTITY);
  EXPECT_EQ(renderer.calls, 0);  // nothing to draw yet
  // A quarter of a second at 40 per second makes about ten particles, and all of them must go out
  // in a single call.
  system->update(0.25f);
  system->draw(&renderer, stage::AffineTransform::IDENTITY);
  EXPECT_EQ(renderer.calls, 1);
  EXPECT_EQ(renderer.submitted.size(), system->getParticleCount());
  EXPECT_EQ(renderer.lastTexture, stage::Director::getInstance()->getTextureCache()->addImage("dot.png"));
  // The factor 1 is GL_ONE: the destination is kept in full and the particle's colour is added to
  // it.
  EXPECT_EQ(renderer.lastBlend.dst, 1u);  // additive
  const stage::Quad& q = renderer.submitted[0];
  EXPECT_NEAR(q.tr.pos.x - q.bl.pos.x, 20, 1e-3);  // a new particle has the start size
  EXPECT_EQ(q.bl.colour.r, 255);                    // start colour, premultiplied
  EXPECT_EQ(q.bl.colour.b, 0);
}

// A missing picture does not cost the whole effect: the system is still created and gets a usable
// texture, unlike a malformed file, which gives null.
TEST_F(ParticlesTest, AMissingTextureFallsBackToTheBuiltInDotWithOneLogLine) {
  writeFile("p.plist", R"({ "texture": "gone.png" })");
  ParticleSystem* system = ParticleSystem::create("p.plist");
  ASSERT_NE(system, nullptr);
  EXPECT_NE(system->getTexture(), nullptr);
  EXPECT_EQ(logCount("gone.png"), 1u);
}

TEST_F(ParticlesTest, SimulatesOnlyWhileOnStage) {
  ParticleConfig c;
  c.emissionRate = 30;
  ParticleSystem* system = ParticleSystem::createWithConfig(c);
  stage::Scene* scene = stage::Scene::create();
  scene->addChild(system);
  auto* director = stage::Director::getInstance();
  director->runWithScene(scene);
  // The test makes no update call of its own, so the particles counted below can only come from
  // the Director updating the running scene.
  for (int i = 0; i < 10; ++i) director->mainLoop(1.0f / 30);
  EXPECT_GT(system->getParticleCount(), 0u);
  stage::Director::reset();
}

}  // namespace
}  // namespace assets_test
