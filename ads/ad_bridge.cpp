// ad_bridge.cpp: the two senders of the advertising messages.
// Depends on: ads/ad_bridge.h, bridge/ndk_helper.h.
#include "ads/ad_bridge.h"

#include "bridge/ndk_helper.h"

namespace adbridge {

void sendAdMessage(const std::string& name) { NDKHelper::SendMessageWithParams(name, nullptr); }

void sendAdMessageWithBundle(const std::string& name) {
  const BridgeParams params{{kBundleKey, kBundleValue}};
  NDKHelper::SendMessageWithParams(name, &params);
}

}  // namespace adbridge
