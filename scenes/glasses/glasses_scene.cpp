// glasses_scene.cpp: mini-game 8's set-up, intro, the customers' idle loop and the order in
// which a touch is offered to its steps.
// Depends on: scenes/glasses/game_play_scene_glasses.h, stage_assets (timelines).
#include <initializer_list>
#include <string>

#include "scenes/glasses/game_play_scene_glasses.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kMakeGlassesVoice = "sounds/glasses/speaking/make-3d-glasses.mp3";
// Length of one half of the customers' loop; they swap animations after it, so a full round lasts
// about 6.67 seconds.
constexpr float kCustomerTurnSeconds = 3.333333f;
}  // namespace

// The look-ups come first because the timelines and the lines below use the node pointers they
// fill.
void GamePlaySceneGlasses::setUpScene() {
  lookUpNodes();
  runSceneTimelines();
  // The glasses timeline rests here until onIntro plays the opening animation.
  getSceneTimeline()->gotoFrameAndPause(kEntryFrame);
  popUp_->setPosition(kPopupPosition);
  // Each of these is shown again by its own step: the slots by a sticker choice, the tick and the
  // flying picture by any choice, the payment after the last key.
  for (stage::Node* hidden : std::initializer_list<stage::Node*>{stickerSlots_[0], stickerSlots_[1], tickBtn_, payment_, selecItem_})
    hidden->setVisible(false);
}

// Scene names count from 1 and the arrays from 0, so "item1" is items_[0].
void GamePlaySceneGlasses::lookUpNodes() {
  for (int n = 0; n < kItemCount; ++n) items_[size_t(n)] = sceneNode("item" + std::to_string(n + 1));
  glasses_ = sceneSprite("glasses");
  stickerSlots_ = {sceneSprite("glasses/steaker1"), sceneSprite("glasses/steaker2")};
  for (int n = 0; n < 3; ++n) gridButtons_[size_t(n)] = sceneNode("btns/button" + std::to_string(n + 1));
  // Must keep the order of Grid, because chooseCellAt casts the row index to it: cells_[1][2] is
  // "colo3" and is chosen as colour 3.
  const char* cellPrefixes[] = {"glass", "colo", "stick"};
  for (size_t grid = 0; grid < cells_.size(); ++grid) {
    for (int k = 0; k < kCellsPerGrid; ++k) cells_[grid][size_t(k)] = sceneNode(cellPrefixes[grid] + std::to_string(k + 1));
  }
  // The same nodes as the second row of cells_, held as sprites so that choosing a frame can
  // repaint them.
  for (int k = 0; k < kCellsPerGrid; ++k) colourCells_[size_t(k)] = sceneSprite("colo" + std::to_string(k + 1));
  selecItem_ = sceneSprite("selecItem");
  tickBtn_ = sceneNode("tickBtn");
  card_ = sceneNode("card");
  popUp_ = sceneNode("popUp");
  popUpText_ = sceneSprite("popUp/popUp/text");
  machine_ = sceneNode("machine");
  for (int n = 0; n < kKeyPresses; ++n) digits_[size_t(n)] = sceneNode("digit" + std::to_string(n + 1));
  payment_ = sceneNode("payment");
  // Indexed by ProjectorStep. The screwdriver stands twice because both tightening taps land on
  // one node, told apart by their flags.
  const char* projector[] = {"part1", "part2", "part3", "part4", "sheet", "screw1", "screw2", "screwDriver", "screwDriver"};
  for (size_t n = 0; n < projectorNodes_.size(); ++n) projectorNodes_[n] = sceneNode(projector[n]);
}

void GamePlaySceneGlasses::runSceneTimelines() {
  girlTimeline_ = runTimelineOn(sceneNode("girl1"), "cashierForTicket.csb");
  customerTimelines_ = {runTimelineOn(sceneNode("customer1"), "customer1ForTicket.csb"),
                        runTimelineOn(sceneNode("customer2"), "customer2ForTicket.csb")};
  carTimeline_ = runTimelineOn(sceneNode("car"), "car.csb");
  picTimeline_ = runTimelineOn(sceneNode("pic"), "pic.csb");
  barTimeline_ = runTimelineOn(sceneNode("btns"), "btnsForGlasses.csb");
  popupTimeline_ = runTimelineOn(popUp_, "popUp.csb");
}

// After the frame's 3 s and the start voice.
void GamePlaySceneGlasses::onIntro() {
  girlTimeline_->play("breathing", true);
  girlAnimations2();
  carTimeline_->play("carAni", true);
  picTimeline_->play("picAni", true);
  getSceneTimeline()->play("glasseScreenCome", false);
  StepChain()
      .wait(1).then([this] {
        // The first item's loop and flag start together, a second into the opening animation;
        // fitItem opens the later items.
        getSceneTimeline()->play("itemAni1", true);
        steps_.itemReady[0] = true;
      })
      .then(sound(kMakeGlassesVoice))
      .runOn(this);
}

void GamePlaySceneGlasses::girlAnimations2() {
  stage::Timeline* first = customerTimelines_[0];
  stage::Timeline* second = customerTimelines_[1];
  StepChain()
      .then(play(first, "breathing")).then(play(second, "ani3"))
      .wait(kCustomerTurnSeconds)
      .then(play(first, "ani3")).then(play(second, "breathing"))
      .wait(kCustomerTurnSeconds)
      .repeatForeverOn(this);
}

// The tests run in this order for every touch; each step's flag is set only by the chain of
// the step before it, so one touch starts at most one step. Picking up an item ends the
// handler; the grid buttons and cells have no flag and answer whenever they are hit.
void GamePlaySceneGlasses::onStepsTouchBegan(StepTouch& touch) {
  const stage::Vec2 p = touch.point;
  for (int n = 0; n < kItemCount; ++n) {
    // The flag stays set here: carrying needs it, and a dropped item can be picked up again. Only
    // fitItem clears it.
    if (steps_.itemReady[size_t(n)] && hits(items_[size_t(n)], p)) return pickUpItem(n);
  }
  const Grid grids[] = {Grid::Frames, Grid::Colours, Grid::Stickers};
  for (size_t n = 0; n < gridButtons_.size(); ++n) {
    if (hits(gridButtons_[n], p)) openGrid(grids[n]);
  }
  // Runs before the tick test: a choice clears tickReady, so a touch hitting both a cell and the
  // tick does not finish the glasses.
  chooseCellAt(p);
  if (tickBtn_->isVisible() && tapped(steps_.tickReady, tickBtn_, p)) finishGlasses();
  if (tapped(steps_.cardReady, card_, p)) insertCard();
  for (int n = 0; n < kKeyPresses; ++n) {
    // All three presses hit the same node. The next flag opens only after pressKey's pause, so one
    // touch cannot enter two digits.
    if (tapped(steps_.keyReady[size_t(n)], machine_, p)) pressKey(n);
  }
  for (int n = 0; n < kProjectorSteps; ++n) {
    if (tapped(steps_.projectorReady[size_t(n)], projectorNodes_[size_t(n)], p)) repair(ProjectorStep(n));
  }
}

void GamePlaySceneGlasses::onStepsTouchMoved(const stage::Vec2& point) {
  const size_t n = size_t(steps_.currentItem);
  // Fitting clears both flags in mid-drag, so later moves of the same finger leave the fitted item
  // alone.
  if (steps_.itemReady[n] && steps_.itemDragging[n]) carryItem(point);
}

void GamePlaySceneGlasses::onStepsTouchEnded(const stage::Vec2&) {
  // Still dragging means the item was not fitted, so it goes home; after a fit, lifting the finger
  // does nothing.
  if (steps_.itemDragging[size_t(steps_.currentItem)]) releaseItem(steps_.currentItem);
}
