// cleaning_chair.cpp: phase 3 of mini-game 5 — the torn chair: the first tool pulls the
// spring out, a patch and a thread are chosen from two grids (each confirmed by the tick),
// and the needle sews the patch on. A grid cell has no ready flag: touched again before
// the tick, it replaces the earlier choice.
// Depends on: scenes/cleaning/game_play_scene_cleaning.h, scenes/frame/step_chain.h,
//        stage_assets (timelines), stage core (sprites).
#include <string>

#include "scenes/cleaning/game_play_scene_cleaning.h"
#include "stage/sprite.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kJoinSound = "sounds/cleaning/flower-join.mp3";
constexpr const char* kChoiceExpression = "sounds/expressions/4.mp3";
constexpr float kFlightSeconds = 0.4f;
}  // namespace

void GamePlaySceneCleaning::bringChair() {
  panelTimeline_->gotoFrameAndPause(kPanelRestFrame);
  hall()->play("chairScreenCome", false);
  StepChain().wait(1.3f).then(loop(hall(), "btnAni1")).then(open(steps_.firstTool)).runOn(this);
}

void GamePlaySceneCleaning::pullSpringOut() {
  hall()->play("springOut", false);
  StepChain()
      .wait(1).then(sound(kJoinSound))
      .wait(2.3333f).then(completed())
      .wait(1).then(loop(hall(), "btnAni3")).then(open(steps_.patchButton))
      .runOn(this);
}

void GamePlaySceneCleaning::bringPatchGrid() {
  panelTimeline_->gotoFrameAndPause(kPanelAwayFrame);
  hall()->play("patchGridCome", false);
  steps_.patchChoice = true;
}

// The cell clicks like every tool; its image flies from the finger to the chair or the
// needle; the tick then confirms whatever was chosen last. Scene touch is off while it flies.
void GamePlaySceneCleaning::chooseFromGrid(const Grid& grid, int cell, const stage::Vec2& point) {
  const std::string image = grid.imagePrefix + std::to_string(cell + 1) + ".png";
  playEffect(kSelectionSound, false);
  disableSceneTouch();
  tick_->stopAllActions();
  grid.tickFlag = false;
  steps_.patchChoice = steps_.threadChoice = false;
  flyer_->setPosition(point);
  stage::Sprite* receiver = grid.receiver;
  bool* tickFlag = &grid.tickFlag;
  StepChain()
      .then([this, image] {
        flyer_->setTexture(image);
        flyer_->setVisible(true);
      })
      .moveTo(kFlightSeconds, grid.target)
      .then([this, receiver, image] {
        flyer_->setVisible(false);
        receiver->setVisible(true);
        receiver->setTexture(image);
      })
      .then([this] {
        tick_->setVisible(true);
        enableSceneTouch();
      })
      .then([this, tickFlag] {
        scaleUpDown(tick_, 0.3f, 1.1f, 1.0f);
        *tickFlag = true;
      })
      .then(sound(kCompletionSound))
      .then([this] {
        playEffect(kChoiceExpression, false);
        restartStarBurst();
      })
      .runOn(flyer_);
}

void GamePlaySceneCleaning::confirmChoice(const char* animation, bool& next) {
  tick_->stopAllActions();
  tick_->setVisible(false);
  StepChain().then(sound(kCompletionSound)).then(loop(hall(), animation)).then(open(next)).wait(0.9f).runOn(this);
}

void GamePlaySceneCleaning::bringNeedle() {
  panelTimeline_->gotoFrameAndPause(kPanelAwayFrame);
  hall()->play("needleCome", false);
  StepChain().wait(0.9f).then(play(hall(), "needleGridCome")).then(open(steps_.threadChoice)).runOn(this);
}

void GamePlaySceneCleaning::stitch() {
  hall()->play("needleWork", false);
  StepChain()
      .wait(3.8333f).then(completed()).then(expression())
      .wait(0.9f).then(play(hall(), "stitchingDone"))
      .wait(1).then(loop(panelTimeline_, "btnAni4")).then(open(steps_.pictureButton))
      .runOn(this);
}
