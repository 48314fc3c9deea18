// node_lookup.h: what a scenario asks about nodes beyond finding them (the headless
//        driver finds them).
// Holds: isShown (the node and all its ancestors visible), whyUntouchable (why a child
//        could not touch a node: hidden or fully transparent), screenClassName (the
//        demangled class of the scene's screen layer), sameClass, and closestNames (what
//        a name that was not found was probably meant to be).
// Depends on: stage core (node, scene).
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "stage/node.h"
#include "stage/scene.h"

namespace kestrawin::scenario {

bool isShown(const stage::Node* node);
// Why a child could not see a node to touch it, "" when it can: the node or an ancestor is
// not visible, or nothing of it is drawn (its displayed opacity is 0, whether its own or
// passed on by an ancestor, and no visible child of it shows more).
std::string whyUntouchable(const stage::Node* node);
// Every node under `root`, one a line, indented by depth: its name ("-" when it has none),
// its class, "hidden" when its own flag is off, its opacity when not 255, its position in
// its parent, its content size, and the design point a touch by name aims at. A node
// under a hidden one is marked "(under hidden)": no touch by name reaches it.
void printTree(const stage::Node* root, std::ostream& out);
// The first child of the scene that is a Layer, by its class name; "" when none.
std::string screenClassName(const stage::Scene* scene);
std::string demangledClassName(const stage::Node& node);
// Whether a class name found matches the one asked for; a name without "::" also matches
// the last part of a qualified one.
bool sameClass(const std::string& found, const std::string& wanted);
// Up to `count` names of nodes under `root` nearest to `wanted` by edit distance, each
// written as "parent/name" when its parent is named (a path the runner finds), else
// "name"; nearest first, ties in alphabetical order. A path is compared whole and by
// its last part.
std::vector<std::string> closestNames(const stage::Node* root, const std::string& wanted, size_t count = 3);

}  // namespace kestrawin::scenario
