// touch_answer.h: whether the game answered a touch — what it changed between the moment
//        before the touch's events were dispatched and the moment after (no frame passes
//        in between, so every change is the listeners' own doing).
// Holds: GameState (what a touch can change: the running scene's nodes, the scene on its
//        way, actions, timers, listeners, and how many effects the runner has observed) and firstChange (the first difference, described for a
//        QA writer; "" when nothing changed). Particle systems are left out: the sparkle
//        that follows every finger is no answer.
// Main-thread calls queued by other threads are left out too: they may arrive at any time.
// Depends on: stage core (node, scene, director, sprite, particles), node_lookup.h.
#pragma once
#include <string>
#include <vector>

#include "stage/node.h"
#include "stage/scene.h"

namespace kestrawin::scenario {

struct NodeState {
  const stage::Node* node = nullptr;
  const stage::Node* parent = nullptr;
  std::string name;  // kept to describe a node the touch removed
  bool visible = true;
  uint8_t opacity = 255;
  stage::Color3B color;
  stage::Vec2 position;
  float scaleX = 1, scaleY = 1, rotation = 0;
  int z = 0;
  stage::Size size;
  const void* image = nullptr;  // a sprite's texture
  stage::Rect imageRect;
  size_t actions = 0;
  bool operator==(const NodeState&) const = default;
};

struct GameState {
  const stage::Scene* scene = nullptr;
  const stage::Scene* nextScene = nullptr;
  bool inTransition = false;
  size_t timers = 0, listeners = 0;
  size_t effects = 0;  // sounds, music, host messages and URLs observed so far
  std::vector<NodeState> nodes;  // in tree order
};

// The state now; `effects` is the caller's count of observed effects.
GameState captureGameState(size_t effects);
// What changed from `before` to `after`, e.g. "'playBtn' moved", "a sound, music, message
// or URL", "a new screen"; "" when nothing did.
std::string firstChange(const GameState& before, const GameState& after);

}  // namespace kestrawin::scenario
