// game_application_test.cpp: the start-up steps and their order, the native start, the
// policy screen's defaults in their order and its hand-over, and the frame loop around
// the background.
#include <memory>
#include <string>
#include <vector>

#include "app/game_application.h"
#include "app/native_start.h"
#include "framework/settings_keys.h"
#include "game_fixture.h"
#include "menus/policy.h"
#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/glview.h"
#include "stage/user_default.h"

namespace {

// Launches the application inside the headless world and checks what it leaves in the shared
// director, view, file utils and store. launch() empties the search paths beforehand, so the paths
// found later come from the launch itself. Order tests call recordWrites() before the act, because
// writes made earlier are not recorded. The launch builds the policy screen, one frame brings it
// on stage, and further virtual time leads to its hand-over to Splash.
class GameApplicationTest : public GameWorld {
 protected:
  // Every set on the shared store from now on, as "key=value" (the value read as text).
  std::vector<std::string>& recordWrites() {
    stage::UserDefault* store = stage::UserDefault::getInstance();
    // The callback keeps `this` and the store pointer, so both must live while writes can happen;
    // TearDown destroys the store before the fixture's members go.
    store->setWriteObserver([this, store](const std::string& key) {
      // The value is read back as text, so a bool set to false shows as "scaleY=0"; a key without
      // a value would show as "?".
      writes.push_back(key + "=" + store->getStringForKey(key.c_str(), "?"));
    });
    return writes;
  }
  std::vector<std::string> writes;

  void launch() {
    stage::FileUtils::getInstance()->setSearchPaths({});
    ASSERT_TRUE(app.applicationDidFinishLaunching());
  }
  GameApplication app;
};

TEST_F(GameApplicationTest, AsksForTheContextAttributesInOrder) {
  // Start values that differ from the expected ones in each of the six fields, so a field the call
  // leaves untouched is noticed.
  stage::GLView::setGLContextAttrs({5, 6, 5, 0, 16, 0});
  app.initGLContextAttrs();
  const stage::GLContextAttrs a = stage::GLView::getGLContextAttrs();
  EXPECT_EQ((std::vector<int>{a.redBits, a.greenBits, a.blueBits, a.alphaBits, a.depthBits, a.stencilBits}),
            (std::vector<int>{8, 8, 8, 8, 24, 8}));
}

TEST_F(GameApplicationTest, LaunchSetsUpTheViewAndRunsThePolicyScreen) {
  stage::Director* director = stage::Director::getInstance();
  // Stats on and 1/60 s differ from what is expected, so the checks below pass because of the
  // launch and not by default.
  director->setDisplayStats(true);
  director->setAnimationInterval(1.0 / 60);
  launch();
  EXPECT_FALSE(director->isDisplayStats());
  EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 30);
  stage::GLView* view = director->getOpenGLView();
  EXPECT_EQ(view->getDesignResolutionSize(), stage::Size(960, 640));
  EXPECT_EQ(view->getResolutionPolicy(), stage::ResolutionPolicy::ExactFit);
  EXPECT_EQ(stage::FileUtils::getInstance()->getSearchPaths(),
            (std::vector<std::string>{"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"}));
  frames(1);
  EXPECT_EQ(runningScreenName(), "Policy");
  EXPECT_FALSE(director->isInTransition()) << "the first scene runs without a transition";
}

TEST_F(GameApplicationTest, LaunchCreatesTheViewOnlyWhenThereIsNone) {
  stage::Director* director = stage::Director::getInstance();
  stage::GLView* existing = director->getOpenGLView();
  launch();
  EXPECT_EQ(director->getOpenGLView(), existing);

  // The reset leaves the director without a view, so this launch has to make one; its name shows
  // that it came from the launch.
  stage::Director::reset();
  launch();
  ASSERT_NE(director->getOpenGLView(), nullptr);
  EXPECT_EQ(director->getOpenGLView()->getViewName(), "thisGame");
}

TEST_F(GameApplicationTest, EveryStartResetsTheDefaultsAndTheInterstitialMarker) {
  stage::UserDefault* store = stage::UserDefault::getInstance();
  store->setBoolForKey("isAdLoaded", true);
  store->setBoolForKey("soundState", false);  // the child switched the music off last time
  store->setBoolForKey("scaleY", true);
  store->setIntegerForKey("useCase", 9);
  launch();
  // The fallback is true, so a missing key would fail as well: the launch must have stored false.
  EXPECT_FALSE(store->getBoolForKey("isAdLoaded", true));
  EXPECT_TRUE(settings::soundState.get());
  EXPECT_FALSE(settings::scaleY.get());
  EXPECT_EQ(settings::useCase.get(), 2);
}

// The ten start-up defaults, as the policy screen writes them.
const std::vector<std::string> kStartupDefaults = {"scaleY=0",     "adData=0",      "soundState=1", "effectState=1",
                                                   "firstStart=1", "touchState=1",  "bannerAllowed=0", "useCase=2",
                                                   "load=5",       "show=1"};

TEST_F(GameApplicationTest, PolicyWritesTheStartupDefaultsInTheirOrder) {
  recordWrites();
  ASSERT_NE(Policy::createScene(), nullptr);
  // touchState=1 appears twice in the result, first from construction and again as the sixth
  // default, which makes eleven writes.
  std::vector<std::string> expected = {"touchState=1"};  // every screen's construction
  expected.insert(expected.end(), kStartupDefaults.begin(), kStartupDefaults.end());
  EXPECT_EQ(writes, expected);
}

TEST_F(GameApplicationTest, TheInterstitialMarkerIsWrittenAfterThePolicyScreenIsBuilt) {
  recordWrites();
  launch();
  // Keeps the iterator arithmetic below in range: the tail is the last eleven writes, ten defaults
  // and the marker.
  ASSERT_GE(writes.size(), kStartupDefaults.size() + 1);
  const std::vector<std::string> tail(writes.end() - kStartupDefaults.size() - 1, writes.end());
  std::vector<std::string> expected = kStartupDefaults;
  expected.push_back("isAdLoaded=0");
  EXPECT_EQ(tail, expected) << "launching writes nothing between the defaults and the marker, nor after it";
}

TEST_F(GameApplicationTest, PolicyHandsOverFourTenthsAfterEntering) {
  launch();
  frames(1);
  // At 1/30 s a frame, the two checks fall 9 and 15 frames after entering, on either side of 0.4 s
  // at frame 12.
  advance(0.3f);
  EXPECT_FALSE(stage::Director::getInstance()->isInTransition());
  advance(0.2f);
  EXPECT_TRUE(stage::Director::getInstance()->isInTransition());
  finishTransition();
  EXPECT_EQ(runningScreenName(), "Splash");
}

TEST_F(GameApplicationTest, BackgroundStopsTheClockAndForegroundResumesWithoutSkipping) {
  launch();
  frames(1);
  advance(0.2f);
  app.applicationDidEnterBackground();
  EXPECT_FALSE(stage::Director::getInstance()->isAnimating());
  advance(5.0f);
  EXPECT_EQ(runningScreenName(), "Policy");
  EXPECT_FALSE(stage::Director::getInstance()->isInTransition());
  app.applicationWillEnterForeground();
  EXPECT_TRUE(stage::Director::getInstance()->isAnimating());
  advance(0.1f);
  EXPECT_FALSE(stage::Director::getInstance()->isInTransition()) << "0.3 s of running time so far";
  advance(0.2f);
  EXPECT_TRUE(stage::Director::getInstance()->isInTransition());
}

TEST_F(GameApplicationTest, NativeStartLogsUnderMainAndMakesTheApplication) {
  logs.clear();
  std::unique_ptr<stage::Application> started(nativeStart());
  EXPECT_NE(dynamic_cast<GameApplication*>(started.get()), nullptr);
  // The fixture's own app already exists, so this also shows that the latest application made
  // becomes the shared instance.
  EXPECT_EQ(stage::Application::getInstance(), started.get());
  std::vector<LogLine> mainLines;
  for (const LogLine& line : logs)
    if (line.tag == "main") mainLines.push_back(line);
  ASSERT_EQ(mainLines.size(), 1u);
  EXPECT_EQ(mainLines[0].level, stage::LogLevel::Debug);
}

}  // namespace
