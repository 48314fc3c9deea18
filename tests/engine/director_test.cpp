// Director: running and replacing scenes (the 0.5 s fade and its notification order),
// input during a fade, stopping and starting the frame loop, end, the pool and reset.
#include <set>
#include <vector>

#include "engine_fixture.h"

namespace stage::test {
namespace {

// Drives the director by hand, one frame at a time, and checks what scenes, listeners and the
// renderer experience. A probe scene writes its life-cycle calls into a shared log, so a test can
// compare the order of events across two scenes. Replacing a scene is queued and takes effect on
// the next tick, which already counts as the first frame of the fade; 0.5 s is therefore 15 frames
// including that one. Other tests cover stopping, ending, resetting and drawing.
class Hand : public EngineTest {
 protected:
  std::vector<std::string> log;  // outlives the scenes, which go in TearDown
};

// A scene that logs its notifications as name.event. The overrides call the base class first, so a
// line is written after the base work is done, and the destructor logs while the name is still
// readable.
class ProbeScene : public Scene {
 public:
  static ProbeScene* create(std::string name, std::vector<std::string>* log) {
    auto* s = new ProbeScene();
    // Name and log are set before the scene is handed out, because a notification uses both and
    // the log pointer starts as null.
    s->setName(std::move(name));
    s->log_ = log;
    s->autorelease();
    return s;
  }
  void onEnter() override { Scene::onEnter(); note("enter"); }
  void onEnterTransitionDidFinish() override { Scene::onEnterTransitionDidFinish(); note("finish"); }
  void onExitTransitionDidStart() override { Scene::onExitTransitionDidStart(); note("exitStart"); }
  void onExit() override { Scene::onExit(); note("exit"); }
  ~ProbeScene() override { note("destroyed"); }

 private:
  void note(const char* what) { log_->push_back(getName() + "." + what); }
  // Not owned, and used as late as the destructor, so the log must outlive the scene.
  std::vector<std::string>* log_ = nullptr;
};

TEST_F(Hand, RunWithSceneEntersAndFinishesAtOnce) {
  director()->runWithScene(ProbeScene::create("a", &log));
  EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.finish"}));
  EXPECT_EQ(director()->getRunningScene()->getName(), "a");
}

TEST_F(Hand, ReplaceSceneFadesForHalfASecondInTheDocumentedOrder) {
  director()->runWithScene(ProbeScene::create("old", &log));
  // Drops the entries from starting the first scene, so the checks below see the replacement
  // alone.
  log.clear();
  director()->replaceScene(ProbeScene::create("new", &log));
  EXPECT_TRUE(log.empty());  // nothing before the next tick
  EXPECT_EQ(director()->getRunningScene()->getName(), "old");
  driver->step();
  EXPECT_EQ(log, (std::vector<std::string>{"old.exitStart", "new.enter"}));
  ASSERT_TRUE(director()->isInTransition());
  EXPECT_EQ(director()->getRunningScene()->getName(), "new");
  EXPECT_FLOAT_EQ(director()->getTransition()->getDuration(), 0.5f);
  EXPECT_EQ(director()->getTransition()->getColour(), Color3B::BLACK);
  // Together with the step above this makes 14 frames of the fade, one short of the end, and no
  // further notification has come.
  driver->frames(13);
  EXPECT_TRUE(director()->isInTransition());
  EXPECT_EQ(log.size(), 2u);
  driver->step();  // the 15th frame of the fade: 0.5 s
  EXPECT_FALSE(director()->isInTransition());
  // The old scene leaves and is destroyed before the new one hears that the transition has
  // finished.
  EXPECT_EQ(log, (std::vector<std::string>{"old.exitStart", "new.enter", "old.exit", "old.destroyed", "new.finish"}));
}

// A picture that can be read again, as an image file's can.
struct OnePixelSource : PixelSource {
  StoredTexels read() override { return StoredTexels{{9, 9, 9, 255}, 0, 0, 1, 1, false}; }
};

Texture2D* cachedPicture(const std::string& key, bool readable) {
  Texture2D* t = Texture2D::createSolid(1, 1, Color4B{9, 9, 9, 255});
  if (readable) t->setPixelSource(std::make_shared<OnePixelSource>());
  t->gpu = std::make_unique<GpuResource>();  // as if uploaded
  Director::getInstance()->getTextureCache()->addTexture(key, t);
  return t;
}

TEST_F(Hand, TheOutgoingScreensOwnPicturesGoAtTheMiddleAndLeaveTheCacheAtTheEnd) {
  Scene* old = Scene::create();
  Texture2D* shared = cachedPicture("shared", true);
  Texture2D* own = cachedPicture("own", true);
  Texture2D* inMemory = cachedPicture("made", false);
  for (Texture2D* t : {shared, own, inMemory}) old->addChild(Sprite::createWithTexture(t));
  director()->runWithScene(old);
  Scene* next = Scene::create();
  next->addChild(Sprite::createWithTexture(shared));
  director()->replaceScene(next);
  driver->frames(7);  // the fade's first half: the old screen is still drawn
  EXPECT_TRUE(own->gpu);
  driver->step();     // past the middle
  EXPECT_FALSE(own->gpu) << "not drawn again, and its file can give it back";
  EXPECT_TRUE(shared->gpu) << "the incoming screen shows it";
  EXPECT_TRUE(inMemory->gpu) << "nothing could give it back";
  driver->frames(7);
  ASSERT_FALSE(director()->isInTransition());
  TextureCache* cache = director()->getTextureCache();
  EXPECT_EQ(cache->getTextureForKey("shared"), shared);
  EXPECT_EQ(cache->getTextureForKey("own"), nullptr) << "no node holds it after the hand-over";
  EXPECT_EQ(cache->getTextureForKey("made"), nullptr);
}

TEST_F(Hand, EndOfFrameWorkRunsAfterDrawingWithTheFramesStart) {
  std::vector<double> starts;
  director()->setEndOfFrameWork([&](double start) {
    starts.push_back(start);
    return false;
  });
  runScene();
  driver->frames(3);
  director()->setEndOfFrameWork({});
  driver->step();
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_LT(starts[0], starts[1]);
  EXPECT_LT(starts[1], starts[2]);
}

// A fade whose host waits for the end-of-frame work holds black at its middle, drawing
// neither scene, from the frame that reaches it while work is left (at most
// TransitionFade::kMaxHold), then goes on from there; without the wait it keeps its 15 frames.
TEST_F(Hand, AFadeHoldsBlackAtItsMiddleWhileEndOfFrameWorkIsLeft) {
  struct Case {
    bool waits;
    int workFrames;  // frames of the hand-over whose end-of-frame work leaves some
    int heldFrames;  // of them, frames held (the middle's own among them)
    int fadeFrames;  // frames until the fade is over
  };
  // The middle is crossed in the fade's 8th frame; 30 frames are a second.
  const Case cases[] = {{false, 100, 0, 15}, {true, 0, 1, 15}, {true, 12, 5, 15 + 4}, {true, 100, 30, 15 + 29}};
  RecordingRenderer renderer;
  director()->setRenderer(&renderer);
  for (const Case& c : cases) {
    int framesLeft = c.workFrames;
    director()->setEndOfFrameWork([&](double) { return --framesLeft > 0; });
    director()->setHandOverWaitsForEndOfFrameWork(c.waits);
    Scene* old = runScene();
    old->addChild(Sprite::createWithTexture(Texture2D::createSolid(2, 2, Color4B{})));
    framesLeft = c.workFrames;
    director()->replaceScene(Scene::create());
    int frames = 0, heldFrames = 0;
    while (director()->isInTransition() || frames == 0) {
      renderer.quadCalls.clear();
      driver->step();
      ++frames;
      TransitionFade* fade = director()->getTransition();
      if (fade && fade->isHeld()) {
        ++heldFrames;
        EXPECT_EQ(fade->getCoverOpacity(), 255);
        EXPECT_EQ(renderer.quadCalls.size(), 1u) << "the cover alone";
      }
      ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(frames, c.fadeFrames) << "waits " << c.waits << ", work for " << c.workFrames << " frames";
    EXPECT_EQ(heldFrames, c.heldFrames);
    director()->setEndOfFrameWork({});
    director()->setHandOverWaitsForEndOfFrameWork(false);
  }
  director()->setRenderer(nullptr);
}

// Held at the middle, the fade has the renderer upload the incoming scene's pictures (not
// the outgoing one's) in the time the end-of-frame work gives it, at most
// kUploadBytesPerFrame a frame, and is held while some were not given.
TEST_F(Hand, AHeldFadeUploadsTheIncomingPicturesInTheTimeLeft) {
  RecordingRenderer renderer;
  director()->setRenderer(&renderer);
  const double future = 1e12, past = 0;
  double until = past;
  bool left = false;
  director()->setEndOfFrameWork([&](double) { return left = director()->prepareHandOver(until); });
  director()->setHandOverWaitsForEndOfFrameWork(true);
  Scene* old = runScene();
  Texture2D* outgoing = Texture2D::createSolid(2, 2, Color4B{});
  old->addChild(Sprite::createWithTexture(outgoing));
  Scene* incoming = Scene::create();
  Texture2D* a = Texture2D::createSolid(2, 2, Color4B{});
  Texture2D* b = Texture2D::createSolid(2, 2, Color4B{});
  incoming->addChild(Sprite::createWithTexture(a));
  incoming->addChild(Sprite::createWithTexture(b));
  director()->replaceScene(incoming);
  driver->frames(8);  // the middle is crossed in the 8th frame
  ASSERT_TRUE(director()->getTransition()->isHeld());
  EXPECT_TRUE(left) << "no time left: the pictures are still to come";
  EXPECT_TRUE(renderer.prepared.empty());
  until = future;
  renderer.preparedBytes = TransitionFade::kUploadBytesPerFrame;  // each picture fills a frame
  driver->step();
  EXPECT_TRUE(left);
  EXPECT_EQ(renderer.prepared.size(), 1u);
  driver->step();
  EXPECT_FALSE(left);
  std::set<Texture2D*> prepared(renderer.prepared.begin(), renderer.prepared.end());
  EXPECT_EQ(prepared, (std::set<Texture2D*>{a, b}));
  driver->step();
  EXPECT_FALSE(director()->getTransition()->isHeld()) << "nothing left: the incoming scene shows";
  director()->setEndOfFrameWork({});
  director()->setRenderer(nullptr);
}

// Between frames the end-of-frame work left goes on alone, from the start it is given, and
// a fade held for it goes on at the next frame once none is left; with none left, or
// stopped, it is not called.
TEST_F(Hand, WorkBetweenFramesGoesOnWithTheWorkLeft) {
  RecordingRenderer renderer;
  director()->setRenderer(&renderer);
  int left = 0;
  std::vector<double> starts;
  director()->setEndOfFrameWork([&](double start) {
    starts.push_back(start);
    return --left > 0;
  });
  director()->setHandOverWaitsForEndOfFrameWork(true);
  runScene();
  director()->workBetweenFrames(1.0);
  EXPECT_TRUE(starts.empty()) << "nothing was left";
  left = 100;
  director()->replaceScene(Scene::create());
  driver->frames(8);  // the middle is crossed in the 8th frame
  ASSERT_TRUE(director()->getTransition()->isHeld());
  starts.clear(), left = 3;
  director()->stopAnimation();
  director()->workBetweenFrames(42.0);
  EXPECT_TRUE(starts.empty()) << "stopped";
  director()->startAnimation();
  for (int i = 0; i < 4; ++i) director()->workBetweenFrames(42.0);
  EXPECT_EQ(starts, (std::vector<double>{42.0, 42.0, 42.0})) << "called while some was left";
  EXPECT_FALSE(director()->endOfFrameWorkLeft());
  left = 1;
  driver->step();
  EXPECT_FALSE(director()->getTransition()->isHeld()) << "nothing left: the incoming scene shows";
  director()->setEndOfFrameWork({});
  director()->setHandOverWaitsForEndOfFrameWork(false);
  director()->setRenderer(nullptr);
}

TEST_F(Hand, GivenTransitionFadeIsUsedAsIs) {
  director()->runWithScene(ProbeScene::create("old", &log));
  director()->replaceScene(TransitionFade::create(1.0f, ProbeScene::create("new", &log)));
  // One second is 30 frames including the first tick, so 29 leave the fade running. A default fade
  // would have ended at 15.
  driver->frames(29);
  EXPECT_TRUE(director()->isInTransition());
  driver->step();
  EXPECT_FALSE(director()->isInTransition());
  EXPECT_EQ(director()->getRunningScene()->getName(), "new");
}

TEST_F(Hand, OutgoingActionsRunDuringTheFadeAndStopAtItsEnd) {
  Scene* old = runScene();
  int ticks = 0;
  old->runAction(RepeatForever::create(CallFunc::create([&] { ++ticks; })));
  director()->replaceScene(Scene::create());
  driver->frames(15);
  // The outgoing scene still gets its tick in the 15th frame, the one that ends the fade.
  EXPECT_EQ(ticks, 15);
  driver->frames(5);
  EXPECT_EQ(ticks, 15);
}

TEST_F(Hand, CoverRisesToBlackAtTheMiddleAndFallsBack) {
  runScene();
  director()->replaceScene(Scene::create());
  driver->step();
  TransitionFade* fade = director()->getTransition();
  std::vector<int> cover{fade->getCoverOpacity()};
  driver->frames(6);
  cover.push_back(fade->getCoverOpacity());
  driver->frames(7);
  cover.push_back(fade->getCoverOpacity());
  EXPECT_LT(cover[0], cover[1]);
  EXPECT_GT(cover[1], cover[2]);
  // One of 15 frames remains, and the second half falls from 255 to 0 over half the duration: 255
  // * 2 / 15 = 34.
  EXPECT_NEAR(fade->getCoverOpacity(), 34, 1);  // one frame before the end
}

TEST_F(Hand, ASecondReplaceDuringAFadeFinishesTheFirstAndFadesAgain) {
  director()->runWithScene(ProbeScene::create("a", &log));
  director()->replaceScene(ProbeScene::create("b", &log));
  driver->frames(5);
  director()->replaceScene(ProbeScene::create("c", &log));
  // Cleared after the second request, so the log holds only what the next tick does: complete the
  // first fade at once, then open the second.
  log.clear();
  driver->step();
  EXPECT_EQ(log, (std::vector<std::string>{"a.exit", "a.destroyed", "b.finish", "b.exitStart", "c.enter"}));
  driver->frames(15);
  EXPECT_EQ(director()->getRunningScene()->getName(), "c");
  EXPECT_FALSE(director()->isInTransition());
}

TEST_F(Hand, NoInputReachesListenersDuringAFade) {
  Scene* old = runScene();
  int touches = 0, keys = 0;
  auto* touch = EventListenerTouchOneByOne::create();
  touch->onTouchBegan = [&](Touch*, Event*) { ++touches; return true; };
  director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, old);
  auto* keyboard = EventListenerKeyboard::create();
  keyboard->onKeyReleased = [&](KeyCode, Event*) { ++keys; };
  // A fixed-priority listener is not tied to the outgoing scene, so it can show that input returns
  // once the fade is over.
  director()->getEventDispatcher()->addEventListenerWithFixedPriority(keyboard, 1);
  director()->replaceScene(Scene::create());
  driver->step();
  driver->tapAt({480, 320});
  driver->key(KeyCode::Back);
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(keys, 0);
  // With the earlier step this completes the 15 frames. Only the key is tried again, as the touch
  // listener belonged to the old scene.
  driver->frames(14);
  driver->key(KeyCode::Back);
  EXPECT_EQ(keys, 1);
}

TEST_F(Hand, StoppedLoopDoesNothingAndDoesNotCountTheTime) {
  Scene* scene = runScene();
  bool fired = false;
  scene->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([&] { fired = true; })));
  driver->frames(15);
  director()->stopAnimation();
  const unsigned before = director()->getTotalFrames();
  driver->frames(100);
  EXPECT_EQ(director()->getTotalFrames(), before);
  director()->startAnimation();
  // A host measuring wall time would pass the whole pause as one long frame.
  director()->mainLoop(100.0f);
  EXPECT_FALSE(fired);
  // 15 frames before the stop, one capped restart frame and these 13 make 29, so the 1 s delay
  // needs exactly one more.
  driver->frames(13);
  EXPECT_FALSE(fired);
  driver->step();
  EXPECT_TRUE(fired);
}

TEST_F(Hand, EndStopsTheLoopAndTellsTheView) {
  int ticks = 0;
  // An interval of 0 means a call on each frame, so a count of 0 shows that no tick ran after the
  // end.
  runScene()->schedule([&](float) { ++ticks; }, 0, "t");
  director()->end();
  driver->frames(3);
  EXPECT_TRUE(director()->isEnded());
  EXPECT_TRUE(director()->getOpenGLView()->isEnded());
  EXPECT_EQ(ticks, 0);
}

TEST_F(Hand, TheAutoreleasePoolIsDrainedEveryFrame) {
  // The result is ignored on purpose: the new node is left to the pool alone.
  Node::create();
  EXPECT_GT(AutoreleasePool::current().size(), 0u);
  driver->step();
  EXPECT_EQ(AutoreleasePool::current().size(), 0u);
}

TEST_F(Hand, ResetClearsScenesTimersActionsListenersAndTheQueue) {
  director()->runWithScene(ProbeScene::create("a", &log));
  int calls = 0;
  director()->getScheduler()->performInMainThread([&] { ++calls; });
  director()->getEventDispatcher()->addCustomEventListener("x", [&](EventCustom*) { ++calls; });
  director()->getTextureCache()->addTexture("t.png", Texture2D::createSolid(1, 1, Color4B{}));
  Director::reset();
  EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.finish", "a.exitStart", "a.exit", "a.destroyed"}));
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  EXPECT_EQ(director()->getEventDispatcher()->listenerCount(), 0u);
  EXPECT_EQ(director()->getTextureCache()->size(), 0u);
  EXPECT_EQ(director()->getOpenGLView(), nullptr);
  // A frame and an event after the reset would reach the queued function and the listener if
  // either had survived.
  director()->mainLoop(0.1f);
  director()->getEventDispatcher()->dispatchCustomEvent("x");
  EXPECT_EQ(calls, 0);
}

TEST_F(Hand, ResetRestoresThirtyFramesPerSecond) {
  // A value other than the default, so the check after the reset cannot pass by chance.
  director()->setAnimationInterval(0.25);
  Director::reset();
  EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30);
  // The restart cap follows the interval: one long host frame counts as exactly 1/30 s.
  Scene* scene = runScene();
  bool oneFrame = false, twoFrames = false;
  scene->runAction(Sequence::create(DelayTime::create(1.0f / 30), CallFunc::create([&] { oneFrame = true; })));
  scene->runAction(Sequence::create(DelayTime::create(2.0f / 30), CallFunc::create([&] { twoFrames = true; })));
  // Stopping and starting makes the next frame a restart frame, whose length is capped. With a cap
  // still at 0.25 s the two-frame delay would fire as well.
  director()->stopAnimation();
  director()->startAnimation();
  director()->mainLoop(10.0f);
  EXPECT_TRUE(oneFrame);
  EXPECT_FALSE(twoFrames);
}

TEST_F(Hand, WindowSizesFollowTheDesignResolution) {
  EXPECT_EQ(director()->getWinSize(), Size(960, 640));
  EXPECT_EQ(director()->getWinSizeInPixels(), Size(960, 640));
  EXPECT_EQ(director()->getVisibleSize(), Size(960, 640));
  EXPECT_EQ(director()->getVisibleOrigin(), Vec2::ZERO);
  EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30);
}

TEST_F(Hand, DrawingVisitsTheSceneThenTheFadeCover) {
  RecordingRenderer renderer;
  director()->setRenderer(&renderer);
  Scene* old = runScene();
  old->addChild(Sprite::createWithTexture(Texture2D::createSolid(2, 2, Color4B{})));
  driver->step();
  EXPECT_EQ(renderer.quadCalls.size(), 1u);
  EXPECT_EQ(renderer.flushes, 1);
  director()->replaceScene(Scene::create());
  // Forgets the frame drawn before the fade, so the indexes below count from the first frame of
  // the fade.
  renderer.quadCalls.clear();
  driver->frames(2);
  // Frame 1 of the fade: the old scene and the cover over it.
  ASSERT_EQ(renderer.quadCalls.size(), 4u);
  // Calls alternate sprite, cover, sprite, cover, so indexes 1 and 3 are the cover in two
  // successive frames. Its very high z draws it on top, and its growing alpha darkens the scene.
  const auto& cover = renderer.quadCalls[1];
  EXPECT_GT(cover.globalZ, 1e6f);
  EXPECT_EQ(cover.quads[0].tr.pos, Vec2(960, 640));
  EXPECT_EQ(cover.texture->getPixelsWide(), 1);
  EXPECT_GT(renderer.quadCalls[3].quads[0].bl.colour.a, renderer.quadCalls[1].quads[0].bl.colour.a);
  // The renderer is a local of this test, so the director must let go of it before it is
  // destroyed.
  director()->setRenderer(nullptr);
}

}  // namespace
}  // namespace stage::test
