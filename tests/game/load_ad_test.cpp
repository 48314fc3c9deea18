// load_ad_test.cpp: the interstitial loading overlay — its layout, the modes and their
// timings on the virtual clock, and the host call-backs (also after the overlay is gone).
#include <string>
#include <vector>

#include "ads/load_ad.h"
#include "framework/settings_keys.h"
#include "game_fixture.h"
#include "probe_screen.h"
#include "stage/director.h"
#include "stage/draw.h"
#include "stage/event.h"
#include "stage/glview.h"
#include "stage/menu.h"
#include "stage/sprite.h"

namespace {

// Each test starts from a screen carrying one menu, with empty records and t0 taken as its zero.
// install() starts the overlay, until() moves the clock to a time counted from t0, and the tests
// then read the screen, the settings and the messages sent to the host.
class LoadAdTest : public ProbeWorld {
 protected:
  void SetUp() override {
    ProbeWorld::SetUp();
    // A fatal failure in the base set-up only returns from that function, so without this check
    // the code below would go on to use a screen that may not exist.
    if (HasFatalFailure()) return;
    menu = stage::Menu::create();
    screen->addChild(menu);
    // Cleared last, so that the message lists the tests compare hold nothing from building the
    // screen.
    clearRecords();
    t0 = now();
  }
  // loadInterAd is given no mode or timings, so the three settings have to be stored before the
  // call. t0 is left alone here: a test that builds a new screen has to take it again itself just
  // before.
  void install(int mode, int load, int show) {
    settings::useCase.set(mode);
    settings::load.set(load);
    settings::show.set(show);
    screen->loadInterAd(screen, menu);
  }
  // Runs the clock to `seconds` after install.
  void until(float seconds) { advance(seconds - (now() - t0)); }
  // Being up means that the screen still has the pointer and that the overlay is still its child.
  // The first half also keeps a null overlay from being dereferenced.
  bool overlayUp() const { return screen->getOverlay() && screen->getOverlay()->getParent() == screen; }
  stage::Menu* menu = nullptr;
  float t0 = 0;
};

TEST_F(LoadAdTest, OverlayCoversTheScreenWithStripAndEmptyBarAtItsCentre) {
  // Starts from a shrunken screen, so that the scale of 1 expected below shows that loading really
  // restores it.
  screen->setScaleY(0.8f);
  install(2, 5, 1);
  stage::Sprite* overlay = screen->getOverlay();
  ASSERT_TRUE(overlayUp());
  EXPECT_EQ(overlay->getLocalZOrder(), 9);
  EXPECT_EQ(overlay->getPosition(), stage::Vec2(0, 0));
  EXPECT_EQ(overlay->getAnchorPoint(), stage::Vec2(0, 0));
  EXPECT_EQ(overlay->getContentSize(), stage::Size(960, 640)) << "the greybox picture fills the screen";

  // The centre lies 34 % of the height below the middle: 640 * 0.34 = 217.6, and 320 - 217.6 =
  // 102.4.
  const stage::Vec2 centre(480, 320 - 640 * 34.0f / 100);
  EXPECT_EQ(screen->getOverlayCentre(), centre);
  EXPECT_EQ(screen->getStrip()->getParent(), overlay);
  EXPECT_EQ(screen->getStrip()->getLocalZOrder(), 3);
  EXPECT_EQ(screen->getStrip()->getPosition(), centre);
  stage::ProgressTimer* bar = screen->getBar();
  EXPECT_EQ(bar->getParent(), overlay);
  EXPECT_EQ(bar->getLocalZOrder(), 2);
  EXPECT_EQ(bar->getPosition(), centre);
  EXPECT_EQ(bar->getType(), stage::ProgressTimer::Type::Bar);
  EXPECT_EQ(bar->getBarChangeRate(), stage::Vec2(1, 0));
  EXPECT_EQ(bar->getMidpoint(), stage::Vec2(0, 0.5f));
  EXPECT_FLOAT_EQ(bar->getPercentage(), 0);

  EXPECT_FALSE(menu->isEnabled());
  EXPECT_TRUE(settings::isOnLoading.get());
  EXPECT_FLOAT_EQ(screen->getScaleY(), 1.0f);
  // Fatal on purpose: the two lines after it index sent[0] and sent[1], which must exist.
  ASSERT_EQ(sentNames(), (std::vector<std::string>{"hideAd", "requestAdMobInterstitial"}));
  EXPECT_FALSE(sent[0].hasParams);
  EXPECT_EQ(sent[1].params, (BridgeParams{{"bundleid", "loadADMob"}}));
}

TEST_F(LoadAdTest, ModesOneAndTwoFillTheBarThenRemoveTheOverlay) {
  struct Case { int mode, load, show; float interstitialAt, fullAt; };
  // Both times follow from the settings with a lead of one second: the interstitial comes at 1 +
  // show and the bar is full at 1 + load. Mode 2 with load 5 and show 1 gives 2 s and 6 s; mode 1
  // with load 3 and show 0 gives 1 s and 4 s.
  const Case cases[] = {{2, 5, 1, 2.0f, 6.0f}, {1, 3, 0, 1.0f, 4.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    // Every mode needs its own screen, so the menu, the records and t0 are renewed along with it;
    // the fixture's menu belongs to the earlier screen.
    runScreen(ProbeScreen::createScene());
    screen = runningLayerAs<ProbeScreen>();
    menu = stage::Menu::create();
    screen->addChild(menu);
    clearRecords();
    t0 = now();
    install(c.mode, c.load, c.show);

    until(c.interstitialAt - 0.1f);
    EXPECT_EQ(countSent("loadAdMobInterstitial"), 0u);
    until(c.interstitialAt + 0.1f);
    ASSERT_EQ(countSent("loadAdMobInterstitial"), 1u);
    for (const SentMessage& m : sent) {
      if (m.name == "loadAdMobInterstitial") {
        EXPECT_EQ(m.params, (BridgeParams{{"bundleid", "loadADMob"}}));
      }
    }
    // The bar starts at 1 s and fills evenly over load seconds, so half of load later it stands at
    // 50 %. For mode 2 that is 1 + 2.5 = 3.5 s.
    until(1.0f + c.load / 2.0f);
    ASSERT_TRUE(overlayUp());
    EXPECT_NEAR(screen->getBar()->getPercentage(), 50.0f, 2.0f);
    until(c.fullAt - 0.05f);
    EXPECT_LT(screen->getBar()->getPercentage(), 100.0f);
    EXPECT_TRUE(settings::isOnLoading.get());
    until(c.fullAt + 0.05f);
    // Filling and removal are two separate moments. At the full bar the flag is cleared and
    // "showAd" is sent, yet the overlay stays and the menu is still disabled; both change within
    // the next quarter second.
    ASSERT_TRUE(overlayUp());
    EXPECT_FLOAT_EQ(screen->getBar()->getPercentage(), 100.0f);
    EXPECT_FALSE(settings::isOnLoading.get());
    EXPECT_EQ(countSent("showAd"), 1u);
    EXPECT_TRUE(logged("i am back form hell"));
    EXPECT_FALSE(menu->isEnabled());
    until(c.fullAt + 0.25f);
    EXPECT_FALSE(overlayUp());
    EXPECT_EQ(screen->getOverlay(), nullptr);
    EXPECT_TRUE(menu->isEnabled());
  }
}

TEST_F(LoadAdTest, ModeThreeIsGoneAfterFourTenthsWhateverLoadAndShowSay) {
  // Under the timing of modes 1 and 2 a load of 9 would keep the bar filling until 10 s. The
  // overlay being gone by 0.45 s shows that mode 3 uses neither value.
  install(3, 9, 9);
  until(0.15f);
  EXPECT_EQ(countSent("loadAdMobInterstitial"), 0u);
  until(0.25f);
  EXPECT_EQ(countSent("loadAdMobInterstitial"), 1u);
  EXPECT_TRUE(overlayUp());
  until(0.35f);
  EXPECT_TRUE(overlayUp());
  until(0.45f);
  EXPECT_FALSE(overlayUp());
  EXPECT_TRUE(menu->isEnabled());
  EXPECT_FALSE(settings::isOnLoading.get());
  EXPECT_TRUE(logged("i am back form another hell"));
  EXPECT_EQ(sentNames(), (std::vector<std::string>{"hideAd", "requestAdMobInterstitial", "loadAdMobInterstitial", "showAd"}));
}

TEST_F(LoadAdTest, OtherModesLeaveTheOverlayForTheHostToClose) {
  // Values on both sides of the handled range 1 to 3, a negative one included.
  for (int mode : {0, 4, -1}) {
    runScreen(ProbeScreen::createScene());
    screen = runningLayerAs<ProbeScreen>();
    menu = stage::Menu::create();
    screen->addChild(menu);
    t0 = now();
    install(mode, 5, 1);
    // Far beyond the 6 s at which load 5 would fill the bar in mode 2, so no slow timer is
    // mistaken for none.
    until(30.0f);
    EXPECT_TRUE(overlayUp()) << mode;
    EXPECT_FALSE(menu->isEnabled()) << mode;
    EXPECT_TRUE(settings::isOnLoading.get()) << mode;
    EXPECT_EQ(countSent("loadAdMobInterstitial"), 0u) << mode;
    // Called directly rather than by its host name, because the interstitial step, which registers
    // that name, does not run in these modes.
    screen->onCloseReturn(screen, nullptr);
    EXPECT_FALSE(overlayUp()) << mode;
    EXPECT_TRUE(menu->isEnabled()) << mode;
    EXPECT_FALSE(settings::isOnLoading.get()) << mode;
  }
}

TEST_F(LoadAdTest, HostClosingTheInterstitialRemovesTheOverlayAndStopsTheBar) {
  install(2, 5, 1);
  until(3.0f);  // "onCloseReturn" is registered since 2 s
  hostCalls("onCloseReturn");
  frames(1);
  EXPECT_TRUE(logged("i am called onCloseReturn"));
  EXPECT_FALSE(overlayUp());
  EXPECT_TRUE(menu->isEnabled());
  EXPECT_FALSE(settings::isOnLoading.get());
  // The later checks must see only what happens after the close. The clock then runs to 8 s, past
  // the 6 s at which the bar would have sent "showAd".
  clearRecords();
  until(8.0f);
  EXPECT_EQ(countSent("showAd"), 0u) << "the bar's sequence was stopped";
  EXPECT_FALSE(logged("i am back form hell"));
}

TEST_F(LoadAdTest, CloseAfterTheOverlayIsGoneOnlyRescalesAndClearsTheFlag) {
  install(3, 5, 1);
  until(0.5f);
  ASSERT_FALSE(overlayUp());
  // The count is kept to show that a late close neither adds nor removes a child of the screen.
  const size_t children = screen->getChildrenCount();
  // Sets up the expected scale: a frame 1000 high less an adData of 100 leaves 900 / 1000 = 0.9.
  stage::Director::getInstance()->getOpenGLView()->setFrameSize(1500, 1000);
  settings::scaleY.set(true);
  settings::adData.set(100);
  // Flag and menu are put into their loading state by hand, so the test can tell that the late
  // close clears the one and leaves the other.
  settings::isOnLoading.set(true);
  menu->setEnabled(false);
  hostCalls("onCloseReturn");
  frames(1);
  EXPECT_NEAR(screen->getScaleY(), 0.9f, 1e-5f);
  EXPECT_FALSE(settings::isOnLoading.get());
  EXPECT_EQ(screen->getChildrenCount(), children);
  EXPECT_FALSE(menu->isEnabled()) << "only the rescale and the flag take effect";
}

TEST_F(LoadAdTest, ReturnFromADOnlyLogsAndIsReplacedByOnCloseReturn) {
  install(2, 5, 1);
  hostCalls("returnFromAD");
  frames(1);
  EXPECT_TRUE(logged("i am called returnFromAD"));
  EXPECT_TRUE(overlayUp());
  until(2.1f);  // the interstitial step replaced the group "AdSelectors"
  // Without this the line logged by the first call would still be found, and the last check would
  // fail.
  logs.clear();
  hostCalls("returnFromAD");
  frames(1);
  EXPECT_FALSE(logged("i am called returnFromAD"));
}

// A listener of the screen itself (the tools' handler) and one of a node drawn above the
// overlay (the exit dialog): only the second hears a tap while the overlay is up, and the
// screen hears taps again once it is gone.
TEST_F(LoadAdTest, TheOverlaySwallowsTouchesMeantForTheScreenBeneath) {
  int heardByScreen = 0, heardAbove = 0;
  auto listen = [](stage::Node* node, int* count) {
    auto* listener = stage::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Counts the touch and claims it. Together with swallowing, this stops the touch from reaching
    // listeners that are asked later.
    listener->onTouchBegan = [count](stage::Touch*, stage::Event*) { return ++*count, true; };
    stage::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
  };
  listen(screen, &heardByScreen);
  stage::Node* above = stage::Node::create();
  // Order 30 places this node above the overlay, which sits at 9.
  screen->addChild(above, 30);
  install(2, 5, 1);
  struct Case { float at; bool aboveListens; int screenHears, aboveHears; };
  // The expected numbers are running totals, not counts per tap: the one tap heard above at 3.1 s
  // remains 1 in the rows that follow.
  const Case cases[] = {
      {0.1f, false, 0, 0},  // a tap on the dark screen at entry
      {3.0f, false, 0, 0},  // mid-way, the bar filling
      {3.1f, true, 0, 1},   // what is drawn above the overlay is asked first
      {6.1f, false, 0, 1},  // the bar is full, the overlay still up
      {6.3f, false, 1, 1},  // the overlay is gone: the screen hears again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("at " + std::to_string(c.at) + " s");
    until(c.at);
    if (c.aboveListens) listen(above, &heardAbove);
    tap(stage::Vec2(480, 320));
    EXPECT_EQ(heardByScreen, c.screenHears);
    EXPECT_EQ(heardAbove, c.aboveHears);
    // The listener above would swallow the taps of the remaining rows too, so it lives for its own
    // row only.
    if (c.aboveListens) stage::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(above);
  }
}

TEST_F(LoadAdTest, AMissingMenuIsFine) {
  // install() always passes the menu, hence the direct call. Load and show need no values, since
  // mode 3 does not use them.
  settings::useCase.set(3);
  screen->loadInterAd(screen, nullptr);
  until(0.5f);
  EXPECT_FALSE(overlayUp());
}

}  // namespace
