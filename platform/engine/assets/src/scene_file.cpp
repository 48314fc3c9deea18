// scene_file.cpp: building node trees and timelines from scene files.
// Holds: the node entry reader (types node, sprite, particle, scene; transform, look,
//        children), embedding of other scene files with a guard against files that embed
//        themselves, the budget of nodes one load may build (each file parsed once per
//        load), the stand-ins for missing pieces, and the two public loaders.
// Depends on: stage/scene_file.h, json_fields.h, timeline_parse.h, stage/sprite.h,
//        stage/particles.h, stage/file_utils.h, stage/log.h.
#include "stage/scene_file.h"

#include <algorithm>
#include <map>
#include <vector>

#include "json_fields.h"
#include "stage/cost_meter.h"
#include "stage/file_utils.h"
#include "stage/log.h"
#include "stage/particles.h"
#include "stage/sprite.h"
#include "timeline_parse.h"

namespace stage {
namespace {

using json::FormatError;
constexpr const char* kKind = "scene file";
constexpr const char* kTag = "assets";

// One loadNode call: the files being loaded, outermost first (an embedded file already on
// it would never end), every file parsed so far, and the nodes built against the budget.
struct LoadStack {
  std::vector<std::string> files;
  std::map<std::string, json::JsonPtr> parsed;  // by full path; null when it failed
  size_t built = 0;
  bool overBudget = false;

  // Whether another node may be built; the first refusal is logged.
  bool mayBuild(const std::string& file) {
    if (built < SceneFile::kMaxNodesPerLoad) return true;
    if (!overBudget)
      logWrite(LogLevel::Error, kTag, "%s %s: more than %zu nodes in one load; the rest left out", kKind,
               files.empty() ? file.c_str() : files.front().c_str(), SceneFile::kMaxNodesPerLoad);
    overBudget = true;
    return false;
  }
};

Node* loadTree(const std::string& file, LoadStack& stack);

std::string describe(const std::string& parentPath, const std::string& name, size_t index) {
  std::string self = name.empty() ? "#" + std::to_string(index) : name;
  return parentPath.empty() ? self : parentPath + "/" + self;
}

Node* makeSprite(const json::Fields& f, const std::string& file) {
  std::string image = f.string("image", "");
  Sprite* sprite = nullptr;
  if (!image.empty()) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(image);
    if (!full.empty()) {
      sprite = Sprite::create(full);  // a damaged image is logged by the decoder
    } else {
      logWrite(LogLevel::Error, kTag, "%s %s: %s: image %s not found", kKind, file.c_str(), f.where().c_str(),
               image.c_str());
    }
  }
  if (!sprite) {
    Vec2 size = f.vec2("size", Vec2());
    sprite = Sprite::create();
    sprite->setContentSize(Size(size.x, size.y));
  }
  sprite->setFlippedX(f.boolean("flipX", false));
  sprite->setFlippedY(f.boolean("flipY", false));
  return sprite;
}

Node* makeParticles(const json::Fields& f) {
  std::string particleFile = f.string("file", "");
  if (particleFile.empty()) throw FormatError{f.where() + ": a particle node needs \"file\""};
  ParticleSystem* system = ParticleSystem::create(particleFile);  // logs its own failure
  return system ? system : ParticleSystem::createEmpty();
}

Node* makeEmbedded(const json::Fields& f, const std::string& file, LoadStack& stack) {
  std::string embedded = f.string("file", "");
  if (embedded.empty()) throw FormatError{f.where() + ": a scene node needs \"file\""};
  std::string full = FileUtils::getInstance()->fullPathForFilename(embedded);
  Node* node = nullptr;
  if (std::find(stack.files.begin(), stack.files.end(), full) != stack.files.end()) {
    logWrite(LogLevel::Error, kTag, "%s %s: %s: %s embeds itself; left empty", kKind, file.c_str(), f.where().c_str(),
             embedded.c_str());
  } else {
    node = loadTree(embedded, stack);  // logs its own failure
  }
  if (node) return node;
  ++stack.built;
  return Node::create();
}

void readNodes(const json_t* nodes, Node* parent, const std::string& parentPath, const std::string& file,
               LoadStack& stack);

Node* readNode(const json_t* entry, size_t index, const std::string& parentPath, const std::string& file,
               LoadStack& stack) {
  const json_t* nameValue = json_is_object(entry) ? json_object_get(entry, "name") : nullptr;
  std::string name = nameValue && json_is_string(nameValue) ? json_string_value(nameValue) : "";
  std::string path = describe(parentPath, name, index);
  json::Fields f(entry, "node \"" + path + "\"");
  f.warnUnknown({"name", "type", "image", "file", "pos", "anchor", "size", "scale", "rotation", "visible", "opacity",
                 "color", "z", "tag", "flipX", "flipY", "cascadeOpacity", "cascadeColor", "children"},
                file);
  f.string("name", "");
  std::string type = f.string("type", "");
  Node* node = nullptr;
  Vec2 anchor;
  if (type != "scene") ++stack.built;  // an embedded file counts its own root
  if (type == "node") {
    node = Node::create();
  } else if (type == "sprite") {
    node = makeSprite(f, file);
    anchor = Vec2::ANCHOR_MIDDLE;
  } else if (type == "particle") {
    node = makeParticles(f);
    anchor = Vec2::ANCHOR_MIDDLE;
  } else if (type == "scene") {
    node = makeEmbedded(f, file, stack);
  } else {
    throw FormatError{f.where() + ": \"type\" must be node, sprite, particle or scene"};
  }
  node->setName(name);
  if (type == "node" || (type == "scene" && f.has("size"))) {
    Vec2 size = f.vec2("size", Vec2());
    node->setContentSize(Size(size.x, size.y));
  }
  node->setAnchorPoint(f.vec2("anchor", anchor));
  node->setPosition(f.vec2("pos", Vec2()));
  Vec2 scale = f.scale("scale", Vec2(1, 1));
  node->setScaleX(scale.x);
  node->setScaleY(scale.y);
  node->setRotation(f.number("rotation", 0));
  node->setVisible(f.boolean("visible", true));
  float opacity = f.number("opacity", 255);
  if (opacity < 0 || opacity > 255) throw FormatError{f.where() + ": \"opacity\" must be 0..255"};
  node->setOpacity(uint8_t(opacity + 0.5f));
  node->setColor(f.color3B("color", Color3B::WHITE));
  node->setTag(f.integer("tag", -1));
  node->setCascadeOpacityEnabled(f.boolean("cascadeOpacity", true));
  node->setCascadeColorEnabled(f.boolean("cascadeColor", true));
  node->setLocalZOrder(f.integer("z", 0));
  if (const json_t* children = f.array("children")) readNodes(children, node, path, file, stack);
  return node;
}

void readNodes(const json_t* nodes, Node* parent, const std::string& parentPath, const std::string& file,
               LoadStack& stack) {
  size_t i;
  const json_t* entry;
  json_array_foreach(nodes, i, entry) {
    if (!stack.mayBuild(file)) return;
    Node* child = readNode(entry, i, parentPath, file, stack);
    parent->addChild(child, child->getLocalZOrder());
  }
}

Node* buildRoot(const json_t* doc, const std::string& file, LoadStack& stack) {
  json::Fields f(doc, "root");
  f.warnUnknown({"size", "nodes", "timeline"}, file);
  Node* root = Node::create();
  ++stack.built;
  Vec2 size = f.vec2("size", Vec2());
  root->setContentSize(Size(size.x, size.y));
  root->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  root->setCascadeOpacityEnabled(true);
  root->setCascadeColorEnabled(true);
  if (const json_t* nodes = f.array("nodes")) readNodes(nodes, root, "", file, stack);
  return root;
}

// The parsed document of `file`, parsed on first use in this load (a failure is logged
// once and stays null).
const json_t* parsedOnce(const std::string& file, const std::string& full, LoadStack& stack) {
  const std::string key = full.empty() ? "missing:" + file : full;
  auto found = stack.parsed.find(key);
  if (found == stack.parsed.end()) found = stack.parsed.emplace(key, json::parseJsonAsset(file, kKind)).first;
  return found->second.get();
}

Node* loadTree(const std::string& file, LoadStack& stack) {
  std::string full = FileUtils::getInstance()->fullPathForFilename(file);
  const json_t* doc = parsedOnce(file, full, stack);
  if (!doc) return nullptr;
  stack.files.push_back(full);
  Node* root = nullptr;
  try {
    root = buildRoot(doc, file, stack);
  } catch (const FormatError& e) {
    logWrite(LogLevel::Error, kTag, "%s %s: %s", kKind, file.c_str(), e.message.c_str());
    root = nullptr;  // the nodes built so far are autoreleased
  }
  stack.files.pop_back();
  return root;
}

}  // namespace

Node* SceneFile::loadNode(const std::string& file) {
  ScopedCost cost(CostKind::Parse);
  LoadStack stack;
  return loadTree(file, stack);
}

Timeline* SceneFile::loadTimeline(const std::string& file) {
  ScopedCost cost(CostKind::Parse);
  json::JsonPtr doc = json::parseJsonAsset(file, kKind);
  if (!doc) return nullptr;
  try {
    auto data = std::make_shared<TimelineData>(parseTimelineData(json_object_get(doc.get(), "timeline"), file));
    return Timeline::create(std::move(data));
  } catch (const FormatError& e) {
    logWrite(LogLevel::Error, kTag, "%s %s: %s", kKind, file.c_str(), e.message.c_str());
    return nullptr;
  }
}

}  // namespace stage
