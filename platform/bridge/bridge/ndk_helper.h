// ndk_helper.h: the JSON message bridge between the game and its host.
// Holds: NDKHelper — outgoing messages (an envelope with "calling_method_name" and an
//        optional "calling_method_params" object of strings), the call-back table in
//        groups, and incoming dispatch (the banner-height branch runs on the calling
//        thread; other call-backs are scheduled on the main thread while their target lives).
// Depends on: jansson, the core (Node, Scheduler), the key-value store.
#pragma once
#include <functional>
#include <map>
#include <string>

namespace stage { class Node; }

using BridgeParams = std::map<std::string, std::string>;
// A registered method: called on the main thread with the target and the params (null
// when the host sent none).
using BridgeSelector = std::function<void(stage::Node* target, const BridgeParams* params)>;

class NDKHelper {
 public:
  // Builds the envelope and passes it to the host; an empty name sends nothing.
  static void SendMessageWithParams(const std::string& name, const BridgeParams* params);
  static void AddSelector(const std::string& group, const std::string& name, BridgeSelector method,
                          stage::Node* target);
  static void RemoveSelectorsInGroup(const std::string& group);
  static size_t selectorCount();

  // Incoming host call (any thread): the JSON text as the host sent it.
  static void HandleIncoming(const std::string& jsonText);

  // Where outgoing text goes: the JNI sender on Android, a plain receiver on the desktop
  // and in tests. Without one, messages are dropped silently.
  static void setOutgoingReceiver(std::function<void(const std::string& jsonText)> receiver);
  // Builds the envelope text (empty for an empty name); exposed for tests.
  static std::string buildEnvelope(const std::string& name, const BridgeParams* params);
};
