// load_banner.h: the first link of every screen's base chain — room for the banner.
// Holds: loadBanner (an engine layer) — setSceneScale squashes a layer towards the
//        bottom edge so a banner of the stored height fits above it, or asks the host for
//        a banner when none is known yet and banners are allowed; setScale, the banner
//        request; returnFromBanner, the host call-back (does nothing).
// A device scene height of 0, or a banner height that is negative or not smaller than
// it, is taken as no banner (scale 1) and logged, so a screen is never flipped or hidden.
// Depends on: stage/scene.h, bridge/ndk_helper.h (BridgeParams), ads/ad_bridge.h,
//        framework/settings_keys.h.
#pragma once
#include "bridge/ndk_helper.h"
#include "stage/scene.h"

class loadBanner : public stage::Layer {
 public:
  ~loadBanner() override;

  // Banner space for `layer`: by "scaleY", "bannerAllowed" and "adData".
  void setSceneScale(stage::Node* layer);
  // Sends "loadAdMobBanner" and registers "returnFromBanner" in group "bannerSel".
  void setScale();
  // Node's own setScale overloads stay visible next to the banner request.
  using stage::Layer::setScale;
  void returnFromBanner(stage::Node* node, const BridgeParams* params);

  // The vertical scale that leaves `bannerHeight` pixels free on a device scene
  // `deviceHeight` pixels high; 1 for heights that cannot be a banner.
  static float bannerScale(int bannerHeight, int deviceHeight);
  // Integer part of the view's vertical scale factor × the window height in pixels.
  static int deviceSceneHeight();

 protected:
  loadBanner() = default;

 private:
  long bannerWord_ = 0;  // banner state: zero when built, cleared when destroyed
};
