// Action timing: continuous time through sequences, instant actions in one tick,
// repeat counts, waiting for the stage, stopping, and changes made from call-backs.
#include <climits>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "engine_fixture.h"
#include "support/test_names.h"

namespace stage::test {
namespace {

// Adds frame counting to the stage fixture. The driver's frames last 1/30 s, so an action of 0.1 s
// ends on frame 3, and the expected frame numbers below follow from that.
class ActionTiming : public NodeOnStageTest {
 protected:
  // Frames stepped until `fired` turns true (0 when it never does within `limit`).
  unsigned framesUntil(const bool& fired, unsigned limit = 2000) {
    // Counts from 1 and looks only after stepping, so something that fires in the first step gives
    // 1 and 0 is left free to mean never. `fired` is a reference because a call-back changes it
    // during the step.
    for (unsigned f = 1; f <= limit; ++f) {
      driver->step();
      if (fired) return f;
    }
    return 0;
  }
};

struct DelayChain {
  std::vector<float> delays;
  unsigned frame;  // the first frame at or past the sum, at 30 frames per second
};

// Gives texts such as "after 0.5 and 0.5", or "after no delay" for an empty chain.
void PrintTo(const DelayChain& c, std::ostream* os) {
  *os << "after";
  if (c.delays.empty()) *os << " no delay";
  for (size_t i = 0; i < c.delays.size(); ++i) *os << (i ? " and " : " ") << c.delays[i];
}

class DelayChains : public ActionTiming, public ::testing::WithParamInterface<DelayChain> {};

// The expected frame is the sum times 30, rounded up, and at least 1: 3.75 s is 112.5 frames, so
// 113. Four delays of 0.05 s must end on frame 6; if each part began on a fresh tick, each would
// take two frames and the chain eight. Rounding in the floats must not push 0.3 s from frame 9 to
// 10.
TEST_P(DelayChains, FireOnTheFirstTickAtOrPastTheSum) {
  bool fired = false;
  std::vector<FiniteTimeAction*> parts;
  for (float d : GetParam().delays) parts.push_back(DelayTime::create(d));
  parts.push_back(CallFunc::create([&] { fired = true; }));
  node->runAction(Sequence::create(parts));
  EXPECT_EQ(framesUntil(fired), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(Sums, DelayChains,
                         ::testing::Values(DelayChain{{1.0f}, 30}, DelayChain{{0.5f, 0.5f}, 30},
                                           DelayChain{{0.1f, 0.1f, 0.1f}, 9},
                                           DelayChain{{0.05f, 0.05f, 0.05f, 0.05f}, 6},
                                           DelayChain{{0.02f, 0.02f}, 2},  // 0.04 s: past frame 1
                                           DelayChain{{1.5f, 2.0f, 0.25f}, 113},
                                           DelayChain{{0.0f}, 1}, DelayChain{{}, 1}),
                         testnames::Printed());

// 300 delays of 0.1 s are 30 s, or 900 frames. An error repeated at each of the 300 hand-overs
// would add up to whole frames here, while the short chains above could hide it. The limit of 2000
// frames leaves room to report how late it came.
TEST_F(ActionTiming, LongChainOfShortDelaysDoesNotDrift) {
  bool fired = false;
  std::vector<FiniteTimeAction*> parts;
  for (int i = 0; i < 300; ++i) parts.push_back(DelayTime::create(0.1f));
  parts.push_back(CallFunc::create([&] { fired = true; }));
  node->runAction(Sequence::create(parts));
  EXPECT_EQ(framesUntil(fired), 900u);
}

// The second call-back records -2 because Hide has already taken effect when it runs: the parts
// act strictly in order even within one tick. The finished sequence is also gone from the node by
// the end of that step.
TEST_F(ActionTiming, InstantActionsInARowRunInTheSameTick) {
  std::vector<int> order;
  node->runAction(Sequence::create(CallFunc::create([&] { order.push_back(1); }), Hide::create(),
                                   CallFunc::create([&] { order.push_back(node->isVisible() ? 2 : -2); }),
                                   Place::create({5, 6}), CallFunc::create([&] { order.push_back(3); })));
  driver->step();
  EXPECT_EQ(order, (std::vector<int>{1, -2, 3}));
  EXPECT_EQ(node->getPosition(), Vec2(5, 6));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, LeftoverTimeCarriesIntoTheNextMove) {
  // 0.05 s of delay ends mid-frame: the move gets the remaining 1/60 s of frame 2.
  node->runAction(Sequence::create(DelayTime::create(0.05f), MoveBy::create(1.0f, {60, 0})));
  driver->frames(2);
  // The move runs at 60 units a second, so 1/60 s gives 1 unit; starting it on the next frame
  // would still show 0.
  EXPECT_NEAR(node->getPositionX(), 1.0f, 1e-3);
  driver->frames(30);
  EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
}

// 14 frames are 0.467 s, just short of the end, and the 15th reaches 0.5 s. The comparisons are
// exact on purpose: the last step must set the end values themselves and not a sum of small
// changes that comes close to them.
TEST_F(ActionTiming, IntervalActionsReachTheirEndValuesExactly) {
  node->setPosition(10, 20);
  node->runAction(Spawn::create(MoveTo::create(0.5f, {100, 200}), ScaleTo::create(0.5f, 2.0f, 3.0f),
                                RotateBy::create(0.5f, 90), FadeTo::create(0.5f, 10),
                                TintTo::create(0.5f, 1, 2, 3)));
  driver->frames(14);
  EXPECT_NE(node->getPosition(), Vec2(100, 200));
  driver->step();
  EXPECT_EQ(node->getPosition(), Vec2(100, 200));
  EXPECT_EQ(node->getScaleX(), 2.0f);
  EXPECT_EQ(node->getScaleY(), 3.0f);
  EXPECT_EQ(node->getRotation(), 90.0f);
  EXPECT_EQ(node->getOpacity(), 10);
  EXPECT_EQ(node->getColor(), (Color3B{1, 2, 3}));
}

TEST_F(ActionTiming, RotateToTurnsTheShortWay) {
  node->setRotation(350);
  node->runAction(RotateTo::create(0.1f, 10));
  driver->frames(3);
  // Turning on by 20 degrees from 350 gives 370, the same direction as 10, so the angle is brought
  // into one turn before it is compared.
  EXPECT_NEAR(std::fmod(node->getRotation() + 360, 360.0f), 10.0f, 1e-3);
}

// Two moves on one node add up only if each applies its own change since its last step. A move
// that wrote its start plus its progress would overwrite what the other had done.
TEST_F(ActionTiming, MoveByStacksWithOtherMoves) {
  node->runAction(MoveBy::create(1.0f, {30, 0}));
  node->runAction(MoveBy::create(1.0f, {0, 60}));
  driver->frames(30);
  EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 60.0f, 1e-3);
}

// One cycle is 0.1 s, or three frames, so `calls` is `frames` / 3 rounded down, but no more than
// `times`.
struct RepeatCase {
  unsigned times;
  unsigned frames;
  int calls;
};

void PrintTo(const RepeatCase& c, std::ostream* os) {
  if (c.times == UINT_MAX) *os << "forever";
  else *os << c.times << " times";
  *os << " over " << c.frames << " frames";
}

class RepeatCounts : public ActionTiming, public ::testing::WithParamInterface<RepeatCase> {};

// The pair of 8 and 9 frames pins the third cycle to the frame in which it ends, and 90 frames
// show that nothing runs after the last one. A count of 0 must not run the cycle even once.
TEST_P(RepeatCounts, RunTheGivenNumberOfCycles) {
  int calls = 0;
  node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })),
                                 GetParam().times));
  driver->frames(GetParam().frames);
  EXPECT_EQ(calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Counts, RepeatCounts,
                         ::testing::Values(RepeatCase{0, 30, 0}, RepeatCase{1, 30, 1}, RepeatCase{3, 8, 2},
                                           RepeatCase{3, 9, 3}, RepeatCase{3, 90, 3},
                                           RepeatCase{UINT_MAX, 300, 100}),
                         testnames::Printed());

// -1 turns into the largest unsigned value, 4294967295, and is treated as a plain count with a
// finite if enormous duration. After 600 frames, or 20 s, only 40 cycles are done and the action
// is still running.
TEST_F(ActionTiming, RepeatOfMinusOneIsAnUnsignedCount) {
  Repeat* r = Repeat::create(DelayTime::create(0.5f), static_cast<unsigned>(-1));
  EXPECT_EQ(r->getTimes(), 4294967295u);
  EXPECT_FLOAT_EQ(r->getDuration(), 0.5f * 4294967295.0f);
  node->runAction(r);
  driver->frames(600);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// How many cycles a repeat runs in each tick: as many as the time allows when a cycle
// takes time, one when it takes none; what follows the repeat runs in the tick it ends.
struct CyclesPerTickCase {
  const char* name;
  // Builds one cycle around `count`, which the test hands in to tally the calls.
  std::function<FiniteTimeAction*(std::function<void()> count)> cycle;
  unsigned times;
  // Running totals, not calls per frame; the length of the list also sets how many frames are
  // stepped.
  std::vector<int> callsAfterEachFrame;
  unsigned nextPartFrame;  // the frame the part after the repeat runs in; 0 = not yet
};

void PrintTo(const CyclesPerTickCase& c, std::ostream* os) { *os << c.name; }

class RepeatCyclesPerTick : public ActionTiming, public ::testing::WithParamInterface<CyclesPerTickCase> {};

// `frame` is both the loop counter and what the closing call-back reads by reference, so it has to
// hold the current frame's number before the step is made.
TEST_P(RepeatCyclesPerTick, FollowTheCycleLength) {
  const auto& param = GetParam();
  int calls = 0;
  unsigned frame = 0, nextPart = 0;
  node->runAction(Sequence::create(Repeat::create(param.cycle([&] { ++calls; }), param.times),
                                   CallFunc::create([&] { nextPart = frame; })));
  std::vector<int> seen;
  for (frame = 1; frame <= param.callsAfterEachFrame.size(); ++frame) {
    driver->step();
    seen.push_back(calls);
  }
  EXPECT_EQ(seen, param.callsAfterEachFrame);
  EXPECT_EQ(nextPart, param.nextPartFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Cycles, RepeatCyclesPerTick,
    ::testing::Values(
        CyclesPerTickCase{"Instant", [](auto count) -> FiniteTimeAction* { return CallFunc::create(count); }, 4,
                          {1, 2, 3, 4, 4}, 4},
        CyclesPerTickCase{"InstantMinusOneTimes",
                          [](auto count) -> FiniteTimeAction* { return CallFunc::create(count); }, UINT_MAX,
                          {1, 2, 3, 4, 5}, 0},
        CyclesPerTickCase{"ZeroLengthSequence",
                          [](auto count) -> FiniteTimeAction* {
                            // Takes no time, so it runs one whole cycle per tick, and with two
                            // counts in it the total grows by 2. Its third cycle ends on frame 3,
                            // and the part after the repeat runs in that same frame.
                            return Sequence::create(CallFunc::create(count), DelayTime::create(0),
                                                    CallFunc::create(count));
                          },
                          3, {2, 4, 6, 6}, 3},
        CyclesPerTickCase{"ShortCycles",
                          [](auto count) -> FiniteTimeAction* {
                            // Cycles end at 0.025, 0.05, 0.075 and 0.1 s, while the frames fall at
                            // 0.033, 0.067 and 0.1 s. So frames 1 and 2 see one end each and frame
                            // 3 sees two, giving 1, 2, 4.
                            return Sequence::create(DelayTime::create(0.025f), CallFunc::create(count));
                          },
                          4, {1, 2, 4, 4}, 3}),
    [](const ::testing::TestParamInfo<CyclesPerTickCase>& info) { return std::string(info.param.name); });

// A repeat's duration is its cycle's times the count, and zero times any count is zero. The ease
// therefore handles it as an instant part that is over in its first tick, whereas the same repeat
// without the ease goes on with one call per tick.
TEST_F(ActionTiming, EasedRepeatOfAnInstantActionFiresOnceLikeAnyInstantPart) {
  int calls = 0;
  node->runAction(EaseAction::create(Repeat::create(CallFunc::create([&] { ++calls; }), UINT_MAX), Ease::Linear));
  driver->frames(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// 0.2 s is six frames, so 60 frames hold ten cycles if no time is lost between them. An instant
// cycle is held to one run per tick, since repeating it until the tick's time is used up would
// never end.
TEST_F(ActionTiming, RepeatForeverKeepsItsPeriodAndRunsAnInstantCycleOncePerTick) {
  int slow = 0, instant = 0;
  node->runAction(RepeatForever::create(
      Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { ++slow; }))));
  node->runAction(RepeatForever::create(CallFunc::create([&] { ++instant; })));
  driver->frames(60);
  EXPECT_EQ(slow, 10);
  EXPECT_EQ(instant, 60);
}

// The 100 frames off stage are far more than the 0.5 s delay, yet none of them count: the 15
// frames are counted from entering the scene. The extra reference keeps the node alive until the
// scene takes it over.
TEST_F(ActionTiming, ActionOnANodeOffStageWaitsUntilItEnters) {
  bool fired = false;
  Node* loose = Node::create();
  loose->retain();
  loose->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { fired = true; })));
  driver->frames(100);
  EXPECT_FALSE(fired);
  scene->addChild(loose);
  loose->release();
  EXPECT_EQ(framesUntil(fired), 15u);
}

// 10 of the 30 frames pass before the node leaves, so 20 must be left when it returns. Passing
// false for the cleanup is what keeps the actions, and the retain keeps the node alive while it
// has no parent.
TEST_F(ActionTiming, ActionsPauseWhileTheNodeIsOffStageAndResumeWhereTheyWere) {
  bool fired = false;
  node->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([&] { fired = true; })));
  driver->frames(10);
  node->retain();
  node->removeFromParentAndCleanup(false);
  driver->frames(100);
  scene->addChild(node);
  node->release();
  EXPECT_EQ(framesUntil(fired), 20u);
}

// The stop comes after frame 2, one frame before either call-back is due, so one that slipped
// through would be counted in the frames that follow.
TEST_F(ActionTiming, StoppingCancelsEverythingPending) {
  int calls = 0;
  node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })));
  node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }))));
  driver->frames(2);
  node->stopAllActions();
  driver->frames(60);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Plain removeFromParent cleans up, so putting the node back does not resume its sequence; this is
// the counterpart of removal with cleanup set to false above.
TEST_F(ActionTiming, RemovingWithCleanupStopsTheActions) {
  int calls = 0;
  node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })));
  Node* keep = node;
  keep->retain();
  keep->removeFromParent();
  scene->addChild(keep);
  keep->release();
  driver->frames(30);
  EXPECT_EQ(calls, 0);
}

// The tag is set on the action that runAction returns, after it was queued, and must still be
// found. It is stopped before the first frame, so x stays at exactly 0.
TEST_F(ActionTiming, StopByTagLeavesTheOthers) {
  Action* tagged = node->runAction(MoveBy::create(1.0f, {30, 0}));
  tagged->setTag(7);
  node->runAction(MoveBy::create(1.0f, {0, 30}));
  EXPECT_EQ(node->getActionByTag(7), tagged);
  node->stopActionByTag(7);
  driver->frames(30);
  EXPECT_EQ(node->getPositionX(), 0.0f);
  EXPECT_NEAR(node->getPositionY(), 30.0f, 1e-3);
}

// The next call-back is instant and would otherwise run in the same tick, so the sequence has to
// notice after each part that it has been stopped.
TEST_F(ActionTiming, CallBackStoppingItsOwnSequenceEndsItThere) {
  int after = 0;
  node->runAction(Sequence::create(CallFunc::create([&] { node->stopAllActions(); }),
                                   CallFunc::create([&] { ++after; }), DelayTime::create(0.1f),
                                   CallFunc::create([&] { ++after; })));
  driver->frames(10);
  EXPECT_EQ(after, 0);
}

TEST_F(ActionTiming, CallBackMayStopAndRunActionsOnTheSameNode) {
  // The pattern every mini-game step uses: stop what runs, start the next sequence.
  std::vector<unsigned> fired;
  // Captured by reference: each call-back records the frame that is being stepped when it fires.
  unsigned frame = 0;
  node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
    fired.push_back(frame);
    node->stopAllActions();
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { fired.push_back(frame); })));
  })));
  for (frame = 1; frame <= 10; ++frame) driver->step();
  // The new sequence takes its first step on the next frame: 0.1 s after frame 3 is frame 6.
  EXPECT_EQ(fired, (std::vector<unsigned>{3, 6}));
}

// A call-back that stops the node's actions and runs the very action it belongs to
// again: the old run ends there and the new one starts from its beginning next frame.
struct RestartCase {
  const char* name;
  // Builds the action to run from a 0.1 s delay followed by `restart` (the call-back
  // that re-runs it) and `after` (a call-back that must only follow a run that is not
  // restarted).
  std::function<Action*(FiniteTimeAction* restart, FiniteTimeAction* after)> build;
};

void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class RestartsFromACallBack : public ActionTiming, public ::testing::WithParamInterface<RestartCase> {};

// The first two call-backs stop and run the action again, and the third lets the run go on to
// `after`. An "after" on frame 3 or 6 would mean that the stopped run carried on past its restart;
// a restart earlier than three frames later would mean that time left over from the old run was
// used by the new one.
TEST_P(RestartsFromACallBack, BeginAfreshOnTheNextFrame) {
  std::vector<std::string> fired;
  unsigned frame = 0;
  int restarts = 0;
  // Declared ahead of the call-back that captures it by reference, because the action can only be
  // built once that call-back exists.
  Action* top = nullptr;
  auto* restart = CallFunc::create([&] {
    fired.push_back("restart@" + std::to_string(frame));
    if (++restarts == 3) return;
    node->stopAllActions();
    node->runAction(top);
  });
  auto* after = CallFunc::create([&] { fired.push_back("after@" + std::to_string(frame)); });
  top = GetParam().build(restart, after);
  // stopAllActions drops the node's hold on the action while its own call-back is running; this
  // reference keeps it alive so that it can be run again.
  top->retain();
  node->runAction(top);
  // Stops at 11 because the repeating compositions begin another cycle after frame 9, and its
  // call-back would fire on frame 12 and add to the list.
  for (frame = 1; frame <= 11; ++frame) driver->step();
  top->release();
  // 0.1 s is 3 frames; each new run counts from the frame after its restart.
  EXPECT_EQ(fired, (std::vector<std::string>{"restart@3", "restart@6", "restart@9", "after@9"}));
}

// Each composition puts different actions between the node and the call-back, and all must give
// the same list: the stop has to reach every level, and running again has to reset every level.
INSTANTIATE_TEST_SUITE_P(
    Compositions, RestartsFromACallBack,
    ::testing::Values(
        RestartCase{"Sequence",
                    [](FiniteTimeAction* restart, FiniteTimeAction* after) -> Action* {
                      return Sequence::create(DelayTime::create(0.1f), restart, after);
                    }},
        RestartCase{"NestedSequence",
                    [](FiniteTimeAction* restart, FiniteTimeAction* after) -> Action* {
                      return Sequence::create(DelayTime::create(0.1f), Sequence::create(restart, after));
                    }},
        RestartCase{"EasedSequence",
                    [](FiniteTimeAction* restart, FiniteTimeAction* after) -> Action* {
                      return EaseAction::create(Sequence::create(DelayTime::create(0.1f), restart, after),
                                                Ease::Linear);
                    }},
        RestartCase{"Spawn",
                    [](FiniteTimeAction* restart, FiniteTimeAction* after) -> Action* {
                      // Both branches come due in the same tick, with the restart first. The spawn
                      // must then not step its second branch, or "after" would be recorded on
                      // frame 3.
                      return Spawn::create(Sequence::create(DelayTime::create(0.1f), restart),
                                           Sequence::create(DelayTime::create(0.1f), after));
                    }},
        RestartCase{"Repeat",
                    [](FiniteTimeAction* restart, FiniteTimeAction* after) -> Action* {
                      return Repeat::create(Sequence::create(DelayTime::create(0.1f), restart, after), 1);
                    }},
        RestartCase{"EasedRepeat",
                    [](FiniteTimeAction* restart, FiniteTimeAction* after) -> Action* {
                      // With two cycles the repeat still has one to go after the first, so a
                      // restart must also put its cycle count back to the beginning.
                      return EaseAction::create(
                          Repeat::create(Sequence::create(DelayTime::create(0.1f), restart, after), 2), Ease::Linear);
                    }},
        RestartCase{"RepeatForever",
                    [](FiniteTimeAction* restart, FiniteTimeAction* after) -> Action* {
                      return RepeatForever::create(Sequence::create(DelayTime::create(0.1f), restart, after));
                    }}),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

TEST_F(ActionTiming, CallBackMayRemoveItsOwnNode) {
  bool after = false;
  node->runAction(Sequence::create(RemoveSelf::create(), CallFunc::create([&] { after = true; })));
  driver->step();
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_FALSE(after);  // removal with cleanup stopped the rest
  // Goes on stepping after the removal, to show that the later frames cope with an action whose
  // node has left the stage.
  driver->frames(3);
}

// The other node's repeat was started first and gets its one call in frame 1, before the call-back
// removes that node. The list of running actions thus changes while it is being stepped, and later
// frames must neither call the removed one nor trip over it.
TEST_F(ActionTiming, CallBackMayRemoveAnotherNodeWithActions) {
  Node* other = Node::create();
  scene->addChild(other);
  int otherCalls = 0;
  other->runAction(RepeatForever::create(CallFunc::create([&] { ++otherCalls; })));
  node->runAction(CallFunc::create([&] { other->removeFromParent(); }));
  driver->frames(3);
  EXPECT_EQ(otherCalls, 1);
  EXPECT_EQ(scene->getChildrenCount(), 1u);
}

// The data pointer is handed through as it is, so what it points to has to live until the
// call-back has run.
TEST_F(ActionTiming, CallbacksReceiveTheirNodeAndData) {
  Node* seen = nullptr;
  void* data = nullptr;
  int value = 4;
  node->runAction(Sequence::create(CallFuncN::create([&](Node* n) { seen = n; }),
                                   CallFuncND::create([&](Node*, void* d) { data = d; }, &value)));
  driver->step();
  EXPECT_EQ(seen, node);
  EXPECT_EQ(data, &value);
}

// Both clones run on one node at the same time, which works only if each keeps its own progress:
// 10 + 10 gives 20. The call-back is copied with its capture, so both count into the same `calls`.
TEST_F(ActionTiming, CloneIsAFreshCopy) {
  int calls = 0;
  auto* original = Sequence::create(MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] { ++calls; }));
  node->runAction(original->clone());
  node->runAction(original->clone());
  driver->frames(3);
  EXPECT_EQ(calls, 2);
  EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3);
}

// One action object holds a single run's progress, so a second run while the first is going is
// turned down with one log line. Running it twice takes a clone, as in the test above.
TEST_F(ActionTiming, RunningTheSameActionTwiceIsRefused) {
  LogRecorder log;
  Action* move = MoveBy::create(0.1f, {10, 0});
  node->runAction(move);
  node->runAction(move);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(ActionTiming, ProgressFromToDrivesAProgressTimer) {
  ProgressTimer* bar = ProgressTimer::create(Sprite::create());
  scene->addChild(bar);
  bar->runAction(ProgressFromTo::create(1.0f, 0, 100));
  driver->frames(15);
  EXPECT_NEAR(bar->getPercentage(), 50.0f, 0.01);
  driver->frames(15);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 100.0f);
}

// The textures are 1, 2 and 3 pixels wide, so the width tells which one is shown. Each lasts three
// frames, but the picture is read after the step: on the third step 0.1 s has passed and the
// second texture is already up, so the first appears only twice. The second round starts on step 9
// and ends on step 18, and the last texture then stays.
TEST_F(ActionTiming, AnimateShowsEachFrameForItsDelay) {
  std::vector<Texture2D*> frames;
  for (int i = 0; i < 3; ++i) frames.push_back(Texture2D::createSolid(i + 1, 1, Color4B{}));
  Sprite* sprite = Sprite::createWithTexture(frames[0]);
  scene->addChild(sprite);
  sprite->runAction(Repeat::create(Animate::create(Animation::create(frames, 0.1f)), 2));
  std::vector<int> shown;
  for (int f = 0; f < 20; ++f) {
    driver->step();
    shown.push_back(sprite->getTexture()->getPixelsWide());
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 1, 2, 2, 2, 3, 3, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3}));
  // The sprite's size follows the texture it ended on, not the 1 by 1 it was created with.
  EXPECT_EQ(sprite->getContentSize(), Size(3, 1));
}

}  // namespace
}  // namespace stage::test
