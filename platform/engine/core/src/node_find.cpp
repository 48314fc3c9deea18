// node_find.cpp: findNode — the tree walked in draw order, the path's matches narrowed part
//        by part, and of those the one drawn on top.
// Depends on: stage/node_find.h.
#include "stage/node_find.h"

#include <unordered_map>
#include <vector>

namespace stage {
namespace {

// Every node of the tree in draw order (children below zero, the node, the rest),
// with its global z, so the last of the highest global z is drawn on top.
void collectInDrawOrder(Node* node, std::vector<Node*>& out) {
  const auto& children = node->getChildren();
  size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectInDrawOrder(children[i], out);
  out.push_back(node);
  for (; i < children.size(); ++i) collectInDrawOrder(children[i], out);
}

std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string::npos ? path.size() : slash;
    if (end > start) parts.push_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

}  // namespace

Node* findNode(Node* root, const std::string& nameOrPath) {
  const std::vector<std::string> parts = splitPath(nameOrPath);
  if (!root || parts.empty()) return nullptr;
  std::vector<Node*> all;
  collectInDrawOrder(root, all);
  std::unordered_map<const Node*, size_t> drawIndex;
  for (size_t i = 0; i < all.size(); ++i) drawIndex[all[i]] = i;
  auto onTop = [&](const Node* a, const Node* b) {  // is a drawn over b?
    if (a->getGlobalZOrder() != b->getGlobalZOrder()) return a->getGlobalZOrder() > b->getGlobalZOrder();
    return drawIndex[a] > drawIndex[b];
  };
  std::vector<Node*> matches;
  for (Node* node : all)
    if (node->getName() == parts[0]) matches.push_back(node);
  for (size_t p = 1; p < parts.size() && !matches.empty(); ++p) {
    std::vector<Node*> children;
    for (Node* match : matches)
      for (Node* child : match->getChildren())
        if (child->getName() == parts[p]) children.push_back(child);
    matches = std::move(children);
  }
  Node* best = nullptr;
  for (Node* match : matches)
    if (!best || onTop(match, best)) best = match;
  return best;
}

}  // namespace stage
