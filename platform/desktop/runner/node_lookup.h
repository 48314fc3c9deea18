// node_lookup.h: finding what a scenario names in the running scene.
// Holds: nodesInDrawOrder (a tree as drawn: local z and tree order, then global z),
//        findNode (a name or a path of child names, the topmost match), isShown (the node
//        and all its ancestors visible), worldCentre (centre of the bounding box in design
//        space) and screenClassName (the demangled class of the scene's screen layer).
// Depends on: stage core (node, scene).
#pragma once
#include <string>
#include <vector>

#include "stage/node.h"
#include "stage/scene.h"

namespace kestrawin::scenario {

std::vector<stage::Node*> nodesInDrawOrder(stage::Node* root);
// "a/b/c" is a node named c whose parent is named b, whose parent is named a, anywhere
// below `root`; of several, the one drawn last (on top). Null when none.
stage::Node* findNode(stage::Node* root, const std::string& path);
bool isShown(const stage::Node* node);
stage::Vec2 worldCentre(const stage::Node* node);
// The first child of the scene that is a Layer, by its class name; "" when none.
std::string screenClassName(const stage::Scene* scene);
std::string demangledClassName(const stage::Node& node);

}  // namespace kestrawin::scenario
