// cleaning_test.cpp: mini-game 5, cleaning the cinema hall — the five phases in order with
// the time each chain takes to open the next, the drops into the bin in any order, the
// sponge and brush counters, the four colour layers and the pencils' order, the grid
// choices replaced before the tick, taps during a running chain, the rubbing sound that
// belongs to one contact, and the contract between the code and its scene files.
// Depends on: mini_game_world.h, scenes/cleaning, menus/level_up.h, stage (headless,
//        timelines, particles, sprites).
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "menus/level_up.h"
#include "mini_game_world.h"
#include "scenes/cleaning/game_play_scene_cleaning.h"
#include "stage/glview.h"
#include "stage/headless.h"
#include "stage/particles.h"
#include "stage/sprite.h"
#include "stage/timeline.h"
#include "support/test_names.h"

namespace {

using stage::Vec2;
using Scene = GamePlaySceneCleaning;
using Steps = Scene::Steps;
using Opens = bool (*)(const Steps&);

// One thing the child does: tap `node`, drop it into `target` (the finger goes down on it
// and moves once onto the target), or rub it over `target` for `moves` move events. The
// chain then needs `chainSeconds` before `opens` holds (null: nothing to open; the last
// step ends with the popup).
enum class Act { Tap, Drop, Rub };
// One row of the play-through. playStep() reads node, act, target and moves; the tests and reach()
// do the waiting from chainSeconds, and the test that uses the row calls opens.
struct Step {
  const char* node;
  Act act;
  const char* target;
  // Read only for Act::Rub; a Drop makes its single move whatever stands here, and a Tap makes
  // none, so those rows hold 0.
  int moves;
  float chainSeconds;
  // A plain function pointer, which the lambdas in kSteps convert to because they capture nothing.
  // It must be tested for null before the call.
  Opens opens;
};

// The sum is 4.5333 s, one second longer than the spider's 3.5333 s. The 3.3333 s part is also the
// upper limit that the animation table near the end gives ani1 and springOut.
constexpr float kDustChain = 0.2f + 3.3333f + 1;
constexpr float kSpiderChain = 0.2f + 3.3333f;

// The order is the order of play, and reach(i) replays rows 0 to i - 1, so a row needs all those
// above it. The index constants below and the bare indices 0, 8 and 15 in the busy-tap cases count
// into this table: a row inserted or removed shifts them. The move counts are the exact number
// needed: 236 wears a target down from 255 and 241 fills a colour layer, as the rub and colour
// tests show one move at a time.
const Step kSteps[] = {
    {"btns/button0", Act::Tap, nullptr, 0, 1.3f, [](const Steps& s) { return s.itemReady[0] && s.itemReady[3]; }},
    {"item1", Act::Drop, "basket", 0, 1.5f, nullptr},
    {"item2", Act::Drop, "basket", 0, 1.5f, nullptr},
    {"item3", Act::Drop, "basket", 0, 1.5f, nullptr},
    {"item4", Act::Drop, "basket", 0, 1.5f + 1.2f, [](const Steps& s) { return s.spongeReady; }},
    {"sponge", Act::Rub, "dust", 236, kDustChain, [](const Steps& s) { return s.brushReady; }},
    {"brush", Act::Rub, "spider", 236, kSpiderChain, [](const Steps& s) { return s.chairButton; }},
    {"btns/button2", Act::Tap, nullptr, 0, 1.3f, [](const Steps& s) { return s.firstTool; }},
    {"tuzorBtn", Act::Tap, nullptr, 0, 1 + 2.3333f + 1, [](const Steps& s) { return s.patchButton; }},
    {"patchBtn", Act::Tap, nullptr, 0, 1.1f, nullptr},
    {"patch3", Act::Tap, nullptr, 0, 0.4f, [](const Steps& s) { return s.patchTick; }},
    {"tickBtn", Act::Tap, nullptr, 0, 0, [](const Steps& s) { return s.needleButton; }},
    {"needleBtn", Act::Tap, nullptr, 0, 0.9f + 1.1f, nullptr},
    {"thread2", Act::Tap, nullptr, 0, 0.4f, [](const Steps& s) { return s.threadTick; }},
    {"tickBtn", Act::Tap, nullptr, 0, 0, [](const Steps& s) { return s.needle; }},
    {"needle", Act::Tap, nullptr, 0, 3.8333f + 0.9f + 1, [](const Steps& s) { return s.pictureButton; }},
    {"btns/button3", Act::Tap, nullptr, 0, 1, [](const Steps& s) { return s.pencilReady[0]; }},
    {"pencil1", Act::Rub, "dummy", 241, 1.5f, [](const Steps& s) { return s.pencilReady[1]; }},
    {"pencil2", Act::Rub, "dummy", 241, 1.5f, [](const Steps& s) { return s.pencilReady[2]; }},
    {"pencil3", Act::Rub, "dummy", 241, 1.5f, [](const Steps& s) { return s.pencilReady[3]; }},
    {"pencil4", Act::Rub, "dummy", 241, 1.5f + 1 + 1, [](const Steps& s) { return s.pillowsButton; }},
    {"btns/button4", Act::Tap, nullptr, 0, 1.2f, [](const Steps& s) { return s.pillowReady[0]; }},
    {"pillow1", Act::Tap, nullptr, 0, 2, [](const Steps& s) { return s.pillowReady[1]; }},
    {"pillow2", Act::Tap, nullptr, 0, 2, [](const Steps& s) { return s.pillowReady[2]; }},
    {"pillow3", Act::Tap, nullptr, 0, 2, [](const Steps& s) { return s.pillowReady[3]; }},
    {"pillow4", Act::Tap, nullptr, 0, 4, nullptr},
};
// 26 rows, so the last step has index 25. The cast to int keeps comparisons with the int loop
// counters signed.
constexpr int kStepCount = int(std::size(kSteps));
// Indices into kSteps where a phase's tool first waits for the child.
constexpr int kItemsStep = 1, kSpongeStep = 5, kBrushStep = 6, kPatchGridStep = 10, kThreadGridStep = 13,
              kFirstPencilStep = 17, kPillowsStep = 22;

// Every flag that lets the child start something, but the items' (four at once).
int readyTools(const Steps& s) {
  // Each bool adds 0 or 1, so the result is the number of tools waiting. The items are left out
  // because after the first drop the other three are still ready while its chain runs, and a check
  // for 0 would fail there.
  int n = s.binButton + s.spongeReady + s.brushReady + s.chairButton + s.firstTool + s.patchButton +
          s.needleButton + s.patchTick + s.threadTick + s.needle + s.pictureButton + s.pillowsButton;
  for (bool ready : s.pencilReady) n += ready;
  for (bool ready : s.pillowReady) n += ready;
  return n;
}

}  // namespace

// Fixture shared by the plain tests and, through derived classes, by the parameterised ones. A
// test begins with start() or reach(), which set the scene pointer that steps() and the checks go
// through; after that, time moves only when the test advances it.
class CleaningTest : public MiniGameWorld {
 protected:
  // Mini-game 5 entered, its intro over and touch allowed (the exit menu holds it for 3 s).
  Scene* start() {
    runScreen(Scene::createScene());
    scene_ = runningLayerAs<Scene>();
    // The same scene under the inherited pointer. Both have to be set again for each new scene, or
    // one would still point at the one before.
    game_ = scene_;
    // Past the 3 s hold on touch and also past the 2.5 s after which the bin button becomes ready,
    // so the first row of kSteps can be played at once.
    advance(3.2f);
    return scene_;
  }

  // Returns a reference into the scene, so each call reads the flags as they are at that moment.
  // scene_ must be set first, since it is not checked for null.
  const Steps& steps() const { return scene_->steps(); }

  // Moves a finger that is already down along y = 600, one unit per move starting at x = 180. Ten
  // moves therefore end at (189, 600), the point the rub test expects the tool to be at.
  void moveAway(int moves) {
    for (int i = 0; i < moves; ++i) touchMove({180.0f + i, 600});
  }

  // Only the touch itself: no waiting for the chain, which the caller must do before the next
  // step. A tap is complete in one call, while the other two acts keep the finger down between the
  // moves and lift it at the end.
  void playStep(const Step& step) {
    if (step.act == Act::Tap) return tap(centre(step.node));
    // The centre is looked up at the time of the touch, so the node has to have come to rest, or
    // the finger goes down where it was in passing.
    touchDown(centre(step.node));
    if (step.act == Act::Drop) {
      touchMove(centre(step.target));
    } else {
      rubOn(step.target, step.moves);
    }
    touchUp();
  }

  // Plays the steps before `index`, each followed by its whole chain.
  Scene* reach(int index) {
    // Starts a new scene on each call, so a test may call reach() several times and each phase is
    // played from the beginning. reach(0) is the same as start().
    start();
    for (int i = 0; i < index; ++i) {
      playStep(kSteps[i]);
      // The 0.2 s is slack beyond the chain, so the flag it opens is set before the next step
      // needs it. For a tick button, whose chain is 0, it is the whole wait.
      advance(kSteps[i].chainSeconds + 0.2f);
    }
    return scene_;
  }

  // Counts from the last clearRecords(), or from the beginning if there was none. Earlier phases
  // stop sounds too, so a test either clears first or compares with a count it took before.
  size_t effectStops() const { return audioCallsOf(stage::AudioCall::Kind::StopAllEffects).size(); }

  // Gives an empty string for a null node, a node that is no sprite and a sprite without a
  // texture. The comparison with a file name then fails as a normal expectation instead of
  // crashing.
  static std::string imageOf(stage::Node* n) {
    auto* sprite = dynamic_cast<stage::Sprite*>(n);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
  }
  // Compares only the end of the path, so the folder in front of it does not matter. The size test
  // must come first: with a tail longer than s the subtraction would wrap and compare() would
  // throw.
  static bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  }

  Scene* scene_ = nullptr;
};

// --- the whole game in order -------------------------------------------------------------

TEST_F(CleaningTest, PhasesRunInOrderEachOpenedByTheChainBeforeIt) {
  start();
  ASSERT_TRUE(steps().binButton);
  for (int i = 0; i < kStepCount; ++i) {
    const Step& step = kSteps[i];
    // Numbered from 1, so a failure reported on step 6 belongs to index 5 of kSteps.
    SCOPED_TRACE("step " + std::to_string(i + 1) + " on " + step.node);
    // Playable with a mouse: what the child touches is drawn there, on the screen (the
    // sponge waits hidden on its button, whose icon is what the child sees).
    stage::Node* touched = node(step.node);
    // An assertion, not an expectation, because the lines below dereference the node.
    ASSERT_NE(touched, nullptr);
    const std::string shownBy = std::string(step.node) == "sponge" ? "btns/button1/item0" : step.node;
    stage::Node* shown = node(shownBy);
    // A node is drawn only if its parents are visible too, so the check climbs to the root and
    // names the one that is hidden.
    for (stage::Node* n = shown; n; n = n->getParent()) EXPECT_TRUE(n->isVisible()) << n->getName();
    EXPECT_TRUE(stage::Rect(0, 0, 960, 640).containsPoint(centre(step.node)));
    EXPECT_GT(touched->getBoundingBox().size.width, 0) << "a box the finger can find";
    // For the sponge this compares two different nodes: the centre of the icon the child aims at
    // has to lie in the box of the hidden sponge.
    EXPECT_TRUE(touched->getBoundingBox().containsPoint(centre(shownBy)));
    EXPECT_FALSE(scene_->getHandPointer()->isVisible()) << "the frame's hand is never shown here";
    EXPECT_FALSE(scene_->getCamera()->isVisible()) << "no photo in this scene";

    playStep(step);
    // Short chains cannot be looked at 0.1 s before their end. The two tick buttons have a chain
    // of 0 and open the next tool at once, so readyTools() would rightly not be 0. The shortest
    // chain checked here is 0.4 s.
    if (step.chainSeconds >= 0.3f) {
      EXPECT_EQ(readyTools(steps()), 0) << "no tool reacts while the chain runs";
      // The two waits bracket the opening. For a chain of 1.3 s the flag must still be off at 1.2
      // s and on at 1.5 s.
      advance(step.chainSeconds - 0.1f);
      if (step.opens) {
        EXPECT_FALSE(step.opens(steps())) << "opened too early";
      } else if (i == kStepCount - 1) {
        // The last row has no flag to open, so the popup takes its place: absent 0.1 s before the
        // 4 s are over, present after the loop.
        EXPECT_EQ(scene_->getLevelUp(), nullptr) << "the popup came too early";
      }
      advance(0.3f);
    } else {
      // Makes the total wait chainSeconds + 0.2 s here as well, the same as in the branch above
      // and in reach().
      advance(0.2f);
    }
    if (step.opens) {
      EXPECT_TRUE(step.opens(steps())) << "not opened by the chain";
    }
  }
  // Fatal on null, since the next line reads the popup's scene number.
  ASSERT_NE(scene_->getLevelUp(), nullptr);
  EXPECT_EQ(scene_->getLevelUp()->getSceneNumber(), Scene::kSceneNumber);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kFinaleSound), 1u);
  EXPECT_FLOAT_EQ(scene_->getHomeButton()->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(scene_->getNextButton()->getScale(), 0.0f);
}

TEST_F(CleaningTest, IntroPlaysTheStartVoiceAndCallsTheBinButtonAfter2point5Seconds) {
  // start() cannot be used, because it runs on past the moment under test. The scene is set up by
  // hand, with both pointers, and the checks before the first advance() see it as it was created.
  runScreen(Scene::createScene());
  scene_ = runningLayerAs<Scene>();
  game_ = scene_;
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(opacity("scenery/color" + std::to_string(n)), 0) << n;
  EXPECT_FALSE(node("gridChair/patch")->isVisible());
  EXPECT_FALSE(node("needle/thread")->isVisible());
  EXPECT_FALSE(node("selecItem")->isVisible());
  EXPECT_FALSE(node("tickBtn")->isVisible());
  for (const char* particles : {"bubble", "dustparticle"})
    EXPECT_FALSE(dynamic_cast<stage::ParticleSystem*>(node(particles))->isActive()) << particles;
  EXPECT_EQ(scene_->getIndication()->getLocalZOrder(), 1);
  // 2.4 s and then 2.6 s lie on either side of the 2.5 s, so both an early and a late start of the
  // voice are caught.
  advance(2.4f);
  EXPECT_FALSE(steps().binButton);
  EXPECT_EQ(timesPlayed("sounds/cleaning/speaking/start.mp3"), 0u);
  advance(0.2f);
  EXPECT_TRUE(steps().binButton);
  EXPECT_EQ(timesPlayed("sounds/cleaning/speaking/start.mp3"), 1u);
  EXPECT_TRUE(scene_->girlTimeline()->isPlaying());
  EXPECT_TRUE(scene_->panelTimeline()->isPlaying());
}

// --- phase 1: the bin ----------------------------------------------------------------------

struct DropOrder {
  const char* name;
  int order[4];  // item numbers, in the order they go into the bin
};

// GoogleTest finds this overload by the argument's type and prints the case by name. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const DropOrder& c, std::ostream* os) { *os << c.name; }

// The parameter interface is added to the fixture, so TEST_P bodies have GetParam() beside
// start(), reach() and the other helpers.
class CleaningDropTest : public CleaningTest, public ::testing::WithParamInterface<DropOrder> {};

// The flags are indexed from 0 and the items named from 1, hence item - 1. Each round drops one
// item and waits out its chain, so the chains here do not overlap; another test covers drops in
// quick succession.
TEST_P(CleaningDropTest, AnyOrderFillsTheBinAndOnlyTheFourthDropOpensTheSponge) {
  reach(kItemsStep);
  for (int i = 0; i < 4; ++i) {
    const int item = GetParam().order[i];
    const std::string name = "item" + std::to_string(item);
    SCOPED_TRACE(name);
    touchDown(centre(name));
    EXPECT_TRUE(steps().itemDragging[item - 1]);
    touchMove({centre("basket").x + 300, 600});  // on the way, outside the bin
    EXPECT_TRUE(node(name)->isVisible());
    touchMove(centre("basket"));  // in: dropped while the finger is still down
    EXPECT_FALSE(node(name)->isVisible());
    EXPECT_EQ(steps().itemsInBin, i + 1);
    EXPECT_FALSE(steps().itemReady[item - 1]);
    EXPECT_TRUE(endsWith(imageOf(node("itemDrop")), "cleaning/" + std::to_string(item) + ".png"));
    touchUp();
    // Longer than the 1.5 s of one drop's chain. After the fourth drop the sponge needs 2.7 s: it
    // is still closed here at 1.6 s and open after the further 1.2 s, at 2.8 s.
    advance(1.6f);
    EXPECT_EQ(steps().spongeReady, false) << "the sponge waits for the bin to go";
  }
  advance(1.2f);
  EXPECT_TRUE(steps().spongeReady);
  EXPECT_EQ(timesPlayed("sounds/cleaning/speaking/drop2.mp3"), 1u);
  // Nothing was cleared since the scene began, so the count covers all four drops: one sound for
  // each.
  EXPECT_EQ(timesPlayed("sounds/cleaning/dust-bin-items.mp3"), 4u);
}

// The last argument turns each case into part of the test's name. GoogleTest accepts only letters,
// digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Orders, CleaningDropTest,
                         ::testing::Values(DropOrder{"InOrder", {1, 2, 3, 4}}, DropOrder{"Backwards", {4, 3, 2, 1}},
                                           DropOrder{"Mixed", {3, 1, 4, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CleaningTest, AnItemLetGoOutsideTheBinGoesHomeAndPulsesAgain) {
  reach(kItemsStep);
  touchDown(centre("item2"));
  touchMove({700, 560});
  touchUp();
  EXPECT_FALSE(steps().itemDragging[1]);
  EXPECT_TRUE(steps().itemReady[1]);
  // Checked before any time passes: the hall is put on this frame by the release itself, not by
  // the flight home.
  EXPECT_EQ(scene_->getSceneTimeline()->getCurrentFrame(), Scene::kItemBackFrame);
  advance(0.3f);
  EXPECT_TRUE(node("item2")->getPosition().distance(Scene::kItemHomes[1]) < 0.01f);
  // The item is already home here, so actions still running on it after another second are not the
  // return flight.
  advance(1.0f);
  EXPECT_NE(node("item2")->getNumberOfRunningActions(), 0u) << "it calls the child again";
  EXPECT_EQ(steps().itemsInBin, 0);
}

// Four chains overlap here. The bin must be closed and the sponge offered by one of them alone;
// the 3 s leave time for the 2.7 s of the last, and the voice played twice would show a second
// one.
TEST_F(CleaningTest, TwoDropsCloseTogetherOpenTheSpongePhaseOnce) {
  reach(kItemsStep);
  for (int item = 1; item <= 4; ++item) {
    touchDown(centre("item" + std::to_string(item)));
    touchMove(centre("basket"));
    touchUp();
    frames(3);  // all four within the 1.5 s of the first chain
  }
  advance(3.0f);
  EXPECT_TRUE(steps().spongeReady);
  EXPECT_EQ(timesPlayed("sounds/cleaning/speaking/drop2.mp3"), 1u);
}

// --- phase 2: the sponge and the brush --------------------------------------------------------

struct RubCase {
  const char* name;
  int step;  // index in kSteps
  const char* tool;
  const char* target;
  const char* sound;
  const char* particles;
  // A pointer to a member of Steps, read as steps().*c.ready, so one test body can watch a
  // different flag for each tool.
  bool Steps::*ready;
  Vec2 home;
};

void PrintTo(const RubCase& c, std::ostream* os) { *os << c.name; }

class CleaningRubTest : public CleaningTest, public ::testing::WithParamInterface<RubCase> {};

// Each move over the target takes 1 from its opacity: 255 - 235 = 20, which is not enough, and the
// next move ends the work and sets the opacity straight to 0.
TEST_P(CleaningRubTest, WearsOnlyWhileTheBoxesOverlapAndThe236thMoveCompletes) {
  const RubCase& c = GetParam();
  reach(c.step);
  ASSERT_TRUE(steps().*c.ready);
  ASSERT_EQ(opacity(c.target), 255);
  touchDown(centre(c.tool));
  moveAway(10);
  EXPECT_EQ(opacity(c.target), 255);
  EXPECT_TRUE(node(c.tool)->getPosition().distance({189, 600}) < 0.01f) << "the tool follows the finger";
  EXPECT_EQ(timesPlayed(c.sound), 0u);

  rubOn(c.target, 235);
  EXPECT_EQ(opacity(c.target), 20);
  EXPECT_TRUE(steps().*c.ready) << "20 is not done yet";
  EXPECT_TRUE(dynamic_cast<stage::ParticleSystem*>(node(c.particles))->isActive());
  // The counts that follow must belong to the last move only. In the brush case the sponge has
  // already played the completion sound and stopped its own.
  clearRecords();
  rubOn(c.target, 1);
  EXPECT_FALSE(steps().*c.ready);
  EXPECT_EQ(opacity(c.target), 0);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), 1u);
  // The finger is still down, so this stop comes from finishing the work and not from letting go.
  EXPECT_EQ(effectStops(), 1u);
  EXPECT_FALSE(steps().scrubSound);
  EXPECT_FALSE(dynamic_cast<stage::ParticleSystem*>(node(c.particles))->isActive());
  touchUp();
}

// Wear is kept on the target and not in the contact: 40 moves leave 255 - 40 = 215, and the first
// move of a second contact makes it 214.
TEST_P(CleaningRubTest, LetGoHalfwayTheToolGoesHomeTheTargetKeepsItsOpacity) {
  const RubCase& c = GetParam();
  reach(c.step);
  touchDown(centre(c.tool));
  rubOn(c.target, 40);
  touchUp();
  EXPECT_EQ(opacity(c.target), 215);
  EXPECT_TRUE(steps().*c.ready) << "the tool can be taken up again";
  EXPECT_FALSE(dynamic_cast<stage::ParticleSystem*>(node(c.particles))->isActive());
  advance(1.0f);
  EXPECT_TRUE(node(c.tool)->getPosition().distance(c.home) < 0.5f);
  touchDown(centre(c.tool));
  rubOn(c.target, 1);
  EXPECT_EQ(opacity(c.target), 214) << "the next contact goes on from there";
  touchUp();
}

// The rubbing sound starts once per contact, runs on while the finger stays down (also off
// the target), and stops when it lifts; the next contact starts it again.
TEST_P(CleaningRubTest, TheRubbingSoundBelongsToTheContact) {
  const RubCase& c = GetParam();
  reach(c.step);
  touchDown(centre(c.tool));
  rubOn(c.target, 3);
  moveAway(3);
  rubOn(c.target, 3);
  ASSERT_EQ(timesPlayed(c.sound), 1u);
  for (const stage::AudioCall& call : audioCallsOf(stage::AudioCall::Kind::PlayEffect)) {
    if (call.path == c.sound) {
      EXPECT_TRUE(call.loop);
    }
  }
  EXPECT_TRUE(steps().scrubSound);
  // The starting count is taken here because the phases before this one have stopped sounds as
  // well; only the difference of one belongs to this release.
  const size_t stops = effectStops();
  touchUp();
  EXPECT_FALSE(steps().scrubSound);
  EXPECT_EQ(effectStops(), stops + 1);
  advance(1.0f);
  touchDown(centre(c.tool));
  rubOn(c.target, 1);
  EXPECT_EQ(timesPlayed(c.sound), 2u);
  touchUp();
}

// The finger takes the tool again two frames after the release, while it is still flying back. If
// that flight went on, it would pull the tool from the finger, and the sponge would be hidden at
// the end of it; the 1.5 s are longer than the way home, so either would show.
TEST_P(CleaningRubTest, PickedUpAgainOnItsWayHomeTheToolStaysUnderTheFinger) {
  const RubCase& c = GetParam();
  reach(c.step);
  touchDown(centre(c.tool));
  rubOn(c.target, 5);
  touchUp();
  frames(2);
  touchDown(centre(c.tool));
  const Vec2 finger = centre(c.target);
  touchMove(finger);
  advance(1.5f);
  EXPECT_TRUE(node(c.tool)->getPosition().distance(finger) < 0.01f);
  EXPECT_TRUE(node(c.tool)->isVisible());
  touchUp();
}

// Each row ties a tool to its step, target, sound, particles, flag and home. Both tools have to
// obey the same rules, so a difference between them fails under its own name.
INSTANTIATE_TEST_SUITE_P(
    Rubs, CleaningRubTest,
    ::testing::Values(RubCase{"Sponge", kSpongeStep, "sponge", "dust", "sounds/cleaning/water-clean.mp3", "bubble",
                              &Steps::spongeReady, Scene::kSpongeHome},
                      RubCase{"Brush", kBrushStep, "brush", "spider", "sounds/cleaning/dust-clean.mp3", "dustparticle",
                              &Steps::brushReady, Scene::kBrushHome}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CleaningTest, TheSpongeShowsInsteadOfItsIconWhileHeld) {
  reach(kSpongeStep);
  stage::Node* icon = node("btns/button1/item0");
  EXPECT_FALSE(node("sponge")->isVisible());
  touchDown(centre("sponge"));
  EXPECT_TRUE(node("sponge")->isVisible());
  EXPECT_FALSE(icon->isVisible());
  touchUp();
  // The swap back is not checked at the release: the sponge flies home first and the icon returns
  // after that.
  advance(0.3f);
  EXPECT_FALSE(node("sponge")->isVisible());
  EXPECT_TRUE(icon->isVisible());
}

TEST_F(CleaningTest, AfterTheSpiderTheBrushLeavesToTheLeftAndStaysAway) {
  reach(kBrushStep);
  touchDown(centre("brush"));
  rubOn("spider", 236);
  touchUp();
  advance(0.3f);
  EXPECT_TRUE(node("brush")->getPosition().distance(Scene::kBrushExit) < 0.01f);
  EXPECT_LT(node("brush")->getBoundingBox().getMaxX(), 0) << "off the screen";
  // With the 0.3 s before it this passes the end of the spider's chain, so the chair button is
  // ready for the tap.
  advance(kSpiderChain);
  tap(centre("btns/button2"));  // the chair close-up plays the hall timeline again
  advance(1.5f);
  EXPECT_LT(node("brush")->getBoundingBox().getMaxX(), 0);
}

TEST_F(CleaningTest, ACancelledTouchIsHandledAsAnEndedOne) {
  reach(kSpongeStep);
  touchDown(centre("sponge"));
  rubOn("dust", 10);
  // The cancel goes to the view directly and so needs view coordinates, while the other touches
  // here are given in design ones. It must also carry the same touch id as the finger that is
  // down, or it would end a different touch.
  const Vec2 at = headless().designToView(centre("dust"));
  headless().view()->handleTouchCancel(stage::Headless::kTouchId, at.x, at.y);
  EXPECT_FALSE(steps().spongeHeld);
  EXPECT_FALSE(steps().scrubSound);
  advance(0.3f);
  EXPECT_FALSE(node("sponge")->isVisible());
  // The ten moves before the cancel still count: 255 - 10 = 245.
  EXPECT_EQ(opacity("dust"), 245);
}

// --- phase 3: the chair ------------------------------------------------------------------------

struct GridCase {
  const char* name;
  int step;  // index in kSteps of the grid's first choice
  // Only the beginning of the node's name; the test adds the number of the cell, 2 or 5.
  const char* cell;
  const char* prefix;  // the cells' images
  const char* receiver;
  // The flag that lets the tick button work for this grid. Both grids share the one tickBtn node,
  // so the flag tells whose choice it confirms.
  bool Steps::*tick;
  Vec2 target;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class CleaningGridTest : public CleaningTest, public ::testing::WithParamInterface<GridCase> {};

// The receiver takes the picture of the last accepted choice: cell 2, then cell 5, which stays
// after the tick. The tap on 5 made during the first flight must leave no trace, so the picture is
// still 2.png when the flight ends.
TEST_P(CleaningGridTest, ACellTouchedAgainBeforeTheTickReplacesTheChoice) {
  const GridCase& c = GetParam();
  reach(c.step);
  clearRecords();
  tap(centre(std::string(c.cell) + "2"));
  EXPECT_FALSE(Scene::isSceneTouchEnable()) << "no touch while the choice flies";
  frames(3);
  EXPECT_TRUE(node("selecItem")->isVisible());
  tap(centre(std::string(c.cell) + "5"));  // refused: still flying
  // Enough for the 0.4 s a choice needs to land, which also gives touch back.
  advance(0.5f);
  EXPECT_TRUE(Scene::isSceneTouchEnable());
  EXPECT_FALSE(node("selecItem")->isVisible());
  EXPECT_TRUE(node("selecItem")->getPosition().distance(c.target) < 0.01f);
  EXPECT_TRUE(node(c.receiver)->isVisible());
  EXPECT_TRUE(endsWith(imageOf(node(c.receiver)), std::string(c.prefix) + "2.png"));
  EXPECT_TRUE(steps().*c.tick);
  EXPECT_TRUE(node("tickBtn")->isVisible());

  tap(centre(std::string(c.cell) + "5"));
  EXPECT_FALSE(steps().*c.tick) << "the tick waits for the new choice";
  advance(0.5f);
  EXPECT_TRUE(endsWith(imageOf(node(c.receiver)), std::string(c.prefix) + "5.png"));
  EXPECT_TRUE(steps().*c.tick);
  // Two accepted choices, two sounds. A third would mean that the refused tap had started
  // something.
  EXPECT_EQ(timesPlayed("sounds/expressions/4.mp3"), 2u);

  tap(centre("tickBtn"));
  EXPECT_FALSE(node("tickBtn")->isVisible());
  EXPECT_FALSE(steps().*c.tick);
  advance(0.2f);
  EXPECT_TRUE(endsWith(imageOf(node(c.receiver)), std::string(c.prefix) + "5.png")) << "the last choice holds";
}

INSTANTIATE_TEST_SUITE_P(Grids, CleaningGridTest,
                         ::testing::Values(GridCase{"Patch", kPatchGridStep, "patch", "patches/", "gridChair/patch",
                                                    &Steps::patchTick, Scene::kPatchTarget},
                                           GridCase{"Thread", kThreadGridStep, "thread", "threads/", "needle/thread",
                                                    &Steps::threadTick, Scene::kThreadTarget}),
                         [](const auto& info) { return std::string(info.param.name); });

// reach() is called three times and plays a new scene up to each point, so the three looks do not
// depend on one another.
TEST_F(CleaningTest, TheGridsAreOffTheScreenWhenTheirChoiceIsNotAsked) {
  auto cellsOnScreen = [this](const char* prefix) {
    int n = 0;
    // Counts a cell as on the screen if its left edge is before x = 960, the right edge of the
    // design area. A parked grid must lie wholly beyond that.
    for (int k = 1; k <= 6; ++k) n += node(prefix + std::to_string(k))->getBoundingBox().getMinX() < 960;
    return n;
  };
  reach(kPatchGridStep);
  EXPECT_EQ(cellsOnScreen("patch"), 6);
  EXPECT_EQ(cellsOnScreen("thread"), 0);
  reach(kThreadGridStep);
  EXPECT_EQ(cellsOnScreen("patch"), 0) << "gone once the patch is confirmed";
  EXPECT_EQ(cellsOnScreen("thread"), 6);
  reach(kFirstPencilStep);
  EXPECT_EQ(cellsOnScreen("patch") + cellsOnScreen("thread"), 0);
}

// --- taps during a running chain ------------------------------------------------------------

struct BusyCase {
  const char* name;
  // The step must have an opens function, because the test calls it without a null check. Rows 0,
  // 8, 15 and 23 have one; rows such as the item drops 1 to 3 do not.
  int step;  // index in kSteps of the tap
  const char* sound;  // played by that step's chain
  size_t times;
};

void PrintTo(const BusyCase& c, std::ostream* os) { *os << c.name; }

class CleaningBusyTest : public CleaningTest, public ::testing::WithParamInterface<BusyCase> {};

// The second tap comes two frames after the first, inside the chain. One selection sound shows it
// was ignored, and the count of the chain's own sound shows that no second chain ran behind the
// first.
TEST_P(CleaningBusyTest, ATapOnTheToolWhileItsChainRunsDoesNothing) {
  const BusyCase& c = GetParam();
  const Step& step = kSteps[c.step];
  reach(c.step);
  clearRecords();
  tap(centre(step.node));
  frames(2);
  tap(centre(step.node));
  EXPECT_EQ(timesPlayed(MiniGameFrame::kSelectionSound), 1u) << "the second tap started nothing";
  advance(step.chainSeconds + 0.2f);
  EXPECT_EQ(timesPlayed(c.sound), c.times);
  EXPECT_TRUE(step.opens(steps()));
}

// The times are those of a single chain. The bin button's chain plays its sound four times by
// itself, so a chain started twice would give eight.
INSTANTIATE_TEST_SUITE_P(Taps, CleaningBusyTest,
                         ::testing::Values(BusyCase{"BinButton", 0, "sounds/cleaning/dirty-items-in-bin.mp3", 4},
                                           BusyCase{"FirstTool", 8, "sounds/cleaning/flower-join.mp3", 1},
                                           BusyCase{"Needle", 15, MiniGameFrame::kCompletionSound, 1},
                                           BusyCase{"Pillow", kPillowsStep + 1, "sounds/cleaning/flower-join.mp3", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// No selection sound may be heard, and after 2 s no tool may have become ready. The four items are
// waiting all the while, but readyTools() does not count them.
TEST_F(CleaningTest, ToolsOfLaterPhasesDoNothingBeforeTheirTime) {
  reach(kItemsStep);
  clearRecords();
  for (const char* tool : {"btns/button1", "btns/button2", "btns/button3", "btns/button4", "sponge"}) tap(centre(tool));
  advance(2.0f);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kSelectionSound), 0u);
  EXPECT_EQ(readyTools(steps()), 0);
}

// --- phase 4: the picture --------------------------------------------------------------------

class CleaningColourTest : public CleaningTest, public ::testing::WithParamInterface<int> {};

TEST_P(CleaningColourTest, ALayerGainsOnePerMoveInsideThePictureAndThe241stFinishesIt) {
  const int n = GetParam();  // 1 … 4
  const std::string pencil = "pencil" + std::to_string(n), layer = "scenery/color" + std::to_string(n);
  // Pencil n is step 17 + n - 1, so for n = 3 the steps up to pencil2 are played and the first two
  // layers are full.
  reach(kFirstPencilStep + n - 1);
  ASSERT_TRUE(steps().pencilReady[n - 1]);
  touchDown(centre(pencil));
  EXPECT_EQ(scene_->getSceneTimeline()->getCurrentFrame(), Scene::kPencilFrames[n - 1]);
  EXPECT_FALSE(scene_->getSceneTimeline()->isPlaying());
  moveAway(20);
  EXPECT_EQ(opacity(layer), 0) << "only inside the picture";
  // The layer gains 1 per move: 120 here and 120 in the second contact make 240, still unfinished.
  // One more move completes it and sets it to 255 instead of 241.
  rubOn("dummy", 120);
  touchUp();
  EXPECT_EQ(opacity(layer), 120) << "kept when the finger lifts";
  advance(1.0f);
  EXPECT_TRUE(node(pencil)->getPosition().distance(Scene::kPencilHomes[n - 1]) < 0.5f);
  touchDown(centre(pencil));
  rubOn("dummy", 120);
  EXPECT_EQ(opacity(layer), 240);
  EXPECT_TRUE(steps().pencilColouring[n - 1]) << "240 is not done yet";
  clearRecords();
  rubOn("dummy", 1);
  EXPECT_EQ(opacity(layer), 255);
  EXPECT_FALSE(steps().pencilReady[n - 1]);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), 1u);
  EXPECT_EQ(effectStops(), 1u);
  touchUp();
  // Layers before this one must stay full and those after it untouched. For n = 3, layers 1 and 2
  // are at 255 and layer 4 is at 0.
  for (int other = 1; other <= 4; ++other) {
    if (other != n) {
      EXPECT_EQ(opacity("scenery/color" + std::to_string(other)), other < n ? 255 : 0) << other;
    }
  }
  advance(0.3f);
  EXPECT_TRUE(node(pencil)->getPosition().distance(Scene::kPencilHomes[n - 1]) < 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Layers, CleaningColourTest, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Layer" + std::to_string(info.param); });

TEST_F(CleaningTest, TheStrokesOfALayerShowOneAfterAnotherAsItFills) {
  reach(kFirstPencilStep);
  stage::Node* layer = node("scenery/color1");
  // Counts the children that are switched on. The layer's opacity says nothing about this, so the
  // strokes are counted apart from it.
  auto shown = [layer] {
    int k = 0;
    for (stage::Node* stroke : layer->getChildren()) k += stroke->isVisible();
    return k;
  };
  const int strokes = int(layer->getChildrenCount());
  // With a single stroke the test would contradict itself: one shown after the first move, but 1 /
  // 2 = 0 expected halfway.
  ASSERT_GT(strokes, 1);
  EXPECT_EQ(shown(), 0);
  touchDown(centre("pencil1"));
  rubOn("dummy", 1);
  EXPECT_EQ(shown(), 1);
  // The moves add up to 1, 120 and 241: the first stroke, half of them rounded down, and the full
  // layer.
  rubOn("dummy", 119);
  EXPECT_EQ(shown(), strokes / 2);
  rubOn("dummy", 121);
  EXPECT_EQ(shown(), strokes);
  touchUp();
}

// Taken out of turn, pencil 2 must change neither its own layer nor the one whose turn it is.
// After its layer is full, pencil 1 must not start again although the picture is still open for
// colouring.
TEST_F(CleaningTest, PencilsColourInOrderAndAFinishedPencilCannotBeTakenAgain) {
  reach(kFirstPencilStep);
  touchDown(centre("pencil2"));  // not its turn
  EXPECT_FALSE(steps().pencilColouring[1]);
  rubOn("dummy", 10);
  touchUp();
  EXPECT_EQ(opacity("scenery/color2"), 0);
  EXPECT_EQ(opacity("scenery/color1"), 0);

  touchDown(centre("pencil1"));
  rubOn("dummy", 241);
  touchUp();
  advance(1.6f);
  ASSERT_TRUE(steps().pencilReady[1]);
  touchDown(centre("pencil1"));  // done with its layer
  EXPECT_FALSE(steps().pencilColouring[0]);
  touchUp();
  touchDown(centre("pencil2"));
  rubOn("dummy", 5);
  touchUp();
  EXPECT_EQ(opacity("scenery/color2"), 5);
  EXPECT_EQ(opacity("scenery/color1"), 255);
}

// The sound starts on the first move inside the picture, not when the pencil is picked up, so a
// contact that never gets there has nothing to stop. Leaving the picture and coming back within
// one contact does not start it again.
TEST_F(CleaningTest, TheColouringSoundStopsWhenTheFingerLifts) {
  reach(kFirstPencilStep);
  clearRecords();
  touchDown(centre("pencil1"));
  moveAway(3);
  touchUp();
  EXPECT_EQ(effectStops(), 0u) << "nothing to stop: the pencil never touched the picture";
  touchDown(centre("pencil1"));
  rubOn("dummy", 5);
  moveAway(3);
  rubOn("dummy", 5);
  EXPECT_EQ(timesPlayed("sounds/cleaning/Pencil Sounds.mp3"), 1u);
  touchUp();
  EXPECT_EQ(effectStops(), 1u);
  EXPECT_FALSE(steps().scrubSound);
  advance(1.0f);
  touchDown(centre("pencil1"));
  rubOn("dummy", 1);
  EXPECT_EQ(timesPlayed("sounds/cleaning/Pencil Sounds.mp3"), 2u);
  touchUp();
}

// --- the scene files against the chains ---------------------------------------------------------

TEST_F(CleaningTest, EveryAnimationTheChainsPlayExistsAndFitsItsChain) {
  constexpr float kAny = AnimationFit::kAny;
  // Each row gives a scene file, an animation in it and two limits in seconds. The upper ones
  // follow the waits of the chains: needleWork has 3.8333, the first part of the needle step's
  // time. The table is kept by hand, so a new animation or a changed wait needs its row changed as
  // well.
  const AnimationFit fits[] = {
      {"cleaning.csb", "basketCome", 0.5f, 1.3f}, {"cleaning.csb", "baksetClose", 0.5f, 1.5f},
      {"cleaning.csb", "basketGo", 0.5f, 1.2f}, {"cleaning.csb", "brushCome", 0.3f, 1},
      {"cleaning.csb", "brushAni", 0, kAny}, {"cleaning.csb", "chairScreenCome", 0.5f, 1.3f},
      {"cleaning.csb", "btnAni1", 0, kAny}, {"cleaning.csb", "springOut", 1, 3.3333f},
      {"cleaning.csb", "btnAni3", 0, kAny}, {"cleaning.csb", "patchGridCome", 0.3f, 1.5f},
      {"cleaning.csb", "btnAni2", 0, kAny}, {"cleaning.csb", "needleCome", 0.3f, 0.9f},
      {"cleaning.csb", "needleGridCome", 0.3f, 1.5f}, {"cleaning.csb", "needleAni", 0, kAny},
      {"cleaning.csb", "needleWork", 2, 3.8333f}, {"cleaning.csb", "stitchingDone", 0.5f, 1},
      {"cleaning.csb", "sceneryCome", 0.5f, 1}, {"cleaning.csb", "sceneryOnWall", 0.5f, 1},
      {"cleaning.csb", "pencilAni1", 0, kAny}, {"cleaning.csb", "pencilAni2", 0, kAny},
      {"cleaning.csb", "pencilAni3", 0, kAny}, {"cleaning.csb", "pencilAni4", 0, kAny},
      {"cleaning.csb", "pillowBasketCome", 0.5f, 1.2f}, {"cleaning.csb", "basketGoes", 0.5f, 2},
      {"cleaning.csb", "pillowAni1", 0, kAny}, {"cleaning.csb", "pillowAni2", 0, kAny},
      {"cleaning.csb", "pillowAni3", 0, kAny}, {"cleaning.csb", "pillowAni4", 0, kAny},
      {"cleaning.csb", "pillowMove1", 0.5f, 1}, {"cleaning.csb", "pillowMove2", 0.5f, 1},
      {"cleaning.csb", "pillowMove3", 0.5f, 1}, {"cleaning.csb", "pillowMove4", 0.5f, 1},
      {"cashierForCleaning.csb", "breathing", 0, kAny}, {"cashierForCleaning.csb", "ani1", 1, 3.3333f},
      {"btnsForCleaning.csb", "btnAni1", 0, kAny}, {"btnsForCleaning.csb", "btnAni2", 0, kAny},
      {"btnsForCleaning.csb", "btnAni3", 0, kAny}, {"btnsForCleaning.csb", "btnAni4", 0, kAny},
      {"btnsForCleaning.csb", "btnAni5", 0, kAny},
      {"indication.csb", "indication8", 0, kAny}, {"indication.csb", "indication9", 0, kAny},
      {"indication.csb", "indication26", 0, kAny}, {"indication.csb", "indication10", 0, kAny},
  };
  expectAnimationsFit(fits);
}

// The frames the code holds the hall on show the phase whose tool is in the child's hand.
TEST_F(CleaningTest, TheHeldFramesShowTheirPhase) {
  start();
  stage::Timeline* hall = scene_->getSceneTimeline();
  // A node scaled to nothing counts as off the screen even if its box touches it, since the child
  // would see nothing there.
  auto onScreen = [this](const char* name) {
    return node(name)->getBoundingBox().intersectsRect(stage::Rect(0, 0, 960, 640)) && node(name)->getScale() > 0;
  };
  // The timeline is moved straight to each frame with no steps played, so what is checked is the
  // scene file's own content at that frame.
  for (int frame : {Scene::kItemBackFrame, Scene::kItemHeldFrame}) {
    hall->gotoFrameAndPause(frame);
    EXPECT_TRUE(onScreen("basket")) << frame;
    EXPECT_FALSE(onScreen("brush")) << frame;
    EXPECT_FALSE(onScreen("scenery")) << frame;
  }
  hall->gotoFrameAndPause(Scene::kBrushHeldFrame);
  EXPECT_TRUE(node("brush")->getPosition().distance(Scene::kBrushHome) < 0.01f);
  EXPECT_FALSE(onScreen("basket"));
  EXPECT_FALSE(onScreen("scenery"));
  for (int n = 0; n < 4; ++n) {
    hall->gotoFrameAndPause(Scene::kPencilFrames[n]);
    SCOPED_TRACE(n + 1);
    const stage::Rect picture = node("scenery")->getBoundingBox(), area = node("dummy")->getBoundingBox();
    // Both boxes are upright rectangles, so containing two opposite corners means containing the
    // whole area.
    EXPECT_TRUE(picture.containsPoint(area.origin) &&
                picture.containsPoint({area.getMaxX(), area.getMaxY()})) << "the picture covers its hit area";
    EXPECT_FALSE(onScreen("brush"));
    EXPECT_FALSE(onScreen("gridChair"));
    for (int p = 1; p <= 4; ++p) EXPECT_FLOAT_EQ(node("pencil" + std::to_string(p))->getScale(), 1) << p;
  }
}

// Every step the child takes answers at once: the click as the tool is tapped or picked
// up, or the step's own sound where it has one instead.
TEST_F(CleaningTest, EveryStepIsHeardAsItIsTaken) {
  // Empty, so no step is excused: all of them must answer with the click. A step given a sound of
  // its own would be entered here under its index in kSteps.
  const std::map<int, std::string> ownSound = {};  // step index: what it plays instead of the click
  start();
  // The callback takes the step and lets 0.1 s pass. It does not wait for step.chainSeconds
  // itself.
  const std::vector<std::string> heard = firstSoundsOfSteps(kSteps, kStepCount, [this](const Step& step) {
    playStep(step);
    advance(0.1f);
  });
  expectClickOrOwnSound(heard, ownSound);
}
