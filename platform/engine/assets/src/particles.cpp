// particles.cpp: particle files and the particle system node.
// Holds: the particle file reader, the built-in soft-dot texture, emission and simulation
//        (xorshift generator per system, reseeded on restart), and the batched draw.
// Depends on: stage/particles.h, json_fields.h, stage/director.h (texture cache),
//        stage/renderer.h, stage/log.h.
#include "stage/particles.h"

#include <algorithm>
#include <cmath>

#include "json_fields.h"
#include "stage/director.h"
#include "stage/log.h"

namespace stage {
namespace {

// Reads particle files, simulates the particles and draws them as one batch of quads. Loading
// yields a ParticleConfig, which the create functions hand to configure; that applies the bounds,
// picks blend and texture, and starts emission through resetSystem. On each tick update moves the
// living particles, drops the expired ones and emits new ones while active_ is set, and draw
// builds quads from what is left. Stopping ends emission but lets living particles finish. The
// random state restarts from seed_, so a reset replays the same numbers.
constexpr float kPi = 3.14159265358979f;
constexpr int kDotSize = 32;
// Premultiplied colours: additive means adding the colour as it is.
constexpr BlendFunc kAdditivePremultiplied{1, 1};

// A white dot fading smoothly to transparent at its rim; shared, never released.
Texture2D* builtInDot() {
  static Texture2D* dot = [] {
    std::vector<uint8_t> px(kDotSize * kDotSize * 4);
    for (int y = 0; y < kDotSize; ++y) {
      for (int x = 0; x < kDotSize; ++x) {
        // Maps pixel centres to -1..1 across the dot: column 0 gives 0.5 / 16 - 1 = -0.96875 and
        // column 31 gives +0.96875, so the dot is symmetric.
        float dx = (x + 0.5f) / (kDotSize / 2.0f) - 1, dy = (y + 0.5f) / (kDotSize / 2.0f) - 1;
        // Corners lie farther than 1 from the centre; without the max, pow would get a negative
        // base with a fractional exponent and return NaN.
        float k = std::pow(std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy)), 1.5f);
        uint8_t a = uint8_t(std::lround(255 * k));
        uint8_t* p = &px[size_t(y * kDotSize + x) * 4];
        p[0] = p[1] = p[2] = p[3] = a;  // white, premultiplied
      }
    }
    Texture2D* t = Texture2D::create(kDotSize, kDotSize, std::move(px));
    // This reference is never given back, so the release in each system's destructor cannot free
    // the shared dot.
    t->retain();
    return t;
  }();
  return dot;
}

// FNV-1a, so each file has its own but fixed sequence.
uint32_t seedFor(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  // Xorshift never leaves a state of zero, so a zero hash is replaced.
  return h ? h : 1;
}

float readNonNegative(const json::Fields& f, const char* key, float fallback) {
  float v = f.number(key, fallback);
  if (v < 0) throw json::FormatError{f.where() + ": \"" + key + "\" must not be negative"};
  return v;
}

// Lowers the counts a system could not simulate in a frame; says which, once, when `file`
// names a file.
void holdToBounds(ParticleConfig& c, const std::string& file) {
  // A file's config passes here twice, from readConfig with the file name and again from configure
  // without one. The second pass finds nothing left to lower; for configs built in code it is the
  // one that applies the bounds, silently.
  std::string lowered;
  if (c.maxParticles > kMaxParticlesBound) {
    lowered += " \"maxParticles\" " + std::to_string(c.maxParticles) + " to " + std::to_string(kMaxParticlesBound);
    c.maxParticles = kMaxParticlesBound;
  }
  if (c.emissionRate > kMaxEmissionRate) {
    lowered += std::string(lowered.empty() ? "" : ",") + " \"emissionRate\" " + std::to_string(c.emissionRate) +
               " to " + std::to_string(int(kMaxEmissionRate));
    c.emissionRate = kMaxEmissionRate;
  }
  if (!lowered.empty() && !file.empty())
    logWrite(LogLevel::Warn, "assets", "particle file %s: lowered%s", file.c_str(), lowered.c_str());
}

ParticleConfig readConfig(const json_t* doc, const std::string& file) {
  json::Fields f(doc, "particles");
  f.warnUnknown({"duration", "maxParticles", "emissionRate", "life", "lifeVar", "speed", "speedVar", "angle",
                 "angleVar", "gravity", "posVar", "startColor", "endColor", "startSize", "endSize", "texture",
                 "additive", "positionType"},
                file);
  ParticleConfig c;
  c.duration = f.number("duration", c.duration);
  // -0.5 is refused. 0 is allowed and gives a single update's worth of emission, since update
  // tests the duration after emitting.
  if (c.duration < 0 && c.duration != -1) throw json::FormatError{"\"duration\" must be -1 (forever) or >= 0"};
  c.maxParticles = f.integer("maxParticles", c.maxParticles);
  if (c.maxParticles < 0) throw json::FormatError{"\"maxParticles\" must not be negative"};
  c.emissionRate = readNonNegative(f, "emissionRate", c.emissionRate);
  c.life = readNonNegative(f, "life", c.life);
  c.lifeVar = readNonNegative(f, "lifeVar", c.lifeVar);
  c.speed = f.number("speed", c.speed);
  c.speedVar = readNonNegative(f, "speedVar", c.speedVar);
  c.angle = f.number("angle", c.angle);
  c.angleVar = readNonNegative(f, "angleVar", c.angleVar);
  c.gravity = f.vec2("gravity", c.gravity);
  c.posVar = f.vec2("posVar", c.posVar);
  c.startColor = f.color4F("startColor", c.startColor);
  c.endColor = f.color4F("endColor", c.endColor);
  c.startSize = readNonNegative(f, "startSize", c.startSize);
  // Falls back to the start size just read, so a file that gives only "startSize": 20 keeps its
  // particles at 20 throughout.
  c.endSize = readNonNegative(f, "endSize", c.startSize);
  c.texture = f.string("texture", "");
  c.additive = f.boolean("additive", false);
  std::string positionType = f.string("positionType", "free");
  if (positionType != "free" && positionType != "relative")
    throw json::FormatError{"\"positionType\" must be \"free\" or \"relative\""};
  c.relative = positionType == "relative";
  // Excessive counts are lowered with a warning, unlike the bad values above, which reject the
  // whole file.
  holdToBounds(c, file);
  return c;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// The clamp comes before the narrowing cast, so a value slightly outside 0..1 saturates and does
// not wrap around. 0.5 gives 128.
uint8_t toByte(float v) { return uint8_t(std::clamp(std::lround(v * 255), 0L, 255L)); }

}  // namespace

std::optional<ParticleConfig> loadParticleConfig(const std::string& file) {
  json::JsonPtr doc = json::parseJsonAsset(file, "particle file");
  if (!doc) return std::nullopt;
  try {
    return readConfig(doc.get(), file);
  } catch (const json::FormatError& e) {
    logWrite(LogLevel::Error, "assets", "particle file %s: %s", file.c_str(), e.message.c_str());
    return std::nullopt;
  }
}

ParticleSystem* ParticleSystem::create(const std::string& file) {
  std::optional<ParticleConfig> config = loadParticleConfig(file);
  if (!config) return nullptr;
  auto* system = new ParticleSystem();
  // The seed depends on the file name alone, so two systems made from the same file draw identical
  // random numbers.
  system->configure(*config, seedFor(file));
  system->autorelease();
  return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
  auto* system = new ParticleSystem();
  system->configure(config, seedFor(""));
  system->autorelease();
  return system;
}

ParticleSystem* ParticleSystem::createEmpty() {
  ParticleConfig none;
  none.maxParticles = 0;
  none.emissionRate = 0;
  ParticleSystem* system = createWithConfig(none);
  // Needed because configure ends in resetSystem, which switches emission on.
  system->stopSystem();
  return system;
}

ParticleSystem::~ParticleSystem() {
  if (texture_) texture_->release();
}

// Call once per system: the texture is retained here and released only in the destructor. The seed
// must be nonzero, as seedFor guarantees.
void ParticleSystem::configure(const ParticleConfig& config, uint32_t seed) {
  config_ = config;
  holdToBounds(config_, "");
  seed_ = seed;
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  setBlendFunc(config_.additive ? kAdditivePremultiplied : BlendFunc::ALPHA_PREMULTIPLIED);
  Texture2D* texture = nullptr;
  if (!config_.texture.empty()) texture = Director::getInstance()->getTextureCache()->addImage(config_.texture);
  texture_ = texture ? texture : builtInDot();  // a missing texture is logged by the cache
  texture_->retain();
  // update stops emitting at maxParticles, so the vector does not reallocate while the system
  // runs.
  particles_.reserve(size_t(config_.maxParticles));
  // Must come after seed_ is set, because it copies the seed into the random state.
  resetSystem();
}

void ParticleSystem::stopSystem() {
  active_ = false;
  emitDebt_ = 0;
}

void ParticleSystem::resetSystem() {
  particles_.clear();
  state_ = seed_;
  elapsed_ = 0;
  emitDebt_ = 0;
  active_ = true;
}

float ParticleSystem::random11() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly. Dividing by 2^23 gives 0 up to just under 2, so the
  // result covers -1 up to but not including 1.
  return float(state_ >> 8) / float(1u << 23) - 1.0f;
}

// Draws five random numbers per particle even where a variance is 0, so zeroing one variance does
// not shift the numbers the other values get.
void ParticleSystem::emitOne(const AffineTransform& toWorld) {
  Particle p;
  // A lifeVar larger than life could go negative: life 1 with lifeVar 2 reaches down to -1, which
  // is held at 0.
  p.life = std::max(0.0f, config_.life + config_.lifeVar * random11());
  Vec2 offset(config_.posVar.x * random11(), config_.posVar.y * random11());
  float speed = config_.speed + config_.speedVar * random11();
  float angle = (config_.angle + config_.angleVar * random11()) * kPi / 180;
  p.vel = Vec2(std::cos(angle), std::sin(angle)) * speed;
  Vec2 emitter = getAnchorPointInPoints();
  // Relative particles stay in the node's space and follow it. Free ones record the world position
  // at birth and stay behind when the node moves; their offset and velocity then run along world
  // axes, untouched by the node's rotation or scale.
  p.pos = config_.relative ? emitter + offset : toWorld.apply(emitter) + offset;
  particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so gravity already acts in the same tick: from rest,
    // gravity -100 over 0.1 s gives speed -10 and a move of -1.
    p.vel += config_.gravity * dt;
    p.pos += p.vel * dt;
  }
  // Runs before emission so that expired particles make room under maxParticles in the same tick,
  // and before the active_ test so that a stopped system still empties.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (!active_) return;
  AffineTransform toWorld = getNodeToWorldTransform();
  // Carries fractions between ticks: at rate 50 and 1/60 s each tick adds about 0.83, so the first
  // emits nothing and the second, at 1.67, emits one and keeps 0.67.
  emitDebt_ += config_.emissionRate * dt;
  while (emitDebt_ >= 1 && int(particles_.size()) < config_.maxParticles) {
    emitOne(toWorld);
    emitDebt_ -= 1;
  }
  emitDebt_ = std::min(emitDebt_, 1.0f);  // a full system does not save up a burst
  elapsed_ += dt;
  // A duration of -1 fails the first test and so emits forever.
  if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
}

std::vector<Quad> ParticleSystem::buildQuads(const AffineTransform& toWorld) const {
  std::vector<Quad> quads;
  quads.reserve(particles_.size());
  // Free particles hold world positions from the node's own chain; map them through the
  // transform this draw uses, which may differ (render targets, transitions).
  AffineTransform freeToDraw = toWorld * getNodeToWorldTransform().inverse();
  float opacity = getDisplayedOpacity() / 255.0f;
  for (const Particle& p : particles_) {
    // A particle with life 0 can be drawn before the next update removes it; it takes the end
    // values, avoiding a division by zero.
    float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
    float a = lerp(config_.startColor.a, config_.endColor.a, t) * opacity;
    // Colour is multiplied by alpha because both blend modes expect premultiplied input: red 1 at
    // alpha 0.5 and full opacity gives bytes 128 and 128.
    Color4B colour{toByte(lerp(config_.startColor.r, config_.endColor.r, t) * a),
                   toByte(lerp(config_.startColor.g, config_.endColor.g, t) * a),
                   toByte(lerp(config_.startColor.b, config_.endColor.b, t) * a), toByte(a)};
    float half = lerp(config_.startSize, config_.endSize, t) / 2;
    Quad q;
    if (config_.relative) {
      // All four corners go through the transform, so relative particles rotate and scale with the
      // node.
      q.bl.pos = toWorld.apply(p.pos + Vec2(-half, -half));
      q.br.pos = toWorld.apply(p.pos + Vec2(half, -half));
      q.tl.pos = toWorld.apply(p.pos + Vec2(-half, half));
      q.tr.pos = toWorld.apply(p.pos + Vec2(half, half));
    } else {
      // Only the centre is mapped; the corners are added afterwards, so free particles stay
      // upright and keep their configured size whatever the node's scale.
      Vec2 c = freeToDraw.apply(p.pos);
      q.bl.pos = c + Vec2(-half, -half);
      q.br.pos = c + Vec2(half, -half);
      q.tl.pos = c + Vec2(-half, half);
      q.tr.pos = c + Vec2(half, half);
    }
    q.bl.colour = q.br.colour = q.tl.colour = q.tr.colour = colour;
    // v runs downwards, from 0 at the top edge to 1 at the bottom.
    q.bl.u = 0, q.bl.v = 1;
    q.br.u = 1, q.br.v = 1;
    q.tl.u = 0, q.tl.v = 0;
    q.tr.u = 1, q.tr.v = 0;
    quads.push_back(q);
  }
  return quads;
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& toWorld) {
  if (!renderer || particles_.empty()) return;
  // Kept in a member because the renderer is given a pointer into it; the quads stay in place
  // until the next draw replaces them.
  quads_ = buildQuads(toWorld);
  renderer->drawQuads(getGlobalZOrder(), texture_, quads_.data(), quads_.size(), getBlendFunc(), getShaderProgram());
}

// Updates run only between onEnter and onExit. Neither calls resetSystem, so a system that is
// removed and added again resumes with the particles it had.
void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void ParticleSystem::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

}  // namespace stage
