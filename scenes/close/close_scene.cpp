// close_scene.cpp: mini-game 10's set-up, intro and the order in which a touch is offered
// to its steps.
// Depends on: scenes/close/game_play_scene_close.h, stage core (sprite), stage_assets
//        (timelines, particles).
#include <string>

#include "scenes/close/game_play_scene_close.h"
#include "stage/particles.h"
#include "stage/sprite.h"
#include "stage/timeline.h"

namespace {
// The three grids' cell names: prefix + 1 … 6.
constexpr const char* kDoorCell = "door";
constexpr const char* kBoardCell = "brd";
constexpr const char* kCarCell = "car";
}  // namespace

void GamePlaySceneClose::setUpScene() {
  girl_ = sceneNode("girl");
  paintStar_ = sceneParticles("paintStar");
  endParticle_ = sceneParticles("endParticle");
  for (stage::ParticleSystem* particles : {paintStar_, endParticle_}) particles->stopSystem();

  bar_ = sceneNode("btns");
  for (size_t b = 0; b < buttons_.size(); ++b) {
    const std::string button = "btns/button" + std::to_string(b);
    buttons_[b] = sceneNode(button);
    icons_[b] = sceneNode(button + "/item0");
  }
  door_ = sceneNode("door");
  key_ = sceneNode("key");
  colorDoor_ = sceneNode("colorDoor");
  colorDoor_->setOpacity(0);
  paintArea_ = sceneNode("dummy");
  brush_ = sceneNode("brush");
  pen_ = sceneNode("pen");
  board_ = sceneNode("board");
  shower_ = sceneNode("shower");
  pump_ = sceneNode("pump");
  car_ = sceneNode("car");
  tick_ = sceneNode("tickBtn");
  tick_->setVisible(false);
  for (int k = 1; k <= kGridCells; ++k) {
    doorCells_[k - 1] = sceneNode(kDoorCell + std::to_string(k));
    boardCells_[k - 1] = sceneNode(kBoardCell + std::to_string(k));
    carCells_[k - 1] = sceneNode(kCarCell + std::to_string(k));
  }

  girlTimeline_ = runTimelineOn(girl_, "cashierForClose.csb");
  barTimeline_ = runTimelineOn(bar_, "btnsForGetUp.csb");
}

// After the frame's 3 s and the start voice.
void GamePlaySceneClose::onIntro() {
  girlTimeline_->play("breathing", true);
  pointHandAt(kHandAtDoor);
  steps_.door = true;
}

void GamePlaySceneClose::giveImage(stage::Node* node, const std::string& path) {
  if (auto* sprite = dynamic_cast<stage::Sprite*>(node)) changeTexture(sprite, path);
}

int GamePlaySceneClose::cellAt(Grid grid, const stage::Vec2& point) const {
  const auto& cells = grid == Grid::Door ? doorCells_ : grid == Grid::Board ? boardCells_ : carCells_;
  for (int k = 1; k <= kGridCells; ++k)
    if (hits(cells[k - 1], point)) return k;
  return 0;
}

// Each flag is set only by the chain of the step before it, so a touch starts one step.
// The grid cells have no flag: a cell answers whenever it is touched.
void GamePlaySceneClose::onStepsTouchBegan(StepTouch& touch) {
  const stage::Vec2 p = touch.point;
  if (tapped(steps_.door, door_, p)) return shutDoor();
  if (tapped(steps_.button[0], buttons_[0], p)) return showKeys();
  if (tapped(steps_.key, key_, p)) return lockDoor();
  if (tapped(steps_.button[1], buttons_[1], p)) return showDoorColours();
  if (int k = cellAt(Grid::Door, p)) return chooseCell(Grid::Door, k);
  if (tick_->isVisible() && tapped(steps_.doorTick, tick_, p)) return startPainting();
  if (steps_.brush && hits(brush_, p)) return pickUpBrush();
  if (tapped(steps_.button[2], buttons_[2], p)) return showBoard();
  if (tapped(steps_.pen, pen_, p)) return writeBoard();
  if (int k = cellAt(Grid::Board, p)) return chooseCell(Grid::Board, k);
  if (tick_->isVisible() && tapped(steps_.boardTick, tick_, p)) return closeBoardDesigns();
  if (tapped(steps_.shower, shower_, p)) return washCar();
  if (tapped(steps_.pump[PumpApproach], pump_, p)) return bringPump();
  if (tapped(steps_.pump[PumpFirstTyre], pump_, p)) return fillFirstTyre();
  if (tapped(steps_.pump[PumpSecondTyre], pump_, p)) return fillSecondTyre();
  if (int k = cellAt(Grid::Car, p)) return chooseCell(Grid::Car, k);
  if (tick_->isVisible() && tapped(steps_.carTick, tick_, p)) return closeCarColours();
}

void GamePlaySceneClose::onStepsTouchMoved(const stage::Vec2& point) {
  if (steps_.brush && steps_.painting) paint(point);
}

// A cancelled touch reaches here as an ended one.
void GamePlaySceneClose::onStepsTouchEnded(const stage::Vec2&) {
  if (steps_.painting) releaseBrush();
}
