// node_path.h: a node under a root by its path of child names.
// Holds: nodeAtPath(root, "board/hold") — the child "board" of root, then its child
//        "hold"; null when any name on the way is missing.
// Depends on: stage/node.h.
#pragma once
#include <string>

#include "stage/node.h"

inline stage::Node* nodeAtPath(stage::Node* root, const std::string& path) {
  stage::Node* node = root;
  size_t begin = 0;
  while (node && begin <= path.size()) {
    size_t slash = path.find('/', begin);
    node = node->getChildByName(path.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin));
    if (slash == std::string::npos) break;
    begin = slash + 1;
  }
  return node;
}
