// observations.h: what the game did that a scenario can expect — sound effects, music
//        starts, messages to the host and opened URLs — kept per kind since the last
//        check of that kind.
// Holds: Observations (record, take a kind's window, which starts a new one, and count
//        every record) and messageName (the "calling_method_name" of an outgoing envelope).
// Depends on: the standard library (jansson in the .cpp).
#pragma once
#include <array>
#include <mutex>
#include <string>
#include <vector>

namespace kestrawin::scenario {

enum class EffectKind { Sound, Music, Message, Url };
const char* effectKindName(EffectKind kind);

class Observations {
 public:
  void record(EffectKind kind, const std::string& what);
  // Everything of `kind` since the previous take (or the start); the window restarts.
  std::vector<std::string> take(EffectKind kind);
  // How many effects were recorded since the start, of every kind.
  size_t recordedCount();

 private:
  std::mutex mutex_;
  std::array<std::vector<std::string>, 4> windows_;
  size_t recorded_ = 0;
};

// The method name of an outgoing host message; "" when the text is no such envelope.
std::string messageName(const std::string& json);

}  // namespace kestrawin::scenario
