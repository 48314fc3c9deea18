// animations_test.cpp: the scene-touch flag, the hand-over and the helpers' action shapes,
// geometry and random draws of the scene base.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/animations.h"
#include "framework/settings_keys.h"
#include "game_fixture.h"
#include "probe_screen.h"
#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/image.h"
#include "stage/shader.h"
#include "stage/sprite.h"
#include "stage/user_default.h"

namespace {

using stage::Vec2;

// Shared ground for these tests. They act on `screen`, the running probe screen, and put their
// nodes under it, so the actions a helper starts on a node move on as the test advances time.
class AnimationsTest : public ProbeWorld {
 protected:
  // A plain node on the running screen, at `at`.
  stage::Node* nodeAt(Vec2 at) {
    stage::Node* node = stage::Node::create();
    node->setPosition(at);
    screen->addChild(node);
    return node;
  }
  // Compares each axis on its own with a slack of 0.05, because positions reached through timed
  // actions carry rounding. `what` names the case in a failure, which the tables below need.
  static void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.05f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.05f) << what;
  }
};

// --- scene touch and hand-over --------------------------------------------------------------

TEST_F(AnimationsTest, EveryNewScreenStartsWithSceneTouchEnabled) {
  // The flag is switched off first, so the check after create() can pass only if making a screen
  // turned it on again. The new screen is never run: creating it is enough.
  Animations::disableSceneTouch();
  EXPECT_FALSE(Animations::isSceneTouchEnable());
  ASSERT_NE(ProbeScreen::create(), nullptr);
  EXPECT_TRUE(Animations::isSceneTouchEnable());
  EXPECT_TRUE(settings::touchState.get());

  // With the stored value gone the read falls back on its default, which has to be enabled, or a
  // fresh install would refuse touches.
  stage::UserDefault::getInstance()->deleteValueForKey("touchState");
  EXPECT_TRUE(Animations::isSceneTouchEnable()) << "a missing flag reads as enabled";
  Animations::disableSceneTouch();
  Animations::enableSceneTouch();
  EXPECT_TRUE(Animations::isSceneTouchEnable());
}

// Both entry points go through the same checks. The lambdas capture nothing, so they convert to
// plain function pointers and fit in one table.
TEST_F(AnimationsTest, BothHandOversFadeThroughBlackForHalfASecond) {
  using HandOver = void (*)(Animations*, stage::Scene*);
  const HandOver handOvers[] = {[](Animations* a, stage::Scene* s) { a->runScene(s); },
                                [](Animations* a, stage::Scene* s) { a->runWithInterScene(s); }};
  for (HandOver handOver : handOvers) {
    stage::Scene* next = ProbeScreen::createScene();
    handOver(screen, next);
    frames(1);
    stage::TransitionFade* fade = stage::Director::getInstance()->getTransition();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    EXPECT_EQ(fade->getColour(), stage::Color3B::BLACK);
    EXPECT_EQ(fade->getInScene(), next);
    // The fade has to be over before the running scene is compared. `screen` is then pointed at
    // the new layer, since the second round hands over from there and the first screen has been
    // replaced.
    finishTransition();
    EXPECT_EQ(runningScene(), next);
    screen = runningLayerAs<ProbeScreen>();
  }
}

// Compares the running scene by pointer before and after. Two frames are run so that a hand-over
// put off to the next frame would show up too.
TEST_F(AnimationsTest, HandOverToAScreenThatFailedIsSkipped) {
  stage::Scene* before = runningScene();
  screen->runScene(FailingScreen::createScene());
  frames(2);
  EXPECT_EQ(runningScene(), before);
  EXPECT_FALSE(stage::Director::getInstance()->isInTransition());
}

// --- repeating helpers --------------------------------------------------------------------------

TEST_F(AnimationsTest, ScaleUpDownPulsesBetweenBothScalesEveryFourDurations) {
  stage::Node* node = nodeAt({100, 100});
  // With a duration of 0.5 s a full cycle takes 4 × 0.5 = 2 s: scale 1.1 is reached at 1 s, 1.0 at
  // 2 s and 1.1 again at 3 s.
  screen->scaleUpDown(node, 0.5f, 1.1f, 1.0f);
  advance(1.0f);  // half of the eased cycle: the end of the first scale
  EXPECT_NEAR(node->getScale(), 1.1f, 0.01f);
  advance(1.0f);  // end of the cycle
  EXPECT_NEAR(node->getScale(), 1.0f, 0.01f);
  advance(1.0f);
  EXPECT_NEAR(node->getScale(), 1.1f, 0.01f) << "it goes on for ever";
  node->stopAllActions();
  advance(2.0f);
  EXPECT_NEAR(node->getScale(), 1.1f, 0.01f) << "stopping leaves the node as it is";
}

// The three shakes share one table because they agree in their first second: out to the offset in
// 0.5 s and back in another 0.5 s. They differ in the length of the whole cycle, which is 4 s for
// the random one.
TEST_F(AnimationsTest, ShakesReturnToTheirStartAtTheEndOfEachCycle) {
  struct Case { const char* name; void (*start)(Animations*, stage::Node*); float cycle; };
  const Case cases[] = {
      {"shakeNode", [](Animations* a, stage::Node* n) { a->shakeNode(n, 10, -5, 0.5f); }, 1.0f},
      {"shakeNodeEase", [](Animations* a, stage::Node* n) { a->shakeNodeEase(n, 10, -5, 0.5f); }, 1.0f},
      {"shakeNodeRandom", [](Animations* a, stage::Node* n) { a->shakeNodeRandom(n, 10, -5, 0.5f); }, 4.0f},
  };
  for (const Case& c : cases) {
    stage::Node* node = nodeAt({100, 100});
    c.start(screen, node);
    advance(0.5f);
    // The offset is added to the start: (100, 100) + (10, -5) = (110, 95).
    expectNear(node->getPosition(), {110, 95}, std::string(c.name) + " at the turn");
    advance(0.5f);
    expectNear(node->getPosition(), {100, 100}, std::string(c.name) + " back");
    // One second has passed, so this goes to half a second into the second cycle. For a cycle of 1
    // s it advances 0.5 s, for the random one 3.5 s, which makes 4.5 s in all.
    advance(c.cycle - 1.0f + 0.5f);
    expectNear(node->getPosition(), {110, 95}, std::string(c.name) + " next cycle");
    advance(0.5f);
    // Stopped exactly at the end of a cycle, where the node is back at its start. The second that
    // follows shows that nothing moves it any more.
    node->stopAllActions();
    advance(1.0f);
    expectNear(node->getPosition(), {100, 100}, std::string(c.name) + " stopped at a cycle's end");
  }
  stage::Node* node = nodeAt({100, 100});
  screen->shakeNode(node, 10, -5, 0.5f);
  // 0.3 s of a 0.5 s stroke is 0.6 of the way, so the offset is (6, -3) and the node stands at
  // (106, 97). Stopping does not bring it home; a caller that needs that must set the position
  // itself.
  advance(0.3f);
  node->stopAllActions();
  expectNear(node->getPosition(), {106, 97}, "stopped mid-cycle stays displaced");
}

// Leaves out the duration, so the turn at 0.5 s and the return at 1 s pin the default argument.
// The x offset of 0 keeps the bob vertical.
TEST_F(AnimationsTest, ShakeNodeEaseBobsHalfASecondEachWayByDefault) {
  stage::Node* node = nodeAt({100, 100});
  screen->shakeNodeEase(node, 0, -5);
  advance(0.5f);
  expectNear(node->getPosition(), {100, 95}, "turn");
  advance(0.5f);
  expectNear(node->getPosition(), {100, 100}, "back");
}

TEST_F(AnimationsTest, EyeBlinkShowsForThePauseThenRestsFiveSeconds) {
  stage::Node* node = nodeAt({0, 0});
  // Starts transparent, so the 255 read half a second later can only come from the blink.
  node->setOpacity(0);
  screen->eyeBlink(node, 1.0f);
  advance(0.5f);
  EXPECT_EQ(node->getOpacity(), 255);
  advance(1.0f);  // 1.5 s: faded out at 1.1 s
  EXPECT_EQ(node->getOpacity(), 0);
  advance(4.5f);  // 6.0 s: still resting
  EXPECT_EQ(node->getOpacity(), 0);
  advance(0.5f);  // 6.5 s: the next blink began at 6.1 s
  EXPECT_EQ(node->getOpacity(), 255);
}

// The times add up as a wait of 1 s, a slide with a fade of 0.5 s, then the jump to the parking
// place. The shake is started first to show that removal clears the actions already on the node.
TEST_F(AnimationsTest, RemoveNodeFromScreenStopsTheNodeThenSlidesAndFadesItAway) {
  stage::Node* node = nodeAt({100, 100});
  screen->shakeNode(node, 0, 50, 0.5f);
  screen->removeNodeFromScreen(node, 1.0f);
  advance(1.0f);
  expectNear(node->getPosition(), {100, 100}, "waits first; the shake is gone");
  advance(0.3f);
  // The slide covers 300 units in 0.3 s, three fifths of its 0.5 s, and the fade leaves 255 × 0.4
  // = 102. A shake still running would have added 30 to y at this moment, so y = 100 shows it is
  // gone.
  expectNear(node->getPosition(), {400, 100}, "three fifths of the way");
  EXPECT_NEAR(node->getOpacity(), 102, 3);
  advance(0.3f);
  expectNear(node->getPosition(), {-1000, 960}, "parked");
  EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(AnimationsTest, ReSetNodeStopsTintsWhiteAndScalesToOne) {
  stage::Node* node = nodeAt({100, 100});
  node->setColor(stage::Color3B::RED);
  node->setScale(2.0f);
  screen->shakeNode(node, 10, 0, 0.5f);
  screen->reSetNode(node);
  // The scale is read before any frame has run, so the call itself must reset it. The colour and
  // the action count are read after one frame, which leaves room for a tint made by an action.
  EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
  frames(1);
  EXPECT_EQ(node->getColor(), stage::Color3B::WHITE);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  expectNear(node->getPosition(), {100, 100}, "the shake was stopped");
}

// --- frame animations -------------------------------------------------------------------------

class PlayAnimationTest : public AnimationsTest {
 protected:
  void SetUp() override {
    // The base fixture comes first, since the lines below use its temporary folder and its screen.
    AnimationsTest::SetUp();
    std::filesystem::create_directories(tempDir() + "frames");
    for (int i = 0; i < 3; ++i) {
      // A 4 × 4 picture of 4 bytes a pixel, filled with one value per file: 60, 120 and 180. The
      // tests tell the frames apart by file name, not by these pixels.
      std::vector<uint8_t> rgba(4 * 4 * 4, uint8_t(60 * (i + 1)));
      ASSERT_TRUE(stage::writePng(tempDir() + "frames/" + std::to_string(i) + ".png", 4, 4, rgba));
    }
    // Lets the tests name the folder as "frames/", relative to the temporary folder, the way the
    // game names its own image folders.
    stage::FileUtils::getInstance()->addSearchPath(tempDir());
    sprite = stage::Sprite::create();
    screen->addChild(sprite);
  }
  // Gives the bare file name, so the expected values do not depend on the temporary folder.
  // Without a texture it is empty. The conditional yields a temporary string, which the const
  // reference keeps alive to the end of the function.
  std::string frameShown() const {
    const std::string& path = sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
    return std::filesystem::path(path).filename().string();
  }
  stage::Sprite* sprite = nullptr;
};

TEST_F(PlayAnimationTest, FramesRunForwardOrReversed) {
  struct Case { bool reverse; std::vector<std::string> shown; };
  for (const Case& c : {Case{false, {"0.png", "1.png", "2.png"}}, Case{true, {"2.png", "1.png", "0.png"}}}) {
    // Clears what the round before left on the sprite; two animations on one sprite would
    // overwrite each other's frames.
    sprite->stopAllActions();
    screen->playAnimation(sprite, 3, "frames/", 0.1f, 1, c.reverse);
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
      // The first step is half a frame long, so the samples fall at 0.05, 0.15 and 0.25 s, in the
      // middle of each 0.1 s frame. Sampling at the borders would make the result hang on
      // rounding.
      advance(i == 0 ? 0.05f : 0.1f);
      shown.push_back(frameShown());
    }
    EXPECT_EQ(shown, c.shown) << (c.reverse ? "reversed" : "forward");
  }
}

TEST_F(PlayAnimationTest, RepeatCountMinusOneRepeatsForAllPracticalPurposesForever) {
  screen->playAnimation(sprite, 3, "frames/", 0.1f, 2, false);
  // Three frames of 0.1 s played twice take 0.6 s, so at 0.7 s the action must have ended.
  advance(0.7f);
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u) << "two rounds of 0.3 s are over";
  screen->playAnimation(sprite, 3, "frames/", 0.1f, -1, false);
  // 30 s is a hundred rounds of 0.3 s. The test shows that the animation is still going then, not
  // that it has no end.
  advance(30.0f);
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
}

// Asks for endless repetition on purpose: an animation without frames would otherwise stay on the
// sprite as an action that shows nothing.
TEST_F(PlayAnimationTest, MissingFramesStartNothing) {
  screen->playAnimation(sprite, 3, "noSuchFrames/", 0.1f, -1, false);
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

// --- geometry -----------------------------------------------------------------------------------

TEST_F(AnimationsTest, QuadrantOfAPointAroundAnother) {
  struct Case { Vec2 p, q; int quadrant; };
  const Case cases[] = {
      {{1, 1}, {5, 5}, 1}, {{9, 1}, {5, 5}, 2}, {{9, 9}, {5, 5}, 3}, {{1, 9}, {5, 5}, 4},
      {{5, 1}, {5, 5}, 0}, {{1, 5}, {5, 5}, 0}, {{5, 5}, {5, 5}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Animations::getQuardent(c.p, c.q), c.quadrant) << c.p.x << "," << c.p.y;
}

// The first four points lie 100 units off the centre (480, 320) on both axes. The results are not
// brought into one turn: 405 and -135 are expected as they stand, so a caller must not count on a
// range of 0 to 360.
TEST_F(AnimationsTest, AngleAroundTheScreenCentre) {
  struct Case { Vec2 p; float degrees; };
  const Case cases[] = {
      {{580, 420}, 315}, {{380, 420}, 405}, {{380, 220}, 135}, {{580, 220}, -135},
      {{480 + 100 * 1.7320508f, 420}, 300},  // 30° above the axis: |atan| = 30, a = 120
      {{480, 500}, 0}, {{700, 320}, 0}, {{480, 320}, 0},   // on an axis: no division, 0
  };
  for (const Case& c : cases) EXPECT_NEAR(Animations::getAngle(c.p), c.degrees, 0.01f) << c.p.x << "," << c.p.y;
}

// In the first case the node's world point is (200, 200), and the target is 100 and 200 away. The
// step of 76 is scaled by the room left to the window's edges, 960 - 200 = 760 and 640 - 200 =
// 440, which gives (20, 44.5) from the base (10, 10). The two edge cases leave no room on one
// axis, and a shared x gives quadrant 0; all three expect the world point instead.
TEST_F(AnimationsTest, IMoverStepsFromTheBaseOrFallsBackToTheWorldPoint) {
  struct Case { const char* what; Vec2 at, target, expected; std::string loggedQuadrant; };
  // The world point of a node at p on the unscaled screen is p converted by the node
  // itself, so 2p for a node without size.
  const Case cases[] = {
      {"quadrant 1", {100, 100}, {300, 400}, {10 + 76.0f * 100 / 760, 10 + 76.0f * 200 / 440}, "1"},
      {"same x: quadrant 0", {100, 100}, {200, 400}, {200, 200}, "0"},
      {"right edge", {480, 100}, {100, 400}, {960, 200}, "2"},
      {"top edge", {100, 320}, {400, 100}, {200, 640}, "4"},
  };
  for (const Case& c : cases) {
    stage::Node* node = nodeAt(c.at);
    screen->shakeNode(node, 5, 5, 1.0f);
    // Empties the log, so the quadrant looked for below was written by this call and not by the
    // case before.
    logs.clear();
    screen->iMover(76.0f, node, {10, 10}, c.target);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.what;
    // A division by zero room would give an infinite or undefined position. This reports it as
    // such, before the comparison with the expected point.
    EXPECT_TRUE(std::isfinite(node->getPositionX()) && std::isfinite(node->getPositionY())) << c.what;
    expectNear(node->getPosition(), c.expected, c.what);
    EXPECT_TRUE(logged(c.loggedQuadrant)) << c.what;
  }
}

TEST_F(AnimationsTest, BoxCollisionAndChildRect) {
  auto box = [&](Vec2 at, stage::Size size) {
    stage::Node* n = nodeAt(at);
    n->setContentSize(size);
    return n;
  };
  stage::Node* a = box({0, 0}, {100, 100});
  // Two boxes 100 wide set 50 apart share an area. The next one starts 150 along x, beyond the
  // first box's 100, and must not count as a hit.
  EXPECT_TRUE(screen->checkCollosion(a, box({50, 50}, {100, 100})));
  EXPECT_FALSE(screen->checkCollosion(a, box({150, 0}, {10, 10})));

  stage::Node* parent = box({200, 100}, {300, 300});
  stage::Node* child = stage::Node::create();
  child->setContentSize({40, 20});
  child->setPosition(10, 30);
  parent->addChild(child);
  // The child's position is relative to its parent, so the rect starts at (200 + 10, 100 + 30) and
  // keeps the child's own size.
  EXPECT_EQ(screen->getChildRect(parent, child), stage::Rect(210, 130, 40, 20));
}

// --- random draws ---------------------------------------------------------------------------------

TEST_F(AnimationsTest, RandomPointOfATinySpriteIsItsCentreWithoutDrawing) {
  stage::Sprite* tiny = stage::Sprite::createWithTexture(stage::Texture2D::createSolid(5, 40, {255, 0, 0, 255}));
  tiny->setPosition(100, 100);
  screen->addChild(tiny);
  // Peeking shows the coming draws without using them up. The same value before and after the call
  // therefore proves that no draw was made.
  const std::vector<long> before = peekRandomDraws(1);
  expectNear(screen->randomPoint(tiny), {100, 100}, "centre");
  EXPECT_EQ(peekRandomDraws(1), before) << "no draw was made";
}

TEST_F(AnimationsTest, RandomPointGivesUpAfterBoundedDrawsWhenNothingIsOpaque) {
  // Headless: nothing can be drawn, so every pixel reads transparent.
  stage::Sprite* sprite = stage::Sprite::createWithTexture(stage::Texture2D::createSolid(40, 30, {0, 0, 0, 0}));
  sprite->setPosition(200, 100);
  screen->addChild(sprite);
  // One more than the draws the search may use. If it stops after exactly kRandomPointDraws tries
  // of two draws, the next one due is the last in this list; a try more or less would shift it.
  const std::vector<long> draws = peekRandomDraws(2 * Animations::kRandomPointDraws + 1);
  expectNear(screen->randomPoint(sprite), {200, 100}, "centre");
  EXPECT_EQ(peekRandomDraws(1)[0], draws.back()) << "two draws per try, then it stops";
}

TEST_F(AnimationsTest, RandomSparkleHopsToDrawnPlacesInsideTheWindow) {
  stage::Sprite* sparkle = stage::Sprite::create();
  screen->addChild(sparkle);
  const std::vector<long> draws = peekRandomDraws(4);
  screen->randomSparkle(sparkle);
  // The remainders keep x in 50 to 909 and y in 75 to 614, inside the 960 × 640 window. A draw of
  // 1000 gives x = 1000 % 860 + 50 = 190.
  expectNear(sparkle->getPosition(), {float(draws[0] % 860 + 50), float(draws[1] % 540 + 75)}, "first place");
  advance(0.2f);
  EXPECT_NEAR(sparkle->getScale(), 1.1f, 0.01f);
  EXPECT_NEAR(sparkle->getRotation(), 180.0f, 1.0f);
  advance(0.2f);
  EXPECT_NEAR(sparkle->getScale(), 0.0f, 0.01f);
  // 0.65 s in all, past the end of the 0.4 s grow and shrink, so the sparkle has hopped to the
  // place made from the third and fourth draws.
  advance(0.25f);
  expectNear(sparkle->getPosition(), {float(draws[2] % 860 + 50), float(draws[3] % 540 + 75)}, "next place");
}

// Three draws steer each call: the first gives a wait of 0 or 1 s, the second picks the sound, the
// third lets it play when it divides by 3. Peeking at them first lets the test foretell the
// outcome without fixing a seed.
TEST_F(AnimationsTest, RandomExpressionPlaysOneOfFourSoundsOneTimeInThree) {
  bool missedSome = false;
  for (int round = 0; round < 12; ++round) {
    const std::vector<long> draws = peekRandomDraws(3);
    audioCalls.clear();
    screen->playRandomExpression(screen);
    const float wait = float(draws[0] % 2);
    advance(wait + 0.05f);
    const auto effects = audioCallsOf(stage::AudioCall::Kind::PlayEffect);
    if (draws[2] % 3 == 0) {
      ASSERT_EQ(effects.size(), 1u) << "round " << round;
      EXPECT_EQ(effects[0].path, "sounds/ex_" + std::to_string(draws[1] % 4) + ".mp3");
    } else {
      EXPECT_TRUE(effects.empty()) << "round " << round;
      missedSome = true;
    }
    // Lets a round that waited its full second end well before the records are cleared for the
    // next one.
    advance(1.0f);
  }
  // Guards the test itself: if all rounds had played a sound, the silent branch would not have
  // been checked.
  EXPECT_TRUE(missedSome);
}

// --- shader helpers ---------------------------------------------------------------------------------

TEST_F(AnimationsTest, BlurProgramUsesTheBlurFileAndItsUniforms) {
  stage::Node* node = nodeAt({0, 0});
  // Set before the program is made, because the resolution uniform is expected to hold this size.
  node->setContentSize({120, 80});
  screen->initGLProgram(node);
  stage::ShaderProgram* program = node->getShaderProgram();
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->vertexSource(), stage::ShaderProgram::standardVertexSource());
  EXPECT_EQ(program->fragmentSource(), *stage::FileUtils::getInstance()->getStringFromFile("Shaders/Blur.fsh"));
  const auto& u = program->getUniforms();
  EXPECT_EQ(std::get<Vec2>(u.at("resolution")), Vec2(120, 80));
  EXPECT_FLOAT_EQ(std::get<float>(u.at("blurRadius")), 1.0f);
  EXPECT_FLOAT_EQ(std::get<float>(u.at("sampleNum")), 7.0f);

  screen->makeNodeBlur(node, 3.0f);
  // Read from the node again rather than through `program`, so the check also holds if the helper
  // gave the node another program. An argument of 3 is expected to give a radius of 10.
  EXPECT_FLOAT_EQ(std::get<float>(node->getShaderProgram()->getUniforms().at("blurRadius")), 10.0f);
}

}  // namespace
