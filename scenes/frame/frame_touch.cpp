// frame_touch.cpp: the touch handling every mini-game shares — the touch-begin head
// (scene-touch gate, home, next, sparkle, camera) before the scene's own steps, and the
// sparkle that follows a moving finger and stops when it lifts; every touch tells the guide.
// Depends on: scenes/frame/mini_game_frame.h, menus/level_selection.h, menus/scene_numbers.h,
//        framework/settings_keys.h, framework/game_log.h, stage core (director, events).
#include "framework/game_log.h"
#include "framework/settings_keys.h"
#include "menus/level_selection.h"
#include "menus/scene_numbers.h"
#include "scenes/frame/mini_game_frame.h"
#include "framework/package_wait.h"
#include "stage/director.h"
#include "stage/event.h"
#include "stage/particles.h"

namespace {
void removeAllListeners() { stage::Director::getInstance()->getEventDispatcher()->removeAllEventListeners(); }
}  // namespace

// Every touch that reaches the game ends the guide's hint and starts its pause again; the
// finger held down keeps the hint away until it lifts.
bool MiniGameFrame::onTouchBegan(stage::Touch* touch, stage::Event*) {
  guideTouched();
  guide_.fingerDown = touchHead(touch);
  return guide_.fingerDown;
}

bool MiniGameFrame::touchHead(stage::Touch* touch) {
  if (!isSceneTouchEnable()) return false;
  if (row().frame == FrameVariant::DressUp) return dressUpTouchHead(touch);

  StepTouch t{convertToNodeSpace(touch->getLocation()), touch->getLocation()};
  // A hand-over does not end the handler: the new scene replaces this one when its
  // transition starts, and the tests below still see this touch.
  if (hits(home_.get(), t.point)) leaveToLevelMap();
  if (hits(next_.get(), t.point)) leaveToNextScene();
  moveSparkle(t.point);
  if (cameraTouched(t.point)) takePhoto();
  onStepsTouchBegan(t);
  return t.claim;
}

bool MiniGameFrame::dressUpTouchHead(stage::Touch* touch) {
  StepTouch t{convertToNodeSpace(touch->getLocation()), touch->getLocation()};
  moveSparkle(t.point);
  if (hits(home_.get(), t.point)) {
    leaveToLevelMap();
    return false;
  }
  if (hits(next_.get(), t.point) && leaveToNextScene()) return false;
  if (hits(camera_, t.point)) takeDressUpPhoto();
  onStepsTouchBegan(t);
  return t.claim;
}

void MiniGameFrame::leaveToLevelMap() {
  settings::HandPointerPosition.set(row().homeStores);
  handOver([] { return GamePlaySceneSelection::createScene(); });
}

// Nothing happens while the following mini-game is not built: the scene stays playable.
bool MiniGameFrame::leaveToNextScene() {
  const int next = row().nextScene;
  if (!sceneFactoryForNumber(next)) {
    gameLog("next: mini-game %d is not built", next);
    return false;
  }
  handOverWhenPresent(this, next, [this, next] { handOver([next] { return createSceneNumber(next); }); });
  return true;
}

// The steps home and next share: scene touch off (scene-file frame), the listeners removed
// (the dress-up frame first, the others after the click sound), actions and effects stopped,
// the click sound, the fade. The next scene is built last, so the listeners its set-up
// registers are not among those removed. The dress-up frame hands over with runScene, the
// others with runWithInterScene: the same fade under the two names the scenes use.
void MiniGameFrame::handOver(const std::function<stage::Scene*()>& buildNext) {
  const FrameVariant frame = row().frame;
  if (frame == FrameVariant::SceneFile) disableSceneTouch();
  if (frame == FrameVariant::DressUp) removeAllListeners();
  stopAllActions();
  stopAllEffect();
  playEffect(kSelectionSound, false);
  if (frame != FrameVariant::DressUp) removeAllListeners();
  stage::Scene* next = buildNext();
  if (frame == FrameVariant::DressUp)
    runScene(next);
  else
    runWithInterScene(next);
}

void MiniGameFrame::moveSparkle(const stage::Vec2& point) {
  sparkle_->setPosition(point);
  sparkle_->resetSystem();
}

bool MiniGameFrame::cameraTouched(const stage::Vec2& point) const {
  return row().camera != CameraUse::None && camera_ && camera_->isVisible() && hits(camera_, point);
}

void MiniGameFrame::onTouchMoved(stage::Touch* touch, stage::Event*) {
  guideTouched();
  const stage::Vec2 point = convertToNodeSpace(touch->getLocation());
  sparkle_->setPosition(point);
  onStepsTouchMoved(point);
}

void MiniGameFrame::onTouchEnded(stage::Touch* touch, stage::Event*) {
  guideTouched();
  guide_.fingerDown = false;
  sparkle_->stopSystem();
  onStepsTouchEnded(convertToNodeSpace(touch->getLocation()));
}

void MiniGameFrame::onTouchCancelled(stage::Touch* touch, stage::Event* event) {
  onTouchEnded(touch, event);
  if (row().frame == FrameVariant::DressUp) sparkle_->stopSystem();
}
