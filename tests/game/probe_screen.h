// probe_screen.h: the smallest full screen on the base chain, for tests of the framework.
// Holds: ProbeScreen (a loadAd with nothing of its own) and FailingScreen (its init fails).
#pragma once
#include "ads/load_ad.h"

class ProbeScreen : public loadAd {
 public:
  KESTRAWIN_SCREEN_FACTORIES(ProbeScreen)
};

class FailingScreen : public loadAd {
 public:
  KESTRAWIN_SCREEN_FACTORIES(FailingScreen)
  bool init() override { return false; }
};
