// cleaning_rubs.cpp: phase 2 of mini-game 5 — the sponge rubs the dust away while its box
// overlaps the dust's, then the brush sweeps the spider away and leaves the screen to the
// left. One point of opacity per overlapping move event; done below 21. A tool let go
// halfway goes home and the target keeps what it reached. The rubbing sound starts once
// per contact and stops when the finger lifts or the target is clean.
// Depends on: scenes/cleaning/game_play_scene_cleaning.h, scenes/frame/step_chain.h,
//        stage_assets (timelines, particles).
#include "scenes/cleaning/game_play_scene_cleaning.h"
#include "stage/particles.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kScrubSound = "sounds/cleaning/water-clean.mp3";
constexpr const char* kSweepSound = "sounds/cleaning/dust-clean.mp3";
constexpr const char* kDustCleanExpression = "sounds/expressions/6.mp3";
constexpr const char* kSpiderGoneExpression = "sounds/expressions/8.mp3";
constexpr const char* kBrushVoice = "sounds/wakeUp/speaking/brush.mp3";
constexpr const char* kSweepVoice = "sounds/cleaning/speaking/dust-clean.mp3";
constexpr float kToolHomeSeconds = 0.2f;
}  // namespace

void GamePlaySceneCleaning::keepScrubSound(const char* path) {
  indication()->gotoFrameAndPause(0);
  if (steps_.scrubSound) return;
  steps_.scrubSound = true;
  playEffect(path, true);
}

bool GamePlaySceneCleaning::rubbed(stage::Node* tool, stage::Node* target, stage::ParticleSystem* particles,
                                   const char* sound, const stage::Vec2& point) {
  tool->setPosition(point);
  getTouchSparkle()->stopSystem();
  if (!overlaps(tool, target)) return false;
  keepScrubSound(sound);
  if (!particles->isActive()) particles->resetSystem();
  return rubOnce(target);
}

void GamePlaySceneCleaning::rubDone(stage::Node* target, stage::ParticleSystem* particles, const char* cheer) {
  stopScrubSound();
  target->setOpacity(0);
  particles->stopSystem();
  playEffect(kCompletionSound, false);
  playEffect(cheer, false);
  restartStarBurst();
}

void GamePlaySceneCleaning::stopScrubSound() {
  stopAllEffect();
  steps_.scrubSound = false;
}

// --- the sponge on the dust ---------------------------------------------------------------

void GamePlaySceneCleaning::pickUpSponge() {
  playEffect(kSelectionSound, false);
  // A sponge still on its way home stops there: its return chain must not hide it under
  // the finger.
  sponge_->stopAllActions();
  panelTimeline_->gotoFrameAndPause(kPanelRestFrame);
  indication()->play("indication9", true);
  sponge_->setVisible(true);
  icons_[1]->setVisible(false);
  steps_.spongeHeld = true;
}

void GamePlaySceneCleaning::scrubDust(const stage::Vec2& point) {
  if (rubbed(sponge_, dust_, bubbles_, kScrubSound, point)) finishDust();
}

void GamePlaySceneCleaning::finishDust() {
  rubDone(dust_, bubbles_, kDustCleanExpression);
  steps_.spongeReady = false;
  steps_.spongeHeld = false;
  StepChain()
      .moveTo(kToolHomeSeconds, kSpongeHome)
      .then([this] {
        sponge_->setVisible(false);
        icons_[1]->setVisible(true);
      })
      .then(play(girlTimeline_, "ani1")).then(expression())
      .wait(3.3333f).then(loop(girlTimeline_, "breathing")).then(play(hall(), "brushCome"))
      .wait(1).then(sound(kBrushVoice)).then(loop(hall(), "brushAni")).then(open(steps_.brushReady))
      .then(sound(kSweepVoice))
      .runOn(sponge_);
}

void GamePlaySceneCleaning::releaseSponge() {
  stopScrubSound();
  steps_.spongeHeld = false;
  bubbles_->stopSystem();
  indication()->gotoFrameAndPause(0);
  StepChain()
      .moveTo(kToolHomeSeconds, kSpongeHome)
      .then([this] {
        sponge_->setVisible(false);
        icons_[1]->setVisible(true);
      })
      .wait(0.4f).then(loop(panelTimeline_, "btnAni2"))
      .runOn(sponge_);
}

// --- the brush on the spider --------------------------------------------------------------

void GamePlaySceneCleaning::pickUpBrush() {
  playEffect(kSelectionSound, false);
  brush_->stopAllActions();  // as for the sponge: no return chain under the finger
  hall()->gotoFrameAndPause(kBrushHeldFrame);
  indication()->play("indication26", true);
  steps_.brushHeld = true;
}

void GamePlaySceneCleaning::sweepSpider(const stage::Vec2& point) {
  if (rubbed(brush_, spider_, dustCloud_, kSweepSound, point)) finishSpider();
}

void GamePlaySceneCleaning::finishSpider() {
  rubDone(spider_, dustCloud_, kSpiderGoneExpression);
  steps_.brushHeld = false;
  steps_.brushReady = false;
  StepChain()
      .moveTo(kToolHomeSeconds, kBrushExit)
      .then(play(girlTimeline_, "ani1")).then(expression())
      .wait(3.3333f).then(loop(girlTimeline_, "breathing")).then(loop(panelTimeline_, "btnAni3"))
      .then(open(steps_.chairButton))
      .runOn(brush_);
}

void GamePlaySceneCleaning::releaseBrush() {
  stopScrubSound();
  steps_.brushHeld = false;
  dustCloud_->stopSystem();
  bubbles_->stopSystem();
  indication()->gotoFrameAndPause(0);
  StepChain().moveTo(kToolHomeSeconds, kBrushHome).wait(0.4f).then(loop(hall(), "brushAni")).runOn(brush_);
}
