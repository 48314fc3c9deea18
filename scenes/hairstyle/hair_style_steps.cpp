// hair_style_steps.cpp: the washing and cutting steps of mini-game 4 (1 to 7), one
// function per row of its step table: what happens at once, then the chain run on the
// layer, whose last link opens the next step.
// Depends on: scenes/hairstyle/game_play_scene_hair_style.h, scenes/frame/step_chain.h,
//        stage core (actions), stage_assets (timelines).
#include "scenes/hairstyle/game_play_scene_hair_style.h"
#include "stage/action.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kPopupSound = "sounds/popup-come.mp3";
constexpr const char* kDropSound = "sounds/hair-styling/drop.mp3";
constexpr const char* kShowerSound = "sounds/hair-styling/shower.mp3";
constexpr const char* kCombingSound = "sounds/hair-styling/combing.mp3";
constexpr const char* kScissorSound = "sounds/hair-styling/scissor-loop.mp3";
constexpr const char* kDryerSound = "sounds/Oskeld/Gildermoor/shower.mp3";
constexpr const char* kSteamerSound = "sounds/hair-styling/steamer.mp3";
constexpr const char* kDryVoice = "sounds/hair-styling/speaking/dry-hairs.mp3";

void fadeTo(stage::Node* node, float seconds, uint8_t opacity) {
  node->runAction(stage::FadeTo::create(seconds, opacity));
}
}  // namespace

// 1: the cloth goes round the girl's shoulders.
void GamePlaySceneHairStyle::putOnCloth() {
  playEffect(kPopupSound, false);
  root()->play("clothChange", false);
  StepChain()
      .wait(2.33f).then(stopEffects()).then(completed())
      .then(loop(root(), "shampooBtn")).then(open(steps_.shampoo))
      .runOn(this);
}

// 2: the shampoo reaches the hair and lathers it.
void GamePlaySceneHairStyle::shampooArrives() {
  const HeldTool& tool = tools_[kShampoo];
  playEffect(kDropSound, true);
  hideHand();
  tool.node->setVisible(false);
  endHold(tool);
  root()->play("shampooW", false);
  fadeTo(shampoo_, 10.7f, 255);
  StepChain()
      .wait(10.7f).then(stopEffects())
      .then(loop(root(), "showerAni")).then(open(steps_.shower))
      .runOn(this);
}

// 3: the shower washes the lather out and leaves the hair wet.
void GamePlaySceneHairStyle::shower() {
  playEffect(kShowerSound, true);
  root()->play("showerW", false);
  fadeTo(shampoo_, 5, 0);
  fadeTo(drops_, 5, 255);
  StepChain()
      .wait(5).then(stopEffects()).then(completed())
      .then(loop(root(), "towelAni")).then(open(steps_.towel))
      .runOn(this);
}

// 4: one move of the towel over the hair; the drops go one point at a time.
void GamePlaySceneHairStyle::rubWithTowel() {
  countRubbingMove();
  if (!rubOnce(drops_)) return;
  const HeldTool& tool = tools_[kTowel];
  stopAllEffect();
  endHold(tool);
  drops_->setOpacity(0);
  glideHome(tool);
  StepChain().wait(0.5f).then(loop(root(), "combAni")).then(open(steps_.comb)).runOn(this);
}

// 5: the comb takes the tangle out.
void GamePlaySceneHairStyle::combArrives() {
  const HeldTool& tool = tools_[kComb];
  hideHand();
  tool.node->setVisible(false);
  endHold(tool);
  girlTimeline_->play("comb", false);
  playEffect(kCombingSound, true);
  StepChain()
      .wait(2.33f).then(stopEffects())
      .then([this, tool] {
        piece_->setVisible(false);
        showAndGlideHome(tool);
      })
      .wait(0.5f).then(loop(root(), "scissorAni")).then(open(steps_.scissor))
      .runOn(this);
}

// 6: the scissors cut the long ends off.
void GamePlaySceneHairStyle::scissorArrives() {
  const HeldTool& tool = tools_[kScissor];
  hideHand();
  tool.node->setVisible(false);
  endHold(tool);
  root()->play("scissorW", false);
  scissorTimeline_->play("ani1", true);
  playEffect(kScissorSound, true);
  fadeTo(straightHair_, 3.33f, 0);
  StepChain()
      .wait(3.33f).then(stopEffects())
      .then([this, tool] {
        girlTimeline_->play("breathing", true);
        scissorTimeline_->pause();
        showAndGlideHome(tool);
      })
      .wait(0.5f).then(loop(root(), "dryerAni")).then(open(steps_.dryer))
      .runOn(this);
}

// 7: the dryer blows the hair dry.
void GamePlaySceneHairStyle::dryHair() {
  playEffect(kDryerSound, true);
  root()->play("dryerW", false);
  playEffect(kSteamerSound, true);
  playEffect(kDryVoice, false);
  StepChain()
      .wait(6).then(stopEffects()).then(completed())
      .then(loop(root(), "hairStyleAni")).then(open(steps_.hairButton))
      .runOn(this);
}

void GamePlaySceneHairStyle::showAndGlideHome(const HeldTool& tool) {
  tool.node->setVisible(true);
  glideHome(tool);
}
