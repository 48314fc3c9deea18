// ease.cpp: easing curves and the action that applies one to another action.
// Holds: easeValue (sine, quad, cubic, exponential, back, bounce, elastic; in, out,
//        in-out; every curve maps 0 to 0 and 1 to 1 exactly) and EaseAction.
// Depends on: action.h, create.h, log.h.
#include <cmath>
#include <numbers>

#include "create.h"
#include "stage/action.h"
#include "stage/log.h"

namespace stage {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

float bounceOut(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) { return 1 - bounceOut(1 - t); }

// 2^(10(t-1)) rescaled to run from exactly 0 to exactly 1 without a step at 0, so a
// cycle that restarts with a sliver of leftover time stays where it ended.
float expoIn(float t) { return (std::exp2(10 * t) - 1) / 1023.0f; }
float expoOut(float t) { return 1 - expoIn(1 - t); }

float elasticIn(float t, float period) {
  const float s = period / 4;
  const float u = t - 1;
  return -std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * kPi / period);
}

float elasticOut(float t, float period) {
  const float s = period / 4;
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

// In-out curves run the in-curve over the first half and the out-curve over the second.
template <class In, class Out>
float inOut(float t, In in, Out out) {
  return t < 0.5f ? in(t * 2) * 0.5f : out(t * 2 - 1) * 0.5f + 0.5f;
}

float curve(Ease c, float t) {
  switch (c) {
    case Ease::Linear: return t;
    case Ease::SineIn: return 1 - std::cos(t * kPi / 2);
    case Ease::SineOut: return std::sin(t * kPi / 2);
    case Ease::SineInOut: return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::QuadIn: return t * t;
    case Ease::QuadOut: return -t * (t - 2);
    case Ease::QuadInOut: return inOut(t, [](float u) { return u * u; }, [](float u) { return -u * (u - 2); });
    case Ease::CubicIn: return t * t * t;
    case Ease::CubicOut: { const float u = t - 1; return u * u * u + 1; }
    case Ease::CubicInOut:
      return inOut(t, [](float u) { return u * u * u; }, [](float u) { u -= 1; return u * u * u + 1; });
    case Ease::ExponentialIn: return expoIn(t);
    case Ease::ExponentialOut: return expoOut(t);
    case Ease::ExponentialInOut: return inOut(t, expoIn, expoOut);
    case Ease::BackIn: return t * t * ((kBack + 1) * t - kBack);
    case Ease::BackOut: { const float u = t - 1; return u * u * ((kBack + 1) * u + kBack) + 1; }
    case Ease::BackInOut: {
      const float s = kBack * 1.525f;
      return inOut(t, [s](float u) { return u * u * ((s + 1) * u - s); },
                   [s](float u) { u -= 1; return u * u * ((s + 1) * u + s) + 1; });
    }
    case Ease::BounceIn: return bounceIn(t);
    case Ease::BounceOut: return bounceOut(t);
    case Ease::BounceInOut: return inOut(t, bounceIn, bounceOut);
    case Ease::ElasticIn: return elasticIn(t, kElasticPeriod);
    case Ease::ElasticOut: return elasticOut(t, kElasticPeriod);
    case Ease::ElasticInOut: {
      const float period = kElasticPeriod * 1.5f;
      return inOut(t, [period](float u) { return elasticIn(u, period); },
                   [period](float u) { return elasticOut(u, period); });
    }
  }
  return t;
}

}  // namespace

float easeValue(Ease c, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return curve(c, t);
}

EaseAction* EaseAction::create(FiniteTimeAction* inner, Ease curveKind) {
  if (!inner) {
    STAGE_WARN("EaseAction: null action");
    return nullptr;
  }
  auto* e = new EaseAction();
  inner->retain();
  e->inner_ = inner;
  e->curve_ = curveKind;
  e->initDuration(inner->getDuration());
  return autoreleased(e);
}

EaseAction::~EaseAction() {
  if (inner_) inner_->release();
}

void EaseAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void EaseAction::update(float t) { inner_->update(easeValue(curve_, t)); }

void EaseAction::stop() {
  if (inner_->getTarget()) inner_->stop();
  ActionInterval::stop();
}

Action* EaseAction::clone() const {
  return EaseAction::create(static_cast<FiniteTimeAction*>(inner_->clone()), curve_);
}

}  // namespace stage
