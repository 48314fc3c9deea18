// getup_test.cpp: mini-game 1, waking up — the sixteen steps in order with the time each
// chain takes to open the next, the brushing and combing counters, their sounds and
// particles, the random expression, the knife's double tap, and the contract between the
// code and its scene files (every animation the chains play exists and fits its chain).
// Depends on: game_fixture.h, scenes/getup, menus/level_up.h, stage (headless, timelines).
#include <map>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "mini_game_world.h"
#include "menus/level_up.h"
#include "scenes/getup/game_play_scene_get_up.h"
#include "stage/headless.h"
#include "stage/scene_file.h"

namespace {

using stage::Vec2;
using Steps = GamePlaySceneGetUp::Steps;

// One step as the child plays it: tap `node`, or drag it over `target` for `moves` move
// events; then the chain needs `chainSeconds` before it opens `opens` (null: the finale).
struct Step {
  const char* node;
  const char* target;  // null for a tap
  // For a drag this is the count that just finishes it. The dirt starts at opacity 160 and loses 1
  // a move, so 141 moves bring it to 19, the first value under 20; the hair needs 255 - 236 = 19.
  int moves;
  // Written as a sum of the chain's parts, so that a changed delay can be found in its row. 0
  // means the next step opens at once, with no wait to test.
  float chainSeconds;
  // A pointer to member, so one loop can read a different flag for each row through
  // `steps().*opens`.
  bool Steps::*opens;
  const char* shownBy;  // the node the child sees where `node` is (the button icon of a hidden tool)
};

// The rows are in playing order, and each row's `opens` is the flag that the next row needs. Tests
// address rows by 0-based index, such as reach(7) for the first knife tap, so inserting or moving
// a row means changing those numbers and the DragCase steps too.
constexpr Step kSteps[] = {
    {"blanket", nullptr, 0, 2.333f + 1 + 1, &Steps::button0, "blanket"},
    {"btns/button0", nullptr, 0, 0, &Steps::brushPick, "btns/button0"},
    {"brush", nullptr, 0, 1, &Steps::paste, "brush"},
    {"paste", nullptr, 0, 2.666f + 1, &Steps::brushing, "paste"},
    {"brush", "dummy", 141, 0.4f + 0.4f + 2, &Steps::cup, "brush"},
    {"cup", nullptr, 0, 3.333f + 2.333f + 1 + 1, &Steps::comb, "cup"},
    {"comb", "dummy_0", 236, 0.2f + 0.2f + 0.5f + 3.3333f + 0.3f + 1, &Steps::knife1, "btns/button1/item0"},
    {"knife", nullptr, 0, 6 + 1 + 0.8f + 1, &Steps::knife2, "knife"},
    {"knife", nullptr, 0, 3 + 0.83333f + 0.8f + 1, &Steps::button2, "knife"},
    {"btns/button2", nullptr, 0, 1 + 0.3f, &Steps::spoon1, "btns/button2"},
    {"spoon", nullptr, 0, 1.83333f + 3.3333f + 0.9f, &Steps::spoon2, "spoon"},
    {"spoon", nullptr, 0, 1.83333f + 3.3333f + 3.3333f + 1, &Steps::perfume, "spoon"},
    {"perfume", nullptr, 0, 5.3333f + 0.8f + 3.3333f, &Steps::button4, "btns/button3/item0"},
    {"btns/button4", nullptr, 0, 1 + 0.3f, &Steps::sugarSpoon, "btns/button4"},
    {"spoon1", nullptr, 0, 2 + 0.5f + 1, &Steps::glass, "spoon1"},
    {"glass_0", nullptr, 0, 0.83333f + 3.3333f + 3.3333f + 1, nullptr, "glass_0"},
};
constexpr int kStepCount = int(std::size(kSteps));

// The flags that let a step start (not the in-progress and sound flags).
constexpr bool Steps::*kStepFlags[] = {
    &Steps::blanket, &Steps::button0, &Steps::brushPick, &Steps::paste, &Steps::brushing, &Steps::cup,
    &Steps::comb, &Steps::knife1, &Steps::knife2, &Steps::button2, &Steps::spoon1, &Steps::spoon2,
    &Steps::perfume, &Steps::button4, &Steps::sugarSpoon, &Steps::glass};

// These two nodes are the progress counters of the drags: brushing wears down the opacity of the
// dirt, combing that of the rough hair.
constexpr const char* kDirt = "girl/centreBone/faceBone/dirt";
constexpr const char* kRoughHair = "girl/centreBone/faceBone/hairBone/roughHair";

}  // namespace

class GetUpTest : public MiniGameWorld {
 protected:
  // Mini-game 1 entered, its intro over and touch allowed again.
  GamePlaySceneGetUp* start() {
    // The blanket step opens between 2.9 and 3.1 s after the screen starts, as the intro test
    // checks, so 3.2 s leaves a small margin. game_ from the base class and scene_ must point at
    // the same layer, since the shared helpers and this class's own code each use their own
    // pointer.
    runScreen(GamePlaySceneGetUp::createScene());
    game_ = scene_ = runningLayerAs<GamePlaySceneGetUp>();
    advance(3.2f);
    return scene_;
  }

  // Rubbing: the finger goes down on `tool`, then rubOn the target.
  void pressOn(const std::string& tool) { touchDown(centre(tool)); }

  // Plays just the child's part of a step and does not wait for the chain. A drag includes the
  // release, so tests that look at the state while the tool is held call pressOn and rubOn
  // themselves.
  void playStep(const Step& step) {
    if (!step.target) {
      tap(centre(step.node));
      return;
    }
    pressOn(step.node);
    rubOn(step.target, step.moves);
    touchUp();
  }

  // Plays the steps before `index` (0-based), each followed by its whole chain.
  GamePlaySceneGetUp* reach(int index) {
    // reach(4) plays rows 0 to 3 and stops with brushing open and untouched. The sounds of those
    // steps are in the records by then, so a test that counts a shared sound calls clearRecords
    // first.
    start();
    playChains(kSteps, index, [this](const Step& step) { playStep(step); });
    return scene_;
  }

  // Each bool adds 0 or 1: 1 means that one step is waiting for the child, 0 that a chain is
  // running.
  int openStepFlags() const {
    int n = 0;
    for (bool Steps::*flag : kStepFlags) n += scene_->steps().*flag;
    return n;
  }

  // Null until start() or a test sets it; it does not own the layer.
  GamePlaySceneGetUp* scene_ = nullptr;
};

// --- the sixteen steps ----------------------------------------------------------------------

TEST_F(GetUpTest, StepsRunInOrderEachOpenedByTheChainBeforeIt) {
  // Each round begins with one open flag, plays that step, sees the flags drop to 0, and checks
  // the next flag just before and just after the chain is due. For the blanket, 4.333 s is due:
  // the flag must be closed after 127 frames (4.23 s) and open after 133 (4.43 s).
  start();
  ASSERT_TRUE(scene_->steps().blanket);
  for (int i = 0; i < kStepCount; ++i) {
    const Step& step = kSteps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1) + " on " + step.node);
    ASSERT_EQ(openStepFlags(), 1) << "exactly one step may start";
    // Playable with a mouse: what the child touches is drawn there, on the screen.
    stage::Node* shown = node(step.shownBy);
    ASSERT_NE(shown, nullptr);
    // A node can be flagged visible inside a hidden parent, so the direct parent is checked as
    // well.
    EXPECT_TRUE(shown->isVisible() && shown->getParent()->isVisible());
    const Vec2 at = centre(step.node);
    EXPECT_TRUE(stage::Rect(0, 0, 960, 640).containsPoint(at));
    EXPECT_TRUE(node(step.shownBy)->getBoundingBox().size.width > 0);
    EXPECT_FALSE(scene_->getHandPointer()->isVisible()) << "the frame's hand is never shown here";

    playStep(step);
    // The tap on btns/button0 opens brushPick at once, so a count of 0 flags would fail there.
    // Such a row goes straight to the check that its flag is open.
    if (step.chainSeconds > 0) {
      EXPECT_EQ(openStepFlags(), 0) << "no tool reacts while the chain runs";
      advance(step.chainSeconds - 0.1f);
      // The last row opens no flag, so the level-up popup marks the end of its chain instead.
      if (step.opens) {
        EXPECT_FALSE(scene_->steps().*step.opens) << "opened too early";
      } else {
        EXPECT_EQ(scene_->getLevelUp(), nullptr) << "the popup came too early";
      }
      advance(0.2f);
    }
    if (step.opens) {
      EXPECT_TRUE(scene_->steps().*step.opens) << "not opened by the chain";
    }
  }
  ASSERT_NE(scene_->getLevelUp(), nullptr);
  EXPECT_EQ(scene_->getLevelUp()->getSceneNumber(), 1);
  EXPECT_FLOAT_EQ(scene_->getHomeButton()->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(scene_->getNextButton()->getScale(), 0.0f);
}

// Does not use start(), which would run past the moment under test. The opening state is checked
// after the single frame of runScreen, then the clock stops at about 2.9 and 3.1 s, either side of
// the opening.
TEST_F(GetUpTest, IntroPlaysTheStartVoiceAndOpensTheBlanketAfterThreeSeconds) {
  runScreen(GamePlaySceneGetUp::createScene());
  game_ = scene_ = runningLayerAs<GamePlaySceneGetUp>();
  EXPECT_FLOAT_EQ(opacity(kRoughHair), 255);
  EXPECT_FALSE(node(kDirt)->isVisible());
  for (const char* particles : {"pasteBubbles", "waterSplash", "hairFall"})
    EXPECT_FALSE(dynamic_cast<stage::ParticleSystem*>(node(particles))->isActive()) << particles;
  advance(2.9f);
  EXPECT_FALSE(scene_->steps().blanket);
  EXPECT_EQ(timesPlayed("sounds/getUp/speaking/start.mp3"), 0u);
  advance(0.2f);
  EXPECT_TRUE(scene_->steps().blanket);
  EXPECT_EQ(timesPlayed("sounds/getUp/speaking/start.mp3"), 1u);
  EXPECT_TRUE(scene_->girlTimeline()->isPlaying());
  EXPECT_TRUE(scene_->curtainsTimeline()->isPlaying());
  EXPECT_TRUE(scene_->getIndicationTimeline()->isPlaying());
}

TEST_F(GetUpTest, ARandomExpressionIsSoundNumberLrand48Modulo9) {
  start();
  // The peek has to come after start() and right before the tap, because a draw made by the game
  // in between would shift the prediction. A draw of 123, for example, gives 123 % 9 = 6 and so
  // 6.mp3.
  const long draw = peekRandomDraws(1).front();
  tap(centre("blanket"));
  // Just past 2.333 s, the first part of the blanket's chain, by which time the expression must
  // have been heard.
  advance(2.4f);
  EXPECT_EQ(timesPlayed("sounds/expressions/" + std::to_string(draw % 9) + ".mp3"), 1u);
}

TEST_F(GetUpTest, ADoubleTapOnTheKnifeRunsOneCut) {
  reach(7);
  ASSERT_TRUE(scene_->steps().knife1);
  // Drops the sounds of the seven steps that reach played, so the completion sound counted at the
  // end belongs to this cut.
  clearRecords();
  tap(centre("knife"));
  frames(2);
  tap(centre("knife"));
  EXPECT_EQ(timesPlayed("sounds/getUp/knife.mp3"), 1u);
  EXPECT_FALSE(scene_->steps().knife2);
  // The full 8.8 s of the first knife row plus a margin. Waiting it out shows that the second tap
  // neither started a second cut nor upset the chain of the first.
  advance(6 + 1 + 0.8f + 1 + 0.1f);
  EXPECT_TRUE(scene_->steps().knife2);
  EXPECT_EQ(timesPlayed("sounds/getUp/knife.mp3"), 1u) << "the second tap started no cut";
  EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), 1u);
}

// --- the two drags ---------------------------------------------------------------------------

struct DragCase {
  const char* name;
  int step;  // index in kSteps
  const char* tool;
  const char* target;
  const char* worn;  // the node whose opacity counts the progress
  // Must match the scene, since the expected values are worked out from it: 160 for the dirt, 255
  // for the rough hair.
  int startOpacity;
  const char* sound;
  const char* particles;
  bool Steps::*flag;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

// Each TEST_P below runs once for brushing and once for combing.
class GetUpDragTest : public GetUpTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(GetUpDragTest, WearsOnlyWhileOverItsTargetAndCompletesAtTheFirstMoveBelow21) {
  const DragCase& c = GetParam();
  reach(c.step);
  ASSERT_TRUE(scene_->steps().*c.flag);
  ASSERT_EQ(opacity(c.worn), c.startOpacity);
  pressOn(c.tool);
  // The last move has i = 9 and ends at (209, 560), the point the position check below expects.
  for (int i = 0; i < 10; ++i) touchMove({200.0f + i, 560});  // nowhere near the target
  EXPECT_EQ(opacity(c.worn), c.startOpacity);
  EXPECT_TRUE(node(c.tool)->getPosition().distance({209, 560}) < 0.01f) << "the tool follows the finger";
  EXPECT_EQ(timesPlayed(c.sound), 0u);

  const int toTwenty = c.startOpacity - 20;  // 235 for the comb, from 255
  rubOn(c.target, toTwenty);
  EXPECT_EQ(opacity(c.worn), 20);
  EXPECT_TRUE(scene_->steps().*c.flag) << "20 is not done yet";
  EXPECT_TRUE(dynamic_cast<stage::ParticleSystem*>(node(c.particles))->isActive());
  // Clears the records so that the completion sound and the StopAllEffects call checked below must
  // come from the one move that follows.
  clearRecords();
  // This move would leave 19, but completing the step sets the opacity to 0, so no trace of the
  // dirt or rough hair stays. It all happens with the finger still down.
  rubOn(c.target, 1);  // the next one completes
  EXPECT_FALSE(scene_->steps().*c.flag);
  EXPECT_EQ(opacity(c.worn), 0);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), 1u);
  EXPECT_FALSE(audioCallsOf(stage::AudioCall::Kind::StopAllEffects).empty());
  EXPECT_FALSE(dynamic_cast<stage::ParticleSystem*>(node(c.particles))->isActive());
  touchUp();
}

TEST_P(GetUpDragTest, DragSoundLoopsOnceAndASecondOverlapDoesNotRestartIt) {
  const DragCase& c = GetParam();
  reach(c.step);
  pressOn(c.tool);
  rubOn(c.target, 3);
  // Takes the tool off the target and back on within the same hold. dragSound stays set across the
  // gap, which keeps the loop from starting twice, and the release clears it.
  for (int i = 0; i < 3; ++i) touchMove({200.0f + i, 560});
  rubOn(c.target, 3);
  ASSERT_EQ(timesPlayed(c.sound), 1u);
  for (const stage::AudioCall& call : audioCallsOf(stage::AudioCall::Kind::PlayEffect)) {
    if (call.path == c.sound) {
      EXPECT_TRUE(call.loop);
    }
  }
  EXPECT_TRUE(scene_->steps().dragSound);
  touchUp();
  EXPECT_FALSE(scene_->steps().dragSound);
  advance(1.0f);
  pressOn(c.tool);
  rubOn(c.target, 1);
  EXPECT_EQ(timesPlayed(c.sound), 2u) << "a new hold starts it again";
  touchUp();
}

// For brushing the numbers run 160, then 130 after 30 moves, still 130 after the second of
// waiting, and 129 after one more move.
TEST_P(GetUpDragTest, ReleasedHalfwayTheToolGoesHomeAndKeepsItsProgress) {
  const DragCase& c = GetParam();
  reach(c.step);
  pressOn(c.tool);
  rubOn(c.target, 30);
  touchUp();
  EXPECT_EQ(opacity(c.worn), c.startOpacity - 30);
  EXPECT_TRUE(scene_->steps().*c.flag) << "the step can be taken up again";
  EXPECT_FALSE(dynamic_cast<stage::ParticleSystem*>(node(c.particles))->isActive());
  advance(1.0f);
  // The std::string makes this a comparison of text, not of two char pointers.
  const Vec2 home = std::string(c.tool) == "brush" ? GamePlaySceneGetUp::kBrushHome : GamePlaySceneGetUp::kCombHome;
  EXPECT_TRUE(node(c.tool)->getPosition().distance(home) < 0.5f);
  EXPECT_EQ(opacity(c.worn), c.startOpacity - 30);

  pressOn(c.tool);
  rubOn(c.target, 1);
  EXPECT_EQ(opacity(c.worn), c.startOpacity - 31) << "picking it up again resumes";
  touchUp();
}

TEST_P(GetUpDragTest, PickedUpAgainOnItsWayHomeTheToolStaysUnderTheFinger) {
  const DragCase& c = GetParam();
  reach(c.step);
  pressOn(c.tool);
  rubOn(c.target, 5);
  touchUp();
  frames(2);  // still on its way home
  pressOn(c.tool);
  const Vec2 finger = centre(c.target);
  touchMove(finger);
  // If picking the tool up did not cancel the way home, the tool would slide out from under the
  // finger in this time, and the step behind that move could hide it, as happens to a comb that
  // has got home.
  advance(1.5f);  // longer than the way home and the wait behind it
  EXPECT_TRUE(node(c.tool)->getPosition().distance(finger) < 0.01f);
  EXPECT_TRUE(node(c.tool)->isVisible());
  touchUp();
}

// The step numbers 4 and 6 are the brushing and combing rows of kSteps. The lambda makes the case
// name part of the test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Drags, GetUpDragTest,
    ::testing::Values(DragCase{"Brushing", 4, "brush", "dummy", kDirt, 160, "sounds/getUp/brush.mp3",
                               "pasteBubbles", &Steps::brushing},
                      DragCase{"Combing", 6, "comb", "dummy_0", kRoughHair, 255, "sounds/getUp/comb-sound.mp3",
                               "hairFall", &Steps::comb}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GetUpTest, ThePasteBlobVanishesAtTheMoveThatBringsTheDirtTo100) {
  reach(4);
  pressOn("brush");
  EXPECT_EQ(scene_->getSceneTimeline()->getCurrentFrame(), GamePlaySceneGetUp::kBrushingFrame);
  // 160 - 59 = 101, one short of the threshold; the single move after it reaches 100 and hides the
  // blob.
  rubOn("dummy", 59);
  EXPECT_EQ(opacity(kDirt), 101);
  EXPECT_TRUE(node("brush/paste_152")->isVisible());
  rubOn("dummy", 1);
  EXPECT_EQ(opacity(kDirt), 100);
  EXPECT_FALSE(node("brush/paste_152")->isVisible());
  touchUp();
  advance(1.0f);
  EXPECT_FALSE(node("brush/paste_152")->isVisible()) << "the brush's loop does not bring it back";
}

TEST_F(GetUpTest, CombingShowsTheCombInsteadOfItsIconWhileItIsHeld) {
  reach(6);
  stage::Node* icon = node("btns/button1/item0");
  EXPECT_FALSE(node("comb")->isVisible());
  // The comb is still hidden here and the child sees the icon, but the press goes to the position
  // of the comb node itself.
  pressOn("comb");
  EXPECT_TRUE(node("comb")->isVisible());
  EXPECT_FALSE(icon->isVisible());
  EXPECT_FALSE(scene_->getSceneTimeline()->isPlaying());
  touchUp();
  // 18 frames, enough for the comb to get home and be swapped for its icon again.
  advance(0.6f);
  EXPECT_FALSE(node("comb")->isVisible());
  EXPECT_TRUE(icon->isVisible());
  EXPECT_TRUE(scene_->getSceneTimeline()->isPlaying()) << "combAni loops again";
}

// --- the scene files against the chains -------------------------------------------------------

TEST_F(GetUpTest, EveryAnimationTheChainsPlayExistsAndFitsItsChain) {
  constexpr float kAny = AnimationFit::kAny;
  // Many of these figures repeat sums from kSteps, so a changed chain has to be changed in both
  // places: cut1 has 7.8 = 6 + 1 + 0.8, and eat2 has 8.5 = 1.833 + 3.333 + 3.333. Names are spelt
  // as the animations are looked up, odd spellings such as paasteDrop included.
  const AnimationFit fits[] = {
      {"getUp.csb", "girGetup", 2.333f, kAny}, {"getUp.csb", "brushAni1", 0, kAny},
      {"getUp.csb", "brushPlace", 0.5f, 1}, {"getUp.csb", "pasteAni", 0, kAny},
      {"getUp.csb", "paasteDrop", 1.5f, 2.666f}, {"getUp.csb", "brushAni", 0, kAny},
      {"getUp.csb", "cupCome", 1, 2}, {"getUp.csb", "cupAni", 0, kAny},
      {"getUp.csb", "cupMove", 2.5f, 3.333f}, {"getUp.csb", "combAni", 0, kAny},
      {"getUp.csb", "saladScreenCome", 0.5f, 1}, {"getUp.csb", "knifeAni1", 0, kAny},
      {"getUp.csb", "cut1", 5, 7.8f}, {"getUp.csb", "tomatoCome", 0.5f, 1},
      {"getUp.csb", "knifeAni2", 0, kAny}, {"getUp.csb", "cut2", 2.5f, 4.633f},
      {"getUp.csb", "saladScreenScreengo", 0.5f, 1}, {"getUp.csb", "bowlCome", 0.5f, 1.3f},
      {"getUp.csb", "spoonAni1", 0, kAny}, {"getUp.csb", "eat1", 1.833f, 6.066f},
      {"getUp.csb", "spoonAni2", 0, kAny}, {"getUp.csb", "eat2", 1.833f, 8.5f},
      {"getUp.csb", "saladTableGo", 0.5f, 1}, {"getUp.csb", "perfumeMove", 4, 5.333f},
      {"getUp.csb", "juiceScreenCome", 0.5f, 1.3f}, {"getUp.csb", "spoonAni3", 0, kAny},
      {"getUp.csb", "spoonMove3", 2, 3.5f}, {"getUp.csb", "glassAni", 0, kAny},
      {"getUp.csb", "drink", 0.833f, 8.5f},
      {"cashierForGetUp.csb", "breathing", 0, kAny}, {"cashierForGetUp.csb", "breathing1", 0, 3.333f},
      {"cashierForGetUp.csb", "guggle", 2.333f, 3.333f}, {"cashierForGetUp.csb", "eat", 2, 3.333f},
      {"cashierForGetUp.csb", "ani1", 2, 3.333f},
      {"curtainsGetUp.csb", "curtainsAni", 0, kAny},
      {"btnsForGetUp.csb", "btnsCome", 0.5f, 1}, {"btnsForGetUp.csb", "btnAni1", 0, kAny},
      {"btnsForGetUp.csb", "btnAni2", 0, kAny}, {"btnsForGetUp.csb", "btnAni3", 0, kAny},
      {"btnsForGetUp.csb", "btnAni4", 0, kAny}, {"btnsForGetUp.csb", "btnAni5", 0, kAny},
      {"indication.csb", "indication1", 0, kAny}, {"indication.csb", "indication2", 0, kAny},
      {"indication.csb", "indication25", 0, kAny},
  };
  expectAnimationsFit(fits);
}

TEST_F(GetUpTest, TheBarRestsAtFrame50AndIsAwayAtFrame0) {
  start();
  stage::Timeline* bar = scene_->barTimeline();
  // Posing the bar by frame number needs no clock, so the bounding boxes can be read right away.
  bar->gotoFrameAndPause(0);
  // A right edge below 0 puts the whole button off the left side of the screen.
  for (int k = 0; k < 5; ++k) EXPECT_LT(node("btns/button" + std::to_string(k))->getBoundingBox().getMaxX(), 0) << k;
  bar->gotoFrameAndPause(GamePlaySceneGetUp::kBarRestFrame);
  // The comb goes home to a point inside button1 and the perfume sits inside button3. The child
  // sees just the icons there, so a press aimed at an icon has to land on the hidden tool.
  EXPECT_TRUE(node("btns/button1")->getBoundingBox().containsPoint(GamePlaySceneGetUp::kCombHome));
  EXPECT_TRUE(node("btns/button3")->getBoundingBox().containsPoint(node("perfume")->getPosition()));
}

// Every step the child takes answers at once: the click as the tool is tapped or picked
// up, or the step's own sound where it has one instead.
TEST_F(GetUpTest, EveryStepIsHeardAsItIsTaken) {
  // Empty, so all sixteen steps are expected to give the click. A step with a sound of its own
  // would be entered under its 0-based row in kSteps.
  const std::map<int, std::string> ownSound = {};  // step index: what it plays instead of the click
  start();
  const std::vector<std::string> heard = firstSoundsOfSteps(kSteps, kStepCount, [this](const Step& step) { playStep(step); });
  expectClickOrOwnSound(heard, ownSound);
}
