// frame_steps.cpp: what the steps of every mini-game share — completion, the star burst,
// the random expression, the hand pointer, one move of a rub, and the links of step chains (sounds, timeline calls, flags).
// Depends on: scenes/frame/mini_game_frame.h, stage_assets (timelines, particles).
// Random expressions draw from lrand48, as every random choice of the game does.
#include <cstdlib>
#include <string>

#include "scenes/frame/mini_game_frame.h"
#include "stage/particles.h"
#include "stage/timeline.h"

void MiniGameFrame::restartStarBurst() { starBurst_->resetSystem(); }

void MiniGameFrame::pointHandAt(stage::Vec2 at) {
  hand_->setPosition(at);
  hand_->setVisible(true);
}

bool MiniGameFrame::rubOnce(stage::Node* worn) {
  if (worn->getOpacity() < kRubDoneBelow) return true;
  worn->setOpacity(uint8_t(worn->getOpacity() - 1));
  return false;
}

void MiniGameFrame::hideHand() { hand_->setVisible(false); }

void MiniGameFrame::completion() {
  playEffect(kCompletionSound, false);
  restartStarBurst();
}

void MiniGameFrame::playExpression() {
  const long n = lrand48() % kExpressionCount;
  playEffect("sounds/expressions/" + std::to_string(n) + ".mp3", false);
}

StepChain::Call MiniGameFrame::sound(const char* path) {
  return [this, path] { playEffect(path, false); };
}

StepChain::Call MiniGameFrame::loopSound(const char* path) {
  return [this, path] { playEffect(path, true); };
}

StepChain::Call MiniGameFrame::stopEffects() {
  return [this] { stopAllEffect(); };
}

StepChain::Call MiniGameFrame::burst() {
  return [this] { restartStarBurst(); };
}

StepChain::Call MiniGameFrame::completed() {
  return [this] { completion(); };
}

StepChain::Call MiniGameFrame::expression() {
  return [this] { playExpression(); };
}

StepChain::Call MiniGameFrame::play(stage::Timeline* timeline, const char* animation) {
  return [timeline, animation] { timeline->play(animation, false); };
}

StepChain::Call MiniGameFrame::loop(stage::Timeline* timeline, const char* animation) {
  return [timeline, animation] { timeline->play(animation, true); };
}

StepChain::Call MiniGameFrame::pauseAt(stage::Timeline* timeline, int frame) {
  return [timeline, frame] { timeline->gotoFrameAndPause(frame); };
}

StepChain::Call MiniGameFrame::open(bool& flag) {
  return [&flag] { flag = true; };
}

StepChain::Call MiniGameFrame::pointHand(stage::Vec2 at) {
  return [this, at] { pointHandAt(at); };
}

StepChain::Call MiniGameFrame::restart(stage::ParticleSystem* particles) {
  return [particles] { particles->resetSystem(); };
}
