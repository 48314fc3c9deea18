// step_chain.h: a step's chain of delays and call-backs, written in the order it runs.
// Holds: StepChain — wait(seconds), then(call) and moveTo(seconds, point) append links; runOn(node) runs them as
//        one sequence on the node, so stopping the node's actions cancels what is pending;
//        repeatForeverOn(node) runs that sequence over and over.
// Usage: StepChain().wait(2.333f).then(burst).then(expression).wait(1).then(open).runOn(this);
// Depends on: stage/action.h.
#pragma once
#include <functional>
#include <vector>

#include "stage/types.h"

namespace stage {
class Action;
class FiniteTimeAction;
class Node;
}  // namespace stage

class StepChain {
 public:
  using Call = std::function<void()>;

  StepChain& wait(float seconds);
  StepChain& then(Call call);
  // A move of the node the chain runs on, to `to` in `seconds`.
  StepChain& moveTo(float seconds, stage::Vec2 to);

  // Runs the chain on `node` as one sequence and returns it; null when the chain is empty
  // or there is no node.
  stage::Action* runOn(stage::Node* node) const;
  // The same sequence, started again each time it ends (an idle loop), until the node's
  // actions are stopped.
  stage::Action* repeatForeverOn(stage::Node* node) const;
  bool empty() const { return links_.empty(); }
  // Sum of the chain's delays, in seconds.
  float totalDelay() const;

 private:
  struct Link {
    enum class Kind { Wait, Call, Move } kind = Kind::Wait;
    float seconds = 0;
    Call call;
    stage::Vec2 to;
  };
  stage::FiniteTimeAction* sequence() const;
  std::vector<Link> links_;
};
