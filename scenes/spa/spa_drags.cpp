// spa_drags.cpp: the two brush steps of mini-game 3. The wax brush raises the opacity of
// "wax" while it overlaps "dummy" (the upper lip), one point per move event, and is done at
// the first move that finds it at 240. The mask brush spreads "mask" over "dummy_0" (the
// face) up to 219, then washes it off down to 20; the next move is done. A brush let go
// goes home and the opacity and the mask's phase stay as they were.
// Depends on: scenes/spa/game_play_scene_spa.h, scenes/frame/step_chain.h,
//        stage_assets (timelines, particles).
#include <cstdint>

#include "scenes/spa/game_play_scene_spa.h"
#include "stage/particles.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kSpreadSound = "sounds/spa/spreading_mask.mp3";
constexpr const char* kCheerSound = "sounds/expressions/4.mp3";
constexpr const char* kStripVoice = "sounds/wakeUp/speaking/strip.mp3";
constexpr float kHomeSeconds = 0.2f;
constexpr float kBeforeLoopSeconds = 0.4f;
}  // namespace

void GamePlaySceneSpa::pickUp(stage::Node* brush, int frame, const char* hint) {
  playEffect(kSelectionSound, false);
  // A brush still on its way home from an earlier release stops there, so its return
  // chain cannot start the brush's loop under the finger.
  brush->stopAllActions();
  root()->gotoFrameAndPause(frame);
  indication()->play(hint, true);
}

void GamePlaySceneSpa::keepDragSound() {
  indication()->gotoFrameAndPause(0);
  if (steps_.dragSound) return;
  steps_.dragSound = true;
  playEffect(kSpreadSound, true);
}

void GamePlaySceneSpa::sendHome(stage::Node* brush, stage::Vec2 home, const char* waitingLoop) {
  stopAllEffect();
  steps_.dragSound = false;
  indication()->gotoFrameAndPause(0);
  StepChain().moveTo(kHomeSeconds, home).wait(kBeforeLoopSeconds).then(loop(root(), waitingLoop)).runOn(brush);
}

// --- 5: the wax -------------------------------------------------------------------------------

void GamePlaySceneSpa::pickUpWaxBrush() {
  pickUp(waxBrush_, kWaxBrushingFrame, "indication5");
  steps_.waxBrushingInProgress = true;
}

void GamePlaySceneSpa::spreadWax(const stage::Vec2& point) {
  waxBrush_->setPosition(point);
  getTouchSparkle()->stopSystem();
  if (!overlaps(waxBrush_, upperLip_)) return;
  keepDragSound();
  if (wax_->getOpacity() >= kWaxFullOpacity) return finishWax();
  wax_->setOpacity(uint8_t(wax_->getOpacity() + 1));
}

void GamePlaySceneSpa::finishWax() {
  stopAllEffect();
  steps_.dragSound = false;
  wax_->setOpacity(255);
  playEffect(kCompletionSound, false);
  playEffect(kCheerSound, false);
  shineStars_->resetSystem();
  steps_.waxBrush = false;
  steps_.waxBrushingInProgress = false;
  StepChain()
      .then(play(root(), "brushMoveBack1")).then(play(girlTimeline_, "ani1")).then(expression())
      .wait(3.3333f).then(loop(girlTimeline_, "breathing")).then(play(root(), "stripCome"))
      .wait(1).then(sound(kStripVoice)).then(loop(indication(), "indication6")).then(open(steps_.strip))
      .runOn(waxBrush_);
}

void GamePlaySceneSpa::releaseWaxBrush() {
  steps_.waxBrushingInProgress = false;
  sendHome(waxBrush_, kWaxBrushHome, "brushAni1");
}

// --- 7: the mask ------------------------------------------------------------------------------

void GamePlaySceneSpa::pickUpMaskBrush() {
  pickUp(maskBrush_, kMaskBrushingFrame, "indication7");
  steps_.maskBrushingInProgress = true;
}

void GamePlaySceneSpa::brushMask(const stage::Vec2& point) {
  maskBrush_->setPosition(point);
  getTouchSparkle()->stopSystem();
  if (!overlaps(maskBrush_, faceArea_)) return;
  keepDragSound();
  if (!bubbles_->isActive()) bubbles_->resetSystem();
  const int opacity = mask_->getOpacity();
  if (steps_.maskSpreading && opacity <= kMaskSpreadOpacity) {
    mask_->setOpacity(uint8_t(opacity + 1));
    if (opacity + 1 == kMaskSpreadOpacity) {
      steps_.maskSpreading = false;
      steps_.maskWashing = true;
    }
    return;
  }
  if (opacity < kMaskGoneBelow || !steps_.maskWashing) return finishMask();
  mask_->setOpacity(uint8_t(opacity - 1));
}

void GamePlaySceneSpa::finishMask() {
  stopAllEffect();
  steps_.dragSound = false;
  mask_->setOpacity(0);
  bubbles_->stopSystem();
  playEffect(kCompletionSound, false);
  playEffect(kCheerSound, false);
  shineStars_->resetSystem();
  steps_.maskBrush = false;
  steps_.maskBrushingInProgress = false;
  StepChain()
      .then(play(root(), "brushMoveBack2")).then(play(girlTimeline_, "ani1")).then(expression())
      .wait(3.3333f).then(loop(girlTimeline_, "breathing")).then(loop(root(), "btnAni1"))
      .then(open(steps_.lipstickButton))
      .runOn(maskBrush_);
}

// The bubbles go with the brush: they show the mask being worked, not the mask at rest.
void GamePlaySceneSpa::releaseMaskBrush() {
  steps_.maskBrushingInProgress = false;
  bubbles_->stopSystem();
  sendHome(maskBrush_, kMaskBrushHome, "brushAni2");
}
