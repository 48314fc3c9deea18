// mini_game_table.h: what the frame of each of the ten mini-games is made of.
// Holds: FrameVariant (scene-file, code-built, dress-up), CameraUse, PhotoForm and
//        MiniGameRow — one row per scene number: the class name, the frame variant, the
//        scene file, where the sound button, camera and photo frame go, the scene the next
//        button leads to, the "HandPointerPosition" its home button stores, the intro delay
//        and start voice, the photo form, the indication's z, the code-built buttons and
//        the shake of the code-built hand; miniGameRow(n) looks a row up.
// Depends on: stage/types.h only.
#pragma once
#include "stage/types.h"

enum class FrameVariant {
  SceneFile,  // home and next are nodes of the scene file; camera, frame, hand built in code
  CodeBuilt,  // home and next are sprites; the hand pointer is "handNew1" of the scene file
  DressUp,    // no physics; home, next and capture sprites in a bottom row
};

enum class CameraUse {
  None,            // no camera at all
  NeverShown,      // built hidden; no step shows it
  ShownFromStart,  // visible from the set-up on
  PopupCapture,    // the level-complete popup's capture button, after the finale
  BottomRow,       // the dress-up frame's "capture.png"
};

enum class PhotoForm {
  None,
  InScene,   // the photo flies off the bottom edge and the scene goes on
  HandOver,  // a successful capture hands over to the snapshot screen
  DressUp,   // the dress-up frame's own completion (onScreenShot2)
};

struct MiniGameRow {
  int number = 0;
  const char* className = "";
  FrameVariant frame = FrameVariant::SceneFile;
  const char* sceneFile = "";
  stage::Vec2 soundButton;
  CameraUse camera = CameraUse::None;
  stage::Vec2 cameraPosition;
  stage::Vec2 photoFramePosition{480, 320};
  int nextScene = 0;  // 0: the scene has no next button
  int homeStores = 0;  // "HandPointerPosition" written by the home button
  float introDelay = 3;
  const char* startVoice = "";
  PhotoForm photo = PhotoForm::None;
  int indicationZ = 3;
  bool indicationAtSetUp = false;  // attached while the scene is built, not on entry
  stage::Vec2 homeButton;          // code-built and dress-up frames
  stage::Vec2 nextButton;
  stage::Vec2 handShake;           // code-built: offset of the "handNew1" shake
  float handShakeSeconds = 0;
};

inline constexpr int kMiniGameCount = 10;

// The row of scene `number` (1 … 10); a number outside that range gives row 1.
const MiniGameRow& miniGameRow(int number);
