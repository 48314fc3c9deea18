// load_ad.h: the base of every full screen — the interstitial loading overlay.
// Holds: addLoadingOverlay (the overlay's pictures, shared with the package wait);
//        loadAd (Animations first, Music second) — loadInterAd covers the screen with the
//        overlay ("Adloading/bg.png" with its strip and progress bar), hides the banner,
//        asks the host for an interstitial and, by the stored mode ("useCase", "load",
//        "show"), shows it and removes the overlay; returnFromAD and onCloseReturn, the
//        host call-backs of group "AdSelectors". While the overlay is up it takes every
//        touch that nothing drawn above it takes (the tools beneath get none).
// Modes: 1 and 2 — bar fills from 1 s for "load" s, overlay gone 0.2 s after; the
//        interstitial is asked for at "show" + 1 s. 3 — interstitial at 0.2 s, overlay
//        gone at 0.4 s. Others — the overlay waits for "onCloseReturn".
// Depends on: framework/animations.h, framework/music.h, ads/ad_bridge.h,
//        framework/settings_keys.h, stage core (sprite, draw, menu, actions).
#pragma once
#include "bridge/ndk_helper.h"
#include "framework/animations.h"
#include "framework/music.h"
#include "framework/screen_factory.h"

namespace stage {
class Menu;
class ProgressTimer;
class Sprite;
}  // namespace stage

// The loading overlay's pictures on `layer` at `z`: the screen-sized background, the strip
// and the empty bar at the strip's place (the lower middle); every touch beneath it ends at
// it. The interstitial and the wait for a screen's package (framework/package_wait.h) show it.
struct LoadingOverlay {
  stage::Sprite* overlay = nullptr;
  stage::Sprite* strip = nullptr;
  stage::ProgressTimer* bar = nullptr;
  stage::Vec2 centre;
};
LoadingOverlay addLoadingOverlay(stage::Node* layer, int z);

class loadAd : public Animations, public Music {
 public:
  ~loadAd() override;

  // Installs the overlay on `layer`; `menu` (may be null) is disabled while it is up.
  void loadInterAd(stage::Node* layer, stage::Menu* menu);
  // Host call-back "returnFromAD": logs only.
  void returnFromAD(stage::Node* node, const BridgeParams* params);
  // Host call-back "onCloseReturn": rescales the screen, clears "isOnLoading" and removes
  // the overlay if it is still up.
  void onCloseReturn(stage::Node* node, const BridgeParams* params);

  // State, for screens and tests.
  stage::Node* getAdLayer() const { return adLayer_; }
  stage::Sprite* getOverlay() const { return overlay_; }
  stage::Sprite* getStrip() const { return strip_; }
  stage::ProgressTimer* getBar() const { return bar_; }
  const stage::Vec2& getOverlayCentre() const { return overlayCentre_; }

  static constexpr const char* kOverlayImage = "Adloading/bg.png";
  // The overlay's node name: scenarios see when it has gone (it takes every touch till then).
  static constexpr const char* kOverlayName = "loadingOverlay";
  static constexpr const char* kStripImage = "Adloading/strip.png";
  static constexpr const char* kBarImage = "Adloading/bar.png";
  static constexpr int kOverlayZ = 9;

 protected:
  loadAd();

 private:
  void runOverlayMode(int mode, int loadSeconds, int showSeconds);
  void interstitialStep();
  void closeStep();
  void rescaleStep(const char* logLine);
  void removalStep();

  stage::Node* adLayer_ = nullptr;
  stage::Menu* adMenu_ = nullptr;
  stage::Sprite* overlay_ = nullptr;
  stage::Sprite* strip_ = nullptr;
  stage::ProgressTimer* bar_ = nullptr;
  stage::Vec2 overlayCentre_;
};
