// frame_finale.cpp: the end of a mini-game — the level-complete popup takes over.
// The home and next buttons are scaled to 0, so their boxes are empty and take no touch;
// after the last mini-game the popup's capture button becomes the scene's camera.
// Depends on: scenes/frame/mini_game_frame.h, menus/level_up.h.
#include "menus/level_up.h"
#include "scenes/frame/mini_game_frame.h"

void MiniGameFrame::finale() {
  if (popup_) return;  // the popup is shown once
  if (row().camera == CameraUse::PopupCapture) {
    finaleWithCapture();
    return;
  }
  playEffect(kFinaleSound, false);
  popup_ = LevelUp::createLevelUp(nullptr, this, sceneNumber());
  if (popup_) {
    addChild(popup_, kPopupZ);
    popup_->showLevel();
  }
  if (next_) next_->setScale(0);
  home_->setScale(0);
}

void MiniGameFrame::finaleWithCapture() {
  home_->setVisible(false);
  hideSoundBtn();
  playEffect(kFinaleSound, false);
  popup_ = LevelUp::createLevelUp(nullptr, this, sceneNumber());
  if (!popup_) return;
  if (stage::Node* capture = popup_->returncapture()) {
    camera_ = capture;
    camera_->setVisible(true);
  }
  addChild(popup_, kPopupZ);
  popup_->showLevel();
}
