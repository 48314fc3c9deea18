// frame_entry.cpp: what the three frame variants attach when the layer enters the stage,
// and the intro that starts when the entering transition has finished.
// Depends on: scenes/frame/mini_game_frame.h, menus/exit_menu.h, stage core (actions),
//        stage_assets (timelines, particles).
#include "menus/exit_menu.h"
#include "scenes/frame/mini_game_frame.h"
#include "stage/action.h"
#include "stage/particles.h"
#include "stage/sprite.h"
#include "stage/timeline.h"

namespace {
constexpr stage::Vec2 kCentre{480, 320};
constexpr float kCodeBuiltButtonScale = 0.9f;
}  // namespace

// The variant's nodes go on first, then the guide's hand, and the base class's onEnter runs last,
// when these are attached. What a variant already added in its set-up is not added again here.
void MiniGameFrame::onEnter() {
  switch (row().frame) {
    case FrameVariant::SceneFile: enterSceneFileFrame(); break;
    case FrameVariant::CodeBuilt: enterCodeBuiltFrame(); break;
    case FrameVariant::DressUp: enterDressUpFrame(); break;
  }
  buildGuide();
  loadAd::onEnter();
}

// Leaves the system attached but not emitting; a later resetSystem, as in restartStarBurst, sets
// it going.
void MiniGameFrame::attachStopped(stage::ParticleSystem* particles, int z) {
  particles->setPosition(kCentre);
  addChild(particles, z);
  particles->stopSystem();
}

void MiniGameFrame::enterSceneFileFrame() {
  const MiniGameRow& r = row();
  loadInterAd(this, nullptr);
  addChild(root_.get(), kRootZ);
  // A row with indicationAtSetUp had its indication added by loadIndication. Exactly one of the
  // two places may add it, since a node has one parent.
  if (!r.indicationAtSetUp) addChild(indication_.get(), r.indicationZ);
  attachStopped(starBurst_.get(), kStarBurstZ);
  attachStopped(sparkle_.get(), kParticleZ);
  shakeNodeEase(hand_.get(), 0, -5, 0.5f);
  hand_->setVisible(false);
  addChild(hand_.get(), kHandZ);
  createExitMenu();
}

// No exit menu and no hand are added here: setUpCodeBuiltFrame has already created the menu, and
// the hand is a node inside root_.
void MiniGameFrame::enterCodeBuiltFrame() {
  const MiniGameRow& r = row();
  loadInterAd(this, nullptr);
  home_->setPosition(r.homeButton);
  next_->setPosition(r.nextButton);
  for (stage::Node* button : {home_.get(), next_.get()}) {
    button->setScale(kCodeBuiltButtonScale);
    addChild(button, kButtonZ);
  }
  attachStopped(starBurst_.get(), kStarBurstZ);
  attachStopped(sparkle_.get(), kParticleZ);
  attachStopped(moveParticle_.get(), kParticleZ);
  root_->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
  root_->setPosition(kCentre);
  addChild(root_.get(), kRootZ);
  // The timeline has been running on root_ since loadSceneFile, so it is held at its first frame
  // until a step plays something.
  rootTimeline_->gotoFrameAndPause(0);
  addChild(buildBlackCover(), kCoverZ);
}

void MiniGameFrame::enterDressUpFrame() {
  const MiniGameRow& r = row();
  addSoundButton(r.soundButton, this);
  home_->setPosition(r.homeButton);
  next_->setPosition(r.nextButton);
  addChild(home_.get(), kButtonZ);
  addChild(next_.get(), kButtonZ);
  addChild(camera_, kButtonZ);
  attachStopped(starBurst_.get(), kStarBurstZ);
  attachStopped(sparkle_.get(), kParticleZ);
  attachStopped(moveParticle_.get(), kParticleZ);
  attachStopped(pieceBurst_.get(), kParticleZ);
  // One exit menu for the whole screen, like every other mini-game.
  createExitMenu();
}

void MiniGameFrame::onEnterTransitionDidFinish() {
  loadAd::onEnterTransitionDidFinish();
  startIntro();
}

// The order differs by variant. The scene-file frame waits introDelay, then starts the voice and
// calls onIntro straight after it; the other two start the voice at once and call onIntro when the
// delay is over.
void MiniGameFrame::startIntro() {
  const MiniGameRow& r = row();
  if (r.frame == FrameVariant::SceneFile) {
    // Comes before onIntroBegin, so that a sound started by that hook is not cut off.
    stopAllEffect();
    onIntroBegin();
    StepChain().wait(r.introDelay).then(sound(r.startVoice)).then([this] { onIntro(); }).runOn(this);
    return;
  }
  playEffect(r.startVoice, false);
  // Kept to the code-built frame because setUpDressUpFrame fills no hand_.
  if (r.frame == FrameVariant::CodeBuilt) shakeNode(hand_.get(), r.handShake.x, r.handShake.y, r.handShakeSeconds);
  onIntroBegin();
  StepChain().wait(r.introDelay).then([this] { onIntro(); }).runOn(this);
}
