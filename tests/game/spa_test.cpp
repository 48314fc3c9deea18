// spa_test.cpp: mini-game 3, the spa — the thirteen steps in order with the time each chain
// takes to open the next, the wax and mask counters at their thresholds, a brush let go
// and taken up again, the tick that waits for the chosen entry, a second choice replacing
// the first, the camera during a step, and the contract between the code and its scene
// files (the animations the chains play, the frames the steps hold, the palette images).
// Depends on: mini_game_world.h, scenes/spa, menus/level_up.h, stage (headless, timelines,
//        file utils).
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "mini_game_world.h"
#include "menus/level_up.h"
#include "scenes/spa/game_play_scene_spa.h"
#include "stage/file_utils.h"
#include "stage/headless.h"
#include "stage/particles.h"
#include "stage/sprite.h"

namespace {

using stage::Vec2;
using Spa = GamePlaySceneSpa;
using Steps = Spa::Steps;

// One step as the child plays it: tap `node`, or drag it over `target` for `moves` move
// events. It needs `needs` (null: a palette entry or the tick, which have their own rules)
// and its chain takes `chainSeconds` before it opens `opens` (null with a chain: the
// finale); `settle` is the time the scene's timeline takes to bring the next thing in.
struct Step {
  // Node path as the base class's node() takes it; the tool buttons are named bare, while face
  // parts need the kFace prefix.
  const char* node;
  const char* target;
  // Used only with a target. The last of these moves is the one that completes the drag, so the
  // brush's flag is already off when the finger lifts.
  int moves;
  bool Steps::*needs;
  // Zero means that no chain follows the tap, as for the two buttons that bring in a palette; the
  // order test then skips its timing checks.
  float chainSeconds;
  bool Steps::*opens;
  float settle;
};

// The chain times are kept as sums of their parts, for instance 4 + 1.66666 + 3.3333 = 9 seconds
// for a tweezer step. The drag counts are one more than the phases in the brush cases below: 240 +
// 1 = 241 for the wax, 219 + 199 + 1 = 419 for the mask. The order of the entries matters, because
// reach(), the index constants and the marks' goneAfter all count from it.
constexpr Step kSteps[] = {
    {"tuzor", nullptr, 0, &Steps::tweezer1, 4 + 1.66666f + 3.3333f, &Steps::tweezer2, 0},
    {"tuzor", nullptr, 0, &Steps::tweezer2, 4 + 1.66666f + 3.3333f, &Steps::remover1, 0},
    {"pRemover", nullptr, 0, &Steps::remover1, 0.83333f + 1.83333f + 3.3333f, &Steps::remover2, 0},
    {"pRemover", nullptr, 0, &Steps::remover2, 0.83333f + 1.83333f, &Steps::waxBrush, 0},
    {"brush1", "dummy", 241, &Steps::waxBrush, 3.3333f + 1, &Steps::strip, 0},
    {"strip", nullptr, 0, &Steps::strip, 1 + 3 + 1, &Steps::maskBrush, 0},
    {"brush2", "dummy_0", 419, &Steps::maskBrush, 3.3333f, &Steps::lipstickButton, 0},
    {"lipStick", nullptr, 0, &Steps::lipstickButton, 0, nullptr, 0.7f},
    {"lips3", nullptr, 0, nullptr, Spa::kFlightSeconds, &Steps::lipstickTick, 0},
    {"tickBtn", nullptr, 0, nullptr, 0.9f, &Steps::earringButton, 0},
    {"earringBtn", nullptr, 0, &Steps::earringButton, 0, nullptr, 1.0f},
    {"earRing4", nullptr, 0, nullptr, Spa::kFlightSeconds, &Steps::earringTick, 0},
    {"tickBtn", nullptr, 0, nullptr, 0.9f + 1, nullptr, 0},
};
constexpr int kStepCount = int(std::size(kSteps));
// Indices into kSteps, to be moved along with the table. reach(8) has played steps 0 to 7, so the
// lipstick button is tapped and its 0.7 seconds are over; reach(11) stands just after the earring
// button in the same way.
constexpr int kWaxStep = 4, kMaskStep = 6, kLipsticksIn = 8, kEarringsIn = 11;

// The flags that let a step start (not the in-progress, sound and phase flags).
constexpr bool Steps::*kStepFlags[] = {
    &Steps::tweezer1, &Steps::tweezer2, &Steps::remover1, &Steps::remover2, &Steps::waxBrush,
    &Steps::strip, &Steps::maskBrush, &Steps::lipstickButton, &Steps::earringButton,
    &Steps::lipstickTick, &Steps::earringTick};

// The prefix keeps the face's parts apart from palette entries of the same name: "lips1" alone is
// a lipstick to choose, face("lips1") is the mouth that wears it.
constexpr const char* kFace = "girl/centreBone/faceBone/";
constexpr const char* kSpreadSound = "sounds/spa/spreading_mask.mp3";
constexpr const char* kChoiceDone = "sounds/hairStyle/when-style-or-colour-done (1).mp3";

std::string face(const std::string& part) { return kFace + part; }

}  // namespace

// Fixture for the whole mini-game. start() enters it and waits out the intro, reach() goes on to a
// chosen step, and playStep() makes one step's gesture without waiting for its chain, so that a
// test can look at the moments in between.
class SpaTest : public MiniGameWorld {
 protected:
  // Mini-game 3 entered, its intro over and the tweezer open.
  Spa* start() {
    runScreen(Spa::createScene());
    // Both pointers are set to the same layer: game_ serves the inherited helpers, scene_ gives
    // this fixture the spa's own members.
    game_ = scene_ = runningLayerAs<Spa>();
    // The intro test finds the tweezer still closed at 4.1 seconds and open at 4.3; this wait adds
    // up to the same 4.3.
    advance(3 + 1.2f + 0.1f);
    return scene_;
  }

  // Null when the node is of another type, so callers that use the result directly need a path
  // that really names a sprite.
  stage::Sprite* sprite(const std::string& path) const { return dynamic_cast<stage::Sprite*>(node(path)); }
  stage::ParticleSystem* particles(const std::string& path) const {
    return dynamic_cast<stage::ParticleSystem*>(node(path));
  }
  // The texture's path is compared with the resolved full path of the image, since a relative name
  // would not match it. The path must lead to a sprite; a sprite without a texture counts as not
  // showing the image.
  bool shows(const std::string& path, const std::string& image) const {
    stage::Texture2D* texture = sprite(path)->getTexture();
    return texture && texture->getPath() == stage::FileUtils::getInstance()->fullPathForFilename(image);
  }

  // Leaves the finger down, so the test must call touchUp() itself after its moves.
  void pressOn(const std::string& tool) { touchDown(centre(tool)); }
  // The finger's moves far from any target.
  void moveAway(int moves) {
    // The x coordinate grows by one with each move, so ten moves end at (129, 580), the point
    // where the drag test expects the brush.
    for (int i = 0; i < moves; ++i) touchMove({120.0f + i, 580});
  }

  // A step without a target is a plain tap. A drag presses, rubs and lets go, and time for the
  // chain is left to the caller.
  void playStep(const Step& step) {
    if (!step.target) return tap(centre(step.node));
    pressOn(step.node);
    rubOn(step.target, step.moves);
    touchUp();
  }

  // Plays the steps before `index` (0-based), each followed by its chain and its settling.
  Spa* reach(int index) {
    start();
    // No entry of kSteps has both a chain time and a settling time, so it makes no difference to
    // the state reached which of the two is waited for first.
    playChains(kSteps, index, [this](const Step& step) {
      playStep(step);
      advance(step.settle);
    });
    return scene_;
  }

  // Adds up the flags through their member pointers, a set flag counting as one. The order test
  // expects one before a step that has a needed flag and none while a chain runs; a new step flag
  // must join kStepFlags or neither check will notice it.
  int openStepFlags() const {
    int n = 0;
    for (bool Steps::*flag : kStepFlags) n += scene_->steps().*flag;
    return n;
  }

  // Null until start() or the intro test sets it, so the helpers that read the steps or the
  // timelines must come after that.
  Spa* scene_ = nullptr;
};

// --- the steps -------------------------------------------------------------------------------

TEST_F(SpaTest, StepsRunInOrderEachOpenedByTheChainBeforeIt) {
  start();
  for (int i = 0; i < kStepCount; ++i) {
    const Step& step = kSteps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1) + " on " + step.node);
    // The palette entries and the ticks have no flag in the table, so for them only the visibility
    // and the position are checked before the gesture.
    if (step.needs) {
      ASSERT_TRUE(scene_->steps().*step.needs);
      ASSERT_EQ(openStepFlags(), 1) << "exactly one step may start";
    }
    // Playable with a mouse: what the child touches is shown, on the screen.
    stage::Node* shown = node(step.node);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(stage::Rect(0, 0, 960, 640).containsPoint(centre(step.node)));

    playStep(step);
    if (step.chainSeconds > 0) {
      EXPECT_EQ(openStepFlags(), 0) << "no tool reacts while the chain runs";
      // Each chain is held between two looks, 0.1 seconds before its time and 0.1 after. A first
      // tweezer step of 9 seconds must still be closed at 8.9 and open at 9.1.
      advance(step.chainSeconds - 0.1f);
      if (step.opens) {
        EXPECT_FALSE(scene_->steps().*step.opens) << "opened too early";
      } else {
        // Only the last step has a chain that opens nothing; its 0.9 + 1 seconds end in the popup,
        // absent at 1.8 and present at 2.0.
        EXPECT_EQ(scene_->getLevelUp(), nullptr) << "the popup came too early";
      }
      advance(0.2f);
    }
    if (step.opens) {
      EXPECT_TRUE(scene_->steps().*step.opens) << "not opened by the chain";
    }
    // Comes after the checks, so that the next step's node is looked at when the timeline has
    // brought it in.
    advance(step.settle);
  }
  ASSERT_NE(scene_->getLevelUp(), nullptr);
  EXPECT_EQ(scene_->getLevelUp()->getSceneNumber(), 3);
  EXPECT_FLOAT_EQ(scene_->getHomeButton()->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(scene_->getNextButton()->getScale(), 0.0f);
  // The pictures follow from the entries the table picks: lips3 gives the images in lips/3,
  // earRing4 gives earRings/4.png.
  EXPECT_TRUE(shows(face("lips1"), "lips/3/1.png"));
  EXPECT_TRUE(shows(face("earRings_2"), "earRings/4.png"));
}

TEST_F(SpaTest, EachFaceStepTakesItsMarkAway) {
  struct Mark {
    const char* part;
    int goneAfter;  // the step whose chain takes it away
  };
  // The strip step takes two marks at once, the wax and the hair under it, hence index 5 twice.
  const Mark marks[] = {{"eyeBrow1", 0}, {"eyeBrow2", 1}, {"pimple1", 2}, {"pimple2", 3}, {"wax", 5}, {"hairLips", 5}};
  start();
  // The wax and the mask start transparent rather than hidden. That is why the wax passes the
  // visibility check below from the first step on, long before it has been brushed.
  EXPECT_EQ(opacity(face("wax")), 0);
  EXPECT_EQ(opacity(face("mask")), 0);
  EXPECT_FALSE(node(face("strip"))->isVisible());
  for (int i = 0; i <= 5; ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    // A mark is visible before step i as long as its own step has not been played. Before step
    // index 2, for example, both eyebrow marks (0 and 1) are gone and pimple1 (2) is still there.
    for (const Mark& m : marks) EXPECT_EQ(node(face(m.part))->isVisible(), m.goneAfter >= i) << m.part;
    playStep(kSteps[i]);
    // The strip's chain takes 1 + 3 + 1 = 5 seconds, so 2 seconds falls in its middle part. The
    // second advance waits the remaining 3 seconds and the usual 0.1.
    if (i == 5) {
      advance(2.0f);
      EXPECT_TRUE(node(face("strip"))->isVisible()) << "the strip lies on the wax";
      advance(kSteps[i].chainSeconds - 2.0f + 0.1f);
    } else {
      advance(kSteps[i].chainSeconds + 0.1f);
    }
    // The brush was let go at the completing move; the full opacity must outlast the chain that
    // follows.
    if (i == kWaxStep) {
      EXPECT_EQ(opacity(face("wax")), 255);
    }
    for (const Mark& m : marks)
      if (m.goneAfter == i) {
        EXPECT_FALSE(node(face(m.part))->isVisible()) << m.part;
      }
  }
  EXPECT_FALSE(node(face("strip"))->isVisible());
}

TEST_F(SpaTest, IntroBringsTheToolsAndOpensTheTweezerWithTheCameraShownFromTheStart) {
  // Does not use start(), which would skip the very seconds looked at here. The looks fall at 0,
  // 2.9, 3.1, 4.1 and 4.3 seconds.
  runScreen(Spa::createScene());
  game_ = scene_ = runningLayerAs<Spa>();
  EXPECT_TRUE(scene_->getCamera()->isVisible());
  EXPECT_TRUE(scene_->getCamera()->getPosition().distance({60, 360}) < 0.01f);
  EXPECT_FALSE(node("tickBtn")->isVisible());
  EXPECT_FALSE(node("selecItem")->isVisible());
  for (const char* p : {"bubbles", "shineStars"}) EXPECT_FALSE(particles(p)->isActive()) << p;
  advance(2.9f);
  EXPECT_EQ(timesPlayed("sounds/spa/speaking/start.mp3"), 0u);
  advance(0.2f);
  EXPECT_EQ(timesPlayed("sounds/spa/speaking/start.mp3"), 1u);
  EXPECT_TRUE(scene_->girlTimeline()->isPlaying());
  EXPECT_TRUE(scene_->curtainsTimeline()->isPlaying());
  advance(1.0f);
  EXPECT_FALSE(scene_->steps().tweezer1) << "the tools are still coming in";
  advance(0.2f);
  EXPECT_TRUE(scene_->steps().tweezer1);
}

// --- the counted drags -----------------------------------------------------------------------

struct SpaPhase {
  // The moves are counted from the end of the phase before, not from the start of the drag; the
  // opacity is what the worn part shows once they are made.
  int moves, opacity;
};

struct SpaBrushCase {
  const char* name;
  int step;
  const char* tool;
  const char* target;
  const char* worn;  // the face part whose opacity counts the progress
  std::vector<SpaPhase> phases;
  // The completing move sets this value outright instead of taking one more step: the wax jumps
  // from 240 to 255, the mask from 20 to 0.
  int doneOpacity;
  bool Steps::*flag;
  const char* particles;  // running while the brush works, or null
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const SpaBrushCase& c, std::ostream* os) { *os << c.name; }

class SpaDragTest : public SpaTest, public ::testing::WithParamInterface<SpaBrushCase> {};

// The finger stays down for the whole test, so a single press covers the moves beside the target,
// the phases, the completing move and the extra moves after it.
TEST_P(SpaDragTest, CountsOnlyOverItsTargetAndCompletesAtTheMoveAfterTheLastPhase) {
  const SpaBrushCase& c = GetParam();
  reach(c.step);
  ASSERT_TRUE(scene_->steps().*c.flag);
  // The steps played by reach() make sounds too; without this the counts of one below would
  // include them.
  clearRecords();
  pressOn(c.tool);
  moveAway(10);
  EXPECT_EQ(opacity(face(c.worn)), 0);
  EXPECT_TRUE(node(c.tool)->getPosition().distance({129, 580}) < 0.01f) << "the brush follows the finger";
  EXPECT_EQ(timesPlayed(kSpreadSound), 0u);

  for (const SpaPhase& phase : c.phases) {
    rubOn(c.target, phase.moves);
    EXPECT_EQ(opacity(face(c.worn)), phase.opacity);
  }
  EXPECT_TRUE(scene_->steps().*c.flag) << "not done yet";
  EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), 0u);
  EXPECT_EQ(timesPlayed(kSpreadSound), 1u) << "the spreading sound loops once";
  if (c.particles) {
    EXPECT_TRUE(particles(c.particles)->isActive());
  }

  // The single move that separates "not done yet" from done: the 241st over the target for the
  // wax, the 419th for the mask.
  rubOn(c.target, 1);
  EXPECT_FALSE(scene_->steps().*c.flag);
  EXPECT_FALSE(scene_->steps().dragSound);
  EXPECT_EQ(opacity(face(c.worn)), c.doneOpacity);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), 1u);
  EXPECT_EQ(timesPlayed("sounds/expressions/4.mp3"), 1u);
  EXPECT_TRUE(particles("shineStars")->isActive());
  if (c.particles) {
    EXPECT_FALSE(particles(c.particles)->isActive());
  }
  rubOn(c.target, 5);
  EXPECT_EQ(opacity(face(c.worn)), c.doneOpacity) << "a done brush counts no more";
  touchUp();
}

// Guards against a way home that goes on after the brush is picked up again, which would pull it
// from under the finger.
TEST_P(SpaDragTest, TakenUpAgainOnItsWayHomeTheBrushStaysUnderTheFinger) {
  const SpaBrushCase& c = GetParam();
  reach(c.step);
  pressOn(c.tool);
  rubOn(c.target, 5);
  touchUp();
  frames(2);  // still on its way home
  // The press aims at where the brush is at this moment, part of the way home, since the centre is
  // read anew.
  pressOn(c.tool);
  const Vec2 finger = centre(c.target);
  touchMove(finger);
  // The finger makes no move during this second, so if the brush were displaced, a motion left
  // over from the first release would be the cause.
  advance(1.0f);  // longer than the way home and the wait behind it
  EXPECT_TRUE(node(c.tool)->getPosition().distance(finger) < 0.01f);
  touchUp();
}

// The wax has one phase, up to 240. The mask has two: 219 moves raise it to 219, then 199 moves
// wash it down to 219 - 199 = 20, and the next one finishes it at 0.
INSTANTIATE_TEST_SUITE_P(
    Brushes, SpaDragTest,
    ::testing::Values(SpaBrushCase{"Wax", kWaxStep, "brush1", "dummy", "wax", {{240, 240}}, 255, &Steps::waxBrush, nullptr},
                      SpaBrushCase{"Mask", kMaskStep, "brush2", "dummy_0", "mask", {{219, 219}, {199, 20}}, 0,
                               &Steps::maskBrush, "bubbles"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SpaReleaseCase {
  const char* name;
  int step;
  const char* tool;
  const char* target;
  const char* worn;
  // The moves before letting go, the opacity that must remain after it, and the opacity one move
  // after the brush is taken up again.
  int moves, kept, afterOneMore;
  Vec2 home;
};

void PrintTo(const SpaReleaseCase& c, std::ostream* os) { *os << c.name; }

class SpaReleaseTest : public SpaTest, public ::testing::WithParamInterface<SpaReleaseCase> {};

// Lets go in the middle of a drag and takes the brush up again. The last check needs the direction
// as well as the value to have been kept.
TEST_P(SpaReleaseTest, ABrushLetGoGoesHomeAndKeepsItsOpacityAndTheMasksPhase) {
  const SpaReleaseCase& c = GetParam();
  reach(c.step);
  pressOn(c.tool);
  rubOn(c.target, c.moves);
  touchUp();
  EXPECT_FALSE(scene_->steps().dragSound);
  EXPECT_FALSE(particles("bubbles")->isActive());
  advance(0.7f);
  EXPECT_TRUE(node(c.tool)->getPosition().distance(c.home) < 9) << "home, bobbing in its waiting loop";
  EXPECT_TRUE(scene_->getSceneTimeline()->isPlaying());
  EXPECT_EQ(opacity(face(c.worn)), c.kept);

  pressOn(c.tool);
  rubOn(c.target, 1);
  EXPECT_EQ(opacity(face(c.worn)), c.afterOneMore) << "taken up again it goes on the same way";
  touchUp();
}

// In MaskWashing, 219 moves up and 10 down leave 219 - 10 = 209. One more move must give 208; a
// mask that had forgotten its phase would go up to 210.
INSTANTIATE_TEST_SUITE_P(
    Brushes, SpaReleaseTest,
    ::testing::Values(
        SpaReleaseCase{"Wax", kWaxStep, "brush1", "dummy", "wax", 100, 100, 101, Spa::kWaxBrushHome},
        SpaReleaseCase{"MaskSpreading", kMaskStep, "brush2", "dummy_0", "mask", 100, 100, 101, Spa::kMaskBrushHome},
        SpaReleaseCase{"MaskWashing", kMaskStep, "brush2", "dummy_0", "mask", 219 + 10, 209, 208, Spa::kMaskBrushHome}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the palettes and the tick -----------------------------------------------------------------

struct SpaPaletteCase {
  const char* name;
  // Here an index into kSteps, handed to the fixture's reach(), which plays the steps before it.
  int reach;  // the step at which the palette is in
  const char* first;
  const char* second;
  // The face sprites that wear the choice and the images the second choice gives them.
  std::vector<std::pair<std::string, std::string>> worn;
  Vec2 landing;
  // Set once the chosen entry has landed and cleared by a new choice or by the tick itself; the
  // tests read it to know whether the tick may work.
  bool Steps::*tickFlag;
  bool lipstickSound;
};

void PrintTo(const SpaPaletteCase& c, std::ostream* os) { *os << c.name; }

class SpaPaletteTest : public SpaTest, public ::testing::WithParamInterface<SpaPaletteCase> {};

// Takes the tick through its three states: hidden, visible while a second choice is in the air,
// and visible with the choice landed. Only the last tap may be answered.
TEST_P(SpaPaletteTest, TheTickDoesNothingWhileHiddenOrBeforeTheChosenEntryHasLanded) {
  const SpaPaletteCase& c = GetParam();
  reach(c.reach);
  const Vec2 tick = centre("tickBtn");
  clearRecords();
  tap(tick);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kSelectionSound), 0u) << "hidden";

  tap(centre(c.first));
  advance(0.5f);
  ASSERT_TRUE(scene_->steps().*c.tickFlag);
  tap(centre(c.second));
  // Cleared after the second choice is tapped, so that a selection sound counted below could only
  // come from the tick.
  clearRecords();
  frames(3);  // the second choice is in the air
  // The button stays visible from the first choice, so being visible cannot be what decides
  // whether it works; the flag, already down, has to.
  ASSERT_TRUE(node("tickBtn")->isVisible());
  tap(tick);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kSelectionSound), 0u);
  EXPECT_EQ(timesPlayed(kChoiceDone), 0u);
  EXPECT_FALSE(scene_->steps().*c.tickFlag);

  advance(0.5f);
  ASSERT_TRUE(scene_->steps().*c.tickFlag);
  tap(tick);
  frames(1);
  EXPECT_EQ(timesPlayed(kChoiceDone), 1u);
  EXPECT_FALSE(node("tickBtn")->isVisible());
  EXPECT_FALSE(scene_->steps().*c.tickFlag);
}

// Covers the whole flight of a replacing choice: the pulse and the flag stop at the tap, scene
// touches are off in the air, and all three are back once it has landed.
TEST_P(SpaPaletteTest, ASecondChoiceBeforeTheTickReplacesTheFirstAndRestartsThePulse) {
  const SpaPaletteCase& c = GetParam();
  reach(c.reach);
  stage::Node* tick = node("tickBtn");
  stage::Node* flying = node("selecItem");
  tap(centre(c.first));
  advance(0.5f);
  ASSERT_TRUE(tick->isVisible());
  EXPECT_GT(tick->getNumberOfRunningActions(), 0u) << "the tick pulses";
  advance(1.0f);

  // Leaves the first choice's sounds out, so the completion sound counted at the end belongs to
  // the second flight alone.
  clearRecords();
  const Vec2 from = centre(c.second);
  tap(from);
  EXPECT_EQ(tick->getNumberOfRunningActions(), 0u) << "the pulse stops for the new choice";
  EXPECT_FALSE(scene_->steps().*c.tickFlag);
  EXPECT_FALSE(Animations::isSceneTouchEnable());
  frames(2);
  EXPECT_TRUE(flying->isVisible());
  // After two frames the flying entry must still be nearer to the tapped entry than to the face;
  // one that started at its landing point would fail here.
  EXPECT_LT(flying->getPosition().distance(from), flying->getPosition().distance(c.landing)) << "it leaves the finger";

  advance(Spa::kFlightSeconds + 0.1f);
  EXPECT_FALSE(flying->isVisible());
  EXPECT_TRUE(flying->getPosition().distance(c.landing) < 0.01f);
  for (const auto& [part, image] : c.worn) EXPECT_TRUE(shows(face(part), image)) << part << " shows " << image;
  EXPECT_TRUE(node(face(c.worn.front().first))->isVisible());
  EXPECT_GT(tick->getNumberOfRunningActions(), 0u) << "the pulse starts again";
  EXPECT_TRUE(scene_->steps().*c.tickFlag);
  EXPECT_TRUE(Animations::isSceneTouchEnable());
  EXPECT_EQ(timesPlayed("sounds/spa/eye-shadows-apply.mp3"), c.lipstickSound ? 1u : 0u);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), 1u);
}

// The first and second entries differ so that the images can only come from the second choice:
// lips5 dresses two lip sprites from lips/5, and earRing6 puts the same image on both ears.
INSTANTIATE_TEST_SUITE_P(
    Palettes, SpaPaletteTest,
    ::testing::Values(SpaPaletteCase{"Lipsticks", kLipsticksIn, "lips2", "lips5",
                                  {{"lips1", "lips/5/1.png"}, {"lips2", "lips/5/2.png"}}, Spa::kLipsLanding,
                                  &Steps::lipstickTick, true},
                      SpaPaletteCase{"Earrings", kEarringsIn, "earRing1", "earRing6",
                                  {{"earRings_1", "earRings/6.png"}, {"earRings_2", "earRings/6.png"}},
                                  Spa::kEarringLanding, &Steps::earringTick, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpaTest, AfterTheEarringTickNoNewChoiceLeadsToASecondPopup) {
  // Plays everything but the last tick, so earRing4 is chosen and has landed, and its image is the
  // one that must survive the later taps.
  reach(kStepCount - 1);
  ASSERT_TRUE(scene_->steps().earringTick);
  tap(centre("tickBtn"));
  advance(0.5f);
  tap(centre("earRing2"));  // while the tick's chain runs
  advance(0.6f);
  EXPECT_FALSE(node("tickBtn")->isVisible());
  // With the 0.5 and 0.6 seconds before, 2.6 seconds have passed since the tick, more than the 1.9
  // its chain needs to bring the popup.
  advance(1.5f);
  ASSERT_NE(scene_->getLevelUp(), nullptr);
  tap(centre("earRing3"));  // under the popup
  advance(0.6f);
  tap(centre("tickBtn"));
  // Longer than a second finale chain of 1.9 seconds, so a second popup would have had time to
  // appear before the count.
  advance(2.5f);

  EXPECT_EQ(timesPlayed(MiniGameFrame::kFinaleSound), 1u);
  EXPECT_TRUE(shows(face("earRings_1"), "earRings/4.png")) << "the confirmed earrings stay";
  int popups = 0;
  // Counts the popups among the scene's children, because getLevelUp() returns a single pointer
  // and could not show that there are two.
  for (stage::Node* child : scene_->getChildren()) popups += dynamic_cast<LevelUp*>(child) != nullptr;
  EXPECT_EQ(popups, 1);
}

// --- the camera ------------------------------------------------------------------------------

TEST_F(SpaTest, APhotoDuringAStepLeavesTheStepGoingOn) {
  start();
  tap(centre("tuzor"));
  advance(1.0f);
  clearRecords();
  tap(stage::Headless::centreOf(scene_->getCamera()));
  EXPECT_EQ(timesPlayed(MiniGameFrame::kCameraSound), 1u);
  EXPECT_FALSE(scene_->getCamera()->isVisible());
  frames(2);  // no renderer here: the capture reports failure and the camera comes back
  EXPECT_TRUE(scene_->getCamera()->isVisible());
  // Brings the time since the tap to 8.8 of the chain's 9 seconds, plus the two frames above; the
  // margin of 0.2 leaves room for them. The next 0.3 seconds carry it past the end, so a chain
  // delayed by the photo would be noticed.
  advance(kSteps[0].chainSeconds - 1.0f - 0.2f);
  EXPECT_FALSE(scene_->steps().tweezer2);
  advance(0.3f);
  EXPECT_TRUE(scene_->steps().tweezer2) << "the tweezer's chain went on";
  EXPECT_FALSE(node(face("eyeBrow1"))->isVisible());
}

// --- the scene files against the chains -------------------------------------------------------

TEST_F(SpaTest, EveryAnimationTheChainsPlayExistsAndFitsItsChain) {
  // The longer limits repeat parts of the chain times in kSteps: 5.6667 is 4 + 1.66666, 2.6667 is
  // 0.83333 + 1.83333, and 3.3333 is the wait after a brush is done. A change to a chain's timing
  // has to be made in both tables.
  const AnimationFit fits[] = {
      {"spa.csb", "btnsCome", 0.5f, 1.2f}, {"spa.csb", "tusorAni1", 0, AnimationFit::kAny},
      {"spa.csb", "tusorWorking1", 4, 5.6667f}, {"spa.csb", "tusorAni2", 0, AnimationFit::kAny},
      {"spa.csb", "tusorWorking2", 4, 5.6667f}, {"spa.csb", "pRemoverAni1", 0, AnimationFit::kAny},
      {"spa.csb", "pRemoverMove1", 0.8333f, 2.6667f}, {"spa.csb", "pRemoverAni2", 0, AnimationFit::kAny},
      {"spa.csb", "pRemoverMove2", 0.8333f, 2.6667f}, {"spa.csb", "brushAni1", 0, AnimationFit::kAny},
      {"spa.csb", "brushMoveBack1", 0.3f, 3.3333f}, {"spa.csb", "stripCome", 0.3f, 1},
      {"spa.csb", "stripMoveToLips", 0.8f, 1}, {"spa.csb", "stripMoveOut", 0.3f, 1},
      {"spa.csb", "brushAni2", 0, AnimationFit::kAny}, {"spa.csb", "brushMoveBack2", 0.3f, 3.3333f},
      {"spa.csb", "btnAni1", 0, AnimationFit::kAny}, {"spa.csb", "gridCome1", 0.3f, 1},
      {"spa.csb", "btnAni2", 0, AnimationFit::kAny}, {"spa.csb", "gridCome2", 0.3f, 1},
      {"cashierForSpa.csb", "breathing", 0, AnimationFit::kAny}, {"cashierForSpa.csb", "ani1", 1, 3.3333f},
      {"curtainsSpa.csb", "curtainsAni", 0, AnimationFit::kAny},
      {"indication.csb", "indication5", 0, AnimationFit::kAny}, {"indication.csb", "indication6", 0, AnimationFit::kAny},
      {"indication.csb", "indication7", 0, AnimationFit::kAny},
  };
  expectAnimationsFit(fits);
}

TEST_F(SpaTest, TheHeldFramesShowWhatTheirStepsNeed) {
  start();
  const stage::Rect screen(0, 0, 960, 640);
  // Touching the screen is enough here; the stricter check that a palette lies wholly inside comes
  // at the end of the test.
  auto onScreen = [&](const std::string& path) { return screen.intersectsRect(node(path)->getBoundingBox()); };
  auto palette = [](const char* prefix) {
    std::vector<std::string> entries;
    for (int k = 1; k <= Spa::kPaletteSize; ++k) entries.push_back(prefix + std::to_string(k));
    return entries;
  };
  struct Held {
    int frame;
    const char* shown;  // a node that must be visible and on the screen, or null
    bool lipsticks, earrings;  // whether those palette entries are on the screen
  };
  // The lipsticks are still on the screen at the earring button's frame, while the earrings must
  // be out of sight in all four frames.
  const Held held[] = {
      {Spa::kWaxBrushingFrame, "brush1", false, false},
      {Spa::kMaskBrushingFrame, "brush2", false, false},
      {Spa::kLipstickGridFrame, "lipStick", false, false},
      {Spa::kEarringGridFrame, "earringBtn", true, false},
  };
  for (const Held& h : held) {
    SCOPED_TRACE("frame " + std::to_string(h.frame));
    // Jumps straight to the held frame, so the pose is checked without playing the steps that lead
    // to it.
    scene_->getSceneTimeline()->gotoFrameAndPause(h.frame);
    frames(1);
    EXPECT_TRUE(node(h.shown)->isVisible() && onScreen(h.shown));
    for (const std::string& e : palette("lips")) EXPECT_EQ(onScreen(e), h.lipsticks) << e;
    for (const std::string& e : palette("earRing")) EXPECT_EQ(onScreen(e), h.earrings) << e;
  }
  // Each palette, once in, lies wholly on the screen.
  for (const auto& [animation, prefix] : {std::pair{"gridCome1", "lips"}, std::pair{"gridCome2", "earRing"}}) {
    scene_->getSceneTimeline()->play(animation, false);
    advance(1.0f);
    for (const std::string& e : palette(prefix)) {
      const stage::Rect box = node(e)->getBoundingBox();
      // Two opposite corners are enough, as the box and the screen are both upright rectangles.
      EXPECT_TRUE(screen.containsPoint(box.origin) && screen.containsPoint({box.getMaxX(), box.getMaxY()})) << e;
    }
  }
}

TEST_F(SpaTest, ChosenEntriesLandOnTheFacePartsThatWearThemAndTheirImagesExist) {
  start();
  // Both corners are converted to world space, so the offsets and scales of the bones above the
  // part are included. The landing points are compared with this box; the part's own position
  // would be relative to its parent.
  auto worldBox = [&](const std::string& path) {
    stage::Node* n = node(path);
    const Vec2 a = n->convertToWorldSpace({0, 0});
    const Vec2 b = n->convertToWorldSpace({n->getContentSize().width, n->getContentSize().height});
    return stage::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
  };
  EXPECT_TRUE(worldBox(face("lips1")).containsPoint(Spa::kLipsLanding));
  EXPECT_TRUE(worldBox(face("earRings_1")).containsPoint(Spa::kEarringLanding));
  EXPECT_NE(node("lips1"), node(face("lips1"))) << "the palette's lips1 is not the face's";
  stage::FileUtils* files = stage::FileUtils::getInstance();
  for (int k = 1; k <= Spa::kPaletteSize; ++k) {
    const std::string n = std::to_string(k);
    // Each number stands for three images; for 1 they are lips/1/1.png, lips/1/2.png and
    // earRings/1.png. An empty full path means the file was not found.
    for (const std::string& image : {"lips/" + n + "/1.png", "lips/" + n + "/2.png", "earRings/" + n + ".png"})
      EXPECT_FALSE(files->fullPathForFilename(image).empty()) << image;
  }
}

// Every step the child takes answers at once: the click as the tool is tapped or picked
// up, or the step's own sound where it has one instead.
TEST_F(SpaTest, EveryStepIsHeardAsItIsTaken) {
  // Left empty, it makes no exception for any of the thirteen steps, the two brush drags included.
  const std::map<int, std::string> ownSound = {};  // step index: what it plays instead of the click
  start();
  const std::vector<std::string> heard = firstSoundsOfSteps(kSteps, kStepCount, [this](const Step& step) {
    playStep(step);
    advance(step.settle);
  });
  expectClickOrOwnSound(heard, ownSound);
}
