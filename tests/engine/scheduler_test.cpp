// Scheduler: timers (interval, repeat, first delay), pausing with the node, removal and
// rescheduling from inside a call-back, and the main-thread queue fed from other threads.
#include <climits>
#include <thread>

#include "engine_fixture.h"
#include "support/test_names.h"

namespace stage::test {
namespace {

class Timers : public EngineTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, as runScene needs the engine it prepares.
    EngineTest::SetUp();
    scene = runScene();
  }
  Scene* scene = nullptr;
};

struct TimerCase {
  float interval;
  // Calls after the first one, so a repeat of 2 fires three times; UINT_MAX means no end.
  unsigned repeat;
  // With 0 the first call waits one interval; otherwise the delay replaces that first wait.
  float delay;
  std::vector<unsigned> frames;  // frames (of 30) on which the timer fires
};

void PrintTo(const TimerCase& c, std::ostream* os) {
  *os << "every " << c.interval << " s ";
  if (c.repeat == UINT_MAX) *os << "forever";
  else *os << c.repeat << " repeats";
  *os << " after " << c.delay << " s";
}

class TimerFrames : public Timers, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerFrames, FireOnTheFirstFrameAtOrPastEachDueTime) {
  std::vector<unsigned> fired;
  unsigned frame = 0;
  const auto& c = GetParam();
  // The frame counter is captured by reference, so each call records the frame being stepped when
  // it fires.
  scene->schedule([&](float) { fired.push_back(frame); }, c.interval, c.repeat, c.delay, "t");
  for (frame = 1; frame <= 30; ++frame) driver->step();
  EXPECT_EQ(fired, c.frames);
}

// A frame lasts 1/30 s, so 0.25 s is 7.5 frames: due at 7.5, 15, 22.5 and 30, fired on 8, 15, 23
// and 30. Due times keep to the interval and do not restart from the late frame, which would give
// 8, 16, 24.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerFrames,
    ::testing::Values(TimerCase{0.25f, UINT_MAX, 0, {8, 15, 23, 30}},  // every 0.25 s
                      TimerCase{0.25f, 1, 0, {8, 15}},                  // first call and one repeat
                      TimerCase{0.1f, 2, 0.5f, {15, 18, 21}},          // after 0.5 s, then every 0.1 s
                      TimerCase{0, 2, 0, {1, 2, 3}},                   // every tick
                      TimerCase{0, 0, 0.2f, {6}}),                     // once after 0.2 s
    testnames::Printed());

TEST_F(Timers, ScheduleOnceAndUpdatePassTheirTimes) {
  float once = -1, updateDt = -1;
  struct Updating : Node {
    float* seen = nullptr;
    void update(float dt) override { *seen = dt; }
  };
  auto* n = new Updating();
  n->autorelease();
  n->seen = &updateDt;
  scene->addChild(n);
  n->scheduleUpdate();
  scene->scheduleOnce([&](float dt) { once = dt; }, 0.1f, "once");
  driver->frames(3);
  // The call-back gets the whole time waited, three frames or 0.1 s, while update gets the length
  // of one frame.
  EXPECT_FLOAT_EQ(once, 0.1f);
  EXPECT_FLOAT_EQ(updateDt, float(Headless::kFrame));
  // A one-shot timer removes its own key after firing.
  EXPECT_FALSE(scene->isScheduled("once"));
  EXPECT_TRUE(n->isScheduled("__update"));
  n->unscheduleUpdate();
  EXPECT_FALSE(n->isScheduled("__update"));
}

TEST_F(Timers, TimersOfANodeOffStageWaitAndCleanupRemovesThem) {
  int calls = 0;
  Node* n = Node::create();
  n->schedule([&](float) { ++calls; }, 0, "tick");
  // Stepping drains the pool and the node has no parent yet, so this reference keeps it alive
  // until the scene holds it.
  n->retain();
  driver->frames(3);
  EXPECT_EQ(calls, 0);
  scene->addChild(n);
  driver->frames(3);
  EXPECT_EQ(calls, 3);
  n->removeFromParent();  // cleanup
  // Coming back on stage does not revive the timer that cleanup removed, so the count stays at 3.
  scene->addChild(n);
  n->release();
  driver->frames(3);
  EXPECT_EQ(calls, 3);
}

TEST_F(Timers, PauseAndResumeStopAndRestartActionsAndTimers) {
  int calls = 0;
  Node* n = Node::create();
  scene->addChild(n);
  n->schedule([&](float) { ++calls; }, 0, "tick");
  n->runAction(MoveBy::create(1.0f, {30, 0}));
  driver->frames(15);
  n->pause();
  driver->frames(30);
  EXPECT_EQ(calls, 15);
  // 15 frames are half of the one-second move, so half of 30. The 30 paused frames add nothing,
  // and after resume the action goes on from here without catching up.
  EXPECT_NEAR(n->getPositionX(), 15, 1e-3);
  n->resume();
  driver->frames(15);
  EXPECT_EQ(calls, 30);
  EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
}

TEST_F(Timers, CallBackMayUnscheduleOrReplaceItself) {
  std::vector<std::string> seen;
  scene->schedule([&](float) {
    seen.push_back("first");
    // Using the key of the running timer replaces it during its own call. The replacement waits
    // for the next tick, so the three ticks give "first" and "self", then "second", then "second".
    scene->schedule([&](float) { seen.push_back("second"); }, 0, "t");
  }, 0, "t");
  scene->schedule([&](float) {
    seen.push_back("self");
    scene->unschedule("u");
  }, 0, "u");
  driver->frames(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "self", "second", "second"}));
}

TEST_F(Timers, MainThreadQueueRunsAtTheStartOfTheNextTickInOrder) {
  std::vector<int> order;
  Scheduler* scheduler = director()->getScheduler();
  std::thread worker([&] {
    // The index is captured by value because the functions run after the loop and its thread have
    // ended.
    for (int i = 0; i < 3; ++i) scheduler->performInMainThread([&order, i] { order.push_back(i); });
  });
  // Joining before the next call fixes the queue order: 0, 1 and 2 are in before 10.
  worker.join();
  scheduler->performInMainThread([&] {
    order.push_back(10);
    scheduler->performInMainThread([&] { order.push_back(20); });  // waits for the next tick
  });
  // Queuing from the main thread does not run the function at once either.
  EXPECT_TRUE(order.empty());
  driver->step();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 10}));
  driver->step();
  EXPECT_EQ(order.back(), 20);
}

TEST_F(Timers, CancellingAGroupDropsOnlyItsQueuedFunctions) {
  std::vector<std::string> ran;
  Scheduler* scheduler = director()->getScheduler();
  scheduler->performInMainThread("downloads", [&] { ran.push_back("d1"); });
  scheduler->performInMainThread("other", [&] { ran.push_back("o"); });
  scheduler->performInMainThread("downloads", [&] { ran.push_back("d2"); });
  // Cancelling reaches both "downloads" entries, although "other" was queued between them.
  scheduler->cancelMainThreadGroup("downloads");
  driver->step();
  EXPECT_EQ(ran, (std::vector<std::string>{"o"}));
}

}  // namespace
}  // namespace stage::test
