// node_lookup.cpp: draw-order traversal, name paths, and class names.
// Depends on: node_lookup.h, <cxxabi.h>.
#include "node_lookup.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

namespace kestrawin::scenario {

namespace {

void visit(stage::Node* node, std::vector<stage::Node*>& out) {
  const auto& children = node->getChildren();
  size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(children[i], out);
  out.push_back(node);
  for (; i < children.size(); ++i) visit(children[i], out);
}

std::vector<std::string> split(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

bool matchesPath(const stage::Node* node, const std::vector<std::string>& parts, const stage::Node* root) {
  for (size_t i = parts.size(); i-- > 0;) {
    if (!node || node->getName() != parts[i]) return false;
    if (i > 0) {
      if (node == root) return false;
      node = node->getParent();
    }
  }
  return true;
}

}  // namespace

std::vector<stage::Node*> nodesInDrawOrder(stage::Node* root) {
  std::vector<stage::Node*> nodes;
  if (!root) return nodes;
  visit(root, nodes);
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](const stage::Node* a, const stage::Node* b) { return a->getGlobalZOrder() < b->getGlobalZOrder(); });
  return nodes;
}

stage::Node* findNode(stage::Node* root, const std::string& path) {
  if (!root || path.empty()) return nullptr;
  std::vector<std::string> parts = split(path);
  if (std::any_of(parts.begin(), parts.end(), [](const std::string& p) { return p.empty(); })) return nullptr;
  std::vector<stage::Node*> nodes = nodesInDrawOrder(root);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    if (matchesPath(*it, parts, root)) return *it;
  return nullptr;
}

bool isShown(const stage::Node* node) {
  for (; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

stage::Vec2 worldCentre(const stage::Node* node) {
  stage::Rect box = node->getBoundingBox();
  stage::Vec2 centre(box.getMidX(), box.getMidY());
  const stage::Node* parent = node->getParent();
  return parent ? parent->convertToWorldSpace(centre) : centre;
}

std::string demangledClassName(const stage::Node& node) {
  const char* mangled = typeid(node).name();
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : mangled;
  std::free(readable);
  return name;
}

std::string screenClassName(const stage::Scene* scene) {
  if (!scene) return "";
  for (stage::Node* child : scene->getChildren())
    if (dynamic_cast<stage::Layer*>(child)) return demangledClassName(*child);
  return "";
}

}  // namespace kestrawin::scenario
