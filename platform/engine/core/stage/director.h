// director.h: the one director that runs scenes frame by frame.
// Holds: Director — the running scene, replaceScene with a 0.5 s fade through black,
//        the fixed frame interval, stopping and starting the frame loop, end(), and
//        access to the view, scheduler, action manager, event dispatcher, texture cache
//        and renderer. TransitionFade is the fade scene used for hand-overs. steadySeconds,
//        the clock of frame starts and deadlines.
// Depends on: every other core header.
#pragma once
#include <functional>

#include "stage/event.h"
#include "stage/glview.h"
#include "stage/scene.h"
#include "stage/scheduler.h"
#include "stage/texture.h"

namespace stage {

class Renderer;

// Seconds of the steady clock: the frame's start and the end-of-frame work's deadlines.
double steadySeconds();

// Fades the outgoing scene out through a colour and the incoming one in. The incoming
// scene enters at the start and gets onEnterTransitionDidFinish at the end; the outgoing
// one gets onExitTransitionDidStart at the start and onExit at the end.
class TransitionFade : public Scene {
 public:
  static TransitionFade* create(float duration, Scene* incoming, const Color3B& colour = Color3B::BLACK);
  Scene* getInScene() const { return in_; }
  float getDuration() const { return duration_; }
  float getProgress() const;  // 0..1
  // Opacity of the cover colour now: rises to 255 at the middle, falls to 0 at the end.
  uint8_t getCoverOpacity() const;
  // The longest a fade holds black at its middle for the director's end-of-frame work
  // (Director::setHandOverWaitsForEndOfFrameWork), in seconds of frame time.
  static constexpr float kMaxHold = 1.0f;
  // The most bytes of pictures a held frame uploads: the GPU (a browser's GPU process, a
  // software rasteriser) digests them after the frame, where its clock does not see.
  static constexpr size_t kUploadBytesPerFrame = 4u << 20;
  bool isHeld() const { return held_; }
  // While held: the incoming scene's pictures given to `renderer` to upload, until the
  // steady clock reaches `until`; whether some may be left.
  bool prepareIncoming(Renderer& renderer, double until);
  const Color3B& getColour() const { return colour_; }
  ~TransitionFade() override;
  // Engine use (the director drives it).
  void start(Scene* outgoing);
  bool advance(float dt);  // returns true when finished
  void finish();
  Scene* getOutScene() const { return out_; }
  void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;

 private:
  TransitionFade() = default;
  Scene* in_ = nullptr;
  Scene* out_ = nullptr;
  float duration_ = 0.5f, elapsed_ = 0;
  bool held_ = false;  // black at the middle, waiting for the end-of-frame work
  float heldFor_ = 0;  // seconds of frames held so far
  Color3B colour_;
};

class Director {
 public:
  // The game's frame interval: 30 frames per second, until the host sets another.
  static constexpr double kDefaultFrameInterval = 1.0 / 30;
  static Director* getInstance();
  // Destroys the director's scenes and state (tests call it between cases).
  static void reset();

  void setOpenGLView(GLView* view);
  GLView* getOpenGLView() const { return view_; }
  void setRenderer(Renderer* r) { renderer_ = r; }
  Renderer* getRenderer() const { return renderer_; }

  void setAnimationInterval(double seconds) { interval_ = seconds; }
  double getAnimationInterval() const { return interval_; }
  void setDisplayStats(bool on) { stats_ = on; }
  bool isDisplayStats() const { return stats_; }

  void runWithScene(Scene* scene);
  // Hands over on the next tick: the running scene (or its fade) is replaced.
  void replaceScene(Scene* scene);
  // The running screen; during a fade, the incoming scene.
  Scene* getRunningScene() const;
  // The scene replaceScene was given, until the next tick hands over to it; null otherwise.
  Scene* getNextScene() const { return next_; }
  TransitionFade* getTransition() const { return transition_; }
  bool isInTransition() const { return transition_ != nullptr; }

  // One frame of dt seconds: main-thread queue, scene hand-over, scheduler and actions,
  // draw (when a renderer is set), autorelease pool. Does nothing while stopped.
  void mainLoop(float dt);
  // Work done at the end of every frame, after drawing, given the steady-clock second the
  // frame began (input handled since the last frame counts as part of it), so it can use
  // what is left of the frame (the assets library decodes images there when it has no
  // threads); it returns whether work is left for later frames. Kept by reset().
  void setEndOfFrameWork(std::function<bool(double frameStartSeconds)> work) { endOfFrame_ = std::move(work); }
  // Whether the last frame's end-of-frame work left some for later frames.
  bool endOfFrameWorkLeft() const { return endOfFrameLeft_; }
  // Between frames (a display frame that shows no game frame): the end-of-frame work left,
  // alone, given the steady-clock second that display frame began. Does nothing when
  // none is left or while stopped.
  void workBetweenFrames(double startSeconds);
  // A hand-over's fade holds black at its middle, from the frame that reaches it until one
  // whose end-of-frame work leaves none (at most TransitionFade::kMaxHold), so the incoming
  // scene's pictures are decoded and uploaded in slices of frames rather than all in its
  // first frame. Off by default and after reset(): a host on the wall clock turns it on (on
  // a virtual clock it would make timing hang on the CPU).
  void setHandOverWaitsForEndOfFrameWork(bool waits) { handOverWaits_ = waits; }
  bool handOverWaits() const { return handOverWaits_; }
  bool handOverWaitsForEndOfFrameWork() const { return handOverWaits_ && endOfFrameLeft_; }
  // For the end-of-frame work with frame time left until `until` (steady-clock seconds):
  // a fade held at its middle has the renderer upload the incoming scene's pictures then.
  // Whether some may be left for the next frame.
  bool prepareHandOver(double until);
  void drawScene();
  void stopAnimation() { animating_ = false; }
  // The first frame after a restart is at most one frame interval long, so a host that
  // measures wall-clock time does not count the time spent stopped.
  void startAnimation() {
    if (!animating_) restarted_ = true;
    animating_ = true;
  }
  bool isAnimating() const { return animating_; }
  unsigned getTotalFrames() const { return frames_; }
  // Ends the game: the host stops its loop when it sees this.
  void end();
  bool isEnded() const { return ended_; }

  Size getWinSize() const;          // design size in points
  Size getWinSizeInPixels() const;  // design size × content scale factor
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  float getContentScaleFactor() const { return 1.0f; }

  Scheduler* getScheduler() { return &scheduler_; }
  ActionManager* getActionManager() { return &actions_; }
  EventDispatcher* getEventDispatcher() { return &dispatcher_; }
  TextureCache* getTextureCache() { return &textures_; }

 private:
  Director() = default;
  void setNextScene();
  void finishTransition();
  void teardown();
  GLView* view_ = nullptr;
  Renderer* renderer_ = nullptr;
  Scene* running_ = nullptr;
  Scene* next_ = nullptr;
  TransitionFade* transition_ = nullptr;
  double interval_ = kDefaultFrameInterval;
  bool stats_ = true, animating_ = true, ended_ = false, restarted_ = false;
  unsigned frames_ = 0;
  Scheduler scheduler_;
  ActionManager actions_;
  EventDispatcher dispatcher_;
  TextureCache textures_;
  std::function<bool(double)> endOfFrame_;
  bool endOfFrameLeft_ = false, handOverWaits_ = false;
};

}  // namespace stage
