// step_chain.cpp: building a step chain into one sequence of delays and call-backs.
// Depends on: scenes/frame/step_chain.h, stage/action.h.
#include "scenes/frame/step_chain.h"

#include "stage/action.h"

StepChain& StepChain::wait(float seconds) {
  links_.push_back({Link::Kind::Wait, seconds, {}, {}});
  return *this;
}

StepChain& StepChain::then(Call call) {
  links_.push_back({Link::Kind::Call, 0, std::move(call), {}});
  return *this;
}

// The move takes up its own time in the sequence: moveTo(0.4) followed by wait(0.4) reaches the
// next link after 0.8 s.
StepChain& StepChain::moveTo(float seconds, stage::Vec2 to) {
  links_.push_back({Link::Kind::Move, seconds, {}, to});
  return *this;
}

// Turns each link into one action, in the order appended. The links are only read, so the same
// chain can be run again with fresh actions.
stage::FiniteTimeAction* StepChain::sequence() const {
  std::vector<stage::FiniteTimeAction*> actions;
  actions.reserve(links_.size());
  for (const Link& link : links_) {
    switch (link.kind) {
      case Link::Kind::Wait: actions.push_back(stage::DelayTime::create(link.seconds)); break;
      case Link::Kind::Call: actions.push_back(stage::CallFunc::create(link.call)); break;
      case Link::Kind::Move: actions.push_back(stage::MoveTo::create(link.seconds, link.to)); break;
    }
  }
  return stage::Sequence::create(std::move(actions));
}

stage::Action* StepChain::runOn(stage::Node* node) const {
  // Tested before sequence() is called, so no sequence is ever built from zero links.
  if (!node || links_.empty()) return nullptr;
  return node->runAction(sequence());
}

stage::Action* StepChain::repeatForeverOn(stage::Node* node) const {
  if (!node || links_.empty()) return nullptr;
  // The whole sequence is what repeats, its waits and moves included.
  return node->runAction(stage::RepeatForever::create(sequence()));
}
