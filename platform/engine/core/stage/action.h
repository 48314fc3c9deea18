// action.h: timed changes run on nodes.
// Holds: the Action base, interval and instant actions, composition (Sequence, Spawn,
//        Repeat, RepeatForever), ease wrappers and the frame-animation action.
// Time is continuous: an action that finishes inside a tick passes its leftover time to
// the next action of its sequence, and instant actions in a row run in the same tick.
// Depends on: node.h, types.h.
#pragma once
#include <functional>
#include <initializer_list>
#include <vector>

#include "stage/node.h"

namespace stage {

class Texture2D;
class Animation;

class Action : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;
  virtual void startWithTarget(Node* target) {
    target_ = target;
    ++runs_;
  }
  // Advances by dt seconds; returns the time left over after the action finished
  // (0 while it is still running).
  virtual float step(float dt) = 0;
  virtual bool isDone() const = 0;
  virtual void stop() { target_ = nullptr; }
  virtual Action* clone() const = 0;  // a fresh, unstarted copy (autoreleased)
  virtual float getDuration() const { return 0; }
  Node* getTarget() const { return target_; }
  void setTag(int t) { tag_ = t; }
  int getTag() const { return tag_; }

 protected:
  // Counts the starts: a composite that sees it change while it steps its parts was
  // restarted from a call-back, and leaves the rest of that step to the new run.
  unsigned runs_ = 0;
  Node* target_ = nullptr;
  int tag_ = INVALID_TAG;
};

// An action with a duration; update(t) receives the eased progress 0..1.
class FiniteTimeAction : public Action {
 public:
  float getDuration() const override { return duration_; }
  // Applies progress t in [0, 1] to the target.
  virtual void update(float t) = 0;

 protected:
  float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  float step(float dt) override;
  bool isDone() const override { return done_; }
  float getElapsed() const { return float(elapsed_); }

 protected:
  void initDuration(float d) { duration_ = d > 0 ? d : 0; }
  double elapsed_ = 0;  // double: long runs of small ticks stay exact enough
  bool done_ = false;
};

class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  float step(float dt) override;  // runs at once and returns all of dt
  bool isDone() const override { return done_; }

 protected:
  bool done_ = false;
};

// --- interval actions -------------------------------------------------------------
struct MoveTo : ActionInterval { static MoveTo* create(float d, const Vec2& to); void startWithTarget(Node*) override; void update(float t) override; Action* clone() const override; Vec2 to_, from_; };
struct MoveBy : ActionInterval { static MoveBy* create(float d, const Vec2& by); void startWithTarget(Node*) override; void update(float t) override; Action* clone() const override; Vec2 by_, from_, last_; };
struct ScaleTo : ActionInterval { static ScaleTo* create(float d, float s); static ScaleTo* create(float d, float sx, float sy); void startWithTarget(Node*) override; void update(float t) override; Action* clone() const override; float toX_ = 1, toY_ = 1, fromX_ = 1, fromY_ = 1; };
struct ScaleBy : ActionInterval { static ScaleBy* create(float d, float s); static ScaleBy* create(float d, float sx, float sy); void startWithTarget(Node*) override; void update(float t) override; Action* clone() const override; float byX_ = 1, byY_ = 1, fromX_ = 1, fromY_ = 1; };
struct RotateTo : ActionInterval { static RotateTo* create(float d, float degrees); void startWithTarget(Node*) override; void update(float t) override; Action* clone() const override; float to_ = 0, from_ = 0, diff_ = 0; };
struct RotateBy : ActionInterval { static RotateBy* create(float d, float degrees); void startWithTarget(Node*) override; void update(float t) override; Action* clone() const override; float by_ = 0, from_ = 0; };
struct FadeTo : ActionInterval { static FadeTo* create(float d, uint8_t opacity); void startWithTarget(Node*) override; void update(float t) override; Action* clone() const override; uint8_t to_ = 255, from_ = 255; };
struct FadeIn : FadeTo { static FadeIn* create(float d); Action* clone() const override; };
struct FadeOut : FadeTo { static FadeOut* create(float d); Action* clone() const override; };
struct TintTo : ActionInterval { static TintTo* create(float d, uint8_t r, uint8_t g, uint8_t b); void startWithTarget(Node*) override; void update(float t) override; Action* clone() const override; Color3B to_, from_; };
// Drives a ProgressTimer's percentage (0..100).
struct ProgressFromTo : ActionInterval { static ProgressFromTo* create(float d, float fromPercent, float toPercent); void update(float t) override; Action* clone() const override; float from_ = 0, to_ = 100; };
struct DelayTime : ActionInterval { static DelayTime* create(float d); void update(float) override {} Action* clone() const override; };

// Plays an Animation (a list of textures with a delay per frame) on a Sprite.
struct Animate : ActionInterval {
  static Animate* create(Animation* animation);
  ~Animate() override;
  void startWithTarget(Node*) override;
  void update(float t) override;
  void stop() override;
  Action* clone() const override;
  Animation* animation_ = nullptr;
  Texture2D* original_ = nullptr;
  int lastFrame_ = -1;
};

// --- instant actions ----------------------------------------------------------------
struct Show : ActionInstant { static Show* create(); void update(float) override; Action* clone() const override; };
struct Hide : ActionInstant { static Hide* create(); void update(float) override; Action* clone() const override; };
struct Place : ActionInstant { static Place* create(const Vec2& p); void update(float) override; Action* clone() const override; Vec2 pos_; };
struct RemoveSelf : ActionInstant { static RemoveSelf* create(bool cleanup = true); void update(float) override; Action* clone() const override; bool cleanup_ = true; };
// Call-backs: plain, with the target node, or with the target and a data pointer.
struct CallFunc : ActionInstant {
  static CallFunc* create(std::function<void()> fn);
  void update(float) override;
  Action* clone() const override;
  std::function<void()> fn_;
};
struct CallFuncN : ActionInstant {
  static CallFuncN* create(std::function<void(Node*)> fn);
  void update(float) override;
  Action* clone() const override;
  std::function<void(Node*)> fn_;
};
struct CallFuncND : ActionInstant {
  static CallFuncND* create(std::function<void(Node*, void*)> fn, void* data);
  void update(float) override;
  Action* clone() const override;
  std::function<void(Node*, void*)> fn_;
  void* data_ = nullptr;
};

// --- composition ------------------------------------------------------------------------
class Sequence : public ActionInterval {
 public:
  static Sequence* create(std::vector<FiniteTimeAction*> actions);
  template <class... A> static Sequence* create(A*... actions) { return create(std::vector<FiniteTimeAction*>{actions...}); }
  ~Sequence() override;
  void startWithTarget(Node*) override;
  float step(float dt) override;
  void update(float t) override;  // for easing wrappers: jumps to overall progress t
  void stop() override;
  Action* clone() const override;
 private:
  std::vector<FiniteTimeAction*> actions_;
  size_t current_ = 0;
  bool currentStarted_ = false;
  std::vector<float> reached_;  // update(t): progress last given to each part, -1 unstarted
};

class Spawn : public ActionInterval {
 public:
  static Spawn* create(std::vector<FiniteTimeAction*> actions);
  template <class... A> static Spawn* create(A*... actions) { return create(std::vector<FiniteTimeAction*>{actions...}); }
  ~Spawn() override;
  void startWithTarget(Node*) override;
  void update(float t) override;
  void stop() override;
  Action* clone() const override;
 private:
  std::vector<FiniteTimeAction*> actions_;
  std::vector<float> reached_;  // progress last given to each part, -1 unstarted
};

// Repeats an action `times` times (unsigned: -1 is 4294967295). Leftover time carries
// into the next cycle; a cycle that takes no time runs once per tick, so a repeat of an
// instant action never holds up the frame.
class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned int times);
  ~Repeat() override;
  void startWithTarget(Node*) override;
  float step(float dt) override;
  void update(float t) override;
  void stop() override;
  Action* clone() const override;
  unsigned int getTimes() const { return times_; }
 private:
  void updateInstantCycle();
  FiniteTimeAction* inner_ = nullptr;
  unsigned int times_ = 1, done_count_ = 0;
};

class RepeatForever : public Action {
 public:
  static RepeatForever* create(FiniteTimeAction* action);
  ~RepeatForever() override;
  void startWithTarget(Node*) override;
  float step(float dt) override;
  bool isDone() const override { return false; }
  void stop() override;
  Action* clone() const override;
 private:
  FiniteTimeAction* inner_ = nullptr;
};

// --- easing ------------------------------------------------------------------------------
enum class Ease {
  Linear, SineIn, SineOut, SineInOut, QuadIn, QuadOut, QuadInOut, CubicIn, CubicOut, CubicInOut,
  ExponentialIn, ExponentialOut, ExponentialInOut, BackIn, BackOut, BackInOut,
  BounceIn, BounceOut, BounceInOut, ElasticIn, ElasticOut, ElasticInOut
};
float easeValue(Ease curve, float t);  // maps 0..1 to the curve; 0 -> 0, 1 -> 1

// Runs the inner action with its progress remapped by the curve.
class EaseAction : public ActionInterval {
 public:
  static EaseAction* create(FiniteTimeAction* inner, Ease curve);
  ~EaseAction() override;
  void startWithTarget(Node*) override;
  void update(float t) override;
  void stop() override;
  Action* clone() const override;
 private:
  FiniteTimeAction* inner_ = nullptr;
  Ease curve_ = Ease::Linear;
};
inline EaseAction* EaseBounceInOut(FiniteTimeAction* a) { return EaseAction::create(a, Ease::BounceInOut); }
inline EaseAction* EaseExponentialInOut(FiniteTimeAction* a) { return EaseAction::create(a, Ease::ExponentialInOut); }
inline EaseAction* EaseCubicIn(FiniteTimeAction* a) { return EaseAction::create(a, Ease::CubicIn); }
inline EaseAction* EaseCubicInOut(FiniteTimeAction* a) { return EaseAction::create(a, Ease::CubicInOut); }

}  // namespace stage
