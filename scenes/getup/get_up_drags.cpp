// get_up_drags.cpp: the two drag steps of mini-game 1. Brushing wears "dirt" away while
// the brush overlaps "dummy" (the mouth), combing wears "roughHair" away while the comb
// overlaps "dummy_0" (the hair): one point of opacity per move event (the frame's rubOnce). A
// tool let go halfway goes home and keeps the progress; picking it up again resumes.
// Depends on: scenes/getup/game_play_scene_get_up.h, scenes/frame/step_chain.h,
//        stage_assets (timelines, particles).
#include "scenes/getup/game_play_scene_get_up.h"
#include "stage/particles.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kBrushSound = "sounds/getUp/brush.mp3";
constexpr const char* kCombSound = "sounds/getUp/comb-sound.mp3";
constexpr float kBrushHomeSeconds = 0.4f;
constexpr float kCombHomeSeconds = 0.2f;
}  // namespace

void GamePlaySceneGetUp::keepDragSound(const char* path) {
  indication()->gotoFrameAndPause(0);
  if (steps_.dragSound) return;
  steps_.dragSound = true;
  playEffect(path, true);
}

// --- 5: brushing ----------------------------------------------------------------------------

void GamePlaySceneGetUp::pickUpBrush() {
  playEffect(kSelectionSound, false);
  // A brush still on its way home from an earlier release stops there, so its return
  // chain cannot start the brush's loop under the finger.
  brush_->stopAllActions();
  root()->gotoFrameAndPause(kBrushingFrame);
  steps_.brushingInProgress = true;
  indication()->play("indication25", true);
}

void GamePlaySceneGetUp::brush(const stage::Vec2& point) {
  brush_->setPosition(point);
  getTouchSparkle()->stopSystem();
  if (!overlaps(brush_, mouth_)) return;
  keepDragSound(kBrushSound);
  if (!pasteBubbles_->isActive()) pasteBubbles_->resetSystem();
  if (rubOnce(dirt_)) return finishBrushing();
  if (dirt_->getOpacity() == kPasteGoneOpacity) pasteBlob_->setVisible(false);
}

void GamePlaySceneGetUp::finishBrushing() {
  stopAllEffect();
  steps_.dragSound = false;
  dirt_->setOpacity(0);
  pasteBubbles_->stopSystem();
  completion();
  steps_.brushing = false;
  steps_.brushingInProgress = false;
  StepChain()
      .then(expression())
      .moveTo(kBrushHomeSeconds, kBrushHome)
      .wait(0.4f).then(play(root(), "cupCome"))
      .wait(2).then(loop(root(), "cupAni")).then(open(steps_.cup))
      .runOn(brush_);
}

void GamePlaySceneGetUp::releaseBrush() {
  stopAllEffect();
  steps_.dragSound = false;
  steps_.brushingInProgress = false;
  pasteBubbles_->stopSystem();
  StepChain().moveTo(kBrushHomeSeconds, kBrushHome).wait(0.4f).then(loop(root(), "brushAni")).runOn(brush_);
}

// --- 7: combing -----------------------------------------------------------------------------

void GamePlaySceneGetUp::pickUpComb() {
  playEffect(kSelectionSound, false);
  comb_->stopAllActions();  // as for the brush: no return chain under the finger
  root()->pause();
  comb_->setVisible(true);
  icons_[1]->setVisible(false);
  barTimeline_->gotoFrameAndPause(kBarRestFrame);
  steps_.combingInProgress = true;
  indication()->play("indication2", true);
}

void GamePlaySceneGetUp::comb(const stage::Vec2& point) {
  comb_->setPosition(point);
  getTouchSparkle()->stopSystem();
  if (!overlaps(comb_, hair_)) return;
  keepDragSound(kCombSound);
  if (!hairFall_->isActive()) hairFall_->resetSystem();
  if (rubOnce(roughHair_)) return finishCombing();
}

void GamePlaySceneGetUp::finishCombing() {
  stopAllEffect();
  steps_.dragSound = false;
  roughHair_->setVisible(true);
  roughHair_->setOpacity(0);
  hairFall_->stopSystem();
  completion();
  steps_.comb = false;
  steps_.combingInProgress = false;
  StepChain()
      .then(expression()).then(sound(kFinaleSound))
      .moveTo(kCombHomeSeconds, kCombHome)
      .then([this] {
        comb_->setVisible(false);
        icons_[1]->setVisible(true);
      })
      .wait(0.2f).wait(0.5f).then(play(girlTimeline_, "ani1")).then(expression())
      .wait(3.3333f).then(loop(girlTimeline_, "breathing"))
      .wait(0.3f).then(play(root(), "saladScreenCome"))
      .wait(1).then(loop(root(), "knifeAni1")).then(open(steps_.knife1))
      .runOn(comb_);
}

void GamePlaySceneGetUp::releaseComb() {
  stopAllEffect();
  steps_.dragSound = false;
  steps_.combingInProgress = false;
  hairFall_->stopSystem();
  indication()->gotoFrameAndPause(0);
  StepChain()
      .moveTo(kCombHomeSeconds, kCombHome)
      .wait(0.2f).then(loop(root(), "combAni"))
      .then([this] {
        comb_->setVisible(false);
        icons_[1]->setVisible(true);
      })
      .runOn(comb_);
}
