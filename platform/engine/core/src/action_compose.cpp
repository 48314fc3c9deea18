// action_compose.cpp: actions made of actions.
// Holds: Sequence (parts in turn, leftover time passed on, instant parts in a row in the
//        same tick; update(t) jumps to an overall progress for ease wrappers), Spawn (parts
//        together), Repeat (an unsigned count of cycles, leftover time carried from one
//        to the next; a cycle that takes no time runs once per tick) and RepeatForever.
// A part stepped by update(t) is started the first time it is reached; instant parts fire
// once, and an interval part passed over is finished (or rewound) before the part that
// holds the current time is applied, so that part's value wins.
// A composite whose part's call-back stops it, or stops and runs it again, leaves the rest
// of that step alone: a restarted run begins with its first part on the next tick.
// Depends on: action.h, action_timing.h, create.h, log.h.
#include <algorithm>
#include <cmath>

#include "action_timing.h"
#include "create.h"
#include "stage/action.h"
#include "stage/log.h"

namespace stage {
namespace {

std::vector<FiniteTimeAction*> retainParts(const std::vector<FiniteTimeAction*>& parts, const char* kind) {
  std::vector<FiniteTimeAction*> kept;
  for (FiniteTimeAction* part : parts) {
    if (!part) {
      STAGE_WARN("%s: null action skipped", kind);
      continue;
    }
    part->retain();
    kept.push_back(part);
  }
  return kept;
}

void releaseParts(std::vector<FiniteTimeAction*>& parts) {
  for (FiniteTimeAction* part : parts) part->release();
  parts.clear();
}

std::vector<FiniteTimeAction*> cloneParts(const std::vector<FiniteTimeAction*>& parts) {
  std::vector<FiniteTimeAction*> copies;
  for (FiniteTimeAction* part : parts) copies.push_back(static_cast<FiniteTimeAction*>(part->clone()));
  return copies;
}

void stopStartedParts(const std::vector<FiniteTimeAction*>& parts) {
  for (FiniteTimeAction* part : parts)
    if (part->getTarget()) part->stop();
}

// Gives `part` the progress t, starting it first if needed; an instant part fires once.
void reach(FiniteTimeAction* part, float& reached, Node* target, float t) {
  if (reached < 0) {
    part->startWithTarget(target);
    reached = 0;
  }
  if (part->getDuration() <= 0) {
    if (reached < 1) {
      reached = 1;
      part->update(1);
    }
    return;
  }
  if (reached == t) return;
  reached = t;
  part->update(t);
}

}  // namespace

// --- Sequence ----------------------------------------------------------------------------

Sequence* Sequence::create(std::vector<FiniteTimeAction*> actions) {
  auto* s = new Sequence();
  s->actions_ = retainParts(actions, "Sequence");
  float total = 0;
  for (FiniteTimeAction* part : s->actions_) total += part->getDuration();
  s->initDuration(total);
  return autoreleased(s);
}

Sequence::~Sequence() { releaseParts(actions_); }

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
  reached_.assign(actions_.size(), -1.0f);
}

float Sequence::step(float dt) {
  if (done_) return dt;
  elapsed_ += dt;
  const unsigned run = runs_;
  float left = dt;
  while (current_ < actions_.size()) {
    FiniteTimeAction* part = actions_[current_];
    if (!currentStarted_) {
      part->startWithTarget(target_);
      currentStarted_ = true;
    }
    left = part->step(left);
    if (!target_ || runs_ != run) return 0;  // a call-back stopped or restarted this sequence
    if (!part->isDone()) return 0;
    ++current_;
    currentStarted_ = false;
  }
  done_ = true;
  return left;
}

void Sequence::update(float t) {
  if (!target_) return;
  const unsigned run = runs_;
  auto live = [&] { return target_ && runs_ == run; };  // false once a call-back stopped or restarted it
  const double now = double(t) * duration_;
  const size_t n = actions_.size();
  std::vector<double> starts(n);
  double at = 0;
  for (size_t i = 0; i < n; ++i) {
    starts[i] = at;
    at += actions_[i]->getDuration();
  }
  // The interval part that holds `now` (the first or last one when t overshoots).
  size_t current = n;
  for (size_t i = 0; i < n; ++i) {
    const double d = actions_[i]->getDuration();
    if (d <= 0) continue;
    current = i;
    if (now < starts[i] + d) break;
  }
  auto passed = [&](size_t i) {
    if (t >= 1) return true;  // the end: every part, whatever the rounding of the sums
    const double d = actions_[i]->getDuration();
    return d > 0 ? now >= starts[i] + d : now >= starts[i];
  };
  // Rewind the parts now ahead of the time (latest first), then apply the rest in order.
  for (size_t i = n; i-- > 0 && live();) {
    if (i == current || passed(i)) continue;
    if (reached_[i] > 0 && actions_[i]->getDuration() > 0) reach(actions_[i], reached_[i], target_, 0);
  }
  for (size_t i = 0; i < n && live(); ++i) {
    if (i == current) {
      const double local = (now - starts[i]) / actions_[i]->getDuration();
      reach(actions_[i], reached_[i], target_, float(t >= 1 ? std::max(1.0, local) : local));
    }
    else if (passed(i))
      reach(actions_[i], reached_[i], target_, 1);
  }
}

void Sequence::stop() {
  stopStartedParts(actions_);
  ActionInterval::stop();
}

Action* Sequence::clone() const { return Sequence::create(cloneParts(actions_)); }

// --- Spawn -------------------------------------------------------------------------------

Spawn* Spawn::create(std::vector<FiniteTimeAction*> actions) {
  auto* s = new Spawn();
  s->actions_ = retainParts(actions, "Spawn");
  float longest = 0;
  for (FiniteTimeAction* part : s->actions_) longest = std::max(longest, part->getDuration());
  s->initDuration(longest);
  return autoreleased(s);
}

Spawn::~Spawn() { releaseParts(actions_); }

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  reached_.assign(actions_.size(), -1.0f);
}

void Spawn::update(float t) {
  const double now = double(t) * duration_;
  const unsigned run = runs_;  // a call-back may stop or restart the spawn
  for (size_t i = 0; i < actions_.size() && target_ && runs_ == run; ++i) {
    const float d = actions_[i]->getDuration();
    // The longest part follows t itself (overshoot included); shorter ones stop at 1.
    const float local = d <= 0 ? 1.0f : (d >= duration_ ? t : float(std::min(1.0, now / d)));
    reach(actions_[i], reached_[i], target_, local);
  }
}

void Spawn::stop() {
  stopStartedParts(actions_);
  ActionInterval::stop();
}

Action* Spawn::clone() const { return Spawn::create(cloneParts(actions_)); }

// --- Repeat --------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
  if (!action) {
    STAGE_WARN("Repeat: null action");
    return nullptr;
  }
  auto* r = new Repeat();
  action->retain();
  r->inner_ = action;
  r->times_ = times;
  r->initDuration(action->getDuration() * float(times));
  return autoreleased(r);
}

Repeat::~Repeat() {
  if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  done_count_ = 0;
  inner_->startWithTarget(target);
}

float Repeat::step(float dt) {
  if (done_) return dt;
  elapsed_ += dt;
  if (times_ == 0) {
    done_ = true;
    return dt;
  }
  const unsigned run = runs_;
  float left = dt;
  for (;;) {
    left = inner_->step(left);
    if (!target_ || runs_ != run) return 0;  // a call-back stopped or restarted the repeat
    if (!inner_->isDone()) return 0;
    if (++done_count_ >= times_) {
      done_ = true;
      return left;
    }
    inner_->startWithTarget(target_);
    if (inner_->getDuration() <= 0) return 0;  // a cycle that takes no time: one per tick
  }
}

void Repeat::update(float t) {
  if (!target_ || times_ == 0) return;
  if (inner_->getDuration() <= 0) {
    updateInstantCycle();
    return;
  }
  const double cycles = double(t) * times_;
  const unsigned cycle = t >= 1 ? times_ - 1 : unsigned(std::clamp(std::floor(cycles), 0.0, double(times_ - 1)));
  const unsigned run = runs_;
  auto live = [&] { return target_ && runs_ == run; };  // false once a call-back stopped or restarted it
  while (done_count_ < cycle && live()) {
    inner_->update(1);
    if (!live()) return;
    ++done_count_;
    inner_->startWithTarget(target_);
  }
  if (live()) inner_->update(float(cycles - cycle));
}

// Cycles that take no time have no progress to spread over: one per call, as when stepped.
void Repeat::updateInstantCycle() {
  if (done_count_ >= times_) return;
  const unsigned run = runs_;
  inner_->update(1);
  if (!target_ || runs_ != run) return;
  ++done_count_;
  inner_->startWithTarget(target_);
}

void Repeat::stop() {
  if (inner_->getTarget()) inner_->stop();
  ActionInterval::stop();
}

Action* Repeat::clone() const {
  return Repeat::create(static_cast<FiniteTimeAction*>(inner_->clone()), times_);
}

// --- RepeatForever -----------------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
  if (!action) {
    STAGE_WARN("RepeatForever: null action");
    return nullptr;
  }
  auto* r = new RepeatForever();
  action->retain();
  r->inner_ = action;
  return autoreleased(r);
}

RepeatForever::~RepeatForever() {
  if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

// A cycle that takes no time runs once per tick; longer ones as often as the time allows.
float RepeatForever::step(float dt) {
  const unsigned run = runs_;
  float left = dt;
  for (;;) {
    left = inner_->step(left);
    if (!target_ || runs_ != run || !inner_->isDone()) return 0;
    inner_->startWithTarget(target_);
    if (inner_->getDuration() <= 0) return 0;
  }
}

void RepeatForever::stop() {
  if (inner_->getTarget()) inner_->stop();
  Action::stop();
}

Action* RepeatForever::clone() const {
  return RepeatForever::create(static_cast<FiniteTimeAction*>(inner_->clone()));
}

}  // namespace stage
