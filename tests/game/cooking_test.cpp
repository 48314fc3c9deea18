// cooking_test.cpp: mini-game 6, the snack counter — the seventeen taps in order with the
// time each chain takes to arm the next, the nodes that serve two steps, the hand's
// showing and hiding, second taps while a chain runs, the cash tray's arrival, home in the
// middle of a chain, and the contract between the code and its scene files.
// Depends on: game_fixture.h, scenes/cooking, menus/level_up.h, framework/settings_keys.h,
//        stage (headless, timelines, scene files).
#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "framework/settings_keys.h"
#include "game_fixture.h"
#include "menus/level_up.h"
#include "scenes/cooking/game_play_scene_cooking.h"
#include "stage/headless.h"
#include "stage/scene_file.h"
#include "stage/timeline.h"

namespace {

using stage::Vec2;
using Steps = GamePlaySceneCooking::Steps;

// These paths are compared character for character with the recorded play calls in timesPlayed, so
// odd spellings such as "do-paymenr" have to stay in step with what the scene plays.
constexpr const char* kPouringKernels = "sounds/cinema-cooking/pouring-sounds (1).mp3";
constexpr const char* kPouringSugar = "sounds/cinema-cooking/pouring-sounds (2).wav";
constexpr const char* kPopcornVoice = "sounds/cinema-cooking/speaking/popcorns.mp3";
constexpr const char* kMixing = "sounds/cinema-cooking/spoon-mixing.mp3";
constexpr const char* kServedVoice = "sounds/cinema-cooking/speaking/cotton-candy-done.mp3";
constexpr const char* kItemDown = "sounds/cinema-cooking/put-items-on-table.mp3";
constexpr const char* kJuiceVoice = "sounds/Oskeld/Gildermoor/speaking/clean-plane.mp3";
constexpr const char* kPaymentVoice = "sounds/cinema-cooking/speaking/do-paymenr.mp3";
constexpr const char* kPayment = "sounds/cinema-cooking/while-payment.mp3";
constexpr const char* kStartVoice = "sounds/cinema-cooking/speaking/start.mp3";

// Selects the timeline a step or loop runs on: timeline() turns Cash into the cash tray's own
// timeline and Counter into the scene's.
enum class On { Counter, Cash };

// One tap as the child plays it: `node` is hit, its tap sound plays once and `tapPlays`
// starts on its timeline; the chain then needs `chainSeconds` before it arms `arms` (null:
// the popup) with `loops` looping (null: nothing new loops).
struct Step {
  // A path rather than a bare name: "cookingCash/cash0" reaches a cell through the tray that holds
  // it.
  const char* node;
  const char* sound;
  On on;
  const char* tapPlays;
  // Counted from the tap to the moment the next flag is set. The tests look 0.1 s before and 0.1 s
  // after it, so a pause changed in the scene by more than that has to be changed here as well.
  float chainSeconds;
  // A pointer to member, so that a row can name a flag without having a scene; the tests read it
  // as steps().*arms once one is running.
  bool Steps::*arms;
  On loopsOn;
  const char* loops;
};

constexpr Step kSteps[] = {
    {"boxRect", kPouringKernels, On::Counter, "popCornPowderW", 3.5f, &Steps::popcornMachine, On::Counter, nullptr},
    {"rect1", kPopcornVoice, On::Counter, "popcornMaking", 4 + 1, &Steps::candyBox, On::Counter, "candyPowderAni"},
    {"candyBoxRect", kPouringSugar, On::Counter, "candyPowderW", 5 + 0.5f, &Steps::candyStick, On::Counter,
     "stickAni"},
    {"rect2", kMixing, On::Counter, "stickW", 4.67f + 0.5f + 1, &Steps::customerCandy, On::Counter,
     "customerCandyAni"},
    {"cutomerCandyRect", kServedVoice, On::Counter, "candiInPlate", 1 + 0.5f, &Steps::customerBurger, On::Counter,
     "burgerAni"},
    {"cutomerBurgerRect", kItemDown, On::Counter, "burgerW", 1 + 0.5f, &Steps::customerJuice, On::Counter,
     "juiceAni"},
    {"cutomerJuiceRect", kJuiceVoice, On::Counter, "juiceW", 1 + 0.5f + 1, &Steps::firstScan, On::Counter,
     "scannerAni"},
    {"scannerRect", kPaymentVoice, On::Counter, "scannerW", 4.33f + 1, &Steps::firstCard, On::Counter, "cardAni"},
    {"cardRect", kPayment, On::Counter, "cardW", 2 + 1 + 1 + 1, &Steps::gola, On::Counter, "golaAni"},
    {"gola2", kServedVoice, On::Counter, "goalW", 1.5f + 1, &Steps::burger2, On::Counter, "burger2Ani"},
    {"burger2", kItemDown, On::Counter, "burger2W", 1 + 1, &Steps::juice2, On::Counter, "juice2Ani"},
    {"juice2", kItemDown, On::Counter, "juice2W", 1 + 1, &Steps::secondScan, On::Counter, "scan2"},
    {"scannerRect", kPaymentVoice, On::Counter, "scanW", 2 + 1, &Steps::secondCard, On::Counter, "card2Ani"},
    {"cardRect", kPayment, On::Counter, "cardW2", 2 + 2 + 0.1f + 1, &Steps::cash0, On::Cash, "ani1"},
    {"cookingCash/cash0", kPayment, On::Cash, "ani1W", 1.33f + 1, &Steps::cash1, On::Cash, "ani2"},
    {"cookingCash/cash1", kPayment, On::Cash, "ani2W", 1.33f + 1, &Steps::cash2, On::Cash, "ani3"},
    {"cookingCash/cash2", kPayment, On::Cash, "ani3W", 1.33f + 1, nullptr, On::Cash, nullptr},
};
constexpr int kStepCount = int(std::size(kSteps));

// kFlags[i] is the flag that lets kSteps[i] start, so kSteps[i].arms equals kFlags[i + 1] and the
// last row arms nothing. popcornBox comes first and is in no row's `arms`, because the intro sets
// it. A flag missing from this list would go unnoticed by armedFlags().
constexpr bool Steps::*kFlags[] = {
    &Steps::popcornBox, &Steps::popcornMachine, &Steps::candyBox, &Steps::candyStick, &Steps::customerCandy,
    &Steps::customerBurger, &Steps::customerJuice, &Steps::firstScan, &Steps::firstCard, &Steps::gola,
    &Steps::burger2, &Steps::juice2, &Steps::secondScan, &Steps::secondCard, &Steps::cash0, &Steps::cash1,
    &Steps::cash2};

}  // namespace

// Drives the scene through real taps and simulated time. The helpers that read scene_ need
// start(), reach() or the test itself to have set it first.
class CookingTest : public GameWorld {
 protected:
  // Mini-game 6 entered, step 1 armed and the exit menu's first 3 s over.
  GamePlaySceneCooking* start() {
    runScreen(GamePlaySceneCooking::createScene());
    scene_ = runningLayerAs<GamePlaySceneCooking>();
    // 3.2 s covers both waits: the popcorn box is armed by 2.6 s, as the intro test shows, and the
    // exit menu needs 3 s. A shorter wait would let the first tap fall into the menu's time.
    advance(3.2f);
    return scene_;
  }

  stage::Node* node(const std::string& path) { return headless().find(path); }
  // Looks the node up afresh on each call, so a cash cell is hit where the tray stands at the
  // moment of the tap.
  Vec2 centre(const std::string& path) { return stage::Headless::centreOf(node(path)); }
  stage::Node* hand() const { return scene_->getHandPointer(); }

  stage::Timeline* timeline(On on) const {
    return on == On::Cash ? scene_->cashTimeline() : scene_->getSceneTimeline();
  }
  // Whether `timeline` is playing inside the frame range of `animation`.
  static bool playing(stage::Timeline* timeline, const char* animation) {
    // Finds the range by name and counts both end frames as inside: with a range of 10 to 20,
    // frame 20 still plays and 21 does not. A stopped timeline gives false even inside the range.
    // So does an unknown name, which means that an EXPECT_FALSE on a misspelt name would pass; the
    // last test of this file checks the names themselves.
    for (const stage::TimelineRange& range : timeline->getData().animations) {
      if (range.name != animation) continue;
      const int frame = timeline->getCurrentFrame();
      return timeline->isPlaying() && frame >= range.start && frame <= range.end;
    }
    return false;
  }

  // Only taps. The caller has to let the chain run before the next step can be armed.
  void tapStep(int index) { tap(centre(kSteps[index].node)); }

  // Plays the steps before `index` (0-based), each followed by its whole chain.
  GamePlaySceneCooking* reach(int index) {
    start();
    // Leaves step `index` armed but not yet tapped. reach(0) is the same as start(); reach(2)
    // plays two rows, waiting 3.5 + 0.1 s and then 5 + 0.1 s.
    for (int i = 0; i < index; ++i) {
      tapStep(i);
      advance(kSteps[i].chainSeconds + 0.1f);
    }
    return scene_;
  }

  int armedFlags() const {
    int n = 0;
    // Each flag adds 0 or 1, so the sum shows at once both a step that was not armed and a second
    // one armed by mistake.
    for (bool Steps::*flag : kFlags) n += scene_->steps().*flag;
    return n;
  }

  size_t timesPlayed(const std::string& path) const {
    size_t n = 0;
    // Counts the calls still on record. After clearRecords() the count starts at zero; without it,
    // sounds from earlier steps are included.
    for (const stage::AudioCall& call : audioCallsOf(stage::AudioCall::Kind::PlayEffect)) n += call.path == path;
    return n;
  }

  GamePlaySceneCooking* scene_ = nullptr;
};

// --- the seventeen taps -----------------------------------------------------------------

TEST_F(CookingTest, TapsRunInOrderEachArmedByTheChainBeforeIt) {
  start();
  ASSERT_TRUE(scene_->steps().popcornBox);
  // The count so far is the baseline, so only completion sounds added by the steps below matter.
  size_t completions = timesPlayed(MiniGameFrame::kCompletionSound);
  for (int i = 0; i < kStepCount; ++i) {
    const Step& step = kSteps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1) + " on " + step.node);
    // The sum does not say which step is armed. That follows from the tap below, which has to
    // start this row's sound and animation.
    ASSERT_EQ(armedFlags(), 1) << "exactly one step may start";
    // Playable with a mouse: the tap area lies on the screen, at least 64 x 64 points.
    const stage::Rect box = node(step.node)->getBoundingBox();
    EXPECT_TRUE(stage::Rect(0, 0, 960, 640).containsPoint(centre(step.node)));
    EXPECT_GE(std::min(box.size.width, box.size.height), 64.0f);

    // Counted just before the tap because rows share sounds: the payment sound belongs to rows 8,
    // 13, 14, 15 and 16, so only the growth by one is meaningful.
    const size_t sounds = timesPlayed(step.sound);
    tapStep(i);
    EXPECT_EQ(timesPlayed(step.sound), sounds + 1);
    EXPECT_TRUE(playing(timeline(step.on), step.tapPlays));
    EXPECT_EQ(armedFlags(), 0) << "nothing reacts while the chain runs";

    // Together with the 0.2 s further down, this puts the arming inside a narrow window. For the
    // first row, with 3.5 s, the flag must be unset at 3.4 s and set at 3.6 s.
    advance(step.chainSeconds - 0.1f);
    if (step.arms) {
      EXPECT_FALSE(scene_->steps().*step.arms) << "armed too early";
    } else {
      // The last row has no flag to watch, so the popup takes its place in the same time window.
      EXPECT_EQ(scene_->getLevelUp(), nullptr) << "the popup came too early";
    }
    advance(0.2f);
    // The expected total is raised before it is compared, so a completion sound that is skipped or
    // played twice fails at the step where it happens.
    EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), ++completions) << "done once per step";
    if (step.arms) {
      EXPECT_TRUE(scene_->steps().*step.arms) << "not armed by the chain";
    }
    if (step.loops) {
      EXPECT_TRUE(playing(timeline(step.loopsOn), step.loops));
    }
  }
  ASSERT_NE(scene_->getLevelUp(), nullptr);
  EXPECT_EQ(scene_->getLevelUp()->getSceneNumber(), 6);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kFinaleSound), 1u);
  EXPECT_FLOAT_EQ(scene_->getHomeButton()->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(scene_->getNextButton()->getScale(), 0.0f);
  // The tray is still allowed to travel when the popup appears; its place is checked only after
  // this wait.
  advance(0.6f);
  EXPECT_TRUE(node("cookingCash")->getPosition().distance(GamePlaySceneCooking::kTrayAway) < 0.01f);
}

TEST_F(CookingTest, IntroShakesTheHandAndArmsThePopcornBoxAfterTheBoxHasCome) {
  // Enters the scene without start(), which would skip the first 3.2 s that are examined here.
  runScreen(GamePlaySceneCooking::createScene());
  scene_ = runningLayerAs<GamePlaySceneCooking>();
  EXPECT_EQ(timesPlayed(kStartVoice), 1u) << "at once, on the code-built frame";
  EXPECT_TRUE(node("cookingCash")->getPosition().distance(GamePlaySceneCooking::kTrayAway) < 0.01f);
  EXPECT_EQ(scene_->cashTimeline()->getCurrentFrame(), 0);
  EXPECT_FALSE(scene_->cashTimeline()->isPlaying());
  EXPECT_TRUE(scene_->girlTimeline()->isPlaying());
  advance(1.4f);
  // The two checks around this point place the start of "popCornCome" between 1.4 and 1.6 s after
  // entry; the next pair places the arming between 2.4 and 2.6 s.
  EXPECT_FALSE(playing(scene_->getSceneTimeline(), "popCornCome"));
  advance(0.2f);
  EXPECT_TRUE(playing(scene_->getSceneTimeline(), "popCornCome"));
  advance(0.8f);
  EXPECT_FALSE(scene_->steps().popcornBox);
  advance(0.2f);
  EXPECT_TRUE(scene_->steps().popcornBox);
  EXPECT_TRUE(playing(scene_->getSceneTimeline(), "popCornPowderAni"));
  // Asked last, so that lookups made during the intro are covered as well as those made on entry.
  EXPECT_FALSE(logged("no node")) << "every node the scene looks up is in its files";
}

// --- the hand ------------------------------------------------------------------------------

TEST_F(CookingTest, TheHandShakesFromTheStartShowsAfterStepOneAndGoesAtStepTwo) {
  start();
  ASSERT_TRUE(hand()->isVisible());
  EXPECT_EQ(hand()->getName(), "handNew1");
  // The swing is measured as highest minus lowest over several frames, because a single sample may
  // fall anywhere in it. The result does not depend on the height at which the hand rests.
  float low = hand()->getPositionY(), high = low;
  for (int i = 0; i < 15; ++i) {
    frames(1);
    low = std::min(low, hand()->getPositionY());
    high = std::max(high, hand()->getPositionY());
  }
  EXPECT_NEAR(high - low, 7, 0.5f) << "7 points up and back in 0.5 s";
  // It points at the popcorn box, then at the machine.
  auto pointsAt = [this](const char* target) {
    const stage::Rect finger = node("handNew1/hand")->getBoundingBox();
    const stage::Rect area = node(target)->getBoundingBox();
    // The finger must be less than 40 points off the target's middle sideways, with its top
    // between 20 points under the target's lower edge and the target's middle. For a target from y
    // 100 to 200, the finger's top must lie between 80 and 150.
    return node("handNew1/hand")->isVisible() && std::abs(finger.getMidX() - area.getMidX()) < 40 &&
           finger.getMaxY() > area.getMinY() - 20 && finger.getMaxY() < area.getMidY();
  };
  EXPECT_TRUE(pointsAt("boxRect"));

  // The pour hides the drawn hand; the chain's end shows the node, however it was left.
  hand()->setVisible(false);
  tapStep(0);
  advance(3.4f);
  // The first chain takes 3.5 s, so the hand is still hidden at 3.4 s and must be back at 3.6 s.
  EXPECT_FALSE(hand()->isVisible());
  advance(0.2f);
  EXPECT_TRUE(hand()->isVisible());
  EXPECT_TRUE(pointsAt("rect1"));

  tapStep(1);
  EXPECT_FALSE(hand()->isVisible()) << "hidden at the tap";
  for (int i = 1; i < kStepCount; ++i) {
    // Index 1 was tapped above, where the hiding was checked, so its pass only waits out the
    // chain. Tapping it again here would be a second tap on a running chain.
    if (i > 1) tapStep(i);
    advance(kSteps[i].chainSeconds + 0.1f);
    EXPECT_FALSE(hand()->isVisible()) << "after step " << i + 1;
  }
  EXPECT_NE(scene_->getLevelUp(), nullptr);
}

// --- the nodes that serve two steps ----------------------------------------------------------

struct SharedCase {
  const char* node;
  int first, second;  // indices in kSteps
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// SharedCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SharedCase& c, std::ostream* os) { *os << c.node; }

class CookingSharedNodeTest : public CookingTest, public ::testing::WithParamInterface<SharedCase> {};

TEST_P(CookingSharedNodeTest, AnswersItsFirstStepOnlyAndItsSecondOnlyOnceArmed) {
  const SharedCase& c = GetParam();
  // Stops with the first use armed and untapped, so the tap below is the node's first one that
  // counts.
  reach(c.first);
  const Step& first = kSteps[c.first];
  const Step& second = kSteps[c.second];
  tap(centre(c.node));
  EXPECT_TRUE(playing(timeline(first.on), first.tapPlays));
  EXPECT_FALSE(scene_->steps().*kFlags[c.second]);
  advance(first.chainSeconds + 0.1f);

  // Until the step before the second has armed it, a tap on the node does nothing.
  for (int i = c.first + 1; i < c.second; ++i) {
    SCOPED_TRACE("before step " + std::to_string(i + 1));
    // Cleared on every pass, so the check for silence sees only the stray tap and not the sounds
    // of the step played at the end of the pass before.
    clearRecords();
    const int frame = scene_->getSceneTimeline()->getCurrentFrame();
    tap(centre(c.node));
    EXPECT_TRUE(audioCallsOf(stage::AudioCall::Kind::PlayEffect).empty());
    // A tap that started an animation would move the timeline to another frame, so the unchanged
    // frame shows that nothing was played, with or without a sound.
    EXPECT_EQ(scene_->getSceneTimeline()->getCurrentFrame(), frame);
    EXPECT_TRUE(scene_->steps().*kFlags[i]) << "the armed step is still waiting";
    // Plays the step that really is due, which brings the second use one step nearer. For
    // scannerRect the loop covers rows 8 to 11, for cardRect rows 9 to 12.
    tapStep(i);
    advance(kSteps[i].chainSeconds + 0.1f);
  }
  ASSERT_TRUE(scene_->steps().*kFlags[c.second]);
  clearRecords();
  tap(centre(c.node));
  EXPECT_EQ(timesPlayed(second.sound), 1u);
  EXPECT_TRUE(playing(timeline(second.on), second.tapPlays));
  // The node is the same but the step is not: the second tap on scannerRect must play "scanW" and
  // not "scannerW" again.
  EXPECT_FALSE(playing(timeline(first.on), first.tapPlays));
}

// The numbers are rows of kSteps, and each pair must name the same node as its case. The node also
// becomes part of the test's name, where GoogleTest allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(TwoSteps, CookingSharedNodeTest,
                         ::testing::Values(SharedCase{"scannerRect", 7, 12}, SharedCase{"cardRect", 8, 13}),
                         [](const auto& info) { return std::string(info.param.node); });

// --- a second tap while the chain runs ---------------------------------------------------------

class CookingSecondTapTest : public CookingTest, public ::testing::WithParamInterface<int> {};

TEST_P(CookingSecondTapTest, DoesNothing) {
  const int index = GetParam();
  const Step& step = kSteps[index];
  reach(index);
  clearRecords();
  tapStep(index);
  // Far enough in for a restart to show in the frame number, yet well inside the shortest chain
  // tested here, row 14 with 1.33 + 1 s.
  advance(0.5f);
  const int frame = timeline(step.on)->getCurrentFrame();
  tapStep(index);
  frames(1);
  EXPECT_EQ(timesPlayed(step.sound), 1u) << "no second start of the tap actions";
  const int ranOn = timeline(step.on)->getCurrentFrame() - frame;
  // A restart would throw the timeline back to the beginning of its range and make the difference
  // negative, while an ignored tap leaves it a few frames further on.
  EXPECT_TRUE(ranOn >= 1 && ranOn <= 3) << "the animation ran on rather than again: " << ranOn;
  EXPECT_EQ(armedFlags(), 0);
  // Long enough for a second chain as well. One started by the second tap, about 0.5 s after the
  // first, would end within this wait and add another completion sound.
  advance(step.chainSeconds + 0.1f);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), 1u) << "one chain ran";
  EXPECT_EQ(timesPlayed(step.sound), 1u);
}

// The first tap, the first use of the scanner (its second step comes later), the card that
// brings the cash tray in, and a cash cell.
INSTANTIATE_TEST_SUITE_P(Steps, CookingSecondTapTest, ::testing::Values(0, 7, 13, 14),
                         [](const auto& info) { return "Step" + std::to_string(info.param + 1); });

// --- the cash tray -----------------------------------------------------------------------------

TEST_F(CookingTest, TheCashTrayIsInPlaceBeforeItsFirstCellIsArmed) {
  reach(13);
  tapStep(13);
  EXPECT_TRUE(node("cookingCash")->getPosition().distance(GamePlaySceneCooking::kTrayAway) < 0.01f);
  // Goes frame by frame so that the tray is examined on the very frame its first cell is armed;
  // one long wait could hide a late arrival. The limit of 300 frames ends the loop if the flag is
  // never set.
  for (int waited = 0; !scene_->steps().cash0 && waited < 300; ++waited) frames(1);
  ASSERT_TRUE(scene_->steps().cash0);
  EXPECT_EQ(node("cookingCash")->getPosition(), GamePlaySceneCooking::kTrayIn);
  // The cells' boxes, taken in the tray's space, are where they are drawn on the screen.
  for (int k = 0; k < 3; ++k) {
    const std::string cell = "cookingCash/cash" + std::to_string(k);
    // The box is in the tray's space and the centre is on the screen, so they match only while the
    // tray at kTrayIn keeps the two spaces lined up. Moving kTrayIn would break this check.
    EXPECT_TRUE(node(cell)->getBoundingBox().containsPoint(centre(cell))) << cell;
  }
}

TEST_F(CookingTest, HomeInTheMiddleOfAChainStoresSixAndCancelsIt) {
  reach(3);
  tapStep(3);
  advance(1.0f);
  // The three steps played by reach() have left completion sounds on record, which would spoil the
  // count of zero below.
  clearRecords();
  tap(stage::Headless::centreOf(scene_->getHomeButton()));
  EXPECT_EQ(settings::HandPointerPosition.get(), 6);
  // The chain of row 3 lasts 4.67 + 0.5 + 1 = 6.17 s and 1 s of it had passed before the tap on
  // home. After 6 s more it would have ended, so a completion sound would show that it had
  // survived.
  advance(6.0f);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), 0u) << "the chain was stopped";
  EXPECT_EQ(runningScreenName(), "GamePlaySceneSelection");
}

// --- the scene files against the chains --------------------------------------------------------

TEST_F(CookingTest, EveryAnimationTheChainsPlayExistsAndFitsItsChain) {
  // Used for loops, which have no end to meet. Infinity plus the tolerance is still infinity, so
  // the upper check passes for them at any length.
  constexpr float kAny = std::numeric_limits<float>::infinity();
  struct Fit {
    const char* file;
    const char* animation;
    float atMost;  // seconds: it ends by the step's done, or before the next call on its timeline
  };
  // The limits are the first parts of the sums in kSteps: 4.67 for "stickW" is the start of 4.67 +
  // 0.5 + 1. When a chain is retimed, both tables have to change.
  const Fit fits[] = {
      {"cooking.csb", "popCornCome", 1}, {"cooking.csb", "popCornPowderAni", kAny},
      {"cooking.csb", "popCornPowderW", 3.5f}, {"cooking.csb", "popcornMaking", 4},
      {"cooking.csb", "candyCome", 1}, {"cooking.csb", "candyPowderAni", kAny},
      {"cooking.csb", "candyPowderW", 5}, {"cooking.csb", "stickAni", kAny},
      {"cooking.csb", "stickW", 4.67f}, {"cooking.csb", "customerCome", 1},
      {"cooking.csb", "customerCandyAni", kAny}, {"cooking.csb", "candiInPlate", 1},
      {"cooking.csb", "burgerAni", kAny}, {"cooking.csb", "burgerW", 1},
      {"cooking.csb", "juiceAni", kAny}, {"cooking.csb", "juiceW", 1},
      {"cooking.csb", "cashierMachineCome", 1}, {"cooking.csb", "scannerAni", kAny},
      {"cooking.csb", "scannerW", 4.33f}, {"cooking.csb", "cardAni", kAny},
      {"cooking.csb", "cardW", 2}, {"cooking.csb", "customerBack", 1},
      {"cooking.csb", "customer2Come", 1}, {"cooking.csb", "golaAni", kAny},
      {"cooking.csb", "goalW", 1.5f}, {"cooking.csb", "burger2Ani", kAny},
      {"cooking.csb", "burger2W", 1}, {"cooking.csb", "juice2Ani", kAny},
      {"cooking.csb", "juice2W", 1}, {"cooking.csb", "scan2", kAny},
      {"cooking.csb", "scanW", 2}, {"cooking.csb", "card2Ani", kAny},
      {"cooking.csb", "cardW2", 2},
      {"cookingCash.csb", "ani1", kAny}, {"cookingCash.csb", "ani1W", 1.33f},
      {"cookingCash.csb", "ani2", kAny}, {"cookingCash.csb", "ani2W", 1.33f},
      {"cookingCash.csb", "ani3", kAny}, {"cookingCash.csb", "ani3W", 1.33f},
      {"cookingGirl.csb", "breathing", kAny}, {"cookingCustomer.csb", "breathing", kAny},
      {"cookingCustomer2.csb", "breathing", kAny}, {"cookingClock.csb", "ani", kAny},
  };
  for (const Fit& fit : fits) {
    SCOPED_TRACE(std::string(fit.file) + " " + fit.animation);
    stage::Timeline* timeline = stage::SceneFile::loadTimeline(fit.file);
    ASSERT_NE(timeline, nullptr);
    // A missing name ends the whole test here, so later rows are not looked at; a wrong length
    // below is reported and the loop goes on.
    ASSERT_TRUE(timeline->hasAnimation(fit.animation));
    const float seconds = timeline->getAnimationDuration(fit.animation);
    // An empty animation would satisfy any upper limit, so the length has to be above zero too.
    EXPECT_GT(seconds, 0);
    EXPECT_LE(seconds, fit.atMost + 1e-3f);
  }
}
