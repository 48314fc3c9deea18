// parental_gate.h: the parents' gate, shown before anything leaves the game.
// Holds: parentalgate::behindGate — runs what is meant for a grown-up at once when the
//        host has the gate off (stage::host::parentalGateOn), else only after a grown-up
//        has passed the gate; parentalgate::openURL — the one way the game opens an
//        address, behind the gate; ParentalGate — the gate itself ("parentalGate.csb", a
//        ParentOverlay): hold the button for kHoldSeconds while the ring round it fills a
//        twelfth at a time; lifting the finger sooner empties the ring and nothing opens;
//        the back button or the back key closes the gate and nothing opens.
// Depends on: framework/parent_overlay.h, stage/host.h, stage/sprite.h.
#pragma once
#include <functional>
#include <string>

#include "framework/parent_overlay.h"

namespace stage {
class Sprite;
}

namespace parentalgate {
// `what` names it in the log ("opening ADDRESS", "the photo album").
void behindGate(const std::string& what, std::function<void()> then);
void openURL(const std::string& url);
}  // namespace parentalgate

class ParentalGate : public ParentOverlay {
 public:
  // Puts the gate on the running scene; `passed` runs once a grown-up passes it. Null
  // (logged, nothing runs) when it cannot be shown or a gate is already up.
  static ParentalGate* show(std::function<void()> passed);
  // The gate that is up, or null.
  static ParentalGate* current();
  ~ParentalGate() override;

  static constexpr const char* kSceneFile = "parentalGate.csb";
  static constexpr float kHoldSeconds = 3.0f;
  static constexpr int kRingSteps = 12;
  static constexpr float kStepSeconds = kHoldSeconds / kRingSteps;
  static constexpr const char* kRingFrames = "parentalGate/ring/%d.png";

  int filledSteps() const { return filled_; }
  bool isHolding() const { return holding_; }

 private:
  friend class ParentOverlay;
  ParentalGate() = default;
  void touchBegan(const stage::Vec2& point) override;
  void touchEnded() override;
  void backKey() override;
  void startHold();
  void heldFor(float dt);
  void letGo();
  void pass();
  void goBack();
  void showRing(int steps);

  std::function<void()> passed_;
  stage::Node* hold_ = nullptr;
  stage::Node* back_ = nullptr;
  stage::Sprite* ring_ = nullptr;
  bool holding_ = false;
  int filled_ = 0;
  float held_ = 0;  // seconds the button has been held
};
