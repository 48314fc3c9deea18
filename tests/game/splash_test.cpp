// splash_test.cpp: the start-up chain — the policy screen's defaults, the splash screen's
// reset of the promotion state, its logo and jingle, and the hand-over to the main menu.
#include <string>

#include "framework/settings_keys.h"
#include "game_fixture.h"
#include "menus/policy.h"
#include "menus/splash.h"
#include "stage/director.h"
#include "stage/particles.h"
#include "stage/user_default.h"

namespace {

using Kind = stage::AudioCall::Kind;

// Adds two things to the game fixture: a wait on the virtual clock, and exact counts over the
// recorded sounds and log lines. Exact counts let a test tell "not yet" (0) from "once" (1) and
// from an unwanted repeat (2).
class SplashTest : public GameWorld {
 protected:
  // Runs frames until the running screen is `name`; the virtual time then, or -1.
  float timeWhenScreenIs(const std::string& name, float limit) {
    // `limit` is compared with the clock itself, so it is a point in time and not a span from the
    // call: with the splash found at 0.4, a limit of 10.0 leaves 9.6 s. The name is read before a
    // frame is run, so a screen that is already running costs no time.
    while (now() < limit) {
      if (runningScreenName() == name) return now();
      frames(1);
    }
    return -1;
  }

  size_t effectsOf(const std::string& path) const {
    size_t n = 0;
    for (const stage::AudioCall& call : audioCallsOf(Kind::PlayEffect)) n += call.path == path;
    return n;
  }

  size_t logCount(const std::string& message) const {
    size_t n = 0;
    // The whole message must match; each match adds 1, as a bool counts as 0 or 1.
    for (const LogLine& line : logs) n += line.message == message;
    return n;
  }
};

TEST_F(SplashTest, TheChainRunsPolicySplashAndMainMenuOnItsTimetable) {
  runScreen(Policy::createScene());
  const float splash = timeWhenScreenIs("Splash", 2.0f);
  EXPECT_NEAR(splash, 0.4f, 0.05f);
  const float menu = timeWhenScreenIs("MainMenu", 10.0f);
  // Stops here if the menu never came, since the -1 would make the difference below meaningless.
  ASSERT_GT(menu, 0);
  // 5.0 s after entering, then 1.0 s to the fade, which runs 0.5 s: about 6.5 s in all.
  EXPECT_NEAR(menu - splash, 6.0f, 0.1f);
  // The menu counts as the running screen from the start of the fade, so the 6.0 s above ends
  // where the fade begins; the 6.5 s below includes it.
  EXPECT_TRUE(stage::Director::getInstance()->isInTransition());
  finishTransition();
  EXPECT_EQ(runningScreenName(), "MainMenu");
  EXPECT_NEAR(now() - splash, 6.5f, 0.15f);
  EXPECT_EQ(logCount("load next scene crash"), 1u);
}

TEST_F(SplashTest, EveryStartShowsTheSplashWithTheDefaultsWhateverWasStored) {
  stage::UserDefault* store = stage::UserDefault::getInstance();
  // The stored values that are checked again below differ from the expected ones, so a value left
  // alone fails: `useCase` goes in as 3 and must come out as 2.
  store->setBoolForKey("scaleY", true);
  store->setIntegerForKey("adData", 120);
  store->setBoolForKey("soundState", false);
  store->setBoolForKey("effectState", false);
  store->setBoolForKey("touchState", false);
  store->setBoolForKey("bannerAllowed", true);
  store->setIntegerForKey("useCase", 3);
  store->setIntegerForKey("load", 9);
  store->setIntegerForKey("show", 4);
  store->setStringForKey("rulesMetaResponce", "old rules");
  store->setStringForKey("rulesExitMetaResponce", "old exit rules");
  store->setStringForKey("exitImagePath", "/old/exit.png");
  store->setStringForKey("adImagePath", "/old/ad.png");
  store->setStringForKey("newImagePath", "/old/new.png");
  store->setBoolForKey("laodingImages", false);
  store->setBoolForKey("downloadAdImageComplete", true);
  store->setBoolForKey("downloadExitImageComplete", true);
  store->setBoolForKey("downloadThumbImageComplete", true);

  runScreen(Policy::createScene());
  ASSERT_GT(timeWhenScreenIs("Splash", 2.0f), 0);

  EXPECT_FALSE(settings::scaleY.get());
  EXPECT_EQ(settings::adData.get(), 0);
  EXPECT_TRUE(settings::soundState.get());
  EXPECT_TRUE(settings::effectState.get());
  // Not stored above, and the fallback is false, so only a written true passes.
  EXPECT_TRUE(store->getBoolForKey("firstStart", false));
  EXPECT_TRUE(settings::touchState.get());
  EXPECT_FALSE(settings::bannerAllowed.get());
  EXPECT_EQ(settings::useCase.get(), 2);
  EXPECT_EQ(settings::load.get(), 5);
  EXPECT_EQ(settings::show.get(), 1);
  for (const char* key : {"rulesMetaResponce", "rulesExitMetaResponce", "exitImagePath", "adImagePath", "newImagePath"}) {
    // The expected value is the text "NULL"; the fallback "missing" shows up a key that was
    // removed or never written.
    EXPECT_EQ(store->getStringForKey(key, "missing"), "NULL") << key;
  }
  EXPECT_FALSE(settings::downloadAdImageComplete.get());
  EXPECT_FALSE(settings::downloadExitImageComplete.get());
  EXPECT_FALSE(settings::downloadThumbImageComplete.get());
}

TEST_F(SplashTest, TheLogoPlaysAtTheEndOfTheFadeAndTheJingleASecondLater) {
  runScreen(Splash::createScene());
  Splash* splash = runningLayerAs<Splash>();
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->getLogo()->getPosition(), stage::Vec2(480, 320));
  EXPECT_EQ(splash->getLogo()->getAnchorPoint(), stage::Vec2(0.5f, 0.5f));
  EXPECT_EQ(splash->getPodiumParticles()->getPosition(), stage::Vec2(480, 270));
  EXPECT_EQ(splash->getCandyParticles()->getPosition(), stage::Vec2(480, 260));
  EXPECT_EQ(splash->getPodiumParticles()->getLocalZOrder(), 6);
  EXPECT_TRUE(splash->getLogoTimeline()->isPlaying());  // "timeLineSN"
  EXPECT_TRUE(splash->getLogoTimeline()->hasAnimation(Splash::kLogoAnimation));
  EXPECT_FALSE(splash->getPodiumParticles()->isActive());

  // 0.9 s and then 1.1 s bracket the one-second mark: no jingle before it, exactly one after it,
  // with the podium particles started by then.
  advance(0.9f);
  EXPECT_EQ(effectsOf(Splash::kJingle), 0u);
  advance(0.2f);
  EXPECT_EQ(effectsOf(Splash::kJingle), 1u);
  EXPECT_TRUE(splash->getPodiumParticles()->isActive());
  EXPECT_FALSE(splash->getCandyParticles()->isActive());  // never started
}

TEST_F(SplashTest, ASecondRequestForTheNextScreenDoesNothing) {
  runScreen(Splash::createScene());
  Splash* splash = runningLayerAs<Splash>();
  // No frame runs between the two calls, so the first must block the second at once, not when the
  // screen changes.
  splash->loadNextScene();
  splash->loadNextScene();
  EXPECT_TRUE(splash->isNextRequested());
  EXPECT_EQ(logCount("load next scene crash"), 1u);
  advance(0.9f);
  EXPECT_FALSE(stage::Director::getInstance()->isInTransition());
  advance(0.2f);
  EXPECT_TRUE(stage::Director::getInstance()->isInTransition());
  EXPECT_EQ(runningScreenName(), "MainMenu");
  finishTransition();
  // With the 1.1 s above and the fade, this passes 5 s after the splash's entry, when its timer
  // would have fired.
  advance(5.0f);  // the splash's own 5 s timer went with it: no second request
  EXPECT_EQ(logCount("load next scene crash"), 1u);
  EXPECT_EQ(runningScreenName(), "MainMenu");
}

TEST_F(SplashTest, TheTimerCountsFromEnteringTheStage) {
  stage::Scene* scene = Splash::createScene();
  // Holds the scene through the frames run before the director takes it; the release below gives
  // this reference back.
  scene->retain();
  advance(2.0f);  // built, not yet on stage
  stage::Director::getInstance()->runWithScene(scene);
  scene->release();
  // This is 6.9 s after building but 4.9 s after entering, so a timer counting from the build
  // would already have logged.
  advance(4.9f);
  EXPECT_EQ(logCount("load next scene crash"), 0u);
  advance(0.2f);
  EXPECT_EQ(logCount("load next scene crash"), 1u);
}

}  // namespace
