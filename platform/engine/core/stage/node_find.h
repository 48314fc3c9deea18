// node_find.h: a node of a tree by name or path, as a person names what they see.
// Holds: findNode(root, "a/b/c") — a node named "a" anywhere under root (root included),
//        then a child of it named "b", then a child of that one named "c" (same-named
//        siblings are all tried); among several matches the one drawn on top wins.
// Depends on: stage/node.h.
#pragma once
#include <string>

#include "stage/node.h"

namespace stage {

// Null when nothing matches or the path names nothing.
Node* findNode(Node* root, const std::string& nameOrPath);

}  // namespace stage
