// spa_steps.cpp: the tap steps of mini-game 3, one function per row of its step table:
// what happens at once, then the chain run on the layer, whose last link opens the next
// step; and the two palettes, whose chosen entry flies to the face and is confirmed by
// the tick.
// Depends on: scenes/spa/game_play_scene_spa.h, scenes/frame/step_chain.h,
//        stage_assets (timelines, particles).
#include <string>

#include "scenes/spa/game_play_scene_spa.h"
#include "stage/particles.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kPopSound = "sounds/spa/tweezer.mp3";
constexpr const char* kApplyWaxVoice = "sounds/spa/speaking/apply-wax.mp3";
constexpr const char* kFaceMaskVoice = "sounds/spa/speaking/face-scrub.mp3";
constexpr const char* kLipstickSound = "sounds/spa/eye-shadows-apply.mp3";
constexpr const char* kChoiceDoneSound = "sounds/hairStyle/when-style-or-colour-done (1).mp3";
constexpr float kTickPulseSeconds = 0.3f;

StepChain::Call hide(stage::Node* node) {
  return [node] { node->setVisible(false); };
}
}  // namespace

void GamePlaySceneSpa::shine() {
  shineStars_->resetSystem();
  playEffect(kCompletionSound, false);
}

StepChain::Call GamePlaySceneSpa::done() {
  return [this] { shine(); };
}

// 1: the first stray hair over the eyebrows.
void GamePlaySceneSpa::pluckFirstHair() {
  root()->play("tusorWorking1", false);
  StepChain()
      .wait(4).then(hide(strayHair1_))
      .wait(1.66666f).then(done()).then(play(girlTimeline_, "ani1")).then(expression())
      .wait(3.3333f).then(loop(girlTimeline_, "breathing")).then(loop(root(), "tusorAni2"))
      .then(open(steps_.tweezer2))
      .runOn(this);
}

// 2: the second stray hair.
void GamePlaySceneSpa::pluckSecondHair() {
  root()->play("tusorWorking2", false);
  StepChain()
      .wait(4).then(hide(strayHair2_))
      .wait(1.66666f).then(done()).then(play(girlTimeline_, "ani1")).then(expression())
      .wait(3.3333f).then(loop(girlTimeline_, "breathing")).then(loop(root(), "pRemoverAni1"))
      .then(open(steps_.remover1))
      .runOn(this);
}

// 3: the pimple on her cheek.
void GamePlaySceneSpa::removeFirstPimple() {
  root()->play("pRemoverMove1", false);
  StepChain()
      .wait(0.83333f).then(hide(pimple1_)).then(sound(kPopSound))
      .wait(1.83333f).then(done()).then(play(girlTimeline_, "ani1")).then(expression())
      .wait(3.3333f).then(loop(girlTimeline_, "breathing")).then(loop(root(), "pRemoverAni2"))
      .then(open(steps_.remover2))
      .runOn(this);
}

// 4: the second pimple; the wax brush comes.
void GamePlaySceneSpa::removeSecondPimple() {
  root()->play("pRemoverMove2", false);
  StepChain()
      .wait(0.83333f).then(hide(pimple2_)).then(sound(kPopSound))
      .wait(1.83333f).then(done()).then(expression())
      .then(loop(root(), "brushAni1")).then(open(steps_.waxBrush)).then(sound(kApplyWaxVoice))
      .runOn(this);
}

// 6: the strip is pressed on the wax and pulled off with the hair; the mask brush comes.
void GamePlaySceneSpa::pullStrip() {
  indication()->gotoFrameAndPause(0);
  root()->play("stripMoveToLips", false);
  StepChain()
      .wait(1).then([this] { faceStrip_->setVisible(true); })
      .wait(3).then(play(root(), "stripMoveOut"))
      .then([this] {
        faceStrip_->setVisible(false);
        wax_->setVisible(false);
        lipHair_->setVisible(false);
      })
      .wait(1).then(restart(shineStars_)).then(sound(kCompletionSound)).then(expression())
      .then(loop(root(), "brushAni2")).then(open(steps_.maskBrush)).then(sound(kFaceMaskVoice))
      .runOn(this);
}

// 8: the lipstick palette comes in.
void GamePlaySceneSpa::openLipsticks() {
  root()->gotoFrameAndPause(kLipstickGridFrame);
  root()->play("gridCome1", false);
  steps_.lipstickChoice = true;
}

// 10: the lipstick is confirmed; the earring button calls.
void GamePlaySceneSpa::confirmLipstick() {
  tick_->stopAllActions();
  tick_->setVisible(false);
  StepChain()
      .then(sound(kChoiceDoneSound)).then(loop(root(), "btnAni2"))
      .wait(0.9f).then(open(steps_.earringButton))
      .runOn(this);
}

// 11: the earring palette comes in.
void GamePlaySceneSpa::openEarrings() {
  root()->gotoFrameAndPause(kEarringGridFrame);
  root()->play("gridCome2", false);
  steps_.earringChoice = true;
}

// 13: the earrings are confirmed; the level-complete popup follows.
void GamePlaySceneSpa::confirmEarrings() {
  steps_.earringsConfirmed = true;
  tick_->stopAllActions();
  tick_->setVisible(false);
  StepChain()
      .then(sound(kChoiceDoneSound))
      .wait(0.9f).wait(1).then([this] { finale(); })
      .runOn(this);
}

// --- 9 and 12: the palettes ------------------------------------------------------------------

// Entry k flies from the finger to the face; no touch is taken until it has landed, and the
// tick waits for the new choice. A later choice replaces this one.
void GamePlaySceneSpa::choose(Palette palette, int k, const stage::Vec2& from) {
  playEffect(kSelectionSound, false);
  disableSceneTouch();
  tick_->stopAllActions();
  tickFlag(palette) = false;
  steps_.lipstickChoice = steps_.earringChoice = false;

  const bool lipstick = palette == Palette::Lipstick;
  const std::string image = lipstick ? "lips/" + std::to_string(k) + "/1.png" : "earRings/" + std::to_string(k) + ".png";
  chosen_->setPosition(from);
  StepChain chain;
  chain.then([this, image] { chosen_->setTexture(image); })
      .then([this] { chosen_->setVisible(true); })
      .moveTo(kFlightSeconds, lipstick ? kLipsLanding : kEarringLanding)
      .then(hide(chosen_))
      .then([this, palette, k] { wearChoice(palette, k); })
      .then([this, palette] { offerTick(palette); });
  if (lipstick) chain.then(sound(kLipstickSound));
  chain.then(expression()).then(completed()).runOn(chosen_);
}

void GamePlaySceneSpa::wearChoice(Palette palette, int k) {
  const std::string n = std::to_string(k);
  if (palette == Palette::Lipstick) {
    lips1_->setVisible(true);
    lips1_->setTexture("lips/" + n + "/1.png");
    lips2_->setTexture("lips/" + n + "/2.png");
    return;
  }
  earring1_->setVisible(true);
  earring1_->setTexture("earRings/" + n + ".png");
  earring2_->setTexture("earRings/" + n + ".png");
}

void GamePlaySceneSpa::offerTick(Palette palette) {
  tick_->setVisible(true);
  enableSceneTouch();
  scaleUpDown(tick_, kTickPulseSeconds, 1.1f, 1.0f);
  tickFlag(palette) = true;
}
