// parental_gate.cpp: the parents' gate — when it is asked for, the hold, the ring, passing
// and going back.
// Depends on: framework/parental_gate.h, framework/game_log.h, stage/host.h, stage core
//        (scheduling, sprite).
#include "framework/parental_gate.h"

#include <algorithm>
#include <cstdio>

#include "framework/game_log.h"
#include "stage/host.h"
#include "stage/sprite.h"

namespace {

constexpr const char* kHoldKey = "parentsGateHold";
ParentalGate* upNow = nullptr;

}  // namespace

namespace parentalgate {

void behindGate(const std::string& what, std::function<void()> then) {
  if (!stage::host::parentalGateOn()) {
    then();
    return;
  }
  gameLog("parents' gate asked before %s", what.c_str());
  ParentalGate::show(std::move(then));
}

void openURL(const std::string& url) {
  behindGate("opening " + url, [url] { stage::host::openURL(url); });
}

}  // namespace parentalgate

ParentalGate* ParentalGate::show(std::function<void()> passed) {
  ParentalGate* gate = open(upNow, "parents' gate already up: the second request is dropped");
  if (!gate) return nullptr;
  gate->passed_ = std::move(passed);
  gate->hold_ = gate->part("board/hold");
  gate->back_ = gate->part("board/back");
  gate->ring_ = dynamic_cast<stage::Sprite*>(gate->part("board/ring"));
  return gate;
}

ParentalGate* ParentalGate::current() { return upNow; }

ParentalGate::~ParentalGate() {
  if (upNow == this) upNow = nullptr;
}

void ParentalGate::touchBegan(const stage::Vec2& point) {
  if (hits(back_, point)) return goBack();
  if (hits(hold_, point)) startHold();
}

void ParentalGate::touchEnded() {
  if (holding_) letGo();
}

void ParentalGate::backKey() { goBack(); }

void ParentalGate::startHold() {
  click();
  holding_ = true;
  held_ = 0;
  showRing(0);
  schedule([this](float dt) { heldFor(dt); }, 0, kHoldKey);
}

// The ring shows each whole twelfth of the hold; the full ring passes the gate.
void ParentalGate::heldFor(float dt) {
  held_ += dt;
  int steps = std::min(kRingSteps, static_cast<int>((held_ + 1e-4f) / kStepSeconds));
  if (steps != filled_) showRing(steps);
  if (held_ + 1e-4f >= kHoldSeconds) pass();
}

// Lifted before the ring is full: the ring empties and the gate waits again.
void ParentalGate::letGo() {
  holding_ = false;
  unschedule(kHoldKey);
  gameLog("parents' gate: let go after %d of %d steps", filled_, kRingSteps);
  showRing(0);
}

void ParentalGate::pass() {
  holding_ = false;
  unschedule(kHoldKey);
  gameLog("parents' gate passed");
  std::function<void()> passed = std::move(passed_);
  upNow = nullptr;
  dismiss();
  if (passed) passed();
}

void ParentalGate::goBack() {
  click();
  gameLog("parents' gate closed: nothing opened");
  upNow = nullptr;
  dismiss();
}

void ParentalGate::showRing(int steps) {
  filled_ = steps;
  if (!ring_) return;
  char frame[64];
  std::snprintf(frame, sizeof frame, kRingFrames, steps);
  ring_->setTexture(std::string(frame));
}
