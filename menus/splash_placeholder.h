// splash_placeholder.h: a plain screen the policy screen hands over to while the
// splash screen does not exist yet. The splash screen (menus/splash.h, class Splash with
// a static createScene()) takes its place by existing; this file can then be deleted.
// Holds: SplashPlaceholder — an empty screen that empties the texture cache.
// Depends on: ads/load_ad.h.
#pragma once
#include "ads/load_ad.h"

class SplashPlaceholder : public loadAd {
 public:
  KESTRAWIN_SCREEN_FACTORIES(SplashPlaceholder)

  bool init() override;
};
