// observations.cpp: per-kind windows of observed effects; envelope names.
// Depends on: observations.h, jansson.
#include "observations.h"

#include <jansson.h>

namespace kestrawin::scenario {

// Keeps what the game did as one list of texts per effect kind, so checking one kind leaves the
// others waiting. Recording and taking share a mutex and may run on different threads. The total
// count is not lowered by taking.
const char* effectKindName(EffectKind kind) {
  switch (kind) {
    case EffectKind::Sound: return "sound";
    case EffectKind::Music: return "music";
    case EffectKind::Message: return "message";
    case EffectKind::Url: return "url";
  }
  return "?";
}

void Observations::record(EffectKind kind, const std::string& what) {
  std::lock_guard lock(mutex_);
  windows_[size_t(kind)].push_back(what);
  ++recorded_;
}

size_t Observations::recordedCount() {
  std::lock_guard lock(mutex_);
  return recorded_;
}

std::vector<std::string> Observations::take(EffectKind kind) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> taken;
  // Reading and emptying happen under one lock, so no effect recorded in between is lost or
  // returned twice.
  taken.swap(windows_[size_t(kind)]);
  return taken;
}

std::string messageName(const std::string& json) {
  json_error_t error;
  json_t* root = json_loads(json.c_str(), 0, &error);
  if (!root) return "";
  // The reference is borrowed from root, so only root is released, after the text has been copied
  // out.
  json_t* name = json_object_get(root, "calling_method_name");
  std::string result = json_is_string(name) ? json_string_value(name) : "";
  json_decref(root);
  return result;
}

}  // namespace kestrawin::scenario
