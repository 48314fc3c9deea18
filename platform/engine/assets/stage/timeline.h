// timeline.h: key-frame animation of a node tree, as read from a scene file.
// Holds: the timeline's data (named frame ranges, and tracks of keys for one property of
//        one node addressed by a path of child names) and Timeline — an Action run on the
//        root of the tree loaded from the same file, which plays a named range once or
//        looping at 60 frames per second, or rests on a frame.
// The action never finishes by itself, so it can be replayed at any time.
// Depends on: stage/action.h (Action, Ease, easeValue), stage/sprite.h (image tracks).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "stage/action.h"
#include "stage/ref.h"

namespace stage {

enum class TimelineProperty { Position, Scale, Rotation, Opacity, Visible, Color, Image, Z };

// How a key moves to the next one.
struct TimelineCurve {
  enum class Kind { Linear, Constant, Eased };
  Kind kind = Kind::Linear;
  Ease ease = Ease::Linear;
};

struct TimelineKey {
  float frame = 0;
  float value[3] = {0, 0, 0};  // position x y, scale x y, rotation, opacity, r g b, visible 0/1, z
  std::string image;           // image tracks
  TimelineCurve curve;
};

struct TimelineTrack {
  std::string nodePath;  // child names from the timeline's target, "/"-separated; "" = the target
  TimelineProperty property = TimelineProperty::Position;
  std::vector<TimelineKey> keys;  // sorted by frame, never empty
};

struct TimelineRange {
  std::string name;
  int start = 0, end = 0;  // frames, start <= end
};

struct TimelineData {
  int duration = 0;  // frames
  std::vector<TimelineRange> animations;
  std::vector<TimelineTrack> tracks;
};

class Timeline : public Action {
 public:
  static constexpr double kFramesPerSecond = 60;

  static Timeline* create(std::shared_ptr<const TimelineData> data);  // autoreleased

  // Plays the named range from its start frame; once rests on its end frame, looping
  // wraps back to the start carrying the leftover time. Unknown or empty names do nothing.
  void play(const std::string& name, bool loop);
  // Sets every tracked property to its value at `frame` and stops advancing.
  void gotoFrameAndPause(int frame);
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPlaying() const { return playing_ && !paused_; }
  int getCurrentFrame() const;
  bool hasAnimation(const std::string& name) const { return findRange(name) != nullptr; }
  float getAnimationDuration(const std::string& name) const;  // seconds; 0 when unknown
  int getDurationInFrames() const { return data_->duration; }
  const TimelineData& getData() const { return *data_; }

  // Resolves the track paths below the target; tracks naming no node are skipped.
  void startWithTarget(Node* target) override;
  float step(float dt) override;
  bool isDone() const override { return false; }
  void stop() override;
  Action* clone() const override;

 private:
  explicit Timeline(std::shared_ptr<const TimelineData> data) : data_(std::move(data)) {}
  struct BoundTrack {
    const TimelineTrack* track;
    WeakRef<Node> node;
    int lastStep = -1;  // key index an image track last set; -1 = set the next one
  };
  const TimelineRange* findRange(const std::string& name) const;
  void forgetAppliedSteps();
  void applyFrame();
  void apply(BoundTrack& bound, Node* node) const;

  std::shared_ptr<const TimelineData> data_;
  std::vector<BoundTrack> bound_;
  double frame_ = 0;
  int start_ = 0, end_ = 0;
  bool loop_ = false, playing_ = false, paused_ = false, hasFrame_ = false;
};

}  // namespace stage
