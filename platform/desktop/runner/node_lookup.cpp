// node_lookup.cpp: visibility up the tree, the tree printed, class names, and the names
//        nearest to one.
// Depends on: node_lookup.h, stage/headless.h (a node's touch point), <cxxabi.h>.
#include "node_lookup.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <ostream>
#include <typeinfo>

#include "stage/headless.h"

namespace kestrawin::scenario {

// Answers questions about a live node tree by walking it: upwards through the parents for
// visibility, downwards through the children for drawn opacity, printing and name suggestions.
// Nodes are only read. The texts returned are meant for a scenario's messages, so a reason names
// the node that causes it. A null node counts as shown, because the walk up ends before it starts.
bool isShown(const stage::Node* node) {
  for (; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

namespace {

std::string named(const stage::Node* node) {
  return node->getName().empty() ? "an unnamed " + demangledClassName(*node) : "'" + node->getName() + "'";
}

// Whether anything under `node` (itself included) is drawn with an opacity above 0.
bool showsAnything(const stage::Node* node) {
  // Ends the search for this whole branch: children of a hidden node are not drawn, whatever their
  // own flags say.
  if (!node->isVisible()) return false;
  if (node->getDisplayedOpacity() > 0) return true;
  // Opacity 0 here does not settle it, since a child can still show when the opacity is not passed
  // on.
  for (const stage::Node* child : node->getChildren())
    if (showsAnything(child)) return true;
  return false;
}

}  // namespace

// Hidden is reported before transparent, and the node itself before its ancestors, nearest first,
// so the message names the closest cause. The ancestors' flags must be walked here because
// showsAnything only looks downwards.
std::string whyUntouchable(const stage::Node* node) {
  if (!node->isVisible()) return "it is hidden (not visible)";
  for (const stage::Node* up = node->getParent(); up; up = up->getParent())
    if (!up->isVisible()) return "it is hidden: its ancestor " + named(up) + " is not visible";
  if (showsAnything(node)) return "";
  if (node->getOpacity() == 0) return "it is fully transparent (opacity 0)";
  // An ancestor at opacity 0 is blamed only if it cascades; otherwise its transparency stays its
  // own.
  for (const stage::Node* up = node->getParent(); up; up = up->getParent())
    if (up->getOpacity() == 0 && up->isCascadeOpacityEnabled())
      return "it is fully transparent: its ancestor " + named(up) + " has opacity 0 and passes it on";
  return "it is fully transparent (displayed opacity 0)";
}

namespace {

// Keeps the text after the last "::", so "a::b::C" prints as "C"; a name without "::" stays whole.
std::string shortClassName(const stage::Node& node) {
  std::string name = demangledClassName(node);
  size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

void printNode(const stage::Node* node, int depth, bool underHidden, std::ostream& out) {
  // snprintf cuts a longer line at 511 characters, which a long name or deep indentation can
  // reach. The opacity is written separately, so it survives the cut.
  char line[512];
  const stage::Vec2 p = node->getPosition();
  const stage::Size& size = node->getContentSize();
  const stage::Vec2 touch = stage::Headless::centreOf(node);
  // The empty string padded to 2 * depth + 2 makes the indent: 2 blanks for the root, 6 for a
  // grandchild.
  std::snprintf(line, sizeof line, "%*s%s (%s)%s%s position (%.1f, %.1f) size %.0fx%.0f touch (%.1f, %.1f)",
                2 * depth + 2, "", node->getName().empty() ? "-" : node->getName().c_str(),
                shortClassName(*node).c_str(), node->isVisible() ? "" : " hidden",
                underHidden ? " (under hidden)" : "", p.x, p.y, size.width, size.height, touch.x, touch.y);
  out << line;
  if (node->getOpacity() != 255) out << " opacity " << int(node->getOpacity());
  out << "\n";
  for (const stage::Node* child : node->getChildren())
    printNode(child, depth + 1, underHidden || !node->isVisible(), out);
}

}  // namespace

void printTree(const stage::Node* root, std::ostream& out) {
  if (root) printNode(root, 0, false, out);
}

std::string demangledClassName(const stage::Node& node) {
  const char* mangled = typeid(node).name();
  int status = 0;
  // The demangled text is allocated with malloc, hence the free below, which also accepts null.
  // When demangling fails the mangled name is returned instead.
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

bool sameClass(const std::string& found, const std::string& wanted) {
  if (found == wanted) return true;
  // A qualified request must match in full: "MenuLayer" finds "game::MenuLayer", but
  // "other::MenuLayer" does not.
  if (wanted.find("::") != std::string::npos) return false;
  size_t colons = found.rfind("::");
  return colons != std::string::npos && found.compare(colons + 2, std::string::npos, wanted) == 0;
}

namespace {

// Levenshtein distance with a single row in place of the full table: row[j] is the cost of turning
// the first i letters of a into the first j of b. "cat" to "cart" costs 1.
size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // Saved before row[j] is overwritten, because the next column needs this value as its
      // diagonal.
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

void collect(const stage::Node* node, const std::string& wanted, std::map<std::string, size_t>& found) {
  for (const stage::Node* child : node->getChildren()) {
    const std::string& name = child->getName();
    if (!name.empty()) {
      std::string written = node->getName().empty() ? name : node->getName() + "/" + name;
      size_t slash = wanted.rfind('/');
      // The better of two comparisons counts. Asked for "box/pla", a node "play" under "menu"
      // scores 1, as "pla" and "play" differ by one letter although the parents differ.
      size_t d = std::min(editDistance(wanted, written),
                          editDistance(slash == std::string::npos ? wanted : wanted.substr(slash + 1), name));
      // Each written name is held once, so nodes that share it do not fill the suggestions with
      // the same text.
      auto [it, added] = found.emplace(written, d);
      if (!added) it->second = std::min(it->second, d);
    }
    collect(child, wanted, found);
  }
}

}  // namespace

std::vector<std::string> closestNames(const stage::Node* root, const std::string& wanted, size_t count) {
  std::map<std::string, size_t> found;  // written name -> distance
  // The root's own name is not offered by itself, only as the parent part of a child's; a null
  // root gives an empty list.
  if (root) collect(root, wanted, found);
  std::vector<std::pair<size_t, std::string>> ranked;
  for (const auto& [name, distance] : found) ranked.emplace_back(distance, name);
  std::sort(ranked.begin(), ranked.end());
  std::vector<std::string> names;
  for (size_t i = 0; i < ranked.size() && i < count; ++i) names.push_back(ranked[i].second);
  return names;
}

}  // namespace kestrawin::scenario
