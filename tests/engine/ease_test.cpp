// Easing: the end points of every curve, and ease wrappers over whole sequences
// (parts jumped over are finished, call-backs fire once and in order).
#include <cmath>

#include "engine_fixture.h"
#include "support/test_names.h"

namespace stage::test {
namespace {

// In the order of the enum.
const char* const kEaseNames[] = {
    "Linear",     "SineIn",         "SineOut",          "SineInOut",   "QuadIn",     "QuadOut",
    "QuadInOut",  "CubicIn",        "CubicOut",         "CubicInOut",  "ExponentialIn", "ExponentialOut",
    "ExponentialInOut", "BackIn",   "BackOut",          "BackInOut",   "BounceIn",   "BounceOut",
    "BounceInOut", "ElasticIn",     "ElasticOut",       "ElasticInOut"};
static_assert(std::size(kEaseNames) == size_t(Ease::ElasticInOut) + 1);

class EaseCurves : public ::testing::TestWithParam<Ease> {};

TEST_P(EaseCurves, MapZeroToZeroAndOneToOne) {
  EXPECT_EQ(easeValue(GetParam(), 0.0f), 0.0f);
  EXPECT_EQ(easeValue(GetParam(), 1.0f), 1.0f);
  EXPECT_TRUE(std::isfinite(easeValue(GetParam(), 0.5f)));
}

INSTANTIATE_TEST_SUITE_P(
    All, EaseCurves,
    ::testing::Values(Ease::Linear, Ease::SineIn, Ease::SineOut, Ease::SineInOut, Ease::QuadIn, Ease::QuadOut,
                      Ease::QuadInOut, Ease::CubicIn, Ease::CubicOut, Ease::CubicInOut, Ease::ExponentialIn,
                      Ease::ExponentialOut, Ease::ExponentialInOut, Ease::BackIn, Ease::BackOut, Ease::BackInOut,
                      Ease::BounceIn, Ease::BounceOut, Ease::BounceInOut, Ease::ElasticIn, Ease::ElasticOut,
                      Ease::ElasticInOut),
    [](const auto& info) { return std::string(kEaseNames[size_t(info.param)]); });

struct CurvePoint {
  Ease curve;
  float t, value;
};

void PrintTo(const CurvePoint& c, std::ostream* os) { *os << kEaseNames[size_t(c.curve)] << " at " << c.t; }

class EaseShapes : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(EaseShapes, PassThroughKnownPoints) {
  EXPECT_NEAR(easeValue(GetParam().curve, GetParam().t), GetParam().value, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Points, EaseShapes,
                         ::testing::Values(CurvePoint{Ease::CubicIn, 0.5f, 0.125f},
                                           CurvePoint{Ease::CubicInOut, 0.25f, 0.0625f},
                                           CurvePoint{Ease::CubicInOut, 0.5f, 0.5f},
                                           CurvePoint{Ease::ExponentialInOut, 0.5f, 0.5f},
                                           CurvePoint{Ease::BounceInOut, 0.5f, 0.5f},
                                           CurvePoint{Ease::BounceOut, 1 / 2.75f, 1.0f},
                                           CurvePoint{Ease::QuadOut, 0.5f, 0.75f}),
                         testnames::Printed());

using EaseActions = NodeOnStageTest;

TEST_F(EaseActions, EaseOverASequenceEasesTheWholeSequence) {
  // Cubic in over [move 60 in 0.5 s; move 60 in 0.5 s]: at half time only 1/8 of the way.
  node->runAction(EaseCubicIn(Sequence::create(MoveBy::create(0.5f, {60, 0}), MoveBy::create(0.5f, {60, 0}))));
  driver->frames(15);
  EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-3);
  driver->frames(15);
  EXPECT_FLOAT_EQ(node->getPositionX(), 120.0f);
}

TEST_F(EaseActions, PartsJumpedOverAreStartedAndFinishedWithCallBacksOnceInOrder) {
  std::vector<std::string> seen;
  auto mark = [&](std::string what) { return CallFunc::create([&seen, what] { seen.push_back(what); }); };
  // Exponential in: the progress stays low, then leaps over part boundaries.
  node->runAction(EaseAction::create(
      Sequence::create(mark("start"), MoveTo::create(0.3f, {30, 0}), mark("a"), MoveTo::create(0.3f, {30, 30}),
                       mark("b"), DelayTime::create(0.4f), mark("end")),
      Ease::ExponentialIn));
  driver->step();
  EXPECT_EQ(seen, (std::vector<std::string>{"start"}));
  driver->frames(23);  // t = 0.8: 0.25 s into the sequence
  EXPECT_EQ(seen, (std::vector<std::string>{"start"}));
  EXPECT_LT(node->getPositionX(), 30.0f);
  driver->step();  // t = 0.83: past the first move
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "a"}));
  EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
  driver->frames(3);  // t = 0.93: past the second move, which ends exactly at its target
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "a", "b"}));
  EXPECT_EQ(node->getPosition(), Vec2(30, 30));
  driver->frames(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "a", "b", "end"}));
  driver->frames(10);
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(EaseActions, LastCallBackSeesTheFinalValues) {
  Vec2 seenAtEnd{-1, -1};
  node->runAction(EaseCubicInOut(Sequence::create(MoveTo::create(0.2f, {40, 50}),
                                                  CallFunc::create([&] { seenAtEnd = node->getPosition(); }))));
  driver->frames(6);
  EXPECT_EQ(seenAtEnd, Vec2(40, 50));
}

TEST_F(EaseActions, ShakeCycleReturnsExactlyToTheStart) {
  // The helpers' shake: [move by (x, y); move back] eased as a whole, forever.
  node->setPosition(480, 320);
  node->runAction(RepeatForever::create(EaseExponentialInOut(
      Sequence::create(MoveBy::create(0.5f, {0, -5}), MoveBy::create(0.5f, {0, 5})))));
  driver->frames(15);
  EXPECT_NEAR(node->getPositionY(), 315.0f, 1e-3);
  for (int cycle = 1; cycle <= 3; ++cycle) {
    driver->frames(cycle == 1 ? 15 : 30);
    EXPECT_EQ(node->getPosition(), Vec2(480, 320)) << "after cycle " << cycle;
  }
}

TEST_F(EaseActions, BounceOverAPulseWithWaitsEndsAtItsTargets) {
  // The helpers' pulse: [wait d; scale to a; wait d; scale to b] eased with bounce in-out.
  // Bounce moves the progress back and forth across part boundaries.
  node->runAction(RepeatForever::create(EaseBounceInOut(Sequence::create(
      DelayTime::create(0.5f), ScaleTo::create(0.5f, 1.1f), DelayTime::create(0.5f), ScaleTo::create(0.5f, 1.0f)))));
  float smallest = 10, largest = 0;
  for (int f = 0; f < 60; ++f) {
    driver->step();
    smallest = std::min(smallest, node->getScale());
    largest = std::max(largest, node->getScale());
    EXPECT_GE(node->getScale(), 1.0f - 1e-4);
    EXPECT_LE(node->getScale(), 1.1f + 1e-4);
  }
  EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
  EXPECT_NEAR(largest, 1.1f, 1e-4);
  EXPECT_FLOAT_EQ(smallest, 1.0f);
}

TEST_F(EaseActions, EaseOverASpawnAndARepeat) {
  int calls = 0;
  node->runAction(EaseCubicInOut(Spawn::create(MoveTo::create(1.0f, {90, 0}), CallFunc::create([&] { ++calls; }))));
  node->runAction(EaseCubicIn(Repeat::create(Sequence::create(ScaleBy::create(0.25f, 2.0f), CallFunc::create([&] { ++calls; })), 2)));
  driver->frames(30);
  EXPECT_EQ(calls, 3);
  EXPECT_FLOAT_EQ(node->getPositionX(), 90.0f);
  EXPECT_FLOAT_EQ(node->getScale(), 4.0f);
}

}  // namespace
}  // namespace stage::test
