// get_up_scene.cpp: mini-game 1's set-up, intro and the order in which a touch is offered
// to its steps.
// Depends on: scenes/getup/game_play_scene_get_up.h, stage_assets (timelines, particles).
#include <string>

#include "scenes/getup/game_play_scene_get_up.h"
#include "stage/particles.h"
#include "stage/timeline.h"

// Nodes are looked up before the timelines start, because runTimelineOn needs girl_, curtains_ and
// bar_. The paths must match the scene file's node names.
void GamePlaySceneGetUp::setUpScene() {
  pasteBubbles_ = sceneParticles("pasteBubbles");
  waterSplash_ = sceneParticles("waterSplash");
  hairFall_ = sceneParticles("hairFall");
  // Stopped here so that nothing emits early; brush() and comb() restart their own system when
  // they find it inactive.
  for (stage::ParticleSystem* particles : {pasteBubbles_, waterSplash_, hairFall_}) particles->stopSystem();

  girl_ = sceneNode("girl");
  roughHair_ = sceneNode("girl/centreBone/faceBone/hairBone/roughHair");
  // Combing counts down from here, one point per overlapping move: 235 moves bring 255 to 20, and
  // the next one finds it below 21 and finishes.
  roughHair_->setOpacity(255);
  dirt_ = sceneNode("girl/centreBone/faceBone/dirt");
  // Hidden until dropPaste's chain shows it, just before brushing opens.
  dirt_->setVisible(false);
  curtains_ = sceneNode("curtains");
  blanket_ = sceneNode("blanket");
  brush_ = sceneNode("brush");
  pasteBlob_ = sceneNode("brush/paste_152");
  paste_ = sceneNode("paste");
  mouth_ = sceneNode("dummy");
  cup_ = sceneNode("cup");
  comb_ = sceneNode("comb");
  hair_ = sceneNode("dummy_0");
  knife_ = sceneNode("knife");
  spoon_ = sceneNode("spoon");
  perfume_ = sceneNode("perfume");
  sugarSpoon_ = sceneNode("spoon1");
  glass_ = sceneNode("glass_0");
  bar_ = sceneNode("btns");
  for (size_t k = 0; k < buttons_.size(); ++k) {
    // For k = 1 this gives "btns/button1" and its icon "btns/button1/item0", the icon hidden while
    // the comb is out.
    const std::string button = "btns/button" + std::to_string(k);
    buttons_[k] = sceneNode(button);
    icons_[k] = sceneNode(button + "/item0");
  }

  girlTimeline_ = runTimelineOn(girl_, "cashierForGetUp.csb");
  curtainsTimeline_ = runTimelineOn(curtains_, "curtainsGetUp.csb");
  barTimeline_ = runTimelineOn(bar_, "btnsForGetUp.csb");
}

// After the frame's 3 s and the start voice.
void GamePlaySceneGetUp::onIntro() {
  girlTimeline_->play("breathing", true);
  curtainsTimeline_->play("curtainsAni", true);
  indication()->play("indication1", true);
  // Opens the first step; the later flags are set by the steps that follow it.
  steps_.blanket = true;
}

// Each flag is set only by the chain of the step before it, so a touch starts one step.
void GamePlaySceneGetUp::onStepsTouchBegan(StepTouch& touch) {
  const stage::Vec2 p = touch.point;
  if (tapped(steps_.blanket, blanket_, p)) return wakeUp();
  if (tapped(steps_.button0, buttons_[0], p)) return showBrush();
  if (tapped(steps_.brushPick, brush_, p)) return placeBrush();
  if (tapped(steps_.paste, paste_, p)) return dropPaste();
  // The drags test with hits and leave their flag set until the finish, so a tool let go halfway
  // can be picked up again.
  if (steps_.brushing && hits(brush_, p)) return pickUpBrush();
  if (tapped(steps_.cup, cup_, p)) return rinse();
  if (steps_.comb && hits(comb_, p)) return pickUpComb();
  if (tapped(steps_.knife1, knife_, p)) return cutCucumber();
  // The knife serves two steps, as the spoon does below; the flag, not the node, tells which one
  // the touch starts.
  if (tapped(steps_.knife2, knife_, p)) return cutTomato();
  if (tapped(steps_.button2, buttons_[2], p)) return bringSalad();
  if (tapped(steps_.spoon1, spoon_, p)) return eatFirstSpoon();
  if (tapped(steps_.spoon2, spoon_, p)) return eatSecondSpoon();
  if (tapped(steps_.perfume, perfume_, p)) return putOnPerfume();
  if (tapped(steps_.button4, buttons_[4], p)) return bringJuice();
  if (tapped(steps_.sugarSpoon, sugarSpoon_, p)) return addSugar();
  if (tapped(steps_.glass, glass_, p)) return drinkJuice();
}

void GamePlaySceneGetUp::onStepsTouchMoved(const stage::Vec2& point) {
  // Both flags are needed: finishBrushing clears them, so later moves of the same touch cannot
  // pull the brush off its way home.
  if (steps_.brushing && steps_.brushingInProgress) return brush(point);
  if (steps_.comb && steps_.combingInProgress) return comb(point);
}

void GamePlaySceneGetUp::onStepsTouchEnded(const stage::Vec2&) {
  // Already false once the drag has finished, so lifting the finger then does not start the
  // release chain on top of the finishing one.
  if (steps_.brushingInProgress) return releaseBrush();
  if (steps_.combingInProgress) return releaseComb();
}
