// mini_game_table.cpp: the frame values of the ten mini-games, one row per scene number.
// Depends on: scenes/frame/mini_game_table.h.
#include "scenes/frame/mini_game_table.h"

#include <array>

namespace {

using enum FrameVariant;

// Starts from the header's defaults, so a scene-file row keeps the 3 s intro delay, no photo and
// indication z 3 unless buildTable changes them afterwards.
MiniGameRow sceneFileRow(int n, const char* cls, const char* file, stage::Vec2 sound, int next, int home,
                         const char* voice) {
  MiniGameRow row;
  row.number = n;
  row.className = cls;
  row.frame = SceneFile;
  row.sceneFile = file;
  row.soundButton = sound;
  // The struct's own default is no camera at all, so hidden has to be set here; scenes 3 and 10
  // replace it, and scene 10 keeps the position {1, 1}.
  row.camera = CameraUse::NeverShown;
  row.cameraPosition = {1, 1};
  row.nextScene = next;
  row.homeStores = home;
  row.startVoice = voice;
  return row;
}

// Takes no home argument: a code-built scene stores its own number, so scene 4 stores 4.
MiniGameRow codeBuiltRow(int n, const char* cls, const char* file, int next, const char* voice,
                         stage::Vec2 nextButton, stage::Vec2 shake) {
  MiniGameRow row;
  row.number = n;
  row.className = cls;
  row.frame = CodeBuilt;
  row.sceneFile = file;
  // Sound, next and home share x 892.47 and stack by y: 410, then 495 in scene 4 or 500 in scene
  // 6, then 580.
  row.soundButton = {892.47f, 410};
  row.camera = CameraUse::None;
  row.nextScene = next;
  row.homeStores = n;
  row.introDelay = 1.5f;
  row.startVoice = voice;
  row.homeButton = {892.47f, 580};
  row.nextButton = nextButton;
  row.handShake = shake;
  row.handShakeSeconds = 0.25f;
  return row;
}

// Row n must sit at index n - 1, because miniGameRow finds it by position and does not compare
// row.number.
std::array<MiniGameRow, kMiniGameCount> buildTable() {
  std::array<MiniGameRow, kMiniGameCount> t{};
  t[0] = sceneFileRow(1, "GamePlaySceneGetUp", "getUp.csb", {680, 540}, 2, 1,
                      "sounds/getUp/speaking/start.mp3");

  // Filled field by field because neither helper sets this variant; fields not named here, such as
  // the hand shake, keep their defaults.
  MiniGameRow& dress = t[1];
  dress.number = 2;
  dress.className = "GamePlaySceneDressUp";
  dress.frame = DressUp;
  dress.sceneFile = "dressup.csb";
  dress.soundButton = {286, 42};
  dress.camera = CameraUse::BottomRow;
  dress.cameraPosition = {127, 42};
  dress.nextScene = 3;
  dress.homeStores = 2;
  dress.introDelay = 1;
  dress.startVoice = "sounds/dressup/speaking/start.mp3";
  dress.photo = PhotoForm::DressUp;
  dress.homeButton = {48, 42};
  dress.nextButton = {206, 42};

  t[2] = sceneFileRow(3, "GamePlaySceneSpa", "spa.csb", {60, 450}, 4, 3, "sounds/spa/speaking/start.mp3");
  // Overrides must come after the helper's result is assigned, since that assignment replaces the
  // whole row.
  t[2].camera = CameraUse::ShownFromStart;
  t[2].cameraPosition = {60, 360};
  t[2].photo = PhotoForm::InScene;

  t[3] = codeBuiltRow(4, "GamePlaySceneHairStyle", "hairStyle.csb", 5, "sounds/hair-styling/speaking/start.mp3",
                      {892.47f, 495}, {7, 0});

  t[4] = sceneFileRow(5, "GamePlaySceneCleaning", "cleaning.csb", {440, 550}, 6, 5,
                      "sounds/cleaning/speaking/start.mp3");
  t[4].photoFramePosition = {1, 1};
  t[4].introDelay = 2.5f;
  t[4].indicationZ = 1;
  t[4].indicationAtSetUp = true;

  t[5] = codeBuiltRow(6, "GamePlaySceneCooking", "cooking.csb", 7, "sounds/cinema-cooking/speaking/start.mp3",
                      {892.47f, 500}, {0, 7});

  t[6] = sceneFileRow(7, "GamePlaySceneTickets", "tickets.csb", {50, 460}, 8, 7,
                      "sounds/tickets/speaking/start.mp3");
  t[7] = sceneFileRow(8, "GamePlaySceneGlasses", "glasses.csb", {722, 570}, 9, 8,
                      "sounds/glasses/speaking/start.mp3");
  t[8] = sceneFileRow(9, "GamePlaySceneEating", "cinema.csb", {870, 480}, 10, 9,
                      "sounds/eating/speaking/start.mp3");

  // The last scene: next 0 means it has no next button, and its home button stores 0 rather than
  // 10.
  t[9] = sceneFileRow(10, "GamePlaySceneClose", "close.csb", {190, 444}, 0, 0, "sounds/close/speaking/start.mp3");
  t[9].camera = CameraUse::PopupCapture;
  t[9].photo = PhotoForm::HandOver;
  return t;
}

}  // namespace

const MiniGameRow& miniGameRow(int number) {
  // Built once, on the first call, and kept until the program ends, so returned references stay
  // valid.
  static const std::array<MiniGameRow, kMiniGameCount> table = buildTable();
  // Keeps the index in range: 10 reads table[9], while 0 and 11 both give table[0].
  if (number < 1 || number > kMiniGameCount) return table[0];
  return table[number - 1];
}
