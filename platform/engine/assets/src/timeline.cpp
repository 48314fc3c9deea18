// timeline.cpp: playing a scene file's timeline on a node tree.
// Holds: track binding by child-name path, key evaluation (curves between keys, steps for
//        visible, image and z; an image key is set when reached, and again by a play, a
//        loop's new round or a go-to-frame), and the play / loop / rest state of the
//        Timeline action.
// Depends on: stage/timeline.h, stage/sprite.h, stage/action.h (easeValue).
#include "stage/timeline.h"

#include <algorithm>
#include <cmath>

#include "stage/sprite.h"

namespace stage {
namespace {

// Frames within this distance count as reached, so 60 ticks of 1/60 s land on frame 60
// whatever the rounding of the tick lengths.
constexpr double kFrameSlack = 1e-3;

Node* findByPath(Node* root, const std::string& path) {
  Node* node = root;
  size_t begin = 0;
  while (node && begin < path.size()) {
    size_t slash = path.find('/', begin);
    std::string name = path.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
    if (!name.empty()) node = node->getChildByName(name);
    if (slash == std::string::npos) break;
    begin = slash + 1;
  }
  return node;
}

// Index of the last key at or before `frame` (0 before the first key).
size_t keyAt(const std::vector<TimelineKey>& keys, double frame) {
  auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                [](double f, const TimelineKey& k) { return f < double(k.frame) - kFrameSlack; });
  return after == keys.begin() ? 0 : size_t(after - keys.begin()) - 1;
}

// Progress 0..1 from key i to key i+1 at `frame`, shaped by key i's curve.
float progress(const TimelineKey& from, const TimelineKey& to, double frame) {
  if (from.curve.kind == TimelineCurve::Kind::Constant) return 0;
  double span = double(to.frame) - double(from.frame);
  float t = span <= 0 ? 1.0f : float(std::clamp((frame - double(from.frame)) / span, 0.0, 1.0));
  return from.curve.kind == TimelineCurve::Kind::Eased ? easeValue(from.curve.ease, t) : t;
}

uint8_t toByte(float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data) {
  if (!data) data = std::make_shared<TimelineData>();
  auto* timeline = new Timeline(std::move(data));
  timeline->autorelease();
  return timeline;
}

const TimelineRange* Timeline::findRange(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (const TimelineRange& range : data_->animations)
    if (range.name == name) return &range;
  return nullptr;
}

float Timeline::getAnimationDuration(const std::string& name) const {
  const TimelineRange* range = findRange(name);
  return range ? float((range->end - range->start) / kFramesPerSecond) : 0.0f;
}

int Timeline::getCurrentFrame() const { return int(std::floor(frame_ + kFrameSlack)); }

void Timeline::play(const std::string& name, bool loop) {
  const TimelineRange* range = findRange(name);
  if (!range) return;
  start_ = range->start;
  end_ = range->end;
  loop_ = loop;
  frame_ = start_;
  playing_ = true;
  paused_ = false;
  hasFrame_ = true;
  forgetAppliedSteps();
  applyFrame();
}

void Timeline::gotoFrameAndPause(int frame) {
  frame_ = frame;
  playing_ = false;
  paused_ = true;
  hasFrame_ = true;
  forgetAppliedSteps();
  applyFrame();
}

void Timeline::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  bound_.clear();
  for (const TimelineTrack& track : data_->tracks) {
    if (Node* node = findByPath(target, track.nodePath)) bound_.push_back({&track, WeakRef<Node>(node)});
  }
  if (hasFrame_) applyFrame();
}

float Timeline::step(float dt) {
  if (!playing_ || paused_ || !target_) return 0;
  frame_ += double(dt) * kFramesPerSecond;
  if (frame_ + kFrameSlack >= end_) {
    double length = end_ - start_;
    if (loop_ && length > 0) {
      frame_ = start_ + std::fmod(frame_ - start_, length);
      if (frame_ + kFrameSlack >= end_) frame_ = start_;
      forgetAppliedSteps();  // a new round passes its keys again
    } else {
      frame_ = end_;
      playing_ = false;  // a finished once-play rests on its last frame
    }
  }
  applyFrame();
  return 0;
}

void Timeline::stop() {
  bound_.clear();
  Action::stop();
}

Action* Timeline::clone() const { return Timeline::create(data_); }

// Image keys are set when a track reaches them, not on every tick (the game may change a
// sprite's image meanwhile). Forgetting what was applied makes the next frame set them.
void Timeline::forgetAppliedSteps() {
  for (BoundTrack& bound : bound_) bound.lastStep = -1;
}

void Timeline::applyFrame() {
  for (BoundTrack& bound : bound_) {
    if (Node* node = bound.node.get()) apply(bound, node);
  }
}

void Timeline::apply(BoundTrack& bound, Node* node) const {
  const std::vector<TimelineKey>& keys = bound.track->keys;
  size_t i = keyAt(keys, frame_);
  const TimelineKey& from = keys[i];
  switch (bound.track->property) {
    case TimelineProperty::Image:
      if (bound.lastStep != int(i)) {
        bound.lastStep = int(i);
        if (auto* sprite = dynamic_cast<Sprite*>(node)) sprite->setTexture(from.image);
      }
      return;
    case TimelineProperty::Visible: node->setVisible(from.value[0] != 0); return;
    case TimelineProperty::Z:
      if (node->getLocalZOrder() != int(from.value[0])) node->setLocalZOrder(int(from.value[0]));
      return;
    default: break;
  }
  // Before the first key and after the last one a track holds that key's value.
  bool between = i + 1 < keys.size() && double(from.frame) <= frame_ + kFrameSlack;
  const TimelineKey& to = between ? keys[i + 1] : from;
  float t = between ? progress(from, to, frame_) : 0.0f;
  auto mix = [&](int c) { return from.value[c] + (to.value[c] - from.value[c]) * t; };
  switch (bound.track->property) {
    case TimelineProperty::Position: node->setPosition(Vec2(mix(0), mix(1))); break;
    case TimelineProperty::Scale: node->setScaleX(mix(0)); node->setScaleY(mix(1)); break;
    case TimelineProperty::Rotation: node->setRotation(mix(0)); break;
    case TimelineProperty::Opacity: node->setOpacity(toByte(mix(0))); break;
    case TimelineProperty::Color: node->setColor(Color3B{toByte(mix(0)), toByte(mix(1)), toByte(mix(2))}); break;
    default: break;
  }
}

}  // namespace stage
