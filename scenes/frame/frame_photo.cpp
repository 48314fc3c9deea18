// frame_photo.cpp: the camera of the mini-games — what a capture hides, the capture
// itself, and its completions: the in-scene form (the photo flies off the bottom edge),
// the hand-over form (on to the snapshot screen) and the dress-up frame's onScreenShot2.
// A failed capture gives back everything the capture hid, so the scene never loses its
// buttons. Each photo written is handed to the host, which may keep a copy.
// Depends on: scenes/frame/mini_game_frame.h, menus/level_up.h, stage core (actions,
//        director, sprite), stage_assets (FileUtils), stage_render (captureScreen),
//        stage/host.h (the host's copy of each photo).
#include "framework/game_log.h"
#include "menus/level_up.h"
#include "scenes/frame/mini_game_frame.h"
#include "scenes/frame/snap_shot_hand_over.h"
#include "stage/action.h"
#include "stage/capture.h"
#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/host.h"
#include "stage/menu.h"
#include "stage/particles.h"
#include "stage/sprite.h"

namespace {
stage::Director* director() { return stage::Director::getInstance(); }
}  // namespace

void MiniGameFrame::takePhoto() {
  stage::Menu* soundMenu = getSoundMenu();
  beforePhoto_ = {home_->isVisible(), soundMenu && soundMenu->isVisible(), sparkle_->isVisible(),
                  popup_ && popup_->isVisible()};
  camera_->stopAllActions();
  home_->setVisible(false);
  camera_->setVisible(false);
  hideSoundBtn();
  sparkle_->setVisible(false);
  if (row().camera == CameraUse::PopupCapture && popup_) popup_->setVisible(false);
  photoFrame_->setVisible(true);
  camera_->setScale(1.0f);
  playEffect(kCameraSound, false);
  capture(&MiniGameFrame::onScreenShot);
}

void MiniGameFrame::takeDressUpPhoto() {
  disableSceneTouch();
  playEffect(kCameraSound, false);
  playEffect(kCompletionSound, false);
  home_->setVisible(false);
  camera_->setVisible(false);
  next_->setVisible(false);
  hideSoundBtn();
  setPhotoUiVisible(false);
  setScale(1.0f, 1.0f);  // the banner squash is undone for the photo
  director()->getTextureCache()->removeAllTextures();
  capture(&MiniGameFrame::onScreenShot2);
}

void MiniGameFrame::capture(void (MiniGameFrame::*completion)(bool, const std::string&)) {
  stage::WeakRef<MiniGameFrame> self(this);
  stage::captureScreen(
      [self, completion](bool ok, const std::string& path) {
        if (ok) stage::host::keepPhoto(path);  // the host may keep a copy where the user finds it
        if (MiniGameFrame* frame = self.get()) (frame->*completion)(ok, path);
      },
      kPhotoFile);
}

// What the camera branch hid, as it was before; the photo frame hidden again.
void MiniGameFrame::restoreAfterPhoto() {
  camera_->setVisible(true);
  if (beforePhoto_.soundButton) showSoundBtn();
  home_->setVisible(beforePhoto_.home);
  sparkle_->setVisible(beforePhoto_.sparkle);
  if (popup_) popup_->setVisible(beforePhoto_.popup);
  photoFrame_->setVisible(false);
}

void MiniGameFrame::onScreenShot(bool succeeded, const std::string& path) {
  if (row().photo == PhotoForm::HandOver) {
    // The listeners go before the snapshot screen is built, so the ones its set-up
    // registers (its exit dialog's touch and back key) stay.
    if (succeeded) {
      director()->getEventDispatcher()->removeAllEventListeners();
      if (stage::Scene* snapShot = createSnapShotScene()) {
        runWithInterScene(snapShot);
        return;
      }
      registerListeners(true);
    }
    gameLog("photo %s not shown: the scene goes on", path.c_str());
    restoreAfterPhoto();
    return;
  }
  enableSceneTouch();
  camera_->stopAllActions();
  setSceneScale(this);
  restoreAfterPhoto();
  if (succeeded)
    showPhotoInScene();
  else
    gameLog("photo not taken (%s): the scene goes on", path.c_str());
}

void MiniGameFrame::onScreenShot2(bool succeeded, const std::string& path) {
  enableSceneTouch();
  home_->setVisible(true);
  next_->setVisible(true);
  camera_->setVisible(true);
  showSoundBtn();
  setPhotoUiVisible(true);
  setSceneScale(this);
  if (succeeded)
    showPhotoInScene();
  else
    gameLog("photo not taken (%s): the scene goes on", path.c_str());
}

// The written photo at half the window, then down off the bottom edge behind the scene.
void MiniGameFrame::showPhotoInScene() {
  using namespace stage;
  const std::string file = FileUtils::getInstance()->getWritablePath() + kPhotoFile;
  Sprite* photo = Sprite::create(file);
  if (!photo) {
    gameLog("photo %s cannot be shown", file.c_str());
    return;
  }
  photo->setPosition(480, 320);
  addChild(photo, kStarBurstZ);
  const Size window = director()->getWinSizeInPixels();
  const Rect box = photo->getBoundingBox();
  if (box.size.width > 0 && box.size.height > 0)
    photo->setScale(window.width / box.size.width * 0.5f, window.height / box.size.height * 0.5f);
  GLView* view = director()->getOpenGLView();
  const float viewScaleY = view && view->getScaleY() > 0 ? view->getScaleY() : 1.0f;
  photo->runAction(Sequence::create(
      DelayTime::create(1.0f),
      Spawn::create(EaseCubicIn(MoveTo::create(0.5f, Vec2(480, -130))), ScaleTo::create(1.0f, 0.15f / viewScaleY)),
      DelayTime::create(0.2f), CallFuncN::create([](Node* node) { node->setLocalZOrder(0); })));
}
