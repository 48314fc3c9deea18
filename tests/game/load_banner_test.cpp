// load_banner_test.cpp: banner space — the vertical squash from the stored banner height,
// the banner request when none is known, and heights that cannot be a banner.
#include <string>

#include "ads/ad_bridge.h"
#include "framework/settings_keys.h"
#include "game_fixture.h"
#include "probe_screen.h"
#include "stage/director.h"
#include "stage/glview.h"

namespace {

// Gives each test a probe screen with empty records, so a list of sent messages holds just what
// the scaling call sent.
class LoadBannerTest : public ProbeWorld {
 protected:
  void SetUp() override {
    ProbeWorld::SetUp();
    if (HasFatalFailure()) return;
    clearRecords();
  }
  // The width follows at 1.5 times the height, the 960 × 640 proportion. The scale depends on the
  // height alone.
  void setDeviceHeight(float pixels) {
    stage::Director::getInstance()->getOpenGLView()->setFrameSize(pixels * 1.5f, pixels);
  }
};

TEST_F(LoadBannerTest, KnownBannerHeightSquashesTheLayerTowardsTheBottom) {
  struct Case { int banner; float device; float scale; bool logsUnfit; };
  // The scale is 1 - banner / device: 100 of 1000 gives 0.9, and 50 of 640 gives about 0.922. The
  // last three rows would give 1.02, 0 and -0.5, so they fall back to 1 and are logged.
  const Case cases[] = {
      {100, 1000, 0.9f, false},
      {50, 640, 1.0f - 50.0f / 640, false},
      {0, 1000, 1.0f, false},      // a height of 0 gives scale 1
      {-20, 1000, 1.0f, true},     // negative: would stretch the screen
      {1000, 1000, 1.0f, true},    // as high as the device: would hide the screen
      {1500, 1000, 1.0f, true},    // higher: would flip it
  };
  for (const Case& c : cases) {
    setDeviceHeight(c.device);
    settings::scaleY.set(true);
    settings::adData.set(c.banner);
    // Starts from a scale that no case expects, so that a result of 1 proves the value was
    // written.
    screen->setScaleY(0.5f);
    clearRecords();
    screen->setSceneScale(screen);
    const std::string what = std::to_string(c.banner) + " of " + std::to_string(int(c.device));
    EXPECT_NEAR(screen->getScaleY(), c.scale, 1e-5f) << what;
    EXPECT_FLOAT_EQ(screen->getScaleX(), 1.0f) << what;
    // With the anchor at the lower left corner the layer shrinks downwards and leaves the free
    // strip at the top: at 0.9, 64 of 640 units.
    EXPECT_EQ(screen->getAnchorPoint(), stage::Vec2(0, 0)) << what;
    EXPECT_EQ(sentNames(), std::vector<std::string>{"showAd"}) << what;
    EXPECT_TRUE(logged("device scene height " + std::to_string(int(c.device)))) << what;
    bool unfitLogged = false;
    for (const LogLine& line : logs) unfitLogged |= line.message.find("does not fit") != std::string::npos;
    EXPECT_EQ(unfitLogged, c.logsUnfit) << what;
  }
}

TEST_F(LoadBannerTest, WithoutAViewTheDeviceHeightIsZeroAndTheScreenKeepsItsSize) {
  settings::scaleY.set(true);
  settings::adData.set(100);
  // With no view there is no height to divide the stored 100 by, so the scale has to stay at 1.
  stage::Director::getInstance()->setOpenGLView(nullptr);
  screen->setSceneScale(screen);
  EXPECT_FLOAT_EQ(screen->getScaleY(), 1.0f);
  EXPECT_TRUE(logged("device scene height 0"));
}

TEST_F(LoadBannerTest, UnknownHeightRequestsABannerOnlyWhenAllowed) {
  // With this flag false the stored height is not used. Whether a banner is requested then depends
  // on bannerAllowed alone.
  settings::scaleY.set(false);
  settings::bannerAllowed.set(false);
  screen->setSceneScale(screen);
  EXPECT_TRUE(sent.empty());
  EXPECT_FLOAT_EQ(screen->getScaleY(), 1.0f);

  settings::bannerAllowed.set(true);
  screen->setSceneScale(screen);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].name, "loadAdMobBanner");
  EXPECT_EQ(sent[0].params, (BridgeParams{{"bundleid", "loadADMob"}}));
  EXPECT_FLOAT_EQ(screen->getScaleY(), 1.0f);
}

TEST_F(LoadBannerTest, HostHeightReportThenTheNextScreenScales) {
  setDeviceHeight(1000);
  settings::bannerAllowed.set(true);
  screen->setScale();  // registers "returnFromBanner" in "bannerSel"
  // The height travels as text under the key "bundleid" and has to arrive in adData as the number
  // 100.
  const BridgeParams report{{"bundleid", "100"}};
  hostCalls("returnFromBanner", &report);
  EXPECT_TRUE(settings::scaleY.get());
  EXPECT_EQ(settings::adData.get(), 100);

  // The report only stores the height. A screen built afterwards turns it into a scale: 1 - 100 /
  // 1000 = 0.9.
  runScreen(ProbeScreen::createScene());
  auto* next = runningLayerAs<ProbeScreen>();
  next->setSceneScale(next);
  EXPECT_NEAR(next->getScaleY(), 0.9f, 1e-5f);
}

TEST_F(LoadBannerTest, ReturnFromBannerDoesNothing) {
  screen->setScale();
  frames(1);
  const float scaleBefore = screen->getScaleY();
  // The same call without parameters carries no height, so neither the scale nor the stored flag
  // may change.
  hostCalls("returnFromBanner");
  frames(2);
  EXPECT_FLOAT_EQ(screen->getScaleY(), scaleBefore);
  EXPECT_FALSE(settings::scaleY.get());
}

}  // namespace
