// snap_shot_test.cpp: the photo snapshot screen — the photo stretched over the design
// area, a photo that cannot be loaded, home and retry with their disabling and hand-overs.
#include <fstream>
#include <vector>

#include "framework/settings_keys.h"
#include "game_fixture.h"
#include "menus/exit_menu.h"
#include "menus/snap_shot.h"
#include "stage/director.h"
#include "stage/event.h"
#include "stage/image.h"
#include "stage/menu.h"
#include "stage/scene.h"
#include "stand_in_games.h"

namespace {

// Writes a photo file, or leaves it missing or damaged, then runs the snapshot screen and looks at
// its photo node, buttons and exit menu. The file has to be in place before start(), because the
// screen is built there. The button tests then tap at the screen's published positions, let the
// hand-over and the transition finish, and read the name of the screen that is running.
class SnapShotTest : public GameWorld {
 protected:
  std::string photoPath() const { return tempDir() + GamePlaySceneSnapShot::kPhotoFile; }

  void writePhoto(int width, int height) {
    std::vector<uint8_t> rgba(size_t(width) * height * 4, 200);
    // A failed assertion in this void helper ends the helper and not the calling test, which goes
    // on with the failure recorded.
    ASSERT_TRUE(stage::writePng(photoPath(), width, height, rgba));
  }

  GamePlaySceneSnapShot* start() {
    runScreen(GamePlaySceneSnapShot::createScene());
    return runningLayerAs<GamePlaySceneSnapShot>();
  }
};

struct PhotoCase {
  int width, height;
  float scaleX, scaleY;
};

TEST_F(SnapShotTest, ThePhotoFillsTheDesignAreaWhateverItsSize) {
  // The expected scale is 960 / width and 640 / height, each axis on its own: 480x800 gives 2.0
  // across and 0.8 up, so the proportions of the photo are not kept.
  const PhotoCase cases[] = {{960, 640, 1.0f, 1.0f}, {1920, 1080, 0.5f, 640.0f / 1080}, {480, 800, 2.0f, 0.8f}};
  for (const PhotoCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    writePhoto(c.width, c.height);
    GamePlaySceneSnapShot* snap = start();
    ASSERT_NE(snap, nullptr);
    ASSERT_TRUE(snap->showsPhoto());
    stage::Node* photo = snap->getPhoto();
    EXPECT_NEAR(photo->getScaleX(), c.scaleX, 1e-4);
    EXPECT_NEAR(photo->getScaleY(), c.scaleY, 1e-4);
    const stage::Rect box = photo->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 0, 1e-3);
    EXPECT_NEAR(box.origin.y, 0, 1e-3);
    EXPECT_NEAR(box.size.width, 960, 1e-2);
    EXPECT_NEAR(box.size.height, 640, 1e-2);
    EXPECT_EQ(photo->getLocalZOrder(), GamePlaySceneSnapShot::kPhotoZ);
  }
}

TEST_F(SnapShotTest, ANewPhotoUnderTheSameNameIsShownNotTheCachedOne) {
  writePhoto(960, 640);
  // The first run shows the 960-wide photo at scale 1.0; if its texture were reused for the second
  // run, the scale would stay there instead of dropping to 960 / 1920 = 0.5.
  start();
  writePhoto(1920, 1080);
  GamePlaySceneSnapShot* snap = start();
  EXPECT_NEAR(snap->getPhoto()->getScaleX(), 0.5f, 1e-4);
}

// A photo removed in between or unreadable: one log line, a plain background, and both
// buttons still lead on.
TEST_F(SnapShotTest, APhotoThatCannotBeLoadedGivesAPlainBackgroundAndWorkingButtons) {
  // A null entry stands for no file at all, the text for a file that exists but does not decode.
  const char* damaged[] = {nullptr, "not a png at all"};
  for (const char* content : damaged) {
    SCOPED_TRACE(content ? "unreadable" : "missing");
    // Clears the photo that an earlier round may have left; when there is none the call fails and
    // its result is ignored.
    std::remove(photoPath().c_str());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // screen starts.
    if (content) std::ofstream(photoPath()) << content;
    StandInGames games;
    GamePlaySceneSnapShot* snap = start();
    ASSERT_NE(snap, nullptr);
    EXPECT_FALSE(snap->showsPhoto());
    ASSERT_NE(snap->getPhoto(), nullptr);
    EXPECT_TRUE(logged("snapshot: photo " + photoPath() + " cannot be loaded, a plain background instead"));
    advance(0.5f);
    tap(GamePlaySceneSnapShot::kRetryPosition);
    advance(0.6f);
    finishTransition();
    EXPECT_EQ(lastStandInNumber, 10);
  }
}

TEST_F(SnapShotTest, ButtonsSitWherePlacedAndPulse) {
  writePhoto(960, 640);
  GamePlaySceneSnapShot* snap = start();
  ASSERT_NE(snap->getHomeButton(), nullptr);
  ASSERT_NE(snap->getRetryButton(), nullptr);
  EXPECT_EQ(snap->getHomeButton()->getPosition(), GamePlaySceneSnapShot::kHomePosition);
  EXPECT_EQ(snap->getRetryButton()->getPosition(), GamePlaySceneSnapShot::kRetryPosition);
  EXPECT_TRUE(snap->getRetryButton()->isVisible());
  // Both start outside the range of the pulse, so the first frame replaces them.
  float smallest = 2, largest = 0;
  for (int i = 0; i < 40; ++i) {
    frames(1);
    smallest = std::min(smallest, snap->getHomeButton()->getScale());
    largest = std::max(largest, snap->getRetryButton()->getScale());
  }
  // Home is measured at the low end and retry at the high end; the tolerance allows for a peak
  // that falls between two sampled frames.
  EXPECT_NEAR(smallest, 1.0f, 0.02f);
  EXPECT_NEAR(largest, 1.1f, 0.02f);
  ASSERT_NE(snap->getExitMenu(), nullptr);
  EXPECT_EQ(snap->getExitMenu()->getLocalZOrder(), GamePlaySceneSnapShot::kExitMenuZ);
  EXPECT_EQ(snap->getExitMenu()->getGlobalZOrder(), GamePlaySceneSnapShot::kExitMenuGlobalZ);
}

struct ButtonCase {
  const char* name;
  stage::Vec2 point;
  const char* nextScreen;
};

// Each button clicks, disables itself, removes every listener (so the other cannot be
// pressed during the fade) and hands over; home lands on the main menu, which resets the
// hand's suggestion, retry on mini-game 10. The next screen is built after the listeners
// went, so it keeps its own.
TEST_F(SnapShotTest, EachButtonDisablesItselfAndHandsOver) {
  const ButtonCase cases[] = {{"home", GamePlaySceneSnapShot::kHomePosition, "MainMenu"},
                              {"retry", GamePlaySceneSnapShot::kRetryPosition, "GamePlaySceneClose"}};
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A value other than 0 makes the main menu's reset visible at the end of the home case.
    settings::HandPointerPosition.set(10);
    writePhoto(960, 640);
    GamePlaySceneSnapShot* snap = start();
    advance(0.5f);
    // Drops the sounds made while the screen came up, so the counts below belong to the taps.
    clearRecords();
    tap(c.point);
    // The pressed button is found by its position, which works because the two positions differ.
    stage::MenuItemImage* pressed = c.point == GamePlaySceneSnapShot::kHomePosition ? snap->getHomeButton()
                                                                                  : snap->getRetryButton();
    EXPECT_FALSE(pressed->isEnabled());
    ASSERT_FALSE(audioCallsOf(stage::AudioCall::Kind::StopAllEffects).empty());
    const auto effects = audioCallsOf(stage::AudioCall::Kind::PlayEffect);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].path, "sounds/selection.mp3");
    // The other button is dead from now on.
    tap(c.point == GamePlaySceneSnapShot::kHomePosition ? GamePlaySceneSnapShot::kRetryPosition
                                                        : GamePlaySceneSnapShot::kHomePosition);
    // Still one click in total: the second tap made no sound, so its button did not react.
    EXPECT_EQ(audioCallsOf(stage::AudioCall::Kind::PlayEffect).size(), 1u);
    advance(0.6f);
    finishTransition();
    EXPECT_EQ(runningScreenName(), c.nextScreen);
    EXPECT_GT(stage::Director::getInstance()->getEventDispatcher()->listenerCount(), 0u)
        << "the next screen keeps the listeners its set-up registered";
    if (std::string(c.name) == "home") {
      EXPECT_EQ(settings::HandPointerPosition.get(), 0);
    }
  }
}

}  // namespace

// The exit dialog over the screen: retry beneath it does not answer while it is open.
TEST_F(SnapShotTest, RetryBeneathTheOpenExitDialogDoesNotAnswer) {
  writePhoto(960, 640);
  GamePlaySceneSnapShot* snap = start();
  advance(3.2f);
  // Sends the key down and then up, so the exit menu sees a complete key stroke whichever half it
  // answers to.
  for (bool pressed : {true, false}) {
    stage::EventKeyboard event(stage::KeyCode::Escape, pressed);
    stage::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
  }
  advance(0.5f);
  auto* exit = dynamic_cast<exitMenu*>(snap->getExitMenu());
  ASSERT_TRUE(exit->isDialogOpen());
  tap(GamePlaySceneSnapShot::kRetryPosition);
  // A pressed retry button disables itself, so still being enabled shows that the tap did not
  // reach it.
  EXPECT_TRUE(snap->getRetryButton()->isEnabled());
  // Waits longer than the 0.6 seconds the button tests give a hand-over, so a late change of
  // screen would show here.
  advance(1.0f);
  EXPECT_EQ(runningScreenName(), "GamePlaySceneSnapShot");
}
