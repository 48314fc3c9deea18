// cleaning_picture.cpp: phases 4 and 5 of mini-game 5 — the picture coloured with four
// pencils, one layer each, in order (a layer gains one point of opacity per move inside
// "dummy"; the 241st move finishes it at 255), then the four pillows put on the seats;
// the last one opens the level-complete popup.
// Depends on: scenes/cleaning/game_play_scene_cleaning.h, scenes/frame/step_chain.h,
//        stage_assets (timelines).
#include "scenes/cleaning/game_play_scene_cleaning.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kPictureVoice = "sounds/cleaning/speaking/dirty-items-in-bin.mp3";
constexpr const char* kColourSound = "sounds/cleaning/Pencil Sounds.mp3";
constexpr const char* kPillowsVoice = "sounds/cleaning/speaking/pillows-on-place.mp3";
constexpr const char* kPillowSound = "sounds/cleaning/flower-join.mp3";
constexpr float kPencilHomeSeconds = 0.2f;
}  // namespace

// --- the picture ----------------------------------------------------------------------------

void GamePlaySceneCleaning::bringPicture() {
  panelTimeline_->gotoFrameAndPause(kPanelRestFrame);
  StepChain()
      .then(play(hall(), "sceneryCome"))
      .wait(1).then(loop(hall(), "pencilAni1")).then(open(steps_.pencilReady[0])).then(sound(kPictureVoice))
      .runOn(this);
}

// Only the pencil whose turn it is has its flag set; it stays set while it colours.
bool GamePlaySceneCleaning::pickUpPencil(const stage::Vec2& point) {
  for (int n = 0; n < kPencils; ++n) {
    if (!steps_.pencilReady[n] || !hits(pencils_[n], point)) continue;
    playEffect(kSelectionSound, false);
    pencils_[n]->stopAllActions();  // no return chain under the finger
    hall()->pause();
    indication()->play("indication10", true);
    hall()->gotoFrameAndPause(kPencilFrames[n]);
    steps_.currentPencil = n;
    steps_.pencilColouring[n] = true;
    return true;
  }
  return false;
}

void GamePlaySceneCleaning::colour(const stage::Vec2& point) {
  const int n = steps_.currentPencil;
  if (!steps_.pencilReady[n] || !steps_.pencilColouring[n]) return;
  pencils_[n]->setPosition(point);
  getTouchSparkle()->stopSystem();
  if (!hits(pictureArea_, point)) return;
  keepScrubSound(kColourSound);
  stage::Node* layer = layers_[n];
  if (layer->getOpacity() >= kColourDoneAt) return finishLayer(n);
  layer->setOpacity(uint8_t(layer->getOpacity() + 1));
  showStrokes(layer);
}

void GamePlaySceneCleaning::showStrokes(stage::Node* layer) {
  const std::vector<stage::Node*>& strokes = layer->getChildren();
  const int count = int(strokes.size());
  for (int j = 0; j < count; ++j) strokes[j]->setVisible(layer->getOpacity() * count > j * kColourDoneAt);
}

void GamePlaySceneCleaning::finishLayer(int n) {
  stopScrubSound();
  steps_.pencilColouring[n] = false;
  steps_.pencilReady[n] = false;
  layers_[n]->setOpacity(255);
  showStrokes(layers_[n]);
  completion();
  StepChain().moveTo(kPencilHomeSeconds, kPencilHomes[n]).runOn(pencils_[n]);
  StepChain chain;
  chain.then(expression()).wait(1.5f);
  if (n + 1 < kPencils) {
    chain.then(open(steps_.pencilReady[n + 1])).then(playNumbered("pencilAni", n + 2, true));
  } else {
    chain.then(sound(kCompletionSound)).then(play(hall(), "sceneryOnWall"))
        .wait(1).then(burst())
        .wait(1).then(loop(panelTimeline_, "btnAni5")).then(open(steps_.pillowsButton));
  }
  chain.runOn(this);
}

// The colouring sound belongs to the contact: it stops when the finger lifts.
void GamePlaySceneCleaning::releasePencil() {
  const int n = steps_.currentPencil;
  steps_.pencilColouring[n] = false;
  if (steps_.scrubSound) stopScrubSound();
  indication()->gotoFrameAndPause(0);
  StepChain()
      .moveTo(kPencilHomeSeconds, kPencilHomes[n])
      .wait(0.5f).then(playNumbered("pencilAni", n + 1, true))
      .runOn(pencils_[n]);
}

// --- the pillows ----------------------------------------------------------------------------

void GamePlaySceneCleaning::bringPillows() {
  panelTimeline_->gotoFrameAndPause(kPanelAwayFrame);
  StepChain()
      .then(play(hall(), "pillowBasketCome"))
      .wait(1.2f).then(loop(hall(), "pillowAni1")).then(open(steps_.pillowReady[0])).then(sound(kPillowsVoice))
      .runOn(this);
}

void GamePlaySceneCleaning::placePillow(int n) {
  StepChain chain;
  chain.then(playNumbered("pillowMove", n + 1, false))
      .wait(1).then(sound(kPillowSound)).then(burst()).then(expression())
      .wait(1);
  if (n + 1 < kPillows) {
    chain.then(playNumbered("pillowAni", n + 2, true)).then(open(steps_.pillowReady[n + 1]));
  } else {
    chain.then(play(hall(), "basketGoes")).wait(1).wait(1).then([this] { finale(); });
  }
  chain.runOn(this);
}
