// glasses_decoration.cpp: decorating the glasses of mini-game 8 from three pop-out grids —
// frames ("glass" + k), colours ("colo" + k, pictures of the chosen frame in six colours)
// and stickers ("stick" + k). The grid buttons and cells keep no flag: a cell hit at any
// time runs its choice, even after the done button was pressed, and shows that button
// again. The chosen picture flies from the finger to the glasses, scene touch off meanwhile.
// Depends on: scenes/glasses/game_play_scene_glasses.h, stage core (sprites), stage_assets
//        (timelines).
#include <string>

#include "scenes/glasses/game_play_scene_glasses.h"
#include "stage/sprite.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kApplySound = "sounds/makeOver/eye-shadows-apply.mp3";
constexpr const char* kDoneSound = "sounds/hairStyle/when-style-or-colour-done (1).mp3";
constexpr float kFlightSeconds = 0.4f;
constexpr float kTickPulseSeconds = 0.3f;
constexpr float kTickPulseScale = 1.1f;
constexpr float kGlassesGoSeconds = 1;
constexpr float kCardComeSeconds = 1;
}  // namespace

std::string GamePlaySceneGlasses::cellImage(Grid grid, int cell, int chosenFrame) {
  const std::string k = std::to_string(cell);
  switch (grid) {
    case Grid::Frames: return "frames/" + k + ".png";
    case Grid::Colours: return "color/" + std::to_string(chosenFrame) + "/" + k + ".png";
    case Grid::Stickers: return "steakers/" + k + ".png";
  }
  return {};
}

void GamePlaySceneGlasses::openGrid(Grid grid) {
  static constexpr const char* kComes[] = {"frameGridCome", "colorGridCome", "steakerGridCome"};
  playEffect(kSelectionSound, false);
  barTimeline_->gotoFrameAndPause(kBarOpenFrame);
  getSceneTimeline()->play(kComes[int(grid)], false);
  steps_.gridShown = int(grid);
}

// Every cell of the three grids is tested; the first one hit is chosen.
bool GamePlaySceneGlasses::chooseCellAt(const stage::Vec2& point) {
  for (size_t grid = 0; grid < cells_.size(); ++grid) {
    for (size_t k = 0; k < cells_[grid].size(); ++k) {
      if (!hits(cells_[grid][k], point)) continue;
      choose(Grid(grid), int(k) + 1, point);
      return true;
    }
  }
  return false;
}

void GamePlaySceneGlasses::choose(Grid grid, int cell, const stage::Vec2& point) {
  playEffect(kSelectionSound, false);
  disableSceneTouch();
  tickBtn_->stopAllActions();
  steps_.tickReady = false;
  if (grid == Grid::Frames) {
    steps_.chosenFrame = cell;
    for (int j = 1; j <= kCellsPerGrid; ++j) colourCells_[size_t(j - 1)]->setTexture(cellImage(Grid::Colours, j, cell));
  }
  const std::string image = cellImage(grid, cell, steps_.chosenFrame);
  selecItem_->setPosition(point);
  StepChain chain;
  chain.then([this, image] {
         selecItem_->setTexture(image);
         selecItem_->setVisible(true);
       })
      .moveTo(kFlightSeconds, kGlassesPoint)
      .then([this, grid, image] {
        selecItem_->setVisible(false);
        applyChoice(grid, image);
      })
      .then([this] {
        tickBtn_->setVisible(true);
        enableSceneTouch();
      })
      .then([this] {
        scaleUpDown(tickBtn_, kTickPulseSeconds, kTickPulseScale, 1.0f);
        steps_.tickReady = true;
      })
      .then(sound(kApplySound));
  if (grid == Grid::Stickers) chain.then(expression());
  chain.then(completed()).runOn(selecItem_);
}

void GamePlaySceneGlasses::applyChoice(Grid grid, const std::string& image) {
  if (grid == Grid::Stickers) {
    for (stage::Sprite* slot : stickerSlots_) {
      slot->setVisible(true);
      slot->setTexture(image);
    }
    return;
  }
  glasses_->setVisible(true);
  glasses_->setTexture(image);
}

// The done button: the glasses go to the customer, whose card comes out.
void GamePlaySceneGlasses::finishGlasses() {
  steps_.decorating = false;
  tickBtn_->stopAllActions();
  barTimeline_->gotoFrameAndPause(kBarDoneFrame);
  tickBtn_->setVisible(false);
  StepChain()
      .then(sound(kDoneSound))
      .then(play(getSceneTimeline(), "glassesGo"))
      .wait(kGlassesGoSeconds).then(play(getSceneTimeline(), "cardCome"))
      .wait(kCardComeSeconds).then(loop(getSceneTimeline(), "cardAni")).then(open(steps_.cardReady))
      .runOn(this);
}
