// particles.h: particle systems from particle files (".plist": JSON with our own keys).
// Holds: ParticleConfig (the file's settings, with defaults), loadParticleConfig, and
//        ParticleSystem — a node that emits at its position, simulates its particles every
//        frame (scheduled while on stage) and draws them as one batch of quads.
// The simulation draws from its own small generator, reseeded on every restart, so a
// system is reproducible and never touches the game's lrand48 sequence.
// Depends on: stage/node.h, stage/texture.h, stage/renderer.h, stage/types.h.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stage/node.h"
#include "stage/ref.h"
#include "stage/renderer.h"
#include "stage/texture.h"

namespace stage {

struct ParticleConfig {
  float duration = -1;  // seconds of emission after a (re)start; -1 forever
  int maxParticles = 100;
  float emissionRate = 20;  // particles per second
  float life = 1, lifeVar = 0;
  float speed = 100, speedVar = 0;
  float angle = 90, angleVar = 0;  // degrees, 0 = +x, counter-clockwise
  Vec2 gravity;                    // points per second squared
  Vec2 posVar;
  Color4F startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
  float startSize = 16, endSize = 16;  // diameters in points
  std::string texture;                 // image name; empty = the built-in soft dot
  bool additive = false;
  bool relative = false;  // particles move with the node (else they stay where born)
};

// What a system may hold and emit: far above any effect the game shows, low enough that
// one frame stays cheap whatever a file asks for.
inline constexpr int kMaxParticlesBound = 2000;
inline constexpr float kMaxEmissionRate = 10000;  // particles per second

// Reads a particle file; nullopt with one log line when it is missing or malformed. A
// "maxParticles" or "emissionRate" above its bound is lowered to it, with one log line.
std::optional<ParticleConfig> loadParticleConfig(const std::string& file);

class ParticleSystem : public Node {
 public:
  static ParticleSystem* create(const std::string& file);  // autoreleased; null on error
  // The config's counts are held to the bounds above, as a file's are.
  static ParticleSystem* createWithConfig(const ParticleConfig& config);
  // A system that never emits: the stand-in for a missing file in a scene file.
  static ParticleSystem* createEmpty();
  ~ParticleSystem() override;

  void stopSystem();   // no new particles; living ones finish their lives
  void resetSystem();  // clears the particles and restarts emission from the beginning
  bool isActive() const { return active_; }  // emitting
  size_t getParticleCount() const { return particles_.size(); }
  const ParticleConfig& getConfig() const { return config_; }
  // Seed of the generator used from the next restart on (default: from the file name).
  void setRandomSeed(uint32_t seed) { seed_ = seed ? seed : 1; }
  Texture2D* getTexture() const { return texture_; }

  struct Particle {
    Vec2 pos, vel;  // world space when free, node space when relative
    float age = 0, life = 1;
  };
  const std::vector<Particle>& getParticles() const { return particles_; }
  // The quads the next draw would submit, in world space.
  std::vector<Quad> buildQuads(const AffineTransform& toWorld) const;

  void update(float dt) override;
  void draw(Renderer* renderer, const AffineTransform& toWorld) override;
  void onEnter() override;
  void onExit() override;

 protected:
  ParticleSystem() = default;

 private:
  void configure(const ParticleConfig& config, uint32_t seed);
  float random11();  // uniform in [-1, 1]
  void emitOne(const AffineTransform& toWorld);

  ParticleConfig config_;
  Texture2D* texture_ = nullptr;  // retained
  std::vector<Particle> particles_;
  mutable std::vector<Quad> quads_;
  uint32_t seed_ = 1, state_ = 1;
  float elapsed_ = 0, emitDebt_ = 0;
  bool active_ = false;
};

}  // namespace stage
