// guide_test.cpp: every step of every mini-game's table, played with the guide on as a
// child who waits would: after 5 s without a touch the hand is at the step's node, at
// the second hint its prompt is spoken, the child's touch hides the hand in the same
// frame, and the step answers with the table's sound and opens the next step after the
// table's seconds (docs/minigames.md is written from those). Also what the hint leaves
// alone: no hint under the exit dialog, and none at all with the guide off.
// Depends on: mini_game_world.h, scenes/frame/step_guide.h, the mini-games, stage/host.h.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "framework/settings_keys.h"
#include "menus/exit_menu.h"
#include "mini_game_world.h"
#include "scenes/frame/step_guide.h"
#include "scenes/cleaning/game_play_scene_cleaning.h"
#include "scenes/close/game_play_scene_close.h"
#include "scenes/cooking/game_play_scene_cooking.h"
#include "scenes/eating/game_play_scene_eating.h"
#include "scenes/getup/game_play_scene_get_up.h"
#include "scenes/glasses/game_play_scene_glasses.h"
#include "scenes/hairstyle/game_play_scene_hair_style.h"
#include "scenes/spa/game_play_scene_spa.h"
#include "scenes/tickets/game_play_scene_tickets.h"
#include "stage/director.h"
#include "stage/headless.h"
#include "stage/host.h"
#include "stage/scene.h"

namespace {

using stage::Vec2;
using Frame = MiniGameFrame;

struct GuideScene {
  const char* name;
  int number;
  std::function<stage::Scene*()> create;
};
std::ostream& operator<<(std::ostream& os, const GuideScene& s) { return os << s.name; }

const GuideScene kScenes[] = {
    {"GetUp", 1, [] { return GamePlaySceneGetUp::createScene(); }},
    {"Spa", 3, [] { return GamePlaySceneSpa::createScene(); }},
    {"HairStyle", 4, [] { return GamePlaySceneHairStyle::createScene(); }},
    {"Cleaning", 5, [] { return GamePlaySceneCleaning::createScene(); }},
    {"Cooking", 6, [] { return GamePlaySceneCooking::createScene(); }},
    {"Tickets", 7, [] { return GamePlaySceneTickets::createScene(); }},
    {"Glasses", 8, [] { return GamePlaySceneGlasses::createScene(); }},
    {"Eating", 9, [] { return GamePlaySceneEating::createScene(); }},
    {"Close", 10, [] { return GamePlaySceneClose::createScene(); }},
};

constexpr float kTimeBound = 0.1f;    // the table's seconds against the game's, whole frames
constexpr float kNearTarget = 40;     // points between the hand's fingertip and the node's centre
constexpr float kLongestChain = 25;   // no step waits longer for the one before it

}  // namespace

class GuideTest : public MiniGameWorld {
 protected:
  void SetUp() override {
    MiniGameWorld::SetUp();
    stage::host::setGuide(true);
  }
  void TearDown() override {
    stage::host::setGuide(false);
    MiniGameWorld::TearDown();
  }

  void start(const GuideScene& scene) {
    runScreen(scene.create());
    game_ = runningLayerAs<MiniGameFrame>();
    ASSERT_NE(game_, nullptr);
  }

  // Runs whole frames until `done` holds; the seconds it took, or -1 after `limit`.
  float until(const std::function<bool()>& done, float limit = kLongestChain) {
    for (float t = 0; t <= limit; t += kFrame) {
      if (done()) return t;
      frames(1);
    }
    return -1;
  }

  Vec2 at(const char* name) { return stage::Headless::centreOf(headless().find(name)); }
  Vec2 handTip() const {
    return game_->convertToWorldSpace(game_->getGuideHand()->getPosition());
  }

  // The step as the child plays it once the finger is down on its node.
  void finish(const GuideStep& step) {
    if (step.rubs > 0) {
      const Vec2 c = at(step.place);
      for (int i = 0; i < step.rubs; ++i) touchMove(i % 2 ? Vec2(c.x - 1, c.y) : Vec2(c.x + 1, c.y));
    } else if (step.place) {
      const Vec2 from = at(step.touch), to = at(step.place);
      for (int i = 1; i <= 10; ++i) touchMove(from + (to - from) * (float(i) / 10));
    }
    touchUp();
  }
};

class GuideStepsTest : public GuideTest, public ::testing::WithParamInterface<GuideScene> {};

TEST_P(GuideStepsTest, EachStepIsShownAfterAPauseSaidAtTheSecondHintAndOpensTheNext) {
  const GuideScene& scene = GetParam();
  const std::vector<GuideStep>& steps = guideSteps(scene.number);
  ASSERT_FALSE(steps.empty());
  start(scene);
  ASSERT_GE(until([&] { return game_->openStep() == 0; }), 0) << "the first step never opens";
  for (size_t i = 0; i < steps.size(); ++i) {
    const GuideStep& step = steps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1) + " " + step.touch);
    ASSERT_GE(until([&] { return game_->hintableStep() == int(i); }), 0);
    const std::string voice = promptVoice(step.prompt);

    advance(Frame::kFirstHintAfter - 0.2f);
    EXPECT_FALSE(game_->getGuideHand()->isVisible()) << "a hint before the pause is over";
    advance(0.2f + Frame::kHintGlide + 0.1f);
    ASSERT_TRUE(game_->getGuideHand()->isVisible());
    EXPECT_LT(handTip().distance(at(step.touch)), kNearTarget);
    EXPECT_EQ(timesPlayed(voice), 0u) << "the prompt before the second hint";
    advance(Frame::kHintEvery);
    EXPECT_EQ(timesPlayed(voice), 1u) << "the prompt at the second hint";

    ASSERT_TRUE(game_->getGuideHand()->isVisible()) << "the second hint";
    clearRecords();
    touchDown(at(step.touch));
    EXPECT_FALSE(game_->getGuideHand()->isVisible()) << "the touch leaves the hand up";
    EXPECT_EQ(firstEffectSince(0), step.heard ? step.heard : Frame::kSelectionSound);
    finish(step);
    const bool last = i + 1 == steps.size();
    const float opened = until([&] { return last ? game_->isFinished() : game_->openStep() == int(i + 1); });
    ASSERT_GE(opened, 0) << "the next step never opens";
    EXPECT_NEAR(opened, step.opensNextAfter, kTimeBound);
  }
}

INSTANTIATE_TEST_SUITE_P(MiniGames, GuideStepsTest, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

// Every node a table names is one the scenario runner finds in its scene, and the guide
// points at that same node.
TEST_P(GuideStepsTest, EveryNodeTheTableNamesIsInItsScene) {
  const GuideScene& scene = GetParam();
  start(scene);
  for (const GuideStep& step : guideSteps(scene.number)) {
    for (const char* name : {step.touch, step.place}) {
      if (!name) continue;
      EXPECT_NE(headless().find(name), nullptr) << name;
    }
  }
}

// The guide speaks every prompt from the package (the generator's voice, tools/greybox).
TEST(GuidePrompts, EveryPromptHasItsVoiceInThePackage) {
  for (int scene = 1; scene <= 10; ++scene) {
    for (const GuideStep& step : guideSteps(scene)) {
      const std::string voice = std::string(KESTRAWIN_ASSETS_DIR) + "/" + promptVoice(step.prompt);
      EXPECT_TRUE(std::ifstream(voice).good()) << step.prompt << ": " << voice;
    }
  }
}

TEST_F(GuideTest, NoHintWhileTheExitDialogIsOpenAndTheTimeUnderItDoesNotCount) {
  start(kScenes[0]);
  ASSERT_GE(until([&] { return game_->hintableStep() == 0; }), 0);
  headless().key(stage::KeyCode::Escape);
  ASSERT_TRUE(game_->getExitMenu()->isDialogOpen());
  advance(Frame::kFirstHintAfter + 2);
  EXPECT_FALSE(game_->getGuideHand()->isVisible());
  headless().key(stage::KeyCode::Escape);
  advance(1);
  EXPECT_FALSE(game_->getGuideHand()->isVisible()) << "the pause counts again from the dialog's close";
}

// Under the loading overlay (here one the host removes) no hint comes, and the pause is
// counted from the overlay's going.
TEST_F(GuideTest, NoHintUnderTheLoadingOverlay) {
  settings::useCase.set(0);  // the overlay stays until the host's "onCloseReturn"
  stage::Director::getInstance()->runWithScene(kScenes[0].create());  // runScreen would remove it
  frames(1);
  game_ = runningLayerAs<MiniGameFrame>();
  ASSERT_NE(game_, nullptr);
  ASSERT_GE(until([&] { return game_->openStep() == 0; }), 0);
  advance(2 * Frame::kHintEvery);
  ASSERT_NE(game_->getOverlay(), nullptr);
  EXPECT_FALSE(game_->getGuideHand()->isVisible());
  game_->onCloseReturn(game_, nullptr);  // the host's call-back
  ASSERT_EQ(game_->getOverlay(), nullptr);
  advance(Frame::kFirstHintAfter - 0.1f);
  EXPECT_FALSE(game_->getGuideHand()->isVisible());
  advance(0.2f);
  EXPECT_TRUE(game_->getGuideHand()->isVisible());
}

TEST_F(GuideTest, WithTheGuideOffThereIsNoHand) {
  stage::host::setGuide(false);
  start(kScenes[0]);
  advance(30);
  EXPECT_EQ(game_->getGuideHand(), nullptr);
  EXPECT_EQ(headless().find("guideHand"), nullptr);
}

// --- docs/minigames.md, written from the tables ---------------------------------------------

namespace {

std::string seconds(float s) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f s", s);
  return text;
}

std::string ordinal(int n) {
  const int tens = n % 100, ones = n % 10;
  const char* suffix = tens >= 11 && tens <= 13 ? "th" : ones == 1 ? "st" : ones == 2 ? "nd" : ones == 3 ? "rd" : "th";
  return std::to_string(n) + suffix;
}

std::string whatToDo(const GuideStep& step) {
  const std::string touch = std::string("`") + step.touch + "`";
  if (step.rubs > 0) {
    return "press " + touch + ", rub it over `" + step.place + "`: the " + ordinal(step.rubs) +
           " overlapping move completes (`rub " + step.touch + " " + step.place + " " + std::to_string(step.rubs) +
           "`, `release`)";
  }
  if (step.place) return "drag " + touch + " to `" + step.place + "` (`drag " + step.touch + " " + step.place + "`)";
  return "tap " + touch;
}

// The QA writers' page: every mini-game's steps as the scenario runner plays them.
std::string miniGamesPage() {
  std::string page =
      "# The mini-games step by step\n\n"
      "For a QA writer: each mini-game's steps in play order, as the scenario runner plays them\n"
      "(docs/scenarios.md). This page is written from the game's step tables\n"
      "(scenes/frame/step_guide.cpp) and tests/game/guide_test.cpp holds both to the game: each\n"
      "node is found by the runner in its scene, each step is answered first by the sound named\n"
      "(the click is \"sounds/selection.mp3\"), and the next step opens after the time given,\n"
      "counted from the step's last touch event (within a frame or two; for the last step, until\n"
      "the level-complete popup shows). A step opened can wait for ever; touches before it opens\n"
      "reach nothing.\n\n"
      "A rub that wears something away (the teeth, the rough hair, the dust, the web, the wet\n"
      "hair, the hair colour's cover) lowers it by one level of opacity per move while the tool's\n"
      "box overlaps it; the first move that finds it below 21 completes the step. From 255 the\n"
      "236th overlapping move completes (235 moves leave it at 20), from 160 the 141st. The other\n"
      "rubs (the wax, the mask, the door's paint, the pencils) complete at the move the table\n"
      "gives.\n\n"
      "The prompt is what the guide says (`--guide on`, or `guide on` in a scenario): 5 s after\n"
      "the last touch while a step waits, the hand \"guideHand\" glides to the step's node and\n"
      "taps it twice (for a drag it slides on to the place), again every 8 s; the prompt is\n"
      "spoken at the second hint and every 16 s after. The dress-up game (2) has no steps: the\n"
      "child dresses the girl freely and leaves by next or home. Choices a child may leave out\n"
      "have no row: the 3D glasses' colour and sticker grids (8, `btns/button2`, `btns/button3`).\n";
  for (int scene = 1; scene <= 10; ++scene) {
    const std::vector<GuideStep>& steps = guideSteps(scene);
    if (steps.empty()) continue;
    page += "\n## " + std::to_string(scene) + ". " + guideTable(scene).className + "\n\n";
    page += "| # | what to do | answered by | next step opens after | prompt |\n|---|---|---|---|---|\n";
    for (size_t i = 0; i < steps.size(); ++i) {
      const GuideStep& s = steps[i];
      page += "| " + std::to_string(i + 1) + " | " + whatToDo(s) + " | \"" +
              (s.heard ? s.heard : MiniGameFrame::kSelectionSound) + "\" | " + seconds(s.opensNextAfter) +
              (i + 1 == steps.size() ? " (the popup)" : "") + " | \"" + s.prompt + "\" |\n";
    }
  }
  return page;
}

}  // namespace

// The page says what the tables say. KESTRAWIN_WRITE_DOCS=1 writes it afresh.
TEST(MiniGamesPage, IsWrittenFromTheStepTables) {
  const std::string path = std::string(KESTRAWIN_ASSETS_DIR) + "/../docs/minigames.md";
  const std::string page = miniGamesPage();
  if (std::getenv("KESTRAWIN_WRITE_DOCS")) std::ofstream(path, std::ios::binary) << page;
  std::ifstream in(path, std::ios::binary);
  const std::string onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(onDisk, page) << path << " is not what the step tables say; KESTRAWIN_WRITE_DOCS=1 "
                          << "./tests/game/game_tests --gtest_filter=MiniGamesPage.* writes it again";
}
