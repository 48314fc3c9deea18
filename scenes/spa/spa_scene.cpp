// spa_scene.cpp: mini-game 3's set-up, intro and the order in which a touch is offered to
// its steps.
// Depends on: scenes/spa/game_play_scene_spa.h, stage_assets (timelines, particles).
#include <string>

#include "scenes/spa/game_play_scene_spa.h"
#include "stage/particles.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kFace = "girl/centreBone/faceBone/";
std::string face(const char* part) { return std::string(kFace) + part; }
}  // namespace

// Sets the starting opacity and visibility in code, since the steps measure their progress from
// these values.
void GamePlaySceneSpa::setUpScene() {
  bubbles_ = sceneParticles("bubbles");
  shineStars_ = sceneParticles("shineStars");
  // brushMask restarts the bubbles only when they are inactive, so they have to begin stopped.
  bubbles_->stopSystem();
  shineStars_->stopSystem();

  girl_ = sceneNode("girl");
  curtains_ = sceneNode("curtains");
  upperLip_ = sceneNode("dummy");
  faceArea_ = sceneNode("dummy_0");
  tweezer_ = sceneNode("tuzor");
  remover_ = sceneNode("pRemover");
  waxBrush_ = sceneNode("brush1");
  maskBrush_ = sceneNode("brush2");
  strip_ = sceneNode("strip");
  tick_ = sceneNode("tickBtn");
  tick_->setVisible(false);
  lipstickButton_ = sceneNode("lipStick");
  earringButton_ = sceneNode("earringBtn");
  // Names count from 1 and slots from 0: "lips1" goes to slot 0 and "lips6" to slot 5.
  for (int k = 1; k <= kPaletteSize; ++k) {
    lipstickEntries_[k - 1] = sceneNode("lips" + std::to_string(k));
    earringEntries_[k - 1] = sceneNode("earRing" + std::to_string(k));
  }
  chosen_ = sceneSprite("selecItem");
  chosen_->setVisible(false);

  lipHair_ = sceneNode(face("hairLips"));
  lipHair_->setVisible(true);
  wax_ = sceneNode(face("wax"));
  // spreadWax adds one point per overlapping move, so from 0 the 240th such move reaches 240 and
  // the 241st finishes the wax.
  wax_->setOpacity(0);
  faceStrip_ = sceneNode(face("strip"));
  faceStrip_->setVisible(false);
  strayHair1_ = sceneNode(face("eyeBrow1"));
  strayHair2_ = sceneNode(face("eyeBrow2"));
  pimple1_ = sceneNode(face("pimple1"));
  pimple2_ = sceneNode(face("pimple2"));
  for (stage::Node* shown : {strayHair1_, strayHair2_, pimple1_, pimple2_}) shown->setVisible(true);
  // Not the palette entry of the same name: this one is found under the face bone, the entry at
  // the top of the scene.
  lips1_ = sceneSprite(face("lips1"));
  lips1_->setVisible(true);
  lips2_ = sceneSprite(face("lips2"));
  lips2_->setVisible(false);
  earring1_ = sceneSprite(face("earRings_1"));
  earring2_ = sceneSprite(face("earRings_2"));
  earring1_->setVisible(true);
  earring2_->setVisible(true);
  mask_ = sceneNode(face("mask"));
  // Starting from 0, 219 overlapping moves spread the mask, 199 more wash it down to 20, and the
  // next one finishes it.
  mask_->setOpacity(0);

  girlTimeline_ = runTimelineOn(girl_, "cashierForSpa.csb");
  curtainsTimeline_ = runTimelineOn(curtains_, "curtainsSpa.csb");
}

// After the frame's 3 s and the start voice: the tools come in, then the tweezer calls.
void GamePlaySceneSpa::onIntro() {
  girlTimeline_->play("breathing", true);
  curtainsTimeline_->play("curtainsAni", true);
  root()->play("btnsCome", false);
  // "btnsCome" and the tweezer's loop share the root timeline, so the loop waits 1.2 s before
  // replacing it. Until the flag opens at the end of the chain, touches on the tweezer are
  // ignored.
  StepChain().wait(1.2f).then(loop(root(), "tusorAni1")).then(open(steps_.tweezer1)).runOn(this);
}

// The click is heard only for an accepted tap. The flag is cleared before the step runs, so
// tapping again during its chain cannot start it twice.
bool GamePlaySceneSpa::tapped(bool& flag, const stage::Node* node, const stage::Vec2& point) {
  if (!flag || !hits(node, point)) return false;
  playEffect(kSelectionSound, false);
  flag = false;
  return true;
}

bool GamePlaySceneSpa::tickTapped(bool& flag, const stage::Vec2& point) {
  // A hidden tick is rejected before tapped is called, so neither the sound nor the flag is spent
  // on it.
  return tick_->isVisible() && tapped(flag, tick_, point);
}

// Returns a number from 1 so that 0 can mean a miss, which the `if (int k = …)` tests in
// onStepsTouchBegan rely on. If two entries overlap, the lower number wins.
int GamePlaySceneSpa::paletteEntryAt(Palette palette, const stage::Vec2& point) const {
  const auto& entries = palette == Palette::Lipstick ? lipstickEntries_ : earringEntries_;
  for (int k = 1; k <= kPaletteSize; ++k)
    if (hits(entries[k - 1], point)) return k;
  return 0;
}

// Steps 1 to 7 open one another; the palettes take a touch whenever their entries are on
// the screen (they lie off it until their button brings them in), until the earrings are
// confirmed: the earring palette stays on the screen under the popup.
void GamePlaySceneSpa::onStepsTouchBegan(StepTouch& touch) {
  const stage::Vec2 p = touch.point;
  // Each accepted touch returns at once. That matters where two steps share a node, as here: even
  // if the first opened the second, the same touch could not trigger both.
  if (tapped(steps_.tweezer1, tweezer_, p)) return pluckFirstHair();
  if (tapped(steps_.tweezer2, tweezer_, p)) return pluckSecondHair();
  if (tapped(steps_.remover1, remover_, p)) return removeFirstPimple();
  if (tapped(steps_.remover2, remover_, p)) return removeSecondPimple();
  // The brushes bypass tapped because their step flag must stay set through the drag;
  // onStepsTouchMoved checks it, and pickUp plays the click itself.
  if (steps_.waxBrush && hits(waxBrush_, p)) return pickUpWaxBrush();
  if (tapped(steps_.strip, strip_, p)) return pullStrip();
  if (steps_.maskBrush && hits(maskBrush_, p)) return pickUpMaskBrush();
  if (tapped(steps_.lipstickButton, lipstickButton_, p)) return openLipsticks();
  if (steps_.earringsConfirmed) return;
  // No flag is used up by choosing, so another entry can be picked afterwards.
  if (int k = paletteEntryAt(Palette::Lipstick, p)) return choose(Palette::Lipstick, k, p);
  if (tickTapped(steps_.lipstickTick, p)) return confirmLipstick();
  if (tapped(steps_.earringButton, earringButton_, p)) return openEarrings();
  if (int k = paletteEntryAt(Palette::Earring, p)) return choose(Palette::Earring, k, p);
  if (tickTapped(steps_.earringTick, p)) return confirmEarrings();
}

void GamePlaySceneSpa::onStepsTouchMoved(const stage::Vec2& point) {
  // finishWax clears both flags, so further moves of the same touch no longer move the brush.
  if (steps_.waxBrush && steps_.waxBrushingInProgress) return spreadWax(point);
  if (steps_.maskBrush && steps_.maskBrushingInProgress) return brushMask(point);
}

// Only the in-progress flag is tested, and finishing a brush step clears it. Lifting the finger
// afterwards therefore skips sendHome, which would stop the completion sounds and loop the brush's
// waiting animation again. After an early release the step flag is still set, so the brush can be
// picked up again straight away.
void GamePlaySceneSpa::onStepsTouchEnded(const stage::Vec2&) {
  if (steps_.waxBrushingInProgress) return releaseWaxBrush();
  if (steps_.maskBrushingInProgress) return releaseMaskBrush();
}
