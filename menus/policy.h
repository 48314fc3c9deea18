// policy.h: the first screen of every start.
// Holds: Policy — an empty screen that empties the texture cache and writes the start-up
//        defaults in their fixed order when built, and 0.4 s after its entering transition
//        has finished fades to the splash screen.
// Depends on: ads/load_ad.h (policy.cpp adds framework/settings_keys.h and menus/splash.h).
#pragma once
#include "ads/load_ad.h"

class Policy : public loadAd {
 public:
  KESTRAWIN_SCREEN_FACTORIES(Policy)

  bool init() override;
  void onEnterTransitionDidFinish() override;

  static constexpr float kHandOverDelay = 0.4f;
};
