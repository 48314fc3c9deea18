// close_paint.cpp: painting the door, the one drag of mini-game 10. While the held brush
// overlaps "dummy", each move adds 1 to the opacity of "colorDoor"; the move that finds it
// above 239 finishes the door (241 moves from 0). The paint sound starts once per stroke
// and stops when the finger is lifted or the door is finished; the progress stays.
// Depends on: scenes/close/game_play_scene_close.h, stage core (actions),
//        stage_assets (timelines, particles).
#include "scenes/close/game_play_scene_close.h"
#include "stage/action.h"
#include "stage/particles.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kPaintSound = "sounds/spa/spreading_mask.mp3";
constexpr const char* kDoorDoneSound = "sounds/makeup/1.mp3";
constexpr float kPulseSeconds = 0.3f, kPulseUp = 1.1f, kPulseDown = 1.0f;
}  // namespace

// 10: the brush is taken (with the click every pick-up makes); the hand shows where to rub.
void GamePlaySceneClose::pickUpBrush() {
  playEffect(kSelectionSound, false);
  brush_->stopAllActions();
  steps_.painting = true;
  indication()->play("indication24", true);
}

void GamePlaySceneClose::paint(const stage::Vec2& point) {
  brush_->setPosition(point);
  getTouchSparkle()->stopSystem();
  if (!overlaps(brush_, paintArea_)) return;
  indication()->gotoFrameAndPause(0);
  if (!steps_.paintSound) {
    steps_.paintSound = true;
    playEffect(kPaintSound, true);
  }
  if (!paintStar_->isActive()) paintStar_->resetSystem();
  if (colorDoor_->getOpacity() <= kPaintLastGrowth) {
    colorDoor_->setOpacity(colorDoor_->getOpacity() + 1);
    return;
  }
  finishDoor();
}

void GamePlaySceneClose::finishDoor() {
  stopAllEffect();
  steps_.paintSound = false;
  colorDoor_->setOpacity(255);
  paintStar_->stopSystem();
  playEffect(kCompletionSound, false);
  playEffect(kDoorDoneSound, false);
  restartStarBurst();
  steps_.painting = false;
  steps_.brush = false;
  StepChain chain;
  chain.moveTo(0.3f, kBrushGone).wait(0.4f);
  cheer(chain).then(loop(barTimeline_, "btnAni3")).then(open(steps_.button[2])).runOn(brush_);
}

// The finger is lifted mid-stroke: the brush goes back to its place and waits again.
void GamePlaySceneClose::releaseBrush() {
  stopAllEffect();
  steps_.paintSound = false;
  steps_.painting = false;
  paintStar_->stopSystem();
  indication()->gotoFrameAndPause(0);
  StepChain()
      .moveTo(0.4f, kBrushHome).wait(0.4f)
      .then([this] { scaleUpDown(brush_, kPulseSeconds, kPulseUp, kPulseDown); })
      .runOn(brush_);
}
