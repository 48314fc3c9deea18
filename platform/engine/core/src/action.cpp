// action.cpp: the action bases and the simple interval and instant actions.
// Holds: ActionInterval/ActionInstant stepping (leftover time is returned to the caller),
//        move, scale, rotate, fade, tint, progress, delay, show, hide, place, remove-self
//        and the three call-back kinds, with their clones.
// Depends on: action.h, draw.h (ProgressTimer), action_timing.h, create.h.
#include <algorithm>
#include <cmath>

#include "action_timing.h"
#include "create.h"
#include "stage/action.h"
#include "stage/draw.h"

namespace stage {
namespace {

// Changes a node over time or at one moment. The create functions store the settings in an
// autoreleased object, startWithTarget resets the progress and, where an action needs it, captures
// the node's present state, and step turns elapsed time into a fraction that update writes to the
// node. An action must therefore be started before it is stepped. Interval actions call update on
// each step until they finish; instant ones call it once per start. Clones are built from the
// settings alone, so a copy carries no progress or captured state.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
  const float v = float(from) + (float(to) - float(from)) * t;
  // Rounds to the nearest value, so 0 to 255 at t = 0.5 gives 127.5 and then 128. The clamp
  // matters when t lies outside 0..1: 255 to 0 at t = 1.1 gives about -25, which would wrap round
  // in a byte.
  return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

// --- bases -----------------------------------------------------------------------------

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  // Clearing both fields lets a finished object run again from the beginning; without it step
  // would keep handing dt straight back.
  elapsed_ = 0;
  done_ = false;
}

float ActionInterval::step(float dt) {
  if (done_) return dt;
  elapsed_ += dt;
  const bool finished = elapsed_ >= double(duration_) - kActionTimeSlack;
  // The last update gets exactly 1 rather than a rounded quotient, so the node lands on its end
  // value. The max keeps t from going below 0 if a step brings in a slightly negative dt.
  const float t = finished ? 1.0f : float(std::max(0.0, elapsed_) / duration_);
  if (finished) done_ = true;
  update(t);
  // Only the time past the end is returned: with a duration of 1, 0.9 elapsed and dt 0.25, the
  // result is 0.15. When the slack ends the action just short of its duration, the result is a
  // hair below zero.
  return finished ? float(elapsed_ - duration_) : 0.0f;
}

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  done_ = false;
}

float ActionInstant::step(float dt) {
  if (done_) return dt;
  // Set before update, because a callback may step this action again; that inner call then returns
  // at once instead of running the callback twice.
  done_ = true;
  update(1);
  return dt;
}

// --- interval actions --------------------------------------------------------------------

MoveTo* MoveTo::create(float d, const Vec2& to) {
  auto* a = new MoveTo();
  a->initDuration(d);
  a->to_ = to;
  return autoreleased(a);
}
void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Read at the start and not in create, so a move that follows another begins where the node is
  // by then.
  from_ = target->getPosition();
}
void MoveTo::update(float t) {
  if (target_) target_->setPosition(from_ + (to_ - from_) * t);
}
Action* MoveTo::clone() const { return MoveTo::create(duration_, to_); }

// Stackable: a move the node makes meanwhile (another action, a drag) shifts the path.
MoveBy* MoveBy::create(float d, const Vec2& by) {
  auto* a = new MoveBy();
  a->initDuration(d);
  a->by_ = by;
  return autoreleased(a);
}
void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = last_ = target->getPosition();
}
void MoveBy::update(float t) {
  if (!target_) return;
  // Whatever the node moved since the last update is added to the origin. With by_ 100, t = 0.5
  // puts it at 50; if a drag takes it to 70, from_ becomes 20 and the move ends at 120.
  from_ += target_->getPosition() - last_;
  last_ = from_ + by_ * t;
  target_->setPosition(last_);
}
Action* MoveBy::clone() const { return MoveBy::create(duration_, by_); }

ScaleTo* ScaleTo::create(float d, float s) { return create(d, s, s); }
ScaleTo* ScaleTo::create(float d, float sx, float sy) {
  auto* a = new ScaleTo();
  a->initDuration(d);
  a->toX_ = sx;
  a->toY_ = sy;
  return autoreleased(a);
}
void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  fromX_ = target->getScaleX();
  fromY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
  if (!target_) return;
  target_->setScaleX(fromX_ + (toX_ - fromX_) * t);
  target_->setScaleY(fromY_ + (toY_ - fromY_) * t);
}
Action* ScaleTo::clone() const { return ScaleTo::create(duration_, toX_, toY_); }

ScaleBy* ScaleBy::create(float d, float s) { return create(d, s, s); }
ScaleBy* ScaleBy::create(float d, float sx, float sy) {
  auto* a = new ScaleBy();
  a->initDuration(d);
  a->byX_ = sx;
  a->byY_ = sy;
  return autoreleased(a);
}
void ScaleBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  fromX_ = target->getScaleX();
  fromY_ = target->getScaleY();
}
void ScaleBy::update(float t) {
  if (!target_) return;
  // The factor applies to the scale captured at the start: 2 with a factor of 1.5 passes 2.5
  // halfway and ends at 3. Scale changes made by others meanwhile are overwritten.
  target_->setScaleX(fromX_ + (fromX_ * byX_ - fromX_) * t);
  target_->setScaleY(fromY_ + (fromY_ * byY_ - fromY_) * t);
}
Action* ScaleBy::clone() const { return ScaleBy::create(duration_, byX_, byY_); }

// Turns the short way round to the target angle.
RotateTo* RotateTo::create(float d, float degrees) {
  auto* a = new RotateTo();
  a->initDuration(d);
  a->to_ = degrees;
  return autoreleased(a);
}
void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Whole turns are dropped from both angles before they are compared. From 350 to 10 the
  // difference is -340, corrected to +20, so the node turns forward and ends at 370, which looks
  // the same as 10.
  from_ = std::fmod(target->getRotation(), 360.0f);
  diff_ = std::fmod(to_, 360.0f) - from_;
  if (diff_ > 180) diff_ -= 360;
  if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(float t) {
  if (target_) target_->setRotation(from_ + diff_ * t);
}
Action* RotateTo::clone() const { return RotateTo::create(duration_, to_); }

RotateBy* RotateBy::create(float d, float degrees) {
  auto* a = new RotateBy();
  a->initDuration(d);
  a->by_ = degrees;
  return autoreleased(a);
}
void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // No wrapping here, unlike RotateTo: a by_ of 720 makes two full turns.
  from_ = target->getRotation();
}
void RotateBy::update(float t) {
  if (target_) target_->setRotation(from_ + by_ * t);
}
Action* RotateBy::clone() const { return RotateBy::create(duration_, by_); }

FadeTo* FadeTo::create(float d, uint8_t opacity) {
  auto* a = new FadeTo();
  a->initDuration(d);
  a->to_ = opacity;
  return autoreleased(a);
}
void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}
void FadeTo::update(float t) {
  if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}
Action* FadeTo::clone() const { return FadeTo::create(duration_, to_); }

FadeIn* FadeIn::create(float d) {
  auto* a = new FadeIn();
  a->initDuration(d);
  a->to_ = 255;
  return autoreleased(a);
}
Action* FadeIn::clone() const { return FadeIn::create(duration_); }

FadeOut* FadeOut::create(float d) {
  auto* a = new FadeOut();
  a->initDuration(d);
  a->to_ = 0;
  return autoreleased(a);
}
Action* FadeOut::clone() const { return FadeOut::create(duration_); }

TintTo* TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) {
  auto* a = new TintTo();
  a->initDuration(d);
  a->to_ = {r, g, b};
  return autoreleased(a);
}
void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}
void TintTo::update(float t) {
  if (target_)
    target_->setColor({lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}
Action* TintTo::clone() const { return TintTo::create(duration_, to_.r, to_.g, to_.b); }

ProgressFromTo* ProgressFromTo::create(float d, float fromPercent, float toPercent) {
  auto* a = new ProgressFromTo();
  a->initDuration(d);
  a->from_ = fromPercent;
  a->to_ = toPercent;
  return autoreleased(a);
}
void ProgressFromTo::update(float t) {
  // A target that is null or not a ProgressTimer is left alone, yet the action still takes its
  // full time, so the timing of whatever follows does not change.
  if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) timer->setPercentage(from_ + (to_ - from_) * t);
}
Action* ProgressFromTo::clone() const { return ProgressFromTo::create(duration_, from_, to_); }

DelayTime* DelayTime::create(float d) {
  auto* a = new DelayTime();
  a->initDuration(d);
  return autoreleased(a);
}
Action* DelayTime::clone() const { return DelayTime::create(duration_); }

// --- instant actions -------------------------------------------------------------------

Show* Show::create() { return autoreleased(new Show()); }
void Show::update(float) {
  if (target_) target_->setVisible(true);
}
Action* Show::clone() const { return Show::create(); }

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::update(float) {
  if (target_) target_->setVisible(false);
}
Action* Hide::clone() const { return Hide::create(); }

Place* Place::create(const Vec2& p) {
  auto* a = new Place();
  a->pos_ = p;
  return autoreleased(a);
}
void Place::update(float) {
  if (target_) target_->setPosition(pos_);
}
Action* Place::clone() const { return Place::create(pos_); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
  auto* a = new RemoveSelf();
  a->cleanup_ = cleanup;
  return autoreleased(a);
}
void RemoveSelf::update(float) {
  // Removal may drop the node's last reference, so nothing here uses the target afterwards.
  if (target_) target_->removeFromParentAndCleanup(cleanup_);
}
Action* RemoveSelf::clone() const { return RemoveSelf::create(cleanup_); }

CallFunc* CallFunc::create(std::function<void()> fn) {
  auto* a = new CallFunc();
  a->fn_ = std::move(fn);
  return autoreleased(a);
}
void CallFunc::update(float) {
  // Calling an empty std::function would throw, so an action made without a callback does nothing.
  if (fn_) fn_();
}
Action* CallFunc::clone() const { return CallFunc::create(fn_); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
  auto* a = new CallFuncN();
  a->fn_ = std::move(fn);
  return autoreleased(a);
}
void CallFuncN::update(float) {
  if (fn_) fn_(target_);
}
Action* CallFuncN::clone() const { return CallFuncN::create(fn_); }

CallFuncND* CallFuncND::create(std::function<void(Node*, void*)> fn, void* data) {
  auto* a = new CallFuncND();
  a->fn_ = std::move(fn);
  // The pointer is kept as given and never freed here, and clones share it, so the data must
  // outlive them all.
  a->data_ = data;
  return autoreleased(a);
}
void CallFuncND::update(float) {
  if (fn_) fn_(target_, data_);
}
Action* CallFuncND::clone() const { return CallFuncND::create(fn_, data_); }

}  // namespace stage
