// cleaning_scene.cpp: mini-game 5's set-up, intro and the order in which a touch is
// offered to its phases.
// Depends on: scenes/cleaning/game_play_scene_cleaning.h, stage_assets (timelines,
//        particles), stage core (sprites).
#include <string>

#include "scenes/cleaning/game_play_scene_cleaning.h"
#include "stage/particles.h"
#include "stage/sprite.h"
#include "stage/timeline.h"

namespace {
// numbered("btns/button", 0) gives "btns/button0". Only the panel's names count from 0; the other
// numbered nodes count from 1, hence the n + 1 and k + 1 in the set-up loops.
std::string numbered(const char* prefix, size_t n) { return prefix + std::to_string(n); }
}  // namespace

// Fills the node pointers that the touch handlers and step chains use without a null test, so it
// has to run before any of them.
void GamePlaySceneCleaning::setUpScene() {
  girl_ = sceneNode("girl");
  bubbles_ = sceneParticles("bubble");
  dustCloud_ = sceneParticles("dustparticle");
  // Both stay stopped until rubbed() finds its system inactive on an overlapping move and resets
  // it.
  bubbles_->stopSystem();
  dustCloud_->stopSystem();

  panel_ = sceneNode("btns");
  for (size_t n = 0; n < buttons_.size(); ++n) {
    buttons_[n] = sceneNode(numbered("btns/button", n));
    icons_[n] = sceneNode(numbered("btns/button", n) + "/item0");
  }
  for (size_t n = 0; n < items_.size(); ++n) items_[n] = sceneNode(numbered("item", n + 1));
  bin_ = sceneNode("basket");
  itemDrop_ = sceneSprite("itemDrop");

  sponge_ = sceneNode("sponge");
  dust_ = sceneNode("dust");
  brush_ = sceneNode("brush");
  spider_ = sceneNode("spider");

  firstTool_ = sceneNode("tuzorBtn");
  patchButton_ = sceneNode("patchBtn");
  needleButton_ = sceneNode("needleBtn");
  for (size_t k = 0; k < patchCells_.size(); ++k) patchCells_[k] = sceneNode(numbered("patch", k + 1));
  for (size_t k = 0; k < threadCells_.size(); ++k) threadCells_[k] = sceneNode(numbered("thread", k + 1));
  chairPatch_ = sceneSprite("gridChair/patch");
  chairPatch_->setVisible(false);
  needle_ = sceneNode("needle");
  needleThread_ = sceneSprite("needle/thread");
  needleThread_->setVisible(false);
  flyer_ = sceneSprite("selecItem");
  flyer_->setVisible(false);
  tick_ = sceneNode("tickBtn");
  // Visibility is part of the tick's touch test: chooseFromGrid() shows it after the flight,
  // confirmChoice() hides it again.
  tick_->setVisible(false);

  for (size_t n = 0; n < pencils_.size(); ++n) {
    pencils_[n] = sceneNode(numbered("pencil", n + 1));
    layers_[n] = sceneNode(numbered("scenery/color", n + 1));
    // The opacity is the progress counter of colour(), so it must start at 0. At 0 showStrokes()
    // hides every stroke; with 4 strokes the second would appear at 61, since 61 * 4 > 1 * 240.
    layers_[n]->setOpacity(0);
    showStrokes(layers_[n]);
  }
  pictureArea_ = sceneNode("dummy");
  for (size_t n = 0; n < pillows_.size(); ++n) pillows_[n] = sceneNode(numbered("pillow", n + 1));

  // Needs girl_ and panel_ found above.
  girlTimeline_ = runTimelineOn(girl_, "cashierForCleaning.csb");
  panelTimeline_ = runTimelineOn(panel_, "btnsForCleaning.csb");
}

// After the frame's 2.5 s and the start voice.
void GamePlaySceneCleaning::onIntro() {
  girlTimeline_->play("breathing", true);
  panelTimeline_->play("btnAni1", true);
  steps_.binButton = true;
}

StepChain::Call GamePlaySceneCleaning::playNumbered(const std::string& prefix, int n, bool looping) {
  // The name is built now and captured by value, because the link runs after `prefix` may be gone.
  // ("pencilAni", 2) plays "pencilAni2".
  return [timeline = hall(), name = prefix + std::to_string(n), looping] { timeline->play(name, looping); };
}

// The phases' tests in their fixed order; picking up a tool ends the handler.
void GamePlaySceneCleaning::onStepsTouchBegan(StepTouch& touch) {
  const stage::Vec2 p = touch.point;
  if (tapped(steps_.binButton, buttons_[0], p)) bringBin();
  if (pickUpItem(p)) return;
  // No visibility test here: releaseSponge() hides the sponge once it is home, and pickUpSponge()
  // shows it again.
  if (steps_.spongeReady && hits(sponge_, p)) return pickUpSponge();
  if (steps_.brushReady && hits(brush_, p)) return pickUpBrush();
  offerToLaterPhases(p);
}

void GamePlaySceneCleaning::offerToLaterPhases(const stage::Vec2& p) {
  if (tapped(steps_.chairButton, buttons_[2], p)) bringChair();
  if (tapped(steps_.firstTool, firstTool_, p)) pullSpringOut();
  if (tapped(steps_.patchButton, patchButton_, p)) bringPatchGrid();
  for (int k = 0; k < kGridCells; ++k) {
    // The Grid is a temporary, but its tickFlag refers to a member of steps_, so the flight's
    // chain can still set it later. Cell 0 gives "patches/1.png".
    if (hits(patchCells_[k], p)) chooseFromGrid({"patches/", kPatchTarget, chairPatch_, steps_.patchTick}, k, p);
  }
  // Both grids share one tick; the flag set by the last flight decides whether it opens the needle
  // button or the needle.
  if (steps_.patchTick && tick_->isVisible() && tapped(steps_.patchTick, tick_, p)) confirmChoice("btnAni2", steps_.needleButton);
  if (tapped(steps_.needleButton, needleButton_, p)) bringNeedle();
  for (int k = 0; k < kGridCells; ++k) {
    if (hits(threadCells_[k], p)) chooseFromGrid({"threads/", kThreadTarget, needleThread_, steps_.threadTick}, k, p);
  }
  if (steps_.threadTick && tick_->isVisible() && tapped(steps_.threadTick, tick_, p)) confirmChoice("needleAni", steps_.needle);
  if (tapped(steps_.needle, needle_, p)) stitch();
  if (tapped(steps_.pictureButton, buttons_[3], p)) bringPicture();
  if (pickUpPencil(p)) return;
  if (tapped(steps_.pillowsButton, buttons_[4], p)) bringPillows();
  // placePillow(n) opens flag n + 1 at the end of its chain, so the pillows go in order.
  for (int n = 0; n < kPillows; ++n) {
    if (tapped(steps_.pillowReady[n], pillows_[n], p)) placePillow(n);
  }
}

// dragItem() and colour() test their own flags; the two rubs do not, so they are guarded here.
// Finishing a target clears its flags, and further moves of the same contact then do nothing to
// it.
void GamePlaySceneCleaning::onStepsTouchMoved(const stage::Vec2& point) {
  dragItem(point);
  if (steps_.spongeReady && steps_.spongeHeld) scrubDust(point);
  if (steps_.brushReady && steps_.brushHeld) sweepSpider(point);
  colour(point);
}

// A cancelled touch comes here too (the frame forwards it).
void GamePlaySceneCleaning::onStepsTouchEnded(const stage::Vec2&) {
  // A drop or a finished target has already cleared its held flag, so lifting the finger
  // afterwards starts no second way home.
  if (steps_.itemDragging[steps_.currentItem]) releaseItem();
  if (steps_.spongeHeld) releaseSponge();
  if (steps_.brushHeld) releaseBrush();
  if (steps_.pencilColouring[steps_.currentPencil]) releasePencil();
}
