// close_steps.cpp: the tap steps of mini-game 10, one function per row of its step table:
// what happens at once, then the chain run on the layer, whose last link opens the next
// step; and the choice routine the three grids share.
// Depends on: scenes/close/game_play_scene_close.h, scenes/frame/step_chain.h,
//        menus/level_up.h (the finale's capture button), stage_assets (timelines).
#include <string>

#include "scenes/close/game_play_scene_close.h"
#include "stage/particles.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kDoorShut = "sounds/sleep/paste-apply.mp3";
constexpr const char* kChooseKeyVoice = "sounds/close/speaking/choose-key.mp3";
constexpr const char* kCloseApply = "sounds/close/paste-apply.mp3";
constexpr const char* kKeyLocked = "sounds/close/key-locked.mp3";
constexpr const char* kPaintItVoice = "sounds/close/speaking/paint-it.mp3";
constexpr const char* kShower = "sounds/spa/shower.mp3";
constexpr const char* kFillAirVoice = "sounds/close/speaking/fill-air.mp3";
constexpr const char* kGasPump = "sounds/close/gas-pump.mp3";
constexpr float kPulseSeconds = 0.3f, kPulseUp = 1.1f, kPulseDown = 1.0f;
}  // namespace

StepChain& GamePlaySceneClose::cheer(StepChain& chain) {
  return chain.then(play(girlTimeline_, "ani1")).then(expression())
      .wait(3.3333f).then(loop(girlTimeline_, "breathing"));
}

// 4: the door shuts; the bar of buttons comes in.
void GamePlaySceneClose::shutDoor() {
  hideHand();
  root()->play("doorclose", false);
  StepChain()
      .then(sound(kDoorShut))
      .wait(1.5f).then(burst()).then(sound(kCompletionSound)).then(expression())
      .wait(1).then(play(barTimeline_, "btnsCome"))
      .wait(1).then(loop(barTimeline_, "btnAni1")).then(open(steps_.button[0]))
      .runOn(this);
}

// 5: the keys come up.
void GamePlaySceneClose::showKeys() {
  barTimeline_->gotoFrameAndPause(kBarRestFrame);
  root()->play("keyScreenCome", true);
  StepChain()
      .wait(1).then(loop(root(), "keyAni")).then(open(steps_.key)).then(sound(kChooseKeyVoice))
      .runOn(this);
}

// 6: the right key locks the door.
void GamePlaySceneClose::lockDoor() {
  root()->play("lock", false);
  StepChain()
      .then(sound(kCloseApply))
      .wait(4.16666f).then(burst()).then(sound(kKeyLocked)).then(expression())
      .wait(1).then(loop(barTimeline_, "btnAni2")).then(open(steps_.button[1]))
      .runOn(this);
}

// 7: the door-colour grid comes in.
void GamePlaySceneClose::showDoorColours() {
  barTimeline_->gotoFrameAndPause(kBarRestFrame);
  root()->play("doorGridCoem", false);
  steps_.doorChoice = true;
}

// 8, 13, 19: a cell of a grid gives its target the cell's image and shows the done button.
void GamePlaySceneClose::chooseCell(Grid grid, int cell) {
  playEffect(kSelectionSound, false);
  disableSceneTouch();
  tick_->stopAllActions();
  bool& tickFlag = grid == Grid::Door ? steps_.doorTick : grid == Grid::Board ? steps_.boardTick : steps_.carTick;
  tickFlag = false;
  steps_.doorChoice = steps_.boardChoice = steps_.carChoice = false;
  const std::string n = std::to_string(cell) + ".png";
  StepChain()
      .then([this, grid, n] {
        if (grid == Grid::Door) {
          brush_->setVisible(true);
          giveImage(brush_, "brush/" + n);
          giveImage(colorDoor_, "door/" + n);
        } else {
          stage::Node* target = grid == Grid::Board ? board_ : car_;
          target->setVisible(true);
          giveImage(target, (grid == Grid::Board ? "board/" : "car/") + n);
        }
      })
      .then([this] {
        tick_->setVisible(true);
        enableSceneTouch();
      })
      .then([this, &tickFlag] {
        scaleUpDown(tick_, kPulseSeconds, kPulseUp, kPulseDown);
        tickFlag = true;
      })
      .then(completed()).then(expression())
      .runOn(this);
}

// 9: the door grid goes; the brush waits to be taken.
void GamePlaySceneClose::startPainting() {
  tick_->setVisible(false);
  StepChain()
      .then(play(root(), "doorGridGo"))
      .wait(0.8f).then([this] {
        scaleUpDown(brush_, kPulseSeconds, kPulseUp, kPulseDown);
        steps_.brush = true;
      })
      .then(sound(kPaintItVoice))
      .runOn(this);
}

// 11: the sign board comes up with its pen.
void GamePlaySceneClose::showBoard() {
  barTimeline_->gotoFrameAndPause(kBarRestFrame);
  root()->play("boardScreenCome", true);
  StepChain().wait(1).then(loop(root(), "penAni")).then(open(steps_.pen)).runOn(this);
}

// 12: the pen writes the board; its designs come in.
void GamePlaySceneClose::writeBoard() {
  root()->play("write", false);
  StepChain()
      .then(sound(kCloseApply))
      .wait(4.5f).then(burst()).then(sound(kCompletionSound)).then(expression())
      .wait(1).then(play(root(), "boardGridCome")).then(open(steps_.boardChoice))
      .runOn(this);
}

// 14: the board grid goes; the girl is pleased and the shower's button calls.
void GamePlaySceneClose::closeBoardDesigns() {
  tick_->setVisible(false);
  StepChain chain;
  chain.then(play(root(), "boardGridGo")).wait(0.8f);
  cheer(chain).then(loop(barTimeline_, "btnAni4")).then(open(steps_.shower)).runOn(this);
}

// 15: the shower washes the car; the car comes forward.
void GamePlaySceneClose::washCar() {
  barTimeline_->gotoFrameAndPause(kBarRestFrame);
  root()->play("showerMove", false);
  icons_[3]->setVisible(false);
  playEffect(kShower, true);
  StepChain()
      .wait(4.5f).then(stopEffects()).then(burst()).then([this] { icons_[3]->setVisible(true); })
      .then(sound(kCompletionSound)).then(expression())
      .wait(1).then(play(root(), "carCome"))
      .wait(2).then(loop(barTimeline_, "btnAni5")).then(open(steps_.pump[PumpApproach]))
      .runOn(this);
}

// 16: the pump comes to the first tyre.
void GamePlaySceneClose::bringPump() {
  barTimeline_->gotoFrameAndPause(kBarRestFrame);
  root()->play("pumpMove1", false);
  icons_[4]->setVisible(false);
  StepChain()
      .wait(1).then(pointHand(kHandAtFirstTyre)).then(open(steps_.pump[PumpFirstTyre]))
      .then(sound(kFillAirVoice))
      .runOn(this);
}

// 17: the first tyre is pumped up; the pump goes to the second.
void GamePlaySceneClose::fillFirstTyre() {
  hideHand();
  root()->play("fillAir1", false);
  playEffect(kGasPump, false);
  StepChain()
      .wait(2.3333f).then(burst()).then(sound(kCompletionSound)).then(expression())
      .then(play(root(), "pumpMove2"))
      .wait(1).then(pointHand(kHandAtSecondTyre)).then(open(steps_.pump[PumpSecondTyre]))
      .then(sound(kFillAirVoice))
      .runOn(this);
}

// 18: the second tyre; the pump goes home and the car-colour grid comes in.
void GamePlaySceneClose::fillSecondTyre() {
  hideHand();
  root()->play("fillAir2", false);
  playEffect(kGasPump, false);
  StepChain chain;
  chain.wait(2.3333f).then(burst()).then(sound(kCompletionSound)).then(expression())
      .then(play(root(), "pumpMoveBack"))
      .wait(0.66666f).then([this] { icons_[4]->setVisible(true); });
  cheer(chain).then(play(root(), "carGridCome")).then(open(steps_.carChoice)).then(pauseAt(barTimeline_, 0)).runOn(this);
}

// 20: the car grid goes; the celebration, then the popup with its capture button.
void GamePlaySceneClose::closeCarColours() {
  tick_->setVisible(false);
  StepChain()
      .then(play(root(), "carGridGo"))
      .wait(0.8f).then(restart(endParticle_)).then(sound(kCompletionSound))
      .wait(2.9f).then([this] { finale(); })
      .runOn(this);
}
