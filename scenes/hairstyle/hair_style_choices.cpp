// hair_style_choices.cpp: the choosing steps of mini-game 4 (8 to 15) — the style grid
// with its six cells and the tick, and the colour panel with its three bottles and the
// spoon. The last style cell tapped before the tick is the chosen style, and the colour
// brushed on afterwards is that style's colour picture (style 0 when none was tapped).
// Depends on: scenes/hairstyle/game_play_scene_hair_style.h, scenes/frame/step_chain.h,
//        stage core (actions, sprites), stage_assets (timelines).
#include <string>

#include "scenes/hairstyle/game_play_scene_hair_style.h"
#include "stage/action.h"
#include "stage/sprite.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kPopupSound = "sounds/popup-come.mp3";
constexpr const char* kStyleVoice = "sounds/Oskeld/Gildermoor/speaking/this-colour-is-best.mp3";
constexpr const char* kColouringVoice = "sounds/hair-styling/speaking/colouring-time.mp3";

std::string stylePicture(const char* folder, int style) {
  return std::string("hairStyle/") + folder + "/" + std::to_string(style) + ".png";
}

// Shows the node at scale 0 and lets it grow to its size.
void popIn(stage::Node* node, float seconds) {
  node->setScale(0);
  node->setVisible(true);
  node->runAction(stage::EaseAction::create(stage::ScaleTo::create(seconds, 1), stage::Ease::BackOut));
}
}  // namespace

// 8: the grid of styles and its tick pop in; the tick answers once it has landed.
void GamePlaySceneHairStyle::openStyleGrid() {
  playEffect(kPopupSound, false);
  popIn(grid_, kGridPopSeconds);
  popIn(tick_, kGridPopSeconds);
  root()->pause();
  playEffect(kSelectionSound, false);
  StepChain().wait(kGridPopSeconds).then(open(steps_.tick)).runOn(this);
}

// 9: the cells are tested in the grid's own space.
void GamePlaySceneHairStyle::styleCellsTouched(const stage::Vec2& point) {
  const stage::Vec2 inGrid = grid_->convertToNodeSpace(convertToWorldSpace(point));
  for (int i = 0; i < kStyleCount; ++i) {
    if (hits(cells_[i], inGrid)) chooseStyle(i);
  }
}

// The cell's preview flies to the girl's head, and the style takes its place there. The
// preview always starts from its own cell, even when its cell is tapped again in flight.
void GamePlaySceneHairStyle::chooseStyle(int style) {
  completion();
  stage::Node* preview = previews_[style];
  preview->stopAllActions();
  preview->setPosition(previewHomes_[style]);
  preview->setVisible(true);
  StepChain().moveTo(0.5f, kPreviewTarget).then([this, style] { applyStyle(style); }).runOn(preview);
  playEffect(kPopupSound, false);
}

void GamePlaySceneHairStyle::applyStyle(int style) {
  hairFront_->setVisible(false);
  hairBack_->setVisible(false);
  playEffect(kStyleVoice, false);
  chosenStyle_ = style;
  hairStyle_->setTexture(stylePicture("style", style));
  hairStyle_->setVisible(true);
  previews_[style]->setPosition(previewHomes_[style]);
  previews_[style]->setVisible(false);
}

// 10: the tick takes itself and the grid off the screen.
void GamePlaySceneHairStyle::confirmStyle() {
  tick_->runAction(stage::MoveTo::create(0.5f, kGridAway));
  grid_->runAction(stage::MoveTo::create(0.5f, kGridAway));
  playEffect(kColouringVoice, false);
  StepChain().wait(1).then(loop(root(), "hairColorAni")).then(open(steps_.colorButton)).runOn(this);
}

// 11: the colour panel comes up.
void GamePlaySceneHairStyle::openColorPanel() {
  root()->pause();
  colorMaking_->runAction(stage::MoveTo::create(0.5f, kPanelShown));
  playEffect(kSelectionSound, false);
  StepChain().wait(1).then(loop(colorTimeline_, "ani1")).then(open(steps_.bottle1)).runOn(this);
}

// 12 to 15: a bottle pours, or the spoon stirs; then the next tap opens.
void GamePlaySceneHairStyle::mix(const MixingTap& tap) {
  colorTimeline_->play(tap.working, false);
  playEffect(kSelectionSound, false);
  playEffect(tap.sound, true);
  StepChain().wait(tap.seconds).then(stopEffects()).then([this, tap] { afterMixing(tap); }).runOn(this);
}

void GamePlaySceneHairStyle::afterMixing(const MixingTap& tap) {
  if (tap.nextLoop) {
    colorTimeline_->play(tap.nextLoop, true);
    steps_.*tap.opens = true;
    return;
  }
  // The spoon: the panel goes, the brush calls, and the colour of the chosen style waits
  // in the colour layer for the brush.
  colorMaking_->runAction(stage::MoveTo::create(0.5f, kPanelAway));
  root()->play("hairBrushAni", true);
  steps_.*tap.opens = true;
  hairColor_->setTexture(stylePicture("color", chosenStyle_));
}
