// animate.cpp: the frame-animation action.
// Holds: Animate — shows the frames of an Animation on a Sprite in turn, each for the
//        animation's delay, for its number of loops; the last frame stays shown.
// Depends on: action.h, sprite.h, texture.h, create.h, log.h.
#include <algorithm>
#include <cmath>

#include "create.h"
#include "stage/action.h"
#include "stage/log.h"
#include "stage/sprite.h"

namespace stage {

Animate* Animate::create(Animation* animation) {
  if (!animation) {
    STAGE_WARN("Animate: null animation");
    return nullptr;
  }
  auto* a = new Animate();
  animation->retain();
  a->animation_ = animation;
  a->initDuration(animation->getDuration());
  return autoreleased(a);
}

Animate::~Animate() {
  if (animation_) animation_->release();
  if (original_) original_->release();
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  lastFrame_ = -1;
  auto* sprite = dynamic_cast<Sprite*>(target);
  if (!sprite) STAGE_WARN("Animate: the target is not a sprite; nothing is shown");
  Texture2D* shown = sprite ? sprite->getTexture() : nullptr;
  if (shown) shown->retain();
  if (original_) original_->release();
  original_ = shown;
}

void Animate::update(float t) {
  auto* sprite = dynamic_cast<Sprite*>(target_);
  const auto& frames = animation_->getFrames();
  if (!sprite || frames.empty()) return;
  const double total = double(frames.size()) * std::max(1u, animation_->getLoops());
  // A frame shows from its start time on (with the tick tolerance, in frames).
  const int index = int(std::clamp(std::floor(double(t) * total + 1e-4), 0.0, total - 1));
  if (index == lastFrame_) return;
  lastFrame_ = index;
  sprite->setTexture(frames[size_t(index) % frames.size()]);
}

void Animate::stop() { ActionInterval::stop(); }

Action* Animate::clone() const { return Animate::create(animation_); }

}  // namespace stage
