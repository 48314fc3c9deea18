// hair_style_test.cpp: mini-game 4, the hair salon — the sixteen steps in order with the
// time each chain takes to open the next, the towel's and the colour brush's counters and
// the towel sound they share, the tools let go short of "rect", the style grid (no cell,
// the last of two cells, the tick while hidden, before it has landed and tapped twice),
// and the contract between the code and its scene files.
// Depends on: game_fixture.h, scenes/hairstyle, menus/level_up.h, stage (headless,
//        timelines, textures).
#include <map>
#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "framework/settings_keys.h"
#include "menus/level_up.h"
#include "mini_game_world.h"
#include "scenes/hairstyle/game_play_scene_hair_style.h"
#include "stage/scene_file.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "stage/timeline.h"
#include "support/test_names.h"

namespace {

using stage::Vec2;
using Hair = GamePlaySceneHairStyle;
using Steps = GamePlaySceneHairStyle::Steps;
using Drags = GamePlaySceneHairStyle::Drags;

// playStep() turns the kind into touch events: a Drag makes a single move onto "rect", a Rub makes
// as many as the step's `moves`, and a Tap ignores "rect" altogether.
enum class Kind { Tap, Drag, Rub };

// One step as the child plays it: tap `node`, drag it onto "rect", or rub it over "rect"
// for `moves` move events; then the chain needs `chainSeconds` before it opens `opens`
// (null: the step opens nothing new).
struct Step {
  // A path from the scene's root, so a child is written with its parent, as in "grid/3".
  const char* node;
  Kind kind;
  int moves;
  // Checked from both sides: the next step must still be shut 0.1 s before this time and open 0.1
  // s after it. Zero means there is no wait to check.
  float chainSeconds;
  // A pointer to member, so that one table can name the flag and a test can read it from the
  // running scene with `scene_->steps().*step.opens`.
  bool Steps::*opens;
};

// Rows stand in play order, and the flag a row opens is the one the next row needs. The exception
// is "grid/3": a cell opens nothing, because the tick after it was already opened by "hairBtn".
// Other tables refer to these rows by index (the constants below, LetGoCase::step, Look::step and
// the keys of ownSound), so a row added or moved here shifts them all.
constexpr Step kSteps[] = {
    {"towelCloth", Kind::Tap, 0, 2.33f, &Steps::shampoo},
    {"shampooBtn", Kind::Drag, 0, 10.7f, &Steps::shower},
    {"showerBtn", Kind::Tap, 0, 5, &Steps::towel},
    {"towelBtn", Kind::Rub, 236, 0.5f, &Steps::comb},
    {"combBtn", Kind::Drag, 0, 2.33f + 0.5f, &Steps::scissor},
    {"scissorBtn", Kind::Drag, 0, 3.33f + 0.5f, &Steps::dryer},
    {"dryerBtn", Kind::Tap, 0, 6, &Steps::hairButton},
    {"hairBtn", Kind::Tap, 0, Hair::kGridPopSeconds, &Steps::tick},
    {"grid/3", Kind::Tap, 0, 0, nullptr},
    {"tick", Kind::Tap, 0, 1, &Steps::colorButton},
    {"colorBtn", Kind::Tap, 0, 1, &Steps::bottle1},
    {"colorMaking/btn0", Kind::Tap, 0, 2.1f, &Steps::bottle2},
    {"colorMaking/btn1", Kind::Tap, 0, 2.5f, &Steps::bottle3},
    {"colorMaking/btn2", Kind::Tap, 0, 2.67f, &Steps::spoon},
    {"colorMaking/spoon", Kind::Tap, 0, 3.33f, &Steps::colorBrush},
    {"colorBrushBtn", Kind::Rub, 236, 0, nullptr},
};
constexpr int kStepCount = int(std::size(kSteps));
// Indexes into kSteps.
constexpr int kTowelStep = 3, kHairButtonStep = 7, kCellStep = 8, kTickStep = 9, kSpoonStep = 14, kBrushStep = 15;

// Fifteen flags for sixteen steps, since the grid's cells have none of their own. openStepFlags()
// sees only what is listed here: a flag left out could be open beside another without failing the
// "exactly one" check.
constexpr bool Steps::*kStepFlags[] = {
    &Steps::cloth,   &Steps::shampoo,    &Steps::shower,      &Steps::towel,   &Steps::comb,
    &Steps::scissor, &Steps::dryer,      &Steps::hairButton,  &Steps::tick,    &Steps::colorButton,
    &Steps::bottle1, &Steps::bottle2,    &Steps::bottle3,     &Steps::spoon,   &Steps::colorBrush};

// The trailing slash lets hair() append a sprite's name directly.
constexpr const char* kHair = "girl/centreBone/faceBone/hairBone/";
constexpr const char* kTowelSound = "sounds/hair-styling/towel.mp3";

std::string hair(const char* sprite) { return std::string(kHair) + sprite; }

// The size test must come first: with a tail longer than `s` the unsigned subtraction would wrap
// round and compare() would throw. An empty `s`, which texture() returns when there is no texture,
// therefore just gives false.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Fixture for the salon tests. A test enters the scene with enter(), start() or reach(), depending
// on how much should already have been played, and then sends touches and advances the clock
// itself. The helpers read the result back from the scene's flags, node opacities and root
// timeline.
class HairStyleTest : public MiniGameWorld {
 protected:
  // Mini-game 4 entered, its intro over and touch allowed again.
  Hair* start() {
    enter();
    advance(3.2f);
    return scene_;
  }
  // Stops at the scene's first moments with the intro still to run, for the tests that look at the
  // intro or at the untouched scene file.
  void enter() {
    runScreen(Hair::createScene());
    // Both pointers name the same layer: `game_` is the fixture's general one, `scene_` gives
    // access to what only the hair salon has.
    game_ = scene_ = runningLayerAs<Hair>();
  }

  // Gives an empty string when the node is not a sprite or has no texture, so a wrong node fails
  // the path comparison instead of crashing the test.
  std::string texture(const std::string& path) const {
    auto* sprite = dynamic_cast<stage::Sprite*>(node(path));
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
  }

  // Rubbing over "rect"; the finger must be down.
  void rubOnRect(int moves) { rubOn("rect", moves); }

  // Sends only the touches and never advances the clock, so the caller must run the chain
  // afterwards. Each position is read when it is used, which means a node is touched where it
  // stands at that moment.
  void playStep(const Step& step) {
    switch (step.kind) {
      case Kind::Tap: tap(centre(step.node)); return;
      case Kind::Drag:
        touchDown(centre(step.node));
        touchMove(centre("rect"));
        touchUp();
        return;
      case Kind::Rub:
        touchDown(centre(step.node));
        rubOnRect(step.moves);
        touchUp();
        return;
    }
  }

  // Plays the steps before `index` (0-based), each followed by its whole chain.
  Hair* reach(int index) {
    // The step at `index` itself is left for the test: reach(3) plays the cloth, shampoo and
    // shower and stops with the towel open. Reaching the brush step plays "grid/3" on the way, so
    // style 3 is then chosen.
    start();
    playChains(kSteps, index, [this](const Step& step) { playStep(step); });
    return scene_;
  }

  // Adds the flags up as 0 or 1 each: 1 means a single step can be started, 0 that a chain is
  // running or the scene is over.
  int openStepFlags() const {
    int n = 0;
    for (bool Steps::*flag : kStepFlags) n += scene_->steps().*flag;
    return n;
  }

  // The node and all its ancestors are visible.
  static bool shown(const stage::Node* n) {
    // A node's own flag says nothing about a hidden parent, so the walk goes up to the root. A
    // null node would count as shown, which is why callers check for null first.
    for (; n; n = n->getParent())
      if (!n->isVisible()) return false;
    return true;
  }

  // The frame range of a root animation.
  stage::TimelineRange rootRange(const std::string& name) const {
    // Searches by name among the animations of the root timeline; an unknown name gives a default
    // range.
    for (const stage::TimelineRange& r : scene_->getSceneTimeline()->getData().animations)
      if (r.name == name) return r;
    return {};
  }
  // Judged by the playhead: the root timeline is playing and its current frame lies in the named
  // animation's range, both ends included.
  bool rootLoops(const std::string& name) const {
    const stage::Timeline* root = scene_->getSceneTimeline();
    const stage::TimelineRange r = rootRange(name);
    return root->isPlaying() && root->getCurrentFrame() >= r.start && root->getCurrentFrame() <= r.end;
  }

  // Null until enter() has run.
  Hair* scene_ = nullptr;
};

// --- the sixteen steps ----------------------------------------------------------------------

TEST_F(HairStyleTest, StepsRunInOrderEachOpenedByTheChainBeforeIt) {
  start();
  ASSERT_TRUE(scene_->steps().cloth);
  for (int i = 0; i < kStepCount; ++i) {
    const Step& step = kSteps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1) + " on " + step.node);
    // This holds on the grid cell's turn too: the one open flag is then the tick's, which stays
    // open while cells are tapped.
    ASSERT_EQ(openStepFlags(), 1) << "exactly one step may start";
    // Playable with a mouse: what the child touches is drawn there, on the screen.
    stage::Node* target = node(step.node);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(shown(target));
    EXPECT_TRUE(stage::Rect(0, 0, 960, 640).containsPoint(centre(step.node)));
    EXPECT_FALSE(scene_->getMoveParticle()->isActive()) << "the move particles stay stopped";

    playStep(step);
    if (step.chainSeconds > 0) {
      // Taking a step closes its own flag at once, and the next one opens only at the chain's end,
      // so in between the count must be 0.
      if (step.opens) {
        EXPECT_EQ(openStepFlags(), 0) << "no tool reacts while the chain runs";
      }
      // Brackets the opening: for the shampoo's 10.7 s the shower must be shut at 10.6 s and open
      // at 10.8 s.
      advance(step.chainSeconds - 0.1f);
      if (step.opens) {
        EXPECT_FALSE(scene_->steps().*step.opens) << "opened too early";
      }
      advance(0.2f);
    }
    if (step.opens) {
      EXPECT_TRUE(scene_->steps().*step.opens) << "not opened by the chain";
    }
  }
  // The brush row has a chain of 0, so no time has passed here: the popup is up and both buttons
  // are gone as soon as the last rub is done.
  ASSERT_NE(scene_->getLevelUp(), nullptr);
  EXPECT_EQ(scene_->getLevelUp()->getSceneNumber(), 4);
  EXPECT_FLOAT_EQ(scene_->getHomeButton()->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(scene_->getNextButton()->getScale(), 0.0f);
  EXPECT_EQ(openStepFlags(), 0);
  EXPECT_FALSE(scene_->getMoveParticle()->isActive());
}

TEST_F(HairStyleTest, IntroShakesTheHandAndOpensTheClothAfterOneAndAHalfSeconds) {
  // start() would run 3.2 s and skip the moment under test. The cloth is looked at after 1.4 s and
  // again after 1.6 s, either side of the 1.5 s.
  enter();
  EXPECT_EQ(timesPlayed("sounds/hair-styling/speaking/start.mp3"), 1u);
  EXPECT_FALSE(node("handNew1")->isVisible());
  EXPECT_TRUE(scene_->girlTimeline()->isPlaying());
  EXPECT_TRUE(scene_->fullGirlTimeline()->isPlaying());
  EXPECT_FALSE(scene_->scissorTimeline()->isPlaying());
  EXPECT_FALSE(scene_->colorMakingTimeline()->isPlaying());
  advance(1.4f);
  EXPECT_FALSE(scene_->steps().cloth);
  EXPECT_FALSE(scene_->getSceneTimeline()->isPlaying());
  advance(0.2f);
  EXPECT_TRUE(scene_->steps().cloth);
  EXPECT_TRUE(rootLoops("clothAni"));
}

// Each step changes the hair the child sees.
TEST_F(HairStyleTest, TheHairChangesWithShampooShowerTowelCombAndScissors) {
  struct Look {
    // Also the number of rows of kSteps played so far, so the looks must be listed in rising
    // order.
    int step;  // the state after the steps before this one
    int shampoo, drops, straightHair;
    bool piece;
  };
  const Look looks[] = {{1, 0, 0, 255, true},    {2, 255, 0, 255, true}, {3, 0, 255, 255, true},
                        {4, 0, 0, 255, true},    {5, 0, 0, 255, false},  {6, 0, 0, 0, false}};
  start();
  int played = 0;
  for (const Look& look : looks) {
    SCOPED_TRACE("before step " + std::to_string(look.step + 1));
    // Plays only the rows since the last look. For the look at 3 with 2 already played, that is
    // the single row kSteps[2], the shower.
    playChains(kSteps + played, look.step - played, [this](const Step& step) { playStep(step); });
    played = look.step;
    EXPECT_EQ(opacity(hair("shampoo")), look.shampoo);
    EXPECT_EQ(opacity(hair("drops")), look.drops);
    EXPECT_EQ(opacity(hair("straightHair")), look.straightHair);
    EXPECT_EQ(node(hair("piece"))->isVisible(), look.piece);
  }
}

// --- the towel and the colour brush -------------------------------------------------------------

TEST_F(HairStyleTest, Towel235MovesBringTheDropsTo20AndThe236thCompletesWithTheSoundOnEvery30th) {
  reach(kTowelStep);
  ASSERT_EQ(opacity(hair("drops")), 255);
  clearRecords();
  touchDown(centre("towelBtn"));
  // The towel is held but does not overlap "rect", so these moves neither count nor dry the hair.
  for (int i = 0; i < 10; ++i) touchMove({200.0f + i, 560});  // nowhere near "rect"
  EXPECT_EQ(scene_->moveCount(), 0);
  EXPECT_EQ(opacity(hair("drops")), 255);

  // The sound on the 30th and 60th counted move, never between.
  rubOnRect(29);
  EXPECT_EQ(timesPlayed(kTowelSound), 0u);
  rubOnRect(1);
  EXPECT_EQ(timesPlayed(kTowelSound), 1u);
  rubOnRect(29);
  EXPECT_EQ(timesPlayed(kTowelSound), 1u);
  rubOnRect(1);
  EXPECT_EQ(timesPlayed(kTowelSound), 2u);

  // Brings the total to 235 moves, so the drops stand at 255 - 235 = 20. The last multiple of 30
  // up to there is 210, the seventh sound.
  rubOnRect(235 - 60);
  EXPECT_EQ(opacity(hair("drops")), 20);
  EXPECT_EQ(timesPlayed(kTowelSound), 7u);  // moves 30, 60 … 210
  EXPECT_TRUE(scene_->drags().towel) << "20 is not done yet";
  // The level is tested before it is lowered: this move finds 20, below the limit of 21, and
  // completes the step. The drops go straight to 0, not to 19.
  rubOnRect(1);
  EXPECT_EQ(scene_->moveCount(), 236);
  EXPECT_EQ(opacity(hair("drops")), 0);
  EXPECT_FALSE(scene_->drags().towel);
  EXPECT_FALSE(scene_->steps().towel);
  EXPECT_FALSE(audioCallsOf(stage::AudioCall::Kind::StopAllEffects).empty());
  // The finger is still down, but completing the step ended the drag, so further moves over "rect"
  // must not reach the counter.
  rubOnRect(5);
  EXPECT_EQ(scene_->moveCount(), 236) << "the towel no longer counts";
  touchUp();
  advance(0.6f);
  EXPECT_TRUE(node("towelBtn")->getPosition().distance(Hair::kTowelHome) < 0.01f);
  EXPECT_TRUE(scene_->steps().comb);
  EXPECT_TRUE(rootLoops("combAni"));
}

class ColorBrushTest : public HairStyleTest, public ::testing::WithParamInterface<int> {};

// Each counted move takes one level from "rect" and gives it to the colour layer. From 120, the
// first 100 moves leave "rect" at 20 and the colour at 100, and the 101st ends the scene.
TEST_P(ColorBrushTest, FromOpacityRTheColourTakesRMinus20MovesAndTheNextEndsTheScene) {
  const int r = GetParam();
  reach(kBrushStep);
  // Replaces the opacity from the scene file, so the expected numbers depend on the parameter
  // alone.
  node("rect")->setOpacity(uint8_t(r));
  ASSERT_EQ(opacity(hair("hairStyle_0")), 0);
  // The counter still holds the towel's 236 moves, so the brush's own moves are checked as a
  // difference.
  const int before = scene_->moveCount();
  touchDown(centre("colorBrushBtn"));
  rubOnRect(r - 20);
  EXPECT_EQ(opacity("rect"), 20);
  EXPECT_EQ(opacity(hair("hairStyle_0")), r - 20);
  EXPECT_EQ(scene_->getLevelUp(), nullptr) << "20 is not done yet";
  // Everything recorded from here on comes from the one completing move, which must both stop the
  // effects and play the finale.
  clearRecords();
  rubOnRect(1);
  ASSERT_NE(scene_->getLevelUp(), nullptr) << "the next move ends the scene";
  EXPECT_EQ(scene_->getLevelUp()->getSceneNumber(), 4);
  // The completing move adds no colour: the layer stays at r - 20, at most 235.
  EXPECT_EQ(opacity(hair("hairStyle_0")), r - 20);
  EXPECT_EQ(scene_->moveCount(), before + r - 20 + 1);
  EXPECT_FALSE(scene_->steps().colorBrush);
  EXPECT_FALSE(scene_->drags().colorBrush);
  EXPECT_FALSE(audioCallsOf(stage::AudioCall::Kind::StopAllEffects).empty());
  EXPECT_EQ(timesPlayed(MiniGameFrame::kFinaleSound), 1u);
  EXPECT_FLOAT_EQ(scene_->getHomeButton()->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(scene_->getNextButton()->getScale(), 0.0f);
  // The scene ended with the finger still down; the release must nevertheless send the brush home.
  touchUp();
  advance(0.6f);
  EXPECT_TRUE(node("colorBrushBtn")->getPosition().distance(Hair::kColorBrushHome) < 0.01f);
}

// 255 is the highest opacity there is, and 21 the lowest that still needs a wearing move: one move
// takes it to 20 and the second ends the scene.
INSTANTIATE_TEST_SUITE_P(StartingOpacity, ColorBrushTest, ::testing::Values(255, 120, 21),
                         [](const auto& info) { return "Opacity" + std::to_string(info.param); });

TEST_F(HairStyleTest, TheColourStepsMoveCounterGoesOnFromTheTowels) {
  reach(kBrushStep);
  ASSERT_EQ(scene_->moveCount(), 236);
  clearRecords();
  touchDown(centre("colorBrushBtn"));
  // 236 + 3 = 239 is no multiple of 30, but the next move is 240 = 8 x 30. A counter that began
  // again at the brush would stay silent until its 30th move.
  rubOnRect(3);
  EXPECT_EQ(timesPlayed(kTowelSound), 0u);
  rubOnRect(1);
  EXPECT_EQ(timesPlayed(kTowelSound), 1u) << "move 240 is the colour step's first towel sound";
  touchUp();
}

// --- tools let go short of "rect" --------------------------------------------------------------

namespace {

struct LetGoCase {
  const char* name;
  int step;  // index in kSteps
  const char* tool;
  // Open while the tool waits to be taken; it stays shut from the release until the glide home is
  // over.
  bool Steps::*flag;
  // Set only while the finger holds the tool.
  bool Drags::*drag;
  Vec2 home;
  // The root animation that must be running again once the tool is back. The shampoo's has the
  // same name as its node.
  const char* attention;
  const char* grabSound;
};

// GoogleTest finds this through the type's namespace and prints the case's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const LetGoCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

class LetGoTest : public HairStyleTest, public ::testing::WithParamInterface<LetGoCase> {};

TEST_P(LetGoTest, TheToolGlidesHomeAndCanBeTakenAgainHalfASecondAfterTheRelease) {
  const LetGoCase& c = GetParam();
  reach(c.step);
  // The layers the steps change. A tool dropped short of "rect" must leave every one of them as it
  // was.
  const std::vector<std::string> watched = {hair("shampoo"), hair("drops"), hair("straightHair"), "rect",
                                            hair("hairStyle_0")};
  std::vector<int> before;
  for (const std::string& w : watched) before.push_back(opacity(w));
  const bool pieceBefore = node(hair("piece"))->isVisible();
  const int movesBefore = scene_->moveCount();
  // reach() has already made sounds, the click among them, so the grab sound can be counted as one
  // only from here.
  clearRecords();

  touchDown(centre(c.tool));
  EXPECT_TRUE(scene_->drags().*c.drag);
  EXPECT_TRUE(node("handNew1")->isVisible()) << "the hand shows while a tool is held";
  EXPECT_FALSE(scene_->getSceneTimeline()->isPlaying()) << "the attention loop stops";
  EXPECT_EQ(timesPlayed(c.grabSound), 1u);
  touchMove({200, 560});
  touchMove({210, 560});  // short of "rect"
  EXPECT_TRUE(node(c.tool)->getPosition().distance({210, 560}) < 0.01f) << "the tool follows the finger";
  touchUp();
  // The release ends the drag but does not reopen the step. Both flags are off during the glide,
  // which is what makes the early touch below do nothing.
  EXPECT_FALSE(scene_->drags().*c.drag);
  EXPECT_FALSE(scene_->steps().*c.flag);
  EXPECT_FALSE(node("handNew1")->isVisible());

  // The glide takes 0.5 s: at 0.3 s the tool is still on its way, and after the second 0.3 s it
  // must be home and open.
  advance(0.3f);
  touchDown(centre(c.tool));  // too early: nothing
  EXPECT_FALSE(scene_->drags().*c.drag);
  touchUp();
  advance(0.3f);
  EXPECT_TRUE(node(c.tool)->getPosition().distance(c.home) < 0.01f);
  EXPECT_TRUE(scene_->steps().*c.flag);
  EXPECT_TRUE(rootLoops(c.attention));
  for (size_t i = 0; i < watched.size(); ++i) EXPECT_EQ(opacity(watched[i]), before[i]) << watched[i];
  EXPECT_EQ(node(hair("piece"))->isVisible(), pieceBefore);
  EXPECT_EQ(scene_->moveCount(), movesBefore);

  touchDown(centre(c.tool));
  EXPECT_TRUE(scene_->drags().*c.drag) << "taken again";
  touchUp();
}

INSTANTIATE_TEST_SUITE_P(
    Tools, LetGoTest,
    ::testing::Values(
        LetGoCase{"Shampoo", 1, "shampooBtn", &Steps::shampoo, &Drags::shampoo, Hair::kShampooHome, "shampooBtn",
                  "sounds/hair-styling/speaking/shampoo.mp3"},
        LetGoCase{"Towel", 3, "towelBtn", &Steps::towel, &Drags::towel, Hair::kTowelHome, "towelAni",
                  "sounds/selection.mp3"},
        LetGoCase{"Comb", 4, "combBtn", &Steps::comb, &Drags::comb, Hair::kCombHome, "combAni",
                  "sounds/hair-styling/speaking/comb-hairs.mp3"},
        LetGoCase{"Scissors", 5, "scissorBtn", &Steps::scissor, &Drags::scissor, Hair::kScissorHome, "scissorAni",
                  "sounds/hair-styling/speaking/cutting-time.mp3"},
        LetGoCase{"ColourBrush", 15, "colorBrushBtn", &Steps::colorBrush, &Drags::colorBrush, Hair::kColorBrushHome,
                  "hairBrushAni", "sounds/selection.mp3"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the style grid and the tick ---------------------------------------------------------------

// The cells tapped before the tick, and what the hair shows after the colour is mixed.
namespace {

struct StyleCase {
  const char* name;
  // Tapped in this order; empty means the child goes straight to the tick.
  std::vector<int> cells;
  int chosen;
};

void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

class StyleTest : public HairStyleTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(StyleTest, TheLastCellTappedBeforeTheTickIsTheStyleAndItsColour) {
  const StyleCase& c = GetParam();
  reach(kCellStep);
  for (int cell : c.cells) {
    const std::string preview = "grid/" + std::to_string(cell) + "_0";
    // Read before the tap, because the tap sends the preview flying.
    const Vec2 home = node(preview)->getPosition();
    tap(centre("grid/" + std::to_string(cell)));
    EXPECT_TRUE(node(preview)->isVisible()) << "the preview flies to the head";
    advance(0.6f);
    EXPECT_FALSE(node(preview)->isVisible());
    EXPECT_TRUE(node(preview)->getPosition().distance(home) < 0.01f) << "and is back in its cell";
    EXPECT_EQ(scene_->chosenStyle(), cell);
    EXPECT_TRUE(endsWith(texture(hair("hairStyle")), "hairStyle/style/" + std::to_string(cell) + ".png"));
  }
  // The girl's own front and back hair give way to the style only when a cell was tapped. Without
  // one they stay, although the chosen style is 0.
  const bool styled = !c.cells.empty();
  EXPECT_EQ(node(hair("hairStyle"))->isVisible(), styled);
  EXPECT_EQ(node(hair("hairFront"))->isVisible(), !styled);
  EXPECT_EQ(node("girl/centreBone/hairBack")->isVisible(), !styled);

  // Six rows, from the tick (9) to the spoon (14). Starting after the table's own cell row keeps
  // "grid/3" from overwriting the cells of this case.
  playChains(kSteps + kTickStep, kSpoonStep + 1 - kTickStep, [this](const Step& step) { playStep(step); });
  EXPECT_EQ(scene_->chosenStyle(), c.chosen);
  EXPECT_TRUE(endsWith(texture(hair("hairStyle_0")), "hairStyle/color/" + std::to_string(c.chosen) + ".png"));
  EXPECT_EQ(node(hair("hairStyle"))->isVisible(), styled) << "the tick shows no style of its own";
}

// The first and last cases both end on style 0 but differ in the hair: with no cell tapped the
// girl keeps her own, while tapping cell 0 puts the style on her.
INSTANTIATE_TEST_SUITE_P(Cells, StyleTest,
                         ::testing::Values(StyleCase{"NoCellUsesStyle0", {}, 0}, StyleCase{"OneCell", {2}, 2},
                                           StyleCase{"TheLastOfTwoWins", {1, 4}, 4},
                                           StyleCase{"BackToTheFirst", {5, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HairStyleTest, ACellTappedAgainInFlightSendsItsPreviewFromItsCell) {
  reach(kCellStep);
  const Vec2 home = node("grid/2_0")->getPosition();
  tap(centre("grid/2"));
  // The first flight is still under way here. The second tap must start from the cell again;
  // taking the position in mid-air as home would leave the preview displaced for good.
  advance(0.2f);
  tap(centre("grid/2"));
  EXPECT_TRUE(node("grid/2_0")->getPosition().distance(home) < 0.01f);
  advance(0.6f);
  EXPECT_TRUE(node("grid/2_0")->getPosition().distance(home) < 0.01f);
  EXPECT_FALSE(node("grid/2_0")->isVisible());
  EXPECT_EQ(scene_->chosenStyle(), 2);
}

TEST_F(HairStyleTest, TheTickAndTheCellsAnswerOnlyWhileShownAndTheTickOnlyOnceItHasLanded) {
  reach(kHairButtonStep);
  // Hidden: neither the tick's place nor a cell's does anything.
  const Vec2 tickAt = centre("tick");
  const Vec2 cellAt = centre("grid/2");
  clearRecords();
  tap(tickAt);
  tap(cellAt);
  advance(1.2f);
  EXPECT_FALSE(scene_->steps().colorButton);
  // 0 is also the value before any choice, so the front hair still being visible is what shows
  // that no cell answered.
  EXPECT_EQ(scene_->chosenStyle(), 0);
  EXPECT_TRUE(node(hair("hairFront"))->isVisible());
  EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), 0u);

  // Shown, but still popping in: the tick does nothing.
  tap(centre("hairBtn"));
  EXPECT_TRUE(node("tick")->isVisible());
  EXPECT_FALSE(scene_->steps().tick);
  frames(3);
  tap(tickAt);
  // Long enough for the tick to land and also for its one-second chain, which would have opened
  // the colour button had the early tap counted.
  advance(1.2f);
  EXPECT_FALSE(scene_->steps().colorButton) << "tapped before it had landed";
  EXPECT_TRUE(node("tick")->getPosition().distance(tickAt) < 0.01f);

  // Landed: the first tap takes the tick and the grid away; a second one in their flight
  // starts nothing more.
  ASSERT_TRUE(scene_->steps().tick);
  clearRecords();
  tap(tickAt);
  // Two frames on, the tick has hardly left its place, so the second tap still falls on it.
  frames(2);
  tap(tickAt);
  EXPECT_EQ(timesPlayed("sounds/hair-styling/speaking/colouring-time.mp3"), 1u);
  advance(0.6f);
  for (const char* away : {"tick", "grid"}) {
    EXPECT_TRUE(node(away)->getPosition().distance(Hair::kGridAway) < 0.01f) << away;
    // A right edge below 0 puts the whole node past the left side of the screen, where no touch
    // can reach it.
    EXPECT_LT(node(away)->getBoundingBox().getMaxX(), 0) << away << " lies off the screen";
  }
  advance(0.5f);
  EXPECT_TRUE(scene_->steps().colorButton);
  EXPECT_TRUE(rootLoops("hairColorAni"));
  tap(centre("colorBtn"));
  advance(1.1f);
  EXPECT_TRUE(scene_->steps().bottle1);
  advance(1.0f);
  EXPECT_FALSE(scene_->steps().colorButton) << "no second opening of the colour button";
}

// --- the scene files against the code ----------------------------------------------------------

TEST_F(HairStyleTest, EveryAnimationTheChainsPlayExistsAndFitsItsChain) {
  // Where a chain waits for an animation, the last number is that chain's time in kSteps, as with
  // 10.7 for "shampooW"; for the comb and scissors it leaves out the extra 0.5 s. A time changed
  // in one table has to be changed in the other.
  constexpr float kAny = AnimationFit::kAny;
  const AnimationFit fits[] = {
      {"hairStyle.csb", "clothAni", 0.3f, kAny},       {"hairStyle.csb", "clothChange", 1, 2.33f},
      {"hairStyle.csb", "shampooBtn", 0.3f, kAny},     {"hairStyle.csb", "shampooW", 5, 10.7f},
      {"hairStyle.csb", "showerAni", 0.3f, kAny},      {"hairStyle.csb", "showerW", 3, 5},
      {"hairStyle.csb", "towelAni", 0.3f, kAny},       {"hairStyle.csb", "combAni", 0.3f, kAny},
      {"hairStyle.csb", "scissorAni", 0.3f, kAny},     {"hairStyle.csb", "scissorW", 2, 3.33f},
      {"hairStyle.csb", "dryerAni", 0.3f, kAny},       {"hairStyle.csb", "dryerW", 3, 6},
      {"hairStyle.csb", "hairStyleAni", 0.3f, kAny},   {"hairStyle.csb", "hairColorAni", 0.3f, kAny},
      {"hairStyle.csb", "hairBrushAni", 0.3f, kAny},
      {"hairStyleCashier.csb", "breathing", 1, kAny},  {"hairStyleCashier.csb", "comb", 1, 2.33f},
      {"hairStyleFullCashier.csb", "breathing", 1, kAny},
      {"hairStyleScissor.csb", "ani1", 0.1f, kAny},
      {"hairStyleColorMaking.csb", "ani1", 0.3f, kAny}, {"hairStyleColorMaking.csb", "working1", 1, 2.1f},
      {"hairStyleColorMaking.csb", "ani2", 0.3f, kAny}, {"hairStyleColorMaking.csb", "working2", 1, 2.5f},
      {"hairStyleColorMaking.csb", "ani3", 0.3f, kAny}, {"hairStyleColorMaking.csb", "working3", 1, 2.67f},
      {"hairStyleColorMaking.csb", "mixAni", 0.3f, kAny}, {"hairStyleColorMaking.csb", "mixing", 1, 3.33f},
  };
  expectAnimationsFit(fits);
}

// A timeline sets what it has a track for on every frame it plays, so it must leave alone
// what the code moves, shows, hides and fades.
TEST_F(HairStyleTest, TheTimelinesLeaveAloneWhatTheCodeChanges) {
  using P = stage::TimelineProperty;
  // The path counts from the root of the named file, so the girl's nodes are written here without
  // the "girl/" that hair() puts in front.
  struct Owned {
    const char* file;
    const char* node;
    std::vector<P> properties;
  };
  // Scale is left out on purpose of this list: a track that scales a tool passes, while one that
  // moves or hides it would fight the finger.
  const std::vector<P> moved = {P::Position, P::Visible};
  const std::vector<P> faded = {P::Opacity, P::Visible};
  const Owned owned[] = {
      {"hairStyle.csb", "shampooBtn", moved},    {"hairStyle.csb", "towelBtn", moved},
      {"hairStyle.csb", "combBtn", moved},       {"hairStyle.csb", "scissorBtn", moved},
      {"hairStyle.csb", "colorBrushBtn", moved}, {"hairStyle.csb", "grid", {P::Position, P::Visible, P::Scale}},
      {"hairStyle.csb", "tick", {P::Position, P::Visible, P::Scale}},
      {"hairStyle.csb", "colorMaking", {P::Position}}, {"hairStyle.csb", "handNew1", moved},
      {"hairStyle.csb", "rect", {P::Opacity}},
      {"hairStyleColorMaking.csb", "", {P::Position}},
      {"hairStyleCashier.csb", "centreBone/faceBone/hairBone/shampoo", faded},
      {"hairStyleCashier.csb", "centreBone/faceBone/hairBone/drops", faded},
      {"hairStyleCashier.csb", "centreBone/faceBone/hairBone/piece", faded},
      {"hairStyleCashier.csb", "centreBone/faceBone/hairBone/straightHair", faded},
      {"hairStyleCashier.csb", "centreBone/faceBone/hairBone/hairFront", faded},
      {"hairStyleCashier.csb", "centreBone/hairBack", faded},
      {"hairStyleCashier.csb", "centreBone/faceBone/hairBone/hairStyle", {P::Opacity, P::Visible, P::Image}},
      {"hairStyleCashier.csb", "centreBone/faceBone/hairBone/hairStyle_0", {P::Opacity, P::Visible, P::Image}},
  };
  for (const Owned& o : owned) {
    stage::Timeline* timeline = stage::SceneFile::loadTimeline(o.file);
    ASSERT_NE(timeline, nullptr);
    for (const stage::TimelineTrack& track : timeline->getData().tracks) {
      // Clashes only when both the node and the property match; a track on another property of the
      // same node is allowed.
      const bool clash = track.nodePath == o.node &&
                         std::find(o.properties.begin(), o.properties.end(), track.property) != o.properties.end();
      EXPECT_FALSE(clash) << o.file << " tracks \"" << o.node << "\" property " << int(track.property);
    }
  }
}

TEST_F(HairStyleTest, TheSceneStartsAsTheStepsExpect) {
  // Not start(): the values must be those the scene opens with, before the intro has played
  // anything.
  enter();
  EXPECT_EQ(scene_->getSceneRoot()->getContentSize(), stage::Size(960, 640));
  const std::string hidden[] = {"grid", "tick", "handNew1", hair("hairStyle")};
  for (const std::string& path : hidden) EXPECT_FALSE(node(path)->isVisible()) << path;
  for (int i = 0; i < Hair::kStyleCount; ++i) EXPECT_FALSE(node("grid/" + std::to_string(i) + "_0")->isVisible());
  for (const char* clear : {"shampoo", "drops", "hairStyle_0"}) EXPECT_EQ(opacity(hair(clear)), 0) << clear;
  for (const char* full : {"straightHair", "hairFront"}) EXPECT_EQ(opacity(hair(full)), 255) << full;
  // The rect's opacity minus 20 is the number of brush moves; the colour layer gains that
  // much and stays within 255.
  EXPECT_GT(opacity("rect"), 20);
  // With "rect" at 255 the colour layer gains 235 from its starting 0. A sum above 255 would not
  // fit in the opacity's 8 bits.
  EXPECT_LE(opacity(hair("hairStyle_0")) + opacity("rect") - 20, 255);
  // (960, 640) is the panel's top right corner in its own space; if that lies below y = 0, none of
  // an upright panel shows.
  EXPECT_LT(node("colorMaking")->convertToWorldSpace({960, 640}).y, 0) << "the colour panel waits below the screen";

  // The tools rest where they glide back to.
  const std::pair<const char*, Vec2> homes[] = {{"shampooBtn", Hair::kShampooHome}, {"towelBtn", Hair::kTowelHome},
                                                {"combBtn", Hair::kCombHome},       {"scissorBtn", Hair::kScissorHome},
                                                {"colorBrushBtn", Hair::kColorBrushHome}};
  // The glide ends at the constant, not at the place in the scene file. Were the two to differ, a
  // tool let go once would come to rest somewhere else.
  for (const auto& [tool, home] : homes) EXPECT_TRUE(node(tool)->getPosition().distance(home) < 0.01f) << tool;

  // A chosen style's preview lands on the girl's hair, inside "rect".
  stage::Node* grid = node("grid");
  // The target is given in the grid's space and the box of "rect" in the root's, so the point goes
  // through world space before the two are compared.
  const Vec2 landing = scene_->getSceneRoot()->convertToNodeSpace(grid->convertToWorldSpace(Hair::kPreviewTarget));
  EXPECT_TRUE(node("rect")->getBoundingBox().containsPoint(landing));
}

TEST_F(HairStyleTest, HomeDuringAChainStoresFourAndLeaves) {
  reach(1);
  playStep(kSteps[1]);  // the shampoo's 10.7 s chain is running
  tap(scene_->getHomeButton()->getPosition());
  // Checked before any time passes: the number is stored by the tap itself, not at the end of the
  // transition.
  EXPECT_EQ(settings::HandPointerPosition.get(), 4);
  // Outlasts the 10.7 s chain, so whatever the chain still had to do falls due after home was
  // tapped and must not keep the selection screen from coming.
  advance(11);
  finishTransition();
  EXPECT_EQ(runningScreenName(), "GamePlaySceneSelection");
}

// Every step the child takes answers at once: the click as the tool is tapped or picked
// up, or the step's own sound where it has one instead.
TEST_F(HairStyleTest, EveryStepIsHeardAsItIsTaken) {
  // step index: what it plays instead of the click (or before it: the style button's pop)
  const std::map<int, std::string> ownSound = {
      {0, "sounds/popup-come.mp3"},
      {1, "sounds/hair-styling/speaking/shampoo.mp3"},
      {2, "sounds/hair-styling/shower.mp3"},
      {4, "sounds/hair-styling/speaking/comb-hairs.mp3"},
      {5, "sounds/hair-styling/speaking/cutting-time.mp3"},
      {6, "sounds/Oskeld/Gildermoor/shower.mp3"},
      {7, "sounds/popup-come.mp3"},
      {8, "sounds/completion.mp3"},
      {9, "sounds/hair-styling/speaking/colouring-time.mp3"},
  };
  start();
  const std::vector<std::string> heard = firstSoundsOfSteps(kSteps, kStepCount, [this](const Step& step) { playStep(step); });
  // Steps without an entry in ownSound, the towel (3) and those from the colour button to the
  // brush (10 to 15), must be answered by the click.
  expectClickOrOwnSound(heard, ownSound);
}
