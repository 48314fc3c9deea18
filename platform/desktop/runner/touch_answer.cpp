// touch_answer.cpp: the game's state before and after a touch, and the first difference.
// Depends on: touch_answer.h, node_lookup.h, stage core (director, sprite), stage/particles.h.
#include "touch_answer.h"

#include <unordered_map>
#include <unordered_set>

#include "node_lookup.h"
#include "stage/director.h"
#include "stage/particles.h"
#include "stage/sprite.h"

namespace kestrawin::scenario {

namespace {

// Feedback that every touch gets, whatever the game does with it: the sparkle follows the
// finger and the guide's hand goes at the first touch. Neither is the game answering.
bool isTouchFeedback(const stage::Node* node) {
  // The cast covers every kind of particle system, while the hand is known only by its name, so
  // renaming that node would make its vanishing count as an answer.
  return dynamic_cast<const stage::ParticleSystem*>(node) || node->getName() == "guideHand";
}

// Walks the tree depth first, a parent before its children, and copies each node's values. The
// copies matter because the node may be gone by the time the two states are compared.
void collect(const stage::Node* node, std::vector<NodeState>& out) {
  // Returning here leaves out the node's whole subtree, not just the node.
  if (isTouchFeedback(node)) return;
  NodeState s;
  s.node = node;
  s.parent = node->getParent();
  s.name = node->getName();
  s.visible = node->isVisible();
  s.opacity = node->getOpacity();
  s.color = node->getColor();
  s.position = node->getPosition();
  s.scaleX = node->getScaleX();
  s.scaleY = node->getScaleY();
  s.rotation = node->getRotation();
  s.z = node->getLocalZOrder();
  s.size = node->getContentSize();
  // Other nodes keep a null image and the default rectangle, so those two never differ for them.
  if (auto* sprite = dynamic_cast<const stage::Sprite*>(node)) {
    s.image = sprite->getTexture();
    s.imageRect = sprite->getTextureRect();
  }
  s.actions = node->getNumberOfRunningActions();
  out.push_back(std::move(s));
  for (const stage::Node* child : node->getChildren()) collect(child, out);
}

// A node as a QA writer finds it: "'parent/name'", or its class and nearest named ancestor.
std::string label(const stage::Node* node) {
  // With a parent named 'menu', a node 'playBtn' gives "'menu/playBtn'"; under an unnamed parent
  // it gives "'playBtn'". Reads the live node, so it may only be called for nodes of the later
  // state.
  const stage::Node* parent = node->getParent();
  bool parentNamed = parent && !parent->getName().empty();
  if (!node->getName().empty()) return "'" + (parentNamed ? parent->getName() + "/" : "") + node->getName() + "'";
  std::string text = "an unnamed " + demangledClassName(*node);
  // Climbs past unnamed ancestors to the first one with a name, for example "an unnamed Sprite in
  // 'menu'"; when none has a name, the class alone is returned.
  for (; parent; parent = parent->getParent())
    if (!parent->getName().empty()) return text + " in '" + parent->getName() + "'";
  return text;
}

// How one node changed, "" when it did not.
std::string nodeChange(const NodeState& a, const NodeState& b) {
  // The order of these checks picks the word when several values changed: a node that both faded
  // and moved is reported as "faded".
  if (a.parent != b.parent) return "moved to another parent";
  if (a.visible != b.visible) return b.visible ? "shown" : "hidden";
  if (a.opacity != b.opacity) return "faded";
  if (a.color != b.color) return "coloured";
  if (a.position != b.position) return "moved";
  if (a.scaleX != b.scaleX || a.scaleY != b.scaleY) return "scaled";
  if (a.rotation != b.rotation) return "turned";
  if (a.z != b.z) return "put at another depth";
  if (a.size != b.size) return "resized";
  if (a.image != b.image || a.imageRect != b.imageRect) return "given another image";
  if (a.actions != b.actions) return b.actions > a.actions ? "given an action" : "stopped an action";
  if (a.name != b.name) return "renamed";
  return "";
}

}  // namespace

GameState captureGameState(size_t effects) {
  stage::Director* director = stage::Director::getInstance();
  GameState state;
  state.scene = director->getRunningScene();
  state.nextScene = director->getNextScene();
  state.inTransition = director->isInTransition();
  state.timers = director->getScheduler()->timerCount();
  state.listeners = director->getEventDispatcher()->listenerCount();
  state.effects = effects;
  // With no running scene the node list stays empty, and the state can still be compared.
  if (state.scene) collect(state.scene, state.nodes);
  return state;
}

std::string firstChange(const GameState& before, const GameState& after) {
  // Screens are compared first, since a new scene would otherwise be reported as one of its nodes
  // being added.
  if (before.scene != after.scene || before.nextScene != after.nextScene || before.inTransition != after.inTransition)
    return "a new screen";
  if (before.effects != after.effects) return "a sound, music, host message or URL";
  std::unordered_map<const stage::Node*, const NodeState*> was;
  // Points into before.nodes, which stays untouched while the map is in use.
  for (const NodeState& s : before.nodes) was[s.node] = &s;
  std::unordered_set<const stage::Node*> still;
  for (const NodeState& s : after.nodes) {
    still.insert(s.node);
    auto it = was.find(s.node);
    // Nodes come in tree order, so when a whole branch is added its topmost node is the one named.
    if (it == was.end()) return label(s.node) + " added";
    std::string how = nodeChange(*it->second, s);
    if (!how.empty()) return label(s.node) + " " + how;
  }
  // Removed nodes are described from the saved name alone; their pointers serve as keys and are
  // not followed, as the nodes may have been freed.
  for (const NodeState& s : before.nodes)
    if (!still.count(s.node)) return (s.name.empty() ? "a node" : "'" + s.name + "'") + " removed";
  // The bare counts come last, so that a change to a node, which tells the reader more, is
  // reported before them.
  if (before.listeners != after.listeners) return "listeners added or removed";
  if (before.timers != after.timers) return "a timer scheduled or stopped";
  return "";
}

}  // namespace kestrawin::scenario
