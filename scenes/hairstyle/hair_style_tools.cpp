// hair_style_tools.cpp: holding the five tools of mini-game 4 (shampoo, towel, comb,
// scissors, colour brush), the rubbing moves they count, and the colour brush's last move,
// which ends the scene. A tool let go short of "rect" glides home and is open again 0.5 s
// after the release; the rubbing steps keep the progress they reached.
// Depends on: scenes/hairstyle/game_play_scene_hair_style.h, scenes/frame/step_chain.h,
//        stage core (actions), stage_assets (timelines).
#include <algorithm>

#include "scenes/hairstyle/game_play_scene_hair_style.h"
#include "stage/action.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kTowelSound = "sounds/hair-styling/towel.mp3";
}  // namespace

void GamePlaySceneHairStyle::grab(const HeldTool& tool) {
  drags_.*tool.drag = true;
  getHandPointer()->setVisible(true);
  root()->pause();
  playEffect(tool.grabSound, false);
}

void GamePlaySceneHairStyle::letGo(const HeldTool& tool) {
  endHold(tool);
  hideHand();
  const char* attention = tool.attention;
  bool Steps::*step = tool.step;
  StepChain()
      .moveTo(kGlideSeconds, tool.home)
      .then([this, step, attention] {
        steps_.*step = true;
        root()->play(attention, true);
      })
      .runOn(tool.node);
}

void GamePlaySceneHairStyle::endHold(const HeldTool& tool) {
  steps_.*tool.step = false;
  drags_.*tool.drag = false;
}

void GamePlaySceneHairStyle::glideHome(const HeldTool& tool) {
  tool.node->runAction(stage::MoveTo::create(kGlideSeconds, tool.home));
}

void GamePlaySceneHairStyle::countRubbingMove() {
  hideHand();
  ++moves_;
  if (moves_ % kTowelSoundEvery == 0) playEffect(kTowelSound, false);
}

// 16: one move of the colour brush; the colour comes in as "rect" runs down, and the
// move that finds "rect" at 20 or less ends the scene.
void GamePlaySceneHairStyle::brushColor() {
  countRubbingMove();
  if (!rubOnce(rect_)) {
    hairColor_->setOpacity(uint8_t(std::min(255, hairColor_->getOpacity() + 1)));
    return;
  }
  const HeldTool& tool = tools_[kColorBrush];
  stopAllEffect();
  endHold(tool);
  glideHome(tool);
  finale();
}
