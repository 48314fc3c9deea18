// director.cpp: the frame loop and the scene hand-over.
// Holds: Director — one frame (main-thread queue, hand-over, actions, timers, the fade,
//        drawing, the end-of-frame work, the autorelease pool), runWithScene, replaceScene
//        (a 0.5 s fade through black unless a TransitionFade is given; at its end the
//        textures no node holds go), stopping and restarting the loop, end(), window
//        sizes, and reset() for tests.
// Depends on: director.h, renderer.h, log.h.
#include <algorithm>
#include <chrono>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "stage/director.h"
#include "stage/log.h"
#include "stage/renderer.h"

namespace stage {
namespace {
Director* instance = nullptr;
constexpr float kHandOverFade = 0.5f;
}  // namespace

Director* Director::getInstance() {
  if (!instance) instance = new Director();
  return instance;
}

void Director::reset() { getInstance()->teardown(); }

// Scenes leave the stage as they would at a hand-over; then every listener, action,
// timer, queued function, texture and the view go, and the settings return to defaults.
void Director::teardown() {
  if (transition_) finishTransition();
  if (Scene* scene = running_) {
    running_ = nullptr;
    if (scene->isRunning()) {
      scene->onExitTransitionDidStart();
      scene->onExit();
    }
    scene->cleanup();
    scene->release();
  }
  if (next_) {
    next_->release();
    next_ = nullptr;
  }
  dispatcher_.removeAllEventListeners();
  dispatcher_.setEnabled(true);
  actions_.removeAllActions();
  scheduler_.unscheduleAll();
  scheduler_.setTimeScale(1);
  AutoreleasePool::current().drain();
  textures_.removeAllTextures();
  if (view_) {
    view_->release();
    view_ = nullptr;
  }
  renderer_ = nullptr;
  interval_ = kDefaultFrameInterval;
  stats_ = true;
  animating_ = true;
  ended_ = false;
  restarted_ = false;
  endOfFrameLeft_ = handOverWaits_ = false;
  frames_ = 0;
  AutoreleasePool::current().drain();
}

void Director::setOpenGLView(GLView* view) {
  if (view == view_) return;
  if (view) view->retain();
  if (view_) view_->release();
  view_ = view;
}

void Director::runWithScene(Scene* scene) {
  if (!scene) {
    STAGE_WARN("runWithScene: null scene ignored");
    return;
  }
  if (running_) {
    STAGE_WARN("runWithScene: a scene is already running; replacing it");
    replaceScene(scene);
    return;
  }
  scene->retain();
  running_ = scene;
  scene->onEnter();
  scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) {
    STAGE_WARN("replaceScene: null scene ignored");
    return;
  }
  scene->retain();
  if (next_) next_->release();
  next_ = scene;
}

Scene* Director::getRunningScene() const { return running_; }

void Director::finishTransition() {
  TransitionFade* fade = transition_;
  transition_ = nullptr;
  fade->finish();
  fade->release();
  // No screen's pictures outlive its hand-over: what no node holds any more goes, and the
  // pages the outgoing screen freed go back to the system.
  textures_.removeUnusedTextures();
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void Director::setNextScene() {
  Scene* next = next_;
  next_ = nullptr;
  if (transition_) finishTransition();  // a new hand-over cuts a running fade short
  auto* fade = dynamic_cast<TransitionFade*>(next);
  Scene* incoming = fade ? fade->getInScene() : next;
  if (incoming == running_ || incoming->isRunning()) {
    STAGE_WARN("replaceScene: the scene is already on stage; ignored");
    next->release();
    return;
  }
  Scene* outgoing = running_;
  incoming->retain();
  running_ = incoming;
  if (!outgoing) {
    incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
    next->release();
    return;
  }
  if (!fade) {
    fade = TransitionFade::create(kHandOverFade, incoming);
    fade->retain();
    next->release();
  } else {
    // `next` is the fade itself: its reference passes to transition_.
  }
  transition_ = fade;
  fade->start(outgoing);
  outgoing->release();  // the fade holds it until the end
}

void Director::mainLoop(float dt) {
  if (!animating_ || ended_) return;
  // The frame began when the input handled since the last one did (a tap may build a
  // screen): the end-of-frame work gets what is left of the frame after both.
  const double start = steadySeconds() - dispatcher_.takeDispatchSeconds();
  if (restarted_) {
    dt = std::min(dt, float(interval_));
    restarted_ = false;
  }
  scheduler_.runMainThreadQueue();
  if (next_) setNextScene();
  actions_.update(dt * scheduler_.getTimeScale());
  scheduler_.update(dt);
  if (transition_ && transition_->advance(dt)) finishTransition();
  if (renderer_) drawScene();
  endOfFrameLeft_ = endOfFrame_ && endOfFrame_(start);
  dispatcher_.takeDispatchSeconds();  // dispatched within this frame: counted already
  ++frames_;
  AutoreleasePool::current().drain();
}

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Director::workBetweenFrames(double startSeconds) {
  if (!animating_ || ended_ || !endOfFrameLeft_ || !endOfFrame_) return;
  endOfFrameLeft_ = endOfFrame_(startSeconds);
}

bool Director::prepareHandOver(double until) {
  return transition_ && renderer_ && transition_->prepareIncoming(*renderer_, until);
}

void Director::drawScene() {
  if (!renderer_) return;
  Scene* root = transition_ ? transition_ : running_;
  if (root) root->visit(renderer_, AffineTransform::IDENTITY, 255);
  renderer_->flush();
}

void Director::end() {
  ended_ = true;
  if (view_) view_->end();
}

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size(960, 640); }
Size Director::getWinSizeInPixels() const { return getWinSize() * getContentScaleFactor(); }
Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : getWinSize(); }
Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2::ZERO; }

}  // namespace stage
