// main_menu_test.cpp: the title screen — entering, the intro, the characters' cycle, and
// the touches on more games, play and the title.
#include <string>

#include "framework/settings_keys.h"
#include "game_fixture.h"
#include "menus/main_menu.h"
#include "stage/director.h"
#include "stage/host.h"
#include "stage/menu.h"
#include "stage/particles.h"
#include "stage/scene.h"
#include "stage/sprite.h"

namespace {

using Kind = stage::AudioCall::Kind;

// Drives the real title screen through the game fixture: a test opens the menu, moves the
// fixture's clock to a chosen moment, taps, and reads the result from the menu's nodes and
// timelines or from the records of sounds and opened links. Moments are given as absolute times
// that only go up within a test. They sit on both sides of an expected change, so each pair of
// checks brackets when it happens. A test that counts sounds after the intro first calls
// clearRecords, because the intro plays sounds of its own.
class MainMenuTest : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    // The sound flag must be on before the menu is built: with it off, playbackGroundMusic starts
    // nothing and the entering test would find no music call.
    settings::soundState.set(true);
    // The list of opened links belongs to the host, not to the fixture, so it is emptied here; the
    // more-games test counts exactly one entry.
    stage::host::clearOpenedURLs();
  }

  MainMenu* openMenu() {
    runScreen(MainMenu::createScene());
    return runningLayerAs<MainMenu>();
  }

  // Takes an absolute time and advances by the difference, so small overshoots do not add up over
  // a long test. After advanceTo(1.1f), advanceTo(1.6f) moves about 0.5 seconds. The target must
  // lie ahead of now(), or the step would be negative.
  void advanceTo(float seconds) { advance(seconds - now()); }

  // The bounding box is in the parent's coordinates, so the parent does the conversion to the
  // world point a tap needs. The node must already have a parent.
  static stage::Vec2 centreOf(const stage::Node* node) {
    const stage::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
  }

  // Adds one for each matching call, since a true comparison counts as 1. The count runs from the
  // last clearRecords.
  size_t effectsOf(const std::string& path) const {
    size_t n = 0;
    for (const stage::AudioCall& call : audioCallsOf(Kind::PlayEffect)) n += call.path == path;
    return n;
  }

  // Frame ranges of cashier.csb and customer1.csb.
  static bool inRange(const stage::Timeline* t, int start, int end) {
    // Both ends count as inside. The ranges used below leave gaps, such as frames 201 to 209, so
    // no frame can belong to two animations.
    return t->getCurrentFrame() >= start && t->getCurrentFrame() <= end;
  }
  static bool playsAni1(const stage::Timeline* t) { return inRange(t, 0, 200); }
  static bool playsAni2(const stage::Timeline* t) { return inRange(t, 210, 410); }
  static bool breathes(const stage::Timeline* t) { return inRange(t, 420, 540); }
};

TEST_F(MainMenuTest, EnteringSetsTheMenuUpInItsOrder) {
  // The three settings start with values opposite to the expected ones, so the checks below pass
  // only if entering the menu really writes them.
  settings::HandPointerPosition.set(7);
  settings::bannerAllowed.set(false);
  settings::isOnMain.set(false);
  MainMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);

  const auto music = audioCallsOf(Kind::PlayMusic);
  ASSERT_FALSE(music.empty());
  EXPECT_EQ(music.front().path, "sounds/bg.mp3");
  EXPECT_TRUE(music.front().loop);
  ASSERT_NE(menu->getSoundButton(), nullptr);
  EXPECT_EQ(menu->getSoundButton()->getPosition(), stage::Vec2(50, 524));
  EXPECT_EQ(menu->getHeartSparkle()->getLocalZOrder(), 6);
  EXPECT_FALSE(menu->getHeartSparkle()->isActive());
  EXPECT_EQ(menu->getRoot()->getParent(), menu);
  EXPECT_EQ(menu->getRoot()->getLocalZOrder(), 0);
  EXPECT_EQ(settings::HandPointerPosition.get(), 0);
  EXPECT_TRUE(settings::bannerAllowed.get());
  EXPECT_TRUE(settings::isOnMain.get());
  // The fallback is true, so a key that was never written fails here; only a stored false passes.
  EXPECT_FALSE(stage::UserDefault::getInstance()->getBoolForKey("isAdShowing", true));
  EXPECT_EQ(countSent("hideAd"), 1u);
  EXPECT_FLOAT_EQ(menu->getScaleY(), 1.0f);
  ASSERT_NE(menu->getPanel(), nullptr);
  EXPECT_EQ(menu->getPanel()->getParent(), menu);
  EXPECT_EQ(menu->getPanel()->getLocalZOrder(), 30);
  for (const auto* timeline : {menu->getMainTimeline(), menu->getPlayTimeline(), menu->getMoreGamesTimeline(),
                               menu->getTitleTimeline(), menu->getCashierTimeline(), menu->getCustomerTimeline()}) {
    ASSERT_NE(timeline, nullptr);
    EXPECT_NE(timeline->getTarget(), nullptr);
  }
  EXPECT_EQ(menu->getPlayTimeline()->getTarget(), menu->getPlayButton());
  EXPECT_EQ(menu->getCashierTimeline()->getTarget(), menu->getCashier());
  EXPECT_EQ(menu->getCustomerTimeline()->getTarget(), menu->getCustomer());
}

// The body is centred on its node: 960 by 840 around (480, 420) runs from (0, 0) to (960, 840).
// Taking off the 200 points above leaves a screen 640 high.
TEST_F(MainMenuTest, TheEdgeBoxEnclosesTheScreenAndTwoHundredPointsAbove) {
  MainMenu* menu = openMenu();
  stage::PhysicsBody* body = stage::getPhysicsBody(menu->getEdgeNode());
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->getBoxSize(), stage::Size(960, 840));
  EXPECT_FLOAT_EQ(body->getBorder(), 3.0f);
  EXPECT_EQ(menu->getEdgeNode()->getPosition(), stage::Vec2(480, 420));
  EXPECT_NE(runningScene()->getPhysicsWorld(), nullptr);
}

// The picture number is the whole seconds modulo four: 1.5 gives 1, 3.5 gives 3, and 4.5 wraps
// round to 0. Reading at the half second stays clear of the moment of change.
TEST_F(MainMenuTest, ThePriceSignTurnsItsFourFramesOncePerSecond) {
  MainMenu* menu = openMenu();
  advanceTo(1.5f);
  EXPECT_NE(menu->getPrice()->getTexture()->getPath().find("price/1.png"), std::string::npos);
  advanceTo(3.5f);
  EXPECT_NE(menu->getPrice()->getTexture()->getPath().find("price/3.png"), std::string::npos);
  advanceTo(4.5f);
  EXPECT_NE(menu->getPrice()->getTexture()->getPath().find("price/0.png"), std::string::npos);
}

// Brackets the steps of the intro: the greeting falls between 0.9 and 1.1 seconds, the timelines
// are running by 1.6, and the title accepts touches only later, by 2.6.
TEST_F(MainMenuTest, TheIntroGreetsThenStartsTheCharactersAndTheButtons) {
  MainMenu* menu = openMenu();
  advanceTo(0.9f);
  EXPECT_EQ(effectsOf("sounds/main-page/welcome.mp3"), 0u);
  advanceTo(1.1f);
  EXPECT_EQ(effectsOf("sounds/main-page/welcome.mp3"), 1u);
  EXPECT_FALSE(menu->getTitleTimeline()->isPlaying());
  advanceTo(1.6f);
  EXPECT_TRUE(menu->getTitleTimeline()->isPlaying());
  EXPECT_TRUE(menu->getPlayTimeline()->isPlaying());
  EXPECT_TRUE(menu->getMoreGamesTimeline()->isPlaying());
  EXPECT_TRUE(menu->getCashierTimeline()->isPlaying());
  EXPECT_FALSE(menu->isTitleReady());
  advanceTo(2.6f);
  EXPECT_TRUE(menu->isTitleReady());
}

TEST_F(MainMenuTest, TheCharactersTakeTurnsInATenSecondCycle) {
  MainMenu* menu = openMenu();
  const stage::Timeline* cashier = menu->getCashierTimeline();
  const stage::Timeline* customer = menu->getCustomerTimeline();
  const float start = 1.5f;  // the intro calls girlAnimations
  // The second pass, ten seconds on, shows that the cycle repeats. The checks fall at 2.0, 5.4 and
  // 8.7 seconds, then at 12.0, 15.4 and 18.7.
  for (float cycle : {0.0f, 10.0f}) {
    advanceTo(start + cycle + 0.5f);
    EXPECT_TRUE(playsAni1(cashier) && playsAni2(customer)) << cycle;
    advanceTo(start + cycle + 3.9f);
    EXPECT_TRUE(playsAni2(cashier) && playsAni1(customer)) << cycle;
    advanceTo(start + cycle + 7.2f);
    EXPECT_TRUE(breathes(cashier) && breathes(customer)) << cycle;
  }
}

TEST_F(MainMenuTest, TheTitleGreetsAtMostOnceEveryTwoAndAHalfSeconds) {
  MainMenu* menu = openMenu();
  const stage::Vec2 title = centreOf(menu->getTitle());
  advanceTo(2.3f);
  // Drops the intro's own greeting from the record, so the counts below come from taps alone.
  clearRecords();
  tap(title);  // before the intro has made the title ready
  EXPECT_EQ(effectsOf("sounds/main-page/welcome.mp3"), 0u);

  advanceTo(2.7f);
  tap(title);
  EXPECT_EQ(effectsOf("sounds/main-page/welcome.mp3"), 1u);
  EXPECT_FALSE(menu->isTitleReady());
  frames(1);
  EXPECT_GE(menu->getTitleTimeline()->getCurrentFrame(), 150);  // "onTouch"

  // About 2.3 seconds after the accepted tap at 2.7, so still too early; 5.3 is about 2.6 seconds
  // after it and greets again.
  advanceTo(5.0f);
  tap(title);
  EXPECT_EQ(effectsOf("sounds/main-page/welcome.mp3"), 1u);
  advanceTo(5.3f);
  tap(title);
  EXPECT_EQ(effectsOf("sounds/main-page/welcome.mp3"), 2u);
}

TEST_F(MainMenuTest, MoreGamesOpensTheMakersStorePageAndTheMenuRunsOn) {
  MainMenu* menu = openMenu();
  advanceTo(3.0f);
  clearRecords();
  tap(centreOf(menu->getMoreGames()));
  ASSERT_EQ(stage::host::openedURLs().size(), 1u);
  EXPECT_EQ(stage::host::openedURLs().front(), "market://search?q=pub:Quillfen");
  ASSERT_FALSE(audioCallsOf(Kind::StopAllEffects).empty());
  EXPECT_EQ(effectsOf("sounds/selection.mp3"), 1u);
  // Playing on would have begun a transition by about 1.1 seconds and turned scene touch off at
  // once; here neither may happen.
  advance(1.0f);
  EXPECT_FALSE(stage::Director::getInstance()->isInTransition());
  EXPECT_EQ(runningScreenName(), "MainMenu");
  EXPECT_TRUE(MainMenu::isSceneTouchEnable());
}

TEST_F(MainMenuTest, PlayTouchedTwiceStartsOneHandOverAfterItsAnimation) {
  MainMenu* menu = openMenu();
  advanceTo(3.0f);
  clearRecords();
  const stage::Vec2 play = centreOf(menu->getPlayButton());
  tap(play);
  // The first tap has already turned scene touch off, so this one must add neither a second sound
  // nor a second hand-over.
  tap(play);
  EXPECT_EQ(effectsOf("sounds/selection.mp3"), 1u);
  EXPECT_FALSE(MainMenu::isSceneTouchEnable());
  frames(1);
  EXPECT_GE(menu->getPlayTimeline()->getCurrentFrame(), 70);  // "touchOnPlay"
  // The transition has to start between 0.9 and about 1.1 seconds after the tap, which leaves the
  // button's animation time to show.
  advance(0.9f);
  EXPECT_FALSE(stage::Director::getInstance()->isInTransition());
  advance(0.2f);
  EXPECT_TRUE(stage::Director::getInstance()->isInTransition());
  EXPECT_EQ(runningScreenName(), "GamePlaySceneSelection");
  // No action may be left on the menu that could fire during or after the hand-over. This is the
  // last use of menu, before finishTransition completes the change.
  EXPECT_EQ(menu->getNumberOfRunningActions(), 0u);
  finishTransition();
  EXPECT_EQ(runningScreenName(), "GamePlaySceneSelection");
}

TEST_F(MainMenuTest, TheHeartSparkleFollowsTheFingerAndStopsWhenItLifts) {
  MainMenu* menu = openMenu();
  advanceTo(3.0f);
  stage::ParticleSystem* sparkle = menu->getHeartSparkle();
  touchDown(stage::Vec2(150, 600));
  EXPECT_TRUE(sparkle->isActive());
  EXPECT_EQ(sparkle->getPosition(), stage::Vec2(150, 600));
  touchMove(stage::Vec2(200, 580));
  EXPECT_EQ(sparkle->getPosition(), stage::Vec2(200, 580));
  touchUp();
  EXPECT_FALSE(sparkle->isActive());
}

TEST_F(MainMenuTest, TouchesAreIgnoredWhileSceneTouchIsOff) {
  MainMenu* menu = openMenu();
  advanceTo(3.0f);
  // The switch is static, so it is set on the class and not on this menu object. It comes after
  // the intro, so the title being unready cannot be what blocks the tap.
  MainMenu::disableSceneTouch();
  clearRecords();
  tap(centreOf(menu->getMoreGames()));
  EXPECT_FALSE(menu->getHeartSparkle()->isActive());
  EXPECT_TRUE(stage::host::openedURLs().empty());
  EXPECT_EQ(effectsOf("sounds/selection.mp3"), 0u);
}

}  // namespace
