// level_up_test.cpp: the level-complete popup over a running screen, and the hand-over by
// scene number.
#include <string>

#include "framework/settings_keys.h"
#include "game_fixture.h"
#include "menus/level_selection.h"
#include "menus/exit_menu.h"
#include "menus/level_up.h"
#include "probe_screen.h"
#include "stage/director.h"
#include "stage/event.h"
#include "stage/menu.h"
#include "stage/particles.h"
#include "stage/sprite.h"
#include "stand_in_games.h"

namespace {

using Kind = stage::AudioCall::Kind;

// Lies near a corner of the 960 × 640 design area. The test that taps it expects the click sound
// and no transition, so it must stay clear of each button if the layout moves.
constexpr stage::Vec2 kOutsideButtons{80, 600};

// Runs a ProbeScreen for each test and hangs the popup on that screen's layer, as a finished game
// would. Times in these tests count from showLevel().
class LevelUpTest : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    settings::soundState.set(true);  // the sound service restarts music only while it is on
    runScreen(ProbeScreen::createScene());
    // Valid only after runScreen(), because it is looked up from the scene that is running by
    // then.
    host = runningLayerAs<stage::Layer>();
  }

  // Attaches the popup before showLevel(), so its timers and timeline belong to a node in the
  // running scene when the clock advances.
  LevelUp* showPopup(int sceneNumber) {
    LevelUp* popup = LevelUp::createLevelUp(nullptr, host, sceneNumber);
    host->addChild(popup, 20);
    popup->showLevel();
    return popup;
  }

  // A popup whose buttons answer (1.48 s after showLevel), with the records cleared.
  LevelUp* readyPopup(int sceneNumber) {
    LevelUp* popup = showPopup(sceneNumber);
    advance(1.5f);
    // Drops the congratulation sound recorded at about 0.5 s, so that later counts cover only what
    // a tap causes.
    clearRecords();
    return popup;
  }

  // The box is in the space of the button's parent and goes to tap() unconverted. That fits while
  // this space matches the screen, as the root's does: 480 - 960 × 0.5 = 0 and 320 - 640 × 0.5 =
  // 0.
  stage::Vec2 centreOf(const stage::Node* button) const {
    const stage::Rect box = button->getBoundingBox();
    return {box.getMidX(), box.getMidY()};
  }

  size_t effectsOf(const std::string& path) const {
    size_t n = 0;
    for (const stage::AudioCall& call : audioCallsOf(Kind::PlayEffect)) n += call.path == path;
    return n;
  }

  // Whether the music was stopped and "sounds/bg.mp3" started again, in that order.
  bool musicRestarted() const {
    // Once set, the flag stays set, so a start counts only if some stop came before it: start,
    // stop gives false, while stop, start gives true.
    bool stopped = false;
    for (const stage::AudioCall& call : audioCalls) {
      if (call.kind == Kind::StopMusic) stopped = true;
      if (call.kind == Kind::PlayMusic && stopped && call.path == "sounds/bg.mp3") return true;
    }
    return false;
  }

  stage::Layer* host = nullptr;
  // Lives as long as the fixture. The next and replay tests expect "StandInGame" to run afterwards
  // and read the requested number from lastStandInNumber.
  StandInGames standIns;
};

// The popup is neither attached nor shown here, so these are the values that creation alone must
// leave.
TEST_F(LevelUpTest, BuildsOnTheFullScreenRootWithItsBurstsStopped) {
  LevelUp* popup = LevelUp::createLevelUp(nullptr, host, 4);
  ASSERT_NE(popup, nullptr);
  stage::Node* root = popup->getRoot();
  EXPECT_EQ(root->getPosition(), stage::Vec2(480, 320));
  EXPECT_EQ(root->getAnchorPoint(), stage::Vec2(0.5f, 0.5f));
  EXPECT_EQ(root->getContentSize(), stage::Size(960, 640));
  EXPECT_EQ(root->getLocalZOrder(), 15);
  EXPECT_FLOAT_EQ(root->getGlobalZOrder(), 10.0f);
  EXPECT_FALSE(popup->isReady());
  EXPECT_EQ(popup->getSceneNumber(), 4);
  for (const char* name : {"heart0", "heart1", "star"}) {
    // The cast gives null for a missing child and also for a child of another type, so one
    // assertion covers both.
    auto* burst = dynamic_cast<stage::ParticleSystem*>(root->getChildByName(name));
    ASSERT_NE(burst, nullptr) << name;
    EXPECT_FALSE(burst->isActive()) << name;
  }
  ASSERT_NE(popup->getHomeButton(), nullptr);
  ASSERT_NE(popup->getReplayButton(), nullptr);
  ASSERT_NE(popup->getNextButton(), nullptr);
  ASSERT_NE(popup->getCaptureButton(), nullptr);
  ASSERT_NE(popup->getPopupText(), nullptr);
  EXPECT_FALSE(popup->getCaptureButton()->isVisible());
}

TEST_F(LevelUpTest, AMenuPassedInIsDisabledAndHidden) {
  stage::Menu* menu = stage::Menu::create();
  host->addChild(menu);
  // The popup is not kept or shown: disabling the menu has to happen during creation itself. The
  // other tests pass a null menu.
  LevelUp::createLevelUp(menu, host, 2);
  EXPECT_FALSE(menu->isEnabled());
  EXPECT_FALSE(menu->isVisible());
}

// Each event is caught between two checks: heart0 between 0.3 and 0.4 s, heart1 and the sound
// between 0.4 and 0.5 s, readiness between 1.43 and 1.53 s.
TEST_F(LevelUpTest, CongratulatesOnItsTimetableAndAnswersAfter148Seconds) {
  LevelUp* popup = showPopup(3);
  auto* heart0 = dynamic_cast<stage::ParticleSystem*>(popup->getRoot()->getChildByName("heart0"));
  auto* heart1 = dynamic_cast<stage::ParticleSystem*>(popup->getRoot()->getChildByName("heart1"));
  // A burst emits for a moment; its particles show that it was restarted.
  auto restarted = [](const stage::ParticleSystem* burst) { return burst->getParticleCount() > 0; };
  // One frame is 1/30 s, which makes up the difference to the times noted below: 0.033 + 0.27 is
  // about 0.3 s.
  frames(1);
  EXPECT_TRUE(popup->getTimeline()->isPlaying());  // "ToyRewardGiven"

  advance(0.27f);  // 0.3 s
  EXPECT_FALSE(restarted(heart0));
  advance(0.1f);  // 0.4 s
  EXPECT_TRUE(restarted(heart0));
  EXPECT_FALSE(restarted(heart1));
  EXPECT_EQ(effectsOf("sounds/congratulation.mp3"), 0u);
  advance(0.1f);  // 0.5 s
  EXPECT_TRUE(restarted(heart1));
  EXPECT_EQ(effectsOf("sounds/congratulation.mp3"), 1u);

  advance(0.93f);  // 1.43 s
  EXPECT_FALSE(popup->isReady());
  advance(0.1f);  // 1.53 s
  EXPECT_TRUE(popup->isReady());
  const int textStart = 60;  // "TextAni" in levelUpMenu.csb
  EXPECT_TRUE(popup->getTimeline()->isPlaying());
  // Compared with "at least" because playback has already moved on some frames by the time of the
  // check.
  EXPECT_GE(popup->getTimeline()->getCurrentFrame(), textStart);
  auto* star = dynamic_cast<stage::ParticleSystem*>(popup->getRoot()->getChildByName("star"));
  // A burst that has run out is inactive too, so the particle count is checked as well.
  EXPECT_FALSE(star->isActive());
  EXPECT_FALSE(restarted(star));
}

TEST_F(LevelUpTest, TouchesBeforeItIsReadyDoNothing) {
  LevelUp* popup = showPopup(5);
  // This is 0.08 s before the buttons answer. The checks then cover the three traces a home tap
  // leaves: sound, transition and stored number.
  advance(1.4f);
  clearRecords();
  tap(centreOf(popup->getHomeButton()));
  frames(1);
  EXPECT_EQ(effectsOf("sounds/selection.mp3"), 0u);
  EXPECT_FALSE(stage::Director::getInstance()->isInTransition());
  EXPECT_EQ(settings::HandPointerPosition.get(), 0);
}

TEST_F(LevelUpTest, ATouchOutsideTheButtonsOnlyClicksAndIsNotClaimed) {
  readyPopup(5);
  int hostTouches = 0;
  auto* below = stage::EventListenerTouchOneByOne::create();
  // The popup is in front of the host and gets the touch first. If it claimed the touch, this
  // counter would stay at 0.
  below->onTouchBegan = [&](stage::Touch*, stage::Event*) { ++hostTouches; return true; };
  stage::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, host);

  tap(kOutsideButtons);
  frames(1);
  EXPECT_EQ(effectsOf("sounds/selection.mp3"), 1u);
  EXPECT_EQ(hostTouches, 1);
  EXPECT_FALSE(stage::Director::getInstance()->isInTransition());
}

// One row for the home button: the popup's number, and whether leaving it must stop the music and
// start it again.
struct HomeCase {
  int sceneNumber;
  bool musicRestarts;
};

class LevelUpHomeTest : public LevelUpTest, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(LevelUpHomeTest, HomeStoresTheSceneNumberAndOpensTheMap) {
  const HomeCase c = GetParam();
  LevelUp* popup = readyPopup(c.sceneNumber);
  tap(centreOf(popup->getHomeButton()));
  // Read before the transition is finished, so the number has to be stored by the touch itself.
  EXPECT_EQ(settings::HandPointerPosition.get(), c.sceneNumber);
  EXPECT_EQ(effectsOf("sounds/selection.mp3"), 1u);
  EXPECT_EQ(musicRestarted(), c.musicRestarts);
  finishTransition();
  EXPECT_EQ(runningScreenName(), "GamePlaySceneSelection");
}

// 9 and 10 stand on either side of the change in music behaviour. The last argument names the
// cases, for example "scene10".
INSTANTIATE_TEST_SUITE_P(Levels, LevelUpHomeTest,
                         ::testing::Values(HomeCase{1, false}, HomeCase{4, false}, HomeCase{9, false},
                                           HomeCase{10, true}),
                         [](const auto& info) { return "scene" + std::to_string(info.param.sceneNumber); });

// Number 6 leads to game 7. The music restarts here although home leaves it alone for the numbers
// below 10 that are tested above.
TEST_F(LevelUpTest, NextAlwaysRestartsTheMusicAndStartsTheFollowingGame) {
  LevelUp* popup = readyPopup(6);
  tap(centreOf(popup->getNextButton()));
  EXPECT_TRUE(musicRestarted());
  EXPECT_EQ(settings::HandPointerPosition.get(), 0);  // next stores nothing
  finishTransition();
  EXPECT_EQ(runningScreenName(), "StandInGame");
  EXPECT_EQ(lastStandInNumber, 7);
}

// The upper end of next: 9 + 1 = 10. A popup for 10 hides this button.
TEST_F(LevelUpTest, NextOnTheNinthStartsTheTenth) {
  LevelUp* popup = readyPopup(9);
  tap(centreOf(popup->getNextButton()));
  finishTransition();
  EXPECT_EQ(lastStandInNumber, 10);
}

// One row for the replay button. The stored number and the popup's own number are separate, so the
// cases can set them against each other.
struct ReplayCase {
  int stored;  // "HandPointerPosition" before the touch; -1: nothing stored
  int sceneNumber;
  bool musicRestarts;
};

class LevelUpReplayTest : public LevelUpTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(LevelUpReplayTest, ReplayRestartsTheMusicOnlyWhenTenIsStored) {
  const ReplayCase c = GetParam();
  // Skipping the call leaves the key absent, which is a different case from storing 0.
  if (c.stored >= 0) settings::HandPointerPosition.set(c.stored);
  LevelUp* popup = readyPopup(c.sceneNumber);
  tap(centreOf(popup->getReplayButton()));
  EXPECT_EQ(musicRestarted(), c.musicRestarts);
  finishTransition();
  EXPECT_EQ(runningScreenName(), "StandInGame");
  // Replay starts the popup's own number whatever is stored: with 10 stored and scene 3, game 3
  // starts.
  EXPECT_EQ(lastStandInNumber, c.sceneNumber);
}

// {10, 3} restarts the music on the strength of the stored number alone. {-1, 10} expects a
// restart with nothing stored on scene 10.
INSTANTIATE_TEST_SUITE_P(Stored, LevelUpReplayTest,
                         ::testing::Values(ReplayCase{10, 3, true}, ReplayCase{3, 3, false}, ReplayCase{0, 7, false},
                                           ReplayCase{-1, 10, true}),
                         [](const auto& info) {
                           // A test name cannot hold a minus sign, so -1 is spelled out: {10, 3}
                           // becomes "stored10_scene3" and {-1, 10} becomes
                           // "nothingStored_scene10".
                           const ReplayCase& c = info.param;
                           return (c.stored < 0 ? std::string("nothingStored") : "stored" + std::to_string(c.stored)) +
                                  "_scene" + std::to_string(c.sceneNumber);
                         });

TEST_F(LevelUpTest, ThePhotoFormHidesNextAndShowsTheCaptureButton) {
  LevelUp* popup = LevelUp::createLevelUp(nullptr, host, 10);
  stage::Node* capture = popup->returncapture();
  EXPECT_EQ(capture, popup->getCaptureButton());
  EXPECT_TRUE(capture->isVisible());
  EXPECT_FALSE(popup->getNextButton()->isVisible());
  // Searches for the ending of the path because the loaded path may carry a folder in front of it.
  const std::string textImage = popup->getPopupText()->getTexture()->getPath();
  EXPECT_NE(textImage.find("LevelUpReward/text2.png"), std::string::npos) << textImage;

  host->addChild(popup, 20);
  popup->showLevel();
  advance(1.5f);
  clearRecords();
  tap(centreOf(capture));  // where next was: the mini-game handles the capture itself
  frames(1);
  EXPECT_EQ(effectsOf("sounds/selection.mp3"), 1u);
  EXPECT_FALSE(stage::Director::getInstance()->isInTransition());
}

// 0 and 11 lie just outside the range 1 to 10. The method is called directly, so the buttons need
// not be ready.
TEST_F(LevelUpTest, NumbersOutsideTheTableStartNothing) {
  LevelUp* popup = showPopup(1);
  for (int n : {0, 11, -3}) {
    popup->runSceneNumber(n);
    frames(1);
    EXPECT_FALSE(stage::Director::getInstance()->isInTransition()) << n;
  }
  EXPECT_EQ(lastStandInNumber, 0);
}

}  // namespace

// The exit dialog over the popup: its "no" lies over next, home under "yes". While it is
// open, and for the tap that closes it, no touch reaches the popup's buttons; touch comes
// back to them with the scene's, half a second after the dialog closed.
TEST_F(LevelUpTest, NoTouchReachesThePopupThroughTheExitDialog) {
  exitMenu* overlay = exitMenu::createExitMenu(nullptr, host);
  // The popup's root has global order 10 as well, which leaves the local orders, 30 against 20, to
  // put the overlay in front.
  overlay->setGlobalZOrder(10);
  host->addChild(overlay, 30);
  advance(3.1f);  // past the overlay's start block
  LevelUp* popup = readyPopup(5);
  const auto back = [] {
    for (bool pressed : {true, false}) {
      stage::EventKeyboard event(stage::KeyCode::Escape, pressed);
      stage::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }
  };
  back();
  // Lets the dialog come in before the position of its "no" is read.
  advance(0.5f);
  const stage::Node* no = overlay->dialog().no();
  const stage::Vec2 noAt = no->getParent()->convertToWorldSpace(no->getPosition());
  // Without this overlap the tap on "no" could not show that next stays untouched beneath it.
  ASSERT_TRUE(popup->getNextButton()->getBoundingBox().containsPoint(noAt)) << "the fixture: no over next";
  tap(centreOf(popup->getReplayButton()));  // (home lies under "yes", which leaves the game)
  EXPECT_TRUE(overlay->isDialogOpen());
  tap(noAt);
  EXPECT_FALSE(overlay->isDialogOpen());
  tap(centreOf(popup->getNextButton()));  // the closing half second
  advance(1.0f);
  // Completes any transition a leaked touch had begun, so that it would show in lastStandInNumber.
  finishTransition();
  EXPECT_EQ(lastStandInNumber, 0) << "neither replay nor next ran";
  EXPECT_EQ(runningLayer(), host);

  // The same button now works, which shows that the dialog held the touches back: 5 + 1 = 6.
  tap(centreOf(popup->getNextButton()));
  advance(0.6f);
  finishTransition();
  EXPECT_EQ(lastStandInNumber, 6) << "next answers again";
}
