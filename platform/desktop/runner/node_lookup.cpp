// node_lookup.cpp: visibility up the tree, and class names.
// Depends on: node_lookup.h, <cxxabi.h>.
#include "node_lookup.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace kestrawin::scenario {

bool isShown(const stage::Node* node) {
  for (; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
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

bool sameClass(const std::string& found, const std::string& wanted) {
  if (found == wanted) return true;
  if (wanted.find("::") != std::string::npos) return false;
  size_t colons = found.rfind("::");
  return colons != std::string::npos && found.compare(colons + 2, std::string::npos, wanted) == 0;
}

}  // namespace kestrawin::scenario
