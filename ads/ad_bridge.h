// ad_bridge.h: the advertising messages and call-back groups the game uses on the bridge.
// Holds: the message names sent to the host, the call-back groups and names registered
//        for it, and small senders: sendAdMessage(name) without parameters and
//        sendAdMessageWithBundle(name) with "bundleid" = "loadADMob".
// Depends on: bridge/ndk_helper.h.
#pragma once
#include <string>

namespace adbridge {

// Messages to the host.
inline constexpr const char* kRequestInterstitial = "requestAdMobInterstitial";
inline constexpr const char* kLoadInterstitial = "loadAdMobInterstitial";
inline constexpr const char* kLoadBanner = "loadAdMobBanner";
inline constexpr const char* kHideAd = "hideAd";
inline constexpr const char* kShowAd = "showAd";

// The one parameter the advertising messages carry.
inline constexpr const char* kBundleKey = "bundleid";
inline constexpr const char* kBundleValue = "loadADMob";

// Call-back groups and names registered for the host.
inline constexpr const char* kAdSelectors = "AdSelectors";
inline constexpr const char* kReturnFromAD = "returnFromAD";
inline constexpr const char* kOnCloseReturn = "onCloseReturn";
inline constexpr const char* kBannerSelectors = "bannerSel";
inline constexpr const char* kReturnFromBanner = "returnFromBanner";

// "hideAd", "showAd": no parameters.
void sendAdMessage(const std::string& name);
// The advertising requests: "bundleid" = "loadADMob".
void sendAdMessageWithBundle(const std::string& name);

}  // namespace adbridge
