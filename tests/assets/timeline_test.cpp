// timeline_test.cpp: timelines from scene files — timing at 60 frames per second, once and
// looping plays, resting on a frame, curves and steps, image keys set again after the game
// changed the image, skipped tracks, independence, and running through the director like
// the game does.
#include <cmath>
#include <ostream>

#include "asset_fixture.h"
#include "stage/director.h"
#include "stage/scene.h"
#include "stage/scene_file.h"
#include "stage/sprite.h"
#include "support/test_names.h"

namespace assets_test {
namespace {

using stage::Node;
using stage::SceneFile;
using stage::Timeline;
using stage::Vec2;

// Keys are written as frame, value and an optional curve name; a key without one moves in a
// straight line to the next. The three animations are frame ranges over the same set of tracks, so
// "wave" (60 to 120) plays where the position keys have already ended. The last track names a node
// that the tree does not hold, and must be skipped without spoiling the rest.
constexpr const char* kScene = R"({
  "size": [960, 640],
  "nodes": [
    { "name": "girl", "type": "node", "children": [
        { "name": "arm", "type": "sprite", "image": "a.png" } ] },
    { "name": "lamp", "type": "sprite", "image": "a.png" } ],
  "timeline": {
    "duration": 200,
    "animations": [ { "name": "intro", "start": 0, "end": 60 },
                    { "name": "wave", "start": 60, "end": 120 },
                    { "name": "still", "start": 150, "end": 150 } ],
    "tracks": [
      { "node": "girl", "property": "position", "keys": [ [0, [0, 0]], [60, [120, 60]] ] },
      { "node": "girl/arm", "property": "rotation", "keys": [ [60, 0], [120, 90] ] },
      { "node": "girl/arm", "property": "scale", "keys": [ [0, 1], [60, [2, 3]] ] },
      { "node": "lamp", "property": "opacity", "keys": [ [0, 0, "easeIn"], [60, 255] ] },
      { "node": "lamp", "property": "color", "keys": [ [0, [0, 0, 0]], [60, [200, 100, 50]] ] },
      { "node": "lamp", "property": "visible", "keys": [ [0, true], [30, false], [90, true] ] },
      { "node": "lamp", "property": "image", "keys": [ [0, "a.png"], [30, "b.png"] ] },
      { "node": "lamp", "property": "z", "keys": [ [0, 1], [45, 5] ] },
      { "node": "ghost/none", "property": "position", "keys": [ [0, [1, 1]] ] } ] } })";

// Loads the scene's tree and its timeline separately, and leaves it to each test to join them with
// startWithTarget, so a test can also act on a timeline that has no target yet.
class TimelineTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    // The images are written before the scene is loaded, since its sprites name them. Their
    // different widths are how the tests tell which image the lamp shows.
    writeImage("a.png", 10, 10);
    writeImage("b.png", 20, 20);
    writeFile("anim.csb", kScene);
    root = SceneFile::loadNode("anim.csb");
    timeline = SceneFile::loadTimeline("anim.csb");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(timeline, nullptr);
    root->retain();  // the tests drain the autorelease pool
    timeline->retain();
    girl = root->getChildByName("girl");
    arm = girl->getChildByName("arm");
    lamp = root->getChildByName<stage::Sprite*>("lamp");
  }

  void TearDown() override {
    if (timeline) timeline->release();
    if (root) root->release();
    AssetTest::TearDown();
  }

  // Steps the timeline by whole ticks. The count is rounded, not cut off: 0.9 / 0.1 in floats may
  // come out just under 9, and truncating it would lose a tick.
  void runFor(float seconds, float tick) {
    for (int i = 0, n = int(std::lround(seconds / tick)); i < n; ++i) timeline->step(tick);
  }

  Node* root = nullptr;
  Timeline* timeline = nullptr;
  // Plain pointers into the tree, kept alive only through `root`.
  Node *girl = nullptr, *arm = nullptr;
  stage::Sprite* lamp = nullptr;
};

// Plays the same second in ticks of four sizes. One tick short of a second the frame must still be
// below 60, and the last tick must land on 60 itself: rounding gathered over sixty steps of 1/60 s
// may not leave it at 59. Starting the play again takes the timeline back to frame 0 for the next
// size.
TEST_F(TimelineTest, FrameSixtyIsReachedAfterOneSecondOfPlay) {
  for (float tick : {1.0f / 60, 1.0f / 30, 0.1f, 0.25f}) {
    timeline->startWithTarget(root);
    timeline->play("intro", false);
    runFor(1.0f - tick, tick);
    EXPECT_LT(timeline->getCurrentFrame(), 60) << tick;
    timeline->step(tick);
    EXPECT_EQ(timeline->getCurrentFrame(), 60) << tick;
    EXPECT_EQ(girl->getPosition(), Vec2(120, 60)) << tick;
  }
}

TEST_F(TimelineTest, ALoopWrapsExactlyCarryingTheLeftoverTime) {
  timeline->startWithTarget(root);
  timeline->play("wave", true);
  timeline->step(0.75f);  // 45 frames in
  EXPECT_EQ(timeline->getCurrentFrame(), 105);
  timeline->step(0.5f);  // 75 frames in: wraps to 15 frames past the start
  EXPECT_EQ(timeline->getCurrentFrame(), 75);
  // Frame 75 is a quarter of the way from key 60 to key 120, and a quarter of 90 degrees is 22.5.
  EXPECT_NEAR(arm->getRotation(), 22.5f, 1e-3);
  timeline->step(2.25f);  // 210 frames in: three and a half loops
  EXPECT_EQ(timeline->getCurrentFrame(), 90);
  EXPECT_TRUE(timeline->isPlaying());
}

// Five seconds are 300 frames in a range of 60, so the play has to stop at its end and not run on
// to later keys. The second play shows frame 60 and its rotation at once, before any step.
TEST_F(TimelineTest, AFinishedOncePlayRestsOnItsLastFrame) {
  timeline->startWithTarget(root);
  timeline->play("wave", false);
  timeline->step(5.0f);
  EXPECT_EQ(timeline->getCurrentFrame(), 120);
  EXPECT_FLOAT_EQ(arm->getRotation(), 90);
  EXPECT_FALSE(timeline->isPlaying());
  EXPECT_FALSE(timeline->isDone());  // it can be played again
  timeline->play("wave", false);
  EXPECT_EQ(timeline->getCurrentFrame(), 60);
  EXPECT_FLOAT_EQ(arm->getRotation(), 0);
}

// Frame 30 lies halfway between the keys at 0 and 60, so the plain tracks give half their change:
// the scale goes from 1 on both axes to (2, 3), which makes 1.5 and 2. Going to a frame also
// pauses, so the full second stepped afterwards does not move it.
TEST_F(TimelineTest, GoingToAFrameSetsEveryTrackedPropertyAndPauses) {
  timeline->startWithTarget(root);
  timeline->gotoFrameAndPause(30);
  EXPECT_EQ(girl->getPosition(), Vec2(60, 30));
  EXPECT_FLOAT_EQ(arm->getScaleX(), 1.5f);
  EXPECT_FLOAT_EQ(arm->getScaleY(), 2.0f);
  EXPECT_FLOAT_EQ(arm->getRotation(), 0);            // before its first key: the first value
  // 255 * 0.25 is 63.75, which is rounded to 64 and not cut to 63.
  EXPECT_EQ(lamp->getOpacity(), 64);                 // easeIn: 255 * 0.5^2
  EXPECT_EQ(lamp->getColor(), (stage::Color3B{100, 50, 25}));
  EXPECT_FALSE(lamp->isVisible());                   // steps: the key at 30
  EXPECT_EQ(lamp->getTexture()->getPixelsWide(), 20);  // b.png from frame 30
  EXPECT_EQ(lamp->getLocalZOrder(), 1);              // the z key at 45 is not reached
  timeline->step(1.0f);
  EXPECT_EQ(timeline->getCurrentFrame(), 30);

  timeline->gotoFrameAndPause(200);  // after every last key: the last values
  EXPECT_EQ(girl->getPosition(), Vec2(120, 60));
  EXPECT_FLOAT_EQ(arm->getRotation(), 90);
  EXPECT_TRUE(lamp->isVisible());
  EXPECT_EQ(lamp->getLocalZOrder(), 5);
}

// The game changes the lamp's image after the timeline set it; what the timeline does next.
struct ImageChangeCase {
  const char* what;
  // Runs right after the game's change; a plain function pointer is enough because the lambdas
  // capture nothing.
  void (*then)(Timeline* timeline);
  int widthAfter;  // a.png is 10 wide, b.png 20, the game's own c.png 30
};

// GoogleTest finds this overload through the type's namespace and prints the case's text instead
// of its raw bytes.
void PrintTo(const ImageChangeCase& c, std::ostream* os) { *os << c.what; }

class ImageKeysAfterAGameChange : public TimelineTest, public ::testing::WithParamInterface<ImageChangeCase> {};

// An image key is applied when it comes into force, not on each step, so an image set by the game
// survives ordinary playing. Half a second on is frame 90, under the same key: c.png stays. After
// 1.25 s the play has wrapped to frame 75, and the new round sets b.png again although the key is
// the same one. "intro" begins at frame 0, under the key for a.png.
TEST_P(ImageKeysAfterAGameChange, AreSetAgainOnlyByAReplayARoundOrAGoTo) {
  writeImage("c.png", 30, 30);
  timeline->startWithTarget(root);
  timeline->play("wave", true);  // frames 60..120 all hold the image key at 30: b.png
  // Makes sure the timeline has set b.png first; otherwise a width of 20 at the end would not show
  // that it was set again.
  ASSERT_EQ(lamp->getTexture()->getPixelsWide(), 20);
  lamp->setTexture("c.png");
  GetParam().then(timeline);
  EXPECT_EQ(lamp->getTexture()->getPixelsWide(), GetParam().widthAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageKeysAfterAGameChange,
    ::testing::Values(
        ImageChangeCase{"playing on", [](Timeline* t) { t->step(0.5f); }, 30},
        ImageChangeCase{"a loop's new round", [](Timeline* t) { t->step(1.25f); }, 20},
        ImageChangeCase{"replayed", [](Timeline* t) { t->play("wave", true); }, 20},
        ImageChangeCase{"another animation", [](Timeline* t) { t->play("intro", false); }, 10},
        ImageChangeCase{"go to the same key's frame", [](Timeline* t) { t->gotoFrameAndPause(90); }, 20}),
    testnames::Printed());

// A key's curve shapes the stretch that follows it. "constant" holds 0 through frame 9 and jumps
// to 100 at 10. "easeOut" at frame 15 is halfway in time, 1 - 0.5^2 = 0.75 of the way, so 100 + 75
// = 175. Past the last key its value holds.
TEST_F(TimelineTest, CurvesShapeTheMotionBetweenKeys) {
  writeFile("curves.csb", R"({ "nodes": [ { "name": "n", "type": "node" } ], "timeline": { "tracks": [
    { "node": "n", "property": "rotation", "keys": [ [0, 0, "constant"], [10, 100, "easeOut"], [20, 200] ] } ] } })");
  Node* tree = SceneFile::loadNode("curves.csb");
  Timeline* tl = SceneFile::loadTimeline("curves.csb");
  ASSERT_NE(tl, nullptr);
  tl->startWithTarget(tree);
  Node* n = tree->getChildByName("n");
  struct Case {
    int frame;
    float rotation;
  } cases[] = {{0, 0}, {5, 0}, {9, 0}, {10, 100}, {15, 175}, {20, 200}, {25, 200}};
  for (const Case& c : cases) {
    tl->gotoFrameAndPause(c.frame);
    EXPECT_NEAR(n->getRotation(), c.rotation, 1e-3) << c.frame;
  }
}

// A name that is not found must leave the running play alone, including its looping and its frame,
// even though the call asks for a single play. "Wave" shows that names are matched by case.
TEST_F(TimelineTest, UnknownOrEmptyAnimationNamesDoNothing) {
  timeline->startWithTarget(root);
  timeline->play("wave", true);
  timeline->step(0.5f);
  Vec2 before = girl->getPosition();
  for (const char* name : {"", "nope", "Wave"}) {
    timeline->play(name, false);
    EXPECT_EQ(timeline->getCurrentFrame(), 90) << name;
    EXPECT_TRUE(timeline->isPlaying()) << name;
  }
  EXPECT_EQ(girl->getPosition(), before);
  EXPECT_FALSE(timeline->hasAnimation(""));
  EXPECT_FALSE(timeline->hasAnimation("nope"));
}

// 60 frames at 60 per second make one second. A duration of 0 is given both for a one-frame
// animation and for an unknown name, so only hasAnimation tells the two apart. The length in
// frames is the file's own "duration", not the end of the last animation or key.
TEST_F(TimelineTest, AnimationsReportTheirDurationInSeconds) {
  EXPECT_TRUE(timeline->hasAnimation("intro"));
  EXPECT_FLOAT_EQ(timeline->getAnimationDuration("intro"), 1.0f);
  EXPECT_FLOAT_EQ(timeline->getAnimationDuration("still"), 0.0f);
  EXPECT_FLOAT_EQ(timeline->getAnimationDuration("nope"), 0.0f);
  EXPECT_EQ(timeline->getDurationInFrames(), 200);
}

// The range starts and ends at 150, so there is no length to wrap the time by; the loop has to
// hold its frame instead of dividing by zero.
TEST_F(TimelineTest, AZeroLengthLoopStaysOnItsFrame) {
  timeline->startWithTarget(root);
  timeline->play("still", true);
  timeline->step(1.0f);
  EXPECT_EQ(timeline->getCurrentFrame(), 150);
}

// Time stepped during the pause is dropped, not saved up: 15 frames before it and 15 after give
// 30, where counting the paused half second would give 60.
TEST_F(TimelineTest, PauseHoldsTheFrameAndResumeContinues) {
  timeline->startWithTarget(root);
  timeline->play("intro", false);
  timeline->step(0.25f);
  timeline->pause();
  timeline->step(0.5f);
  EXPECT_EQ(timeline->getCurrentFrame(), 15);
  timeline->resume();
  timeline->step(0.25f);
  EXPECT_EQ(timeline->getCurrentFrame(), 30);
}

// Without a target the request can only be remembered: the girl stays where she was loaded.
// Starting applies it at once, with no step in between.
TEST_F(TimelineTest, APlayAskedForBeforeTheActionStartsIsAppliedWhenItStarts) {
  timeline->gotoFrameAndPause(60);
  EXPECT_EQ(girl->getPosition(), Vec2(0, 0));
  timeline->startWithTarget(root);
  EXPECT_EQ(girl->getPosition(), Vec2(120, 60));
}

// Each load must give its own timeline bound to its own tree, or one going to frame 30 would
// disturb the other's play. The second pair is not retained, which holds only as long as this test
// does not drain the autorelease pool.
TEST_F(TimelineTest, TwoLoadsAndClonesPlayIndependently) {
  Node* otherRoot = SceneFile::loadNode("anim.csb");
  Timeline* other = SceneFile::loadTimeline("anim.csb");
  ASSERT_NE(other, timeline);
  timeline->startWithTarget(root);
  other->startWithTarget(otherRoot);
  timeline->play("intro", false);
  other->gotoFrameAndPause(30);
  timeline->step(1.0f);
  EXPECT_EQ(timeline->getCurrentFrame(), 60);
  EXPECT_EQ(other->getCurrentFrame(), 30);
  EXPECT_EQ(otherRoot->getChildByName("girl")->getPosition(), Vec2(60, 30));

  auto* copy = static_cast<Timeline*>(timeline->clone());
  EXPECT_TRUE(copy->hasAnimation("wave"));
  EXPECT_FALSE(copy->isPlaying());
}

// "wave" is played because its range holds the arm's rotation keys, so the step would write to the
// arm if the timeline still reached for it. Draining the pool makes sure that the arm is really
// gone by then; `arm` must not be used after this.
TEST_F(TimelineTest, ANodeRemovedWhilePlayingIsLeftAlone) {
  timeline->startWithTarget(root);
  timeline->play("wave", true);
  girl->removeChild(arm);  // the arm is destroyed with its last reference
  stage::AutoreleasePool::current().drain();
  timeline->step(0.5f);
  EXPECT_EQ(timeline->getCurrentFrame(), 90);
}

TEST_F(TimelineTest, MalformedTimelinesAreOneErrorAndNoTimeline) {
  // One fault in each: an end before its start, an animation without a name, an unknown property,
  // no keys, a single number where a position needs two, an unknown curve, a negative frame, and a
  // duration that is not a number.
  const char* bad[] = {
      R"({ "timeline": { "animations": [ { "name": "a", "start": 10, "end": 5 } ] } })",
      R"({ "timeline": { "animations": [ { "start": 0, "end": 5 } ] } })",
      R"({ "timeline": { "tracks": [ { "node": "x", "property": "size", "keys": [ [0, 1] ] } ] } })",
      R"({ "timeline": { "tracks": [ { "node": "x", "property": "position", "keys": [] } ] } })",
      R"({ "timeline": { "tracks": [ { "node": "x", "property": "position", "keys": [ [0, 5] ] } ] } })",
      R"({ "timeline": { "tracks": [ { "node": "x", "property": "opacity", "keys": [ [0, 5, "wobbly"] ] } ] } })",
      R"({ "timeline": { "tracks": [ { "node": "x", "property": "image", "keys": [ [-1, "a.png"] ] } ] } })",
      R"({ "timeline": { "duration": "long" } })",
  };
  int i = 0;
  for (const char* content : bad) {
    std::string name = "badtl" + std::to_string(i++) + ".csb";
    writeFile(name, content);
    // Emptied on each round so that the count below covers this file alone.
    clearLog();
    EXPECT_EQ(SceneFile::loadTimeline(name), nullptr) << content;
    // Has to stop the test on failure, since the next line reads the first log entry and there may
    // be none.
    ASSERT_EQ(logLines().size(), 1u) << content;
    EXPECT_NE(logLines()[0].find(name), std::string::npos) << logLines()[0];
  }
}

// A missing timeline is no error: the caller gets a usable object without animations, unlike the
// null that a malformed one gives.
TEST_F(TimelineTest, AFileWithoutATimelineGivesAnEmptyOne) {
  writeFile("plain.csb", R"({ "nodes": [] })");
  Timeline* tl = SceneFile::loadTimeline("plain.csb");
  ASSERT_NE(tl, nullptr);
  EXPECT_FALSE(tl->hasAnimation("intro"));
}

// Thirty main-loop frames of 1/30 s make one second, so frame 60 is reached only if the very first
// frame counts in full. The timeline is driven here as an action on the root, not stepped by hand.
TEST_F(TimelineTest, RunsOnTheTreeThroughTheDirector) {
  stage::Scene* scene = stage::Scene::create();
  scene->addChild(root);
  root->runAction(timeline);
  timeline->play("intro", false);
  auto* director = stage::Director::getInstance();
  director->runWithScene(scene);
  for (int i = 0; i < 30; ++i) director->mainLoop(1.0f / 30);
  EXPECT_EQ(timeline->getCurrentFrame(), 60);
  EXPECT_EQ(girl->getPosition(), Vec2(120, 60));
  // The director is a single shared instance, so without this the scene would stay with it beyond
  // the end of this test.
  stage::Director::reset();
}

}  // namespace
}  // namespace assets_test
