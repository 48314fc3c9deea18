// ndk_helper.cpp: the JSON message bridge between the game and its host.
// Holds: the envelope (built and printed by jansson), the call-back table behind one mutex
//        (the host's thread reads it during dispatch), and incoming dispatch: the
//        banner-height report is handled here on the calling thread; any other call is
//        queued for the main thread and runs only while its target is alive. Incoming
//        text is outside input: anything malformed is logged or reported and dropped.
// Depends on: bridge/ndk_helper.h, jansson, the core (Director, Scheduler, WeakRef, log),
//             the key-value store.
#include "bridge/ndk_helper.h"

#include <jansson.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "stage/director.h"
#include "stage/log.h"
#include "stage/node.h"
#include "stage/user_default.h"

namespace {

constexpr const char* kNameKey = "calling_method_name";
constexpr const char* kParamsKey = "calling_method_params";
constexpr const char* kBannerKey = "bundleid";

struct Selector {
  std::string group, name;
  BridgeSelector method;
  stage::Node* target = nullptr;
  stage::WeakRef<stage::Node> liveTarget;
};

struct BridgeState {
  std::mutex mutex;
  std::vector<Selector> selectors;
  std::function<void(const std::string&)> receiver;
};

BridgeState& bridge() {
  static BridgeState shared;
  return shared;
}

struct JsonRelease {
  void operator()(json_t* value) const { json_decref(value); }
};
using JsonPtr = std::unique_ptr<json_t, JsonRelease>;

std::string stringOf(const json_t* value) { return std::string(json_string_value(value), json_string_length(value)); }

// Decimal digits at the start of the text (after blanks and a sign); anything else ends
// the number, no digits give 0, and values beyond int's range saturate.
int leadingDecimal(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  long long value = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
    value = std::min<long long>(value * 10 + (text[at] - '0'), static_cast<long long>(INT_MAX) + 1);
  }
  if (negative) return static_cast<int>(-value);
  return static_cast<int>(std::min<long long>(value, INT_MAX));
}

// The host reported the banner height: store it, log the scene's resulting scale, hide the ad.
void handleBannerHeight(const json_t* value) {
  std::string text;
  if (json_is_string(value)) {
    text = stringOf(value);
  } else {
    STAGE_WARN("bridge: \"%s\" is not a string; banner height read as 0", kBannerKey);
  }
  int bannerHeight = leadingDecimal(text);
  stage::UserDefault* store = stage::UserDefault::getInstance();
  store->setIntegerForKey("adData", bannerHeight);
  store->setBoolForKey("scaleY", true);

  stage::Director* director = stage::Director::getInstance();
  float viewScaleY = director->getOpenGLView() ? director->getOpenGLView()->getScaleY() : 0.0f;
  int deviceSceneHeight = static_cast<int>(viewScaleY * director->getWinSizeInPixels().height);
  float sceneScale = deviceSceneHeight != 0 ? 1.0f - static_cast<float>(bannerHeight) / deviceSceneHeight : 1.0f;
  STAGE_LOG("ad size form java %f", static_cast<double>(bannerHeight));
  STAGE_LOG("device scene height %d", deviceSceneHeight);
  STAGE_LOG("scale of scene %f", static_cast<double>(sceneScale));
  NDKHelper::SendMessageWithParams("hideAd", nullptr);
  STAGE_LOG("breaked here");
}

// The string entries of a params object; other values are left out.
BridgeParams paramsOf(const json_t* object) {
  BridgeParams params;
  const char* key;
  size_t keyLength;
  json_t* value;
  json_object_keylen_foreach(const_cast<json_t*>(object), key, keyLength, value) {
    if (json_is_string(value)) {
      params.emplace(std::string(key, keyLength), stringOf(value));
    } else {
      STAGE_WARN("bridge: parameter \"%s\" is not a string; left out", key);
    }
  }
  return params;
}

}  // namespace

std::string NDKHelper::buildEnvelope(const std::string& name, const BridgeParams* params) {
  if (name.empty()) return {};
  JsonPtr envelope(json_object());
  bool valid = json_object_set_new(envelope.get(), kNameKey, json_stringn(name.data(), name.size())) == 0;
  if (params) {
    json_t* fields = json_object();
    for (const auto& [key, value] : *params) {
      valid = valid && json_object_setn_new(fields, key.data(), key.size(), json_stringn(value.data(), value.size())) == 0;
    }
    json_object_set_new(envelope.get(), kParamsKey, fields);
  }
  if (!valid) {
    STAGE_WARN("bridge: message \"%s\" not sent: its text is not valid UTF-8", name.c_str());
    return {};
  }
  std::unique_ptr<char, decltype(&free)> text(json_dumps(envelope.get(), JSON_COMPACT | JSON_ENSURE_ASCII), free);
  return text ? std::string(text.get()) : std::string();
}

void NDKHelper::SendMessageWithParams(const std::string& name, const BridgeParams* params) {
  std::string text = buildEnvelope(name, params);
  if (text.empty()) return;
  std::function<void(const std::string&)> receiver;
  {
    std::lock_guard lock(bridge().mutex);
    receiver = bridge().receiver;
  }
  if (receiver) receiver(text);
}

void NDKHelper::AddSelector(const std::string& group, const std::string& name, BridgeSelector method,
                            stage::Node* target) {
  Selector entry{group, name, std::move(method), target, stage::WeakRef<stage::Node>(target)};
  // Dispatch on the host's thread uses the director only after finding a selector; making
  // sure it exists here, on the main thread, keeps its creation off the host's thread.
  stage::Director::getInstance();
  std::lock_guard lock(bridge().mutex);
  bridge().selectors.push_back(std::move(entry));
}

void NDKHelper::RemoveSelectorsInGroup(const std::string& group) {
  std::lock_guard lock(bridge().mutex);
  std::erase_if(bridge().selectors, [&](const Selector& entry) { return entry.group == group; });
}

size_t NDKHelper::selectorCount() {
  std::lock_guard lock(bridge().mutex);
  return bridge().selectors.size();
}

void NDKHelper::setOutgoingReceiver(std::function<void(const std::string& jsonText)> receiver) {
  std::lock_guard lock(bridge().mutex);
  bridge().receiver = std::move(receiver);
}

void NDKHelper::HandleIncoming(const std::string& jsonText) {
  json_error_t error;
  JsonPtr root(json_loadb(jsonText.data(), jsonText.size(), 0, &error));
  if (!root) {
    std::fprintf(stderr, "error: on line %d: %s\n", error.line, error.text);
    return;
  }
  const json_t* name = json_object_get(root.get(), kNameKey);
  if (!json_is_object(root.get()) || !json_is_string(name)) {
    STAGE_WARN("bridge: incoming call without a \"%s\" string; dropped", kNameKey);
    return;
  }
  const json_t* paramsJson = json_object_get(root.get(), kParamsKey);
  if (paramsJson && !json_is_object(paramsJson)) {
    if (!json_is_null(paramsJson)) STAGE_WARN("bridge: \"%s\" is not an object; taken as none", kParamsKey);
    paramsJson = nullptr;
  }

  std::optional<Selector> match;
  {
    std::lock_guard lock(bridge().mutex);
    for (const Selector& entry : bridge().selectors) {
      if (entry.name == stringOf(name)) {
        match = entry;
        break;
      }
    }
  }
  if (!match) return;
  if (const json_t* banner = paramsJson ? json_object_get(paramsJson, kBannerKey) : nullptr) {
    return handleBannerHeight(banner);
  }

  std::optional<BridgeParams> params;
  if (paramsJson) params = paramsOf(paramsJson);
  stage::Director::getInstance()->getScheduler()->performInMainThread(
      [selector = std::move(*match), params = std::move(params)] {
        if (!selector.method || (selector.target && !selector.liveTarget.alive())) return;
        selector.method(selector.target, params ? &*params : nullptr);
      });
}
