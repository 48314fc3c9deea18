// close_test.cpp: mini-game 10, closing time — the steps in order with the time each chain
// takes to open the next, the door painting (only over "dummy", 241 moves, the sound once
// per stroke), the grids' choices, the three pump taps and the hand, the finale with the
// popup's capture button as the camera, the photo handing over to the snapshot screen only
// when it succeeded, home storing 0, and the scene files against the chains.
// Depends on: game_fixture.h, scenes/close, menus/level_up.h, menus/snap_shot.h,
//        stage (headless, timelines, sprites, texture).
#include <map>
#include <string>

#include "framework/settings_keys.h"
#include "mini_game_world.h"
#include "menus/exit_menu.h"
#include "menus/level_up.h"
#include "menus/snap_shot.h"
#include "scenes/close/game_play_scene_close.h"
#include "stage/gl_renderer.h"
#include "stage/director.h"
#include "stage/event.h"
#include "stage/file_utils.h"
#include "stage/headless.h"
#include "stage/sprite.h"
#include "stage/texture.h"

namespace {

using stage::Vec2;
using Steps = GamePlaySceneClose::Steps;
using Flag = bool* (*)(Steps&);

// One step as the child plays it: tap `node`, or drag it over `target` for `moves` move
// events; then `chainSeconds` pass before the step's chain opens `opens` (null: nothing
// opens — a grid comes, or the finale).
struct Step {
  const char* node;
  const char* target;
  int moves;
  float chainSeconds;
  Flag opens;
};

bool* doorFlag(Steps& s) { return &s.door; }
bool* keyFlag(Steps& s) { return &s.key; }
bool* penFlag(Steps& s) { return &s.pen; }
bool* showerFlag(Steps& s) { return &s.shower; }
bool* brushFlag(Steps& s) { return &s.brush; }
bool* doorTickFlag(Steps& s) { return &s.doorTick; }
bool* boardTickFlag(Steps& s) { return &s.boardTick; }
bool* carTickFlag(Steps& s) { return &s.carTick; }
template <int B> bool* buttonFlag(Steps& s) { return &s.button[B]; }
template <int P> bool* pumpFlag(Steps& s) { return &s.pump[P]; }

constexpr float kGridIn = 0.7f;  // a grid's entry, before its cells are under the finger

const Step kSteps[] = {
    {"door", nullptr, 0, 1.5f + 1 + 1, buttonFlag<0>},
    {"btns/button0", nullptr, 0, 1, keyFlag},
    {"key", nullptr, 0, 4.16666f + 1, buttonFlag<1>},
    {"btns/button1", nullptr, 0, kGridIn, nullptr},
    {"door3", nullptr, 0, 0.1f, doorTickFlag},
    {"tickBtn", nullptr, 0, 0.8f, brushFlag},
    {"brush", "dummy", 241, 0.3f + 0.4f + 3.3333f, buttonFlag<2>},
    {"btns/button2", nullptr, 0, 1, penFlag},
    {"pen", nullptr, 0, 4.5f + 1 + kGridIn, nullptr},
    {"brd2", nullptr, 0, 0.1f, boardTickFlag},
    {"tickBtn", nullptr, 0, 0.8f + 3.3333f, showerFlag},
    {"shower", nullptr, 0, 4.5f + 1 + 2, pumpFlag<GamePlaySceneClose::PumpApproach>},
    {"pump", nullptr, 0, 1, pumpFlag<GamePlaySceneClose::PumpFirstTyre>},
    {"pump", nullptr, 0, 2.3333f + 1, pumpFlag<GamePlaySceneClose::PumpSecondTyre>},
    {"pump", nullptr, 0, 2.3333f + 0.66666f + 3.3333f + kGridIn, nullptr},
    {"car4", nullptr, 0, 0.1f, carTickFlag},
    {"tickBtn", nullptr, 0, 0.8f + 2.9f, nullptr},
};
constexpr int kStepCount = int(std::size(kSteps));
// Indices into kSteps.
constexpr int kDoorGrid = 4, kPainting = 6, kBoardGrid = 9, kFirstPump = 12, kCarGrid = 15, kLastTick = 16;

// The flags that let a step start.
const Flag kStepFlags[] = {doorFlag,      keyFlag,       penFlag,        showerFlag,    brushFlag,
                           doorTickFlag,  boardTickFlag, carTickFlag,    buttonFlag<0>, buttonFlag<1>,
                           buttonFlag<2>, buttonFlag<4>, pumpFlag<0>,    pumpFlag<1>,   pumpFlag<2>};

constexpr const char* kPaintSound = "sounds/spa/spreading_mask.mp3";

}  // namespace

class CloseTest : public MiniGameWorld {
 protected:
  // Mini-game 10 entered, its intro over.
  GamePlaySceneClose* start() {
    runScreen(GamePlaySceneClose::createScene());
    game_ = scene_ = runningLayerAs<GamePlaySceneClose>();
    advance(3.2f);
    return scene_;
  }

  std::string image(const std::string& path) {
    auto* sprite = dynamic_cast<stage::Sprite*>(node(path));
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
  }
  bool flag(Flag f) const { return *f(const_cast<Steps&>(scene_->steps())); }

  void playStep(const Step& step) {
    if (!step.target) return tap(centre(step.node));
    touchDown(centre(step.node));
    rubOn(step.target, step.moves);
    touchUp();
  }
  // Plays the steps before `index`, each followed by its whole chain.
  GamePlaySceneClose* reach(int index) {
    start();
    playChains(kSteps, index, [this](const Step& step) { playStep(step); });
    return scene_;
  }
  int openStepFlags() const {
    int n = 0;
    for (Flag f : kStepFlags) n += flag(f);
    return n;
  }
  GamePlaySceneClose* scene_ = nullptr;
};

// --- the steps ---------------------------------------------------------------------------------

TEST_F(CloseTest, StepsRunInOrderEachOpenedByTheChainBeforeIt) {
  start();
  ASSERT_TRUE(scene_->steps().door);
  for (int i = 0; i < kStepCount; ++i) {
    const Step& step = kSteps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1) + " on " + step.node);
    // Playable with a mouse: what the child touches is on the screen.
    EXPECT_TRUE(stage::Rect(0, 0, 960, 640).containsPoint(centre(step.node)));
    playStep(step);
    EXPECT_EQ(openStepFlags(), 0) << "no tool reacts while the chain runs";
    advance(step.chainSeconds - 0.1f);
    if (step.opens) {
      EXPECT_FALSE(flag(step.opens)) << "opened too early";
      advance(0.2f);
      EXPECT_TRUE(flag(step.opens)) << "not opened by the chain";
      EXPECT_EQ(openStepFlags(), 1) << "exactly one step may start";
    } else {
      advance(0.2f);
    }
  }
  ASSERT_NE(scene_->getLevelUp(), nullptr);
  EXPECT_EQ(scene_->getLevelUp()->getSceneNumber(), 10);
}

TEST_F(CloseTest, IntroPlaysTheStartVoiceAndPointsAtTheDoorAfterThreeSeconds) {
  runScreen(GamePlaySceneClose::createScene());
  game_ = scene_ = runningLayerAs<GamePlaySceneClose>();
  EXPECT_EQ(opacity("colorDoor"), 0);
  EXPECT_FALSE(node("tickBtn")->isVisible());
  EXPECT_EQ(scene_->getNextButton(), nullptr) << "the last mini-game has no next button";
  advance(2.9f);
  EXPECT_FALSE(scene_->steps().door);
  EXPECT_FALSE(scene_->getHandPointer()->isVisible());
  advance(0.2f);
  EXPECT_TRUE(scene_->steps().door);
  EXPECT_EQ(timesPlayed("sounds/close/speaking/start.mp3"), 1u);
  EXPECT_TRUE(scene_->getHandPointer()->isVisible());
  EXPECT_LT(scene_->getHandPointer()->getPosition().distance(GamePlaySceneClose::kHandAtDoor), 6) << "bobbing there";
  EXPECT_TRUE(scene_->girlTimeline()->isPlaying());
}

TEST_F(CloseTest, ASecondTapWhileAChainRunsStartsNothing) {
  start();
  tap(centre("door"));
  tap(centre("door"));
  frames(1);
  EXPECT_EQ(timesPlayed("sounds/sleep/paste-apply.mp3"), 1u);
  advance(3.6f);
  clearRecords();
  tap(centre("btns/button0"));
  tap(centre("btns/button0"));
  EXPECT_EQ(timesPlayed(MiniGameFrame::kSelectionSound), 1u);
}

// --- painting the door ---------------------------------------------------------------------------

TEST_F(CloseTest, PaintingGrowsOnlyOverTheDoorAndThe241stMoveFinishesIt) {
  reach(kPainting);
  ASSERT_TRUE(scene_->steps().brush);
  touchDown(centre("brush"));
  for (int i = 0; i < 20; ++i) touchMove({700.0f + i, 560});  // far from the door
  EXPECT_EQ(opacity("colorDoor"), 0);
  EXPECT_EQ(timesPlayed(kPaintSound), 0u) << "no sound off the door";
  EXPECT_TRUE(node("brush")->getPosition().distance({719, 560}) < 0.01f) << "the brush follows the finger";

  rubOn("dummy", 240);
  EXPECT_EQ(opacity("colorDoor"), 240);
  EXPECT_TRUE(scene_->steps().painting) << "240 is not done yet";
  EXPECT_TRUE(dynamic_cast<stage::ParticleSystem*>(node("paintStar"))->isActive());
  clearRecords();
  rubOn("dummy", 1);
  EXPECT_EQ(opacity("colorDoor"), 255);
  EXPECT_FALSE(scene_->steps().painting);
  EXPECT_FALSE(scene_->steps().brush);
  EXPECT_FALSE(scene_->steps().paintSound);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), 1u);
  EXPECT_EQ(timesPlayed("sounds/makeup/1.mp3"), 1u);
  EXPECT_FALSE(audioCallsOf(stage::AudioCall::Kind::StopAllEffects).empty());
  EXPECT_FALSE(dynamic_cast<stage::ParticleSystem*>(node("paintStar"))->isActive());
  touchUp();
  advance(0.4f);
  EXPECT_TRUE(node("brush")->getPosition().distance(GamePlaySceneClose::kBrushGone) < 0.5f) << "off to the left";
}

TEST_F(CloseTest, ThePaintSoundStartsOncePerStrokeAndStopsWhenTheFingerLifts) {
  reach(kPainting);
  for (int stroke = 1; stroke <= 2; ++stroke) {
    SCOPED_TRACE(stroke);
    touchDown(centre("brush"));
    rubOn("dummy", 3);
    touchMove({700, 560});
    rubOn("dummy", 3);  // back over the door in the same stroke
    EXPECT_EQ(timesPlayed(kPaintSound), size_t(stroke));
    EXPECT_TRUE(scene_->steps().paintSound);
    const size_t stopsBefore = audioCallsOf(stage::AudioCall::Kind::StopAllEffects).size();
    touchUp();
    EXPECT_GT(audioCallsOf(stage::AudioCall::Kind::StopAllEffects).size(), stopsBefore);
    EXPECT_FALSE(scene_->steps().paintSound);
    advance(1.0f);
  }
  for (const stage::AudioCall& call : audioCallsOf(stage::AudioCall::Kind::PlayEffect))
    if (call.path == kPaintSound) {
      EXPECT_TRUE(call.loop);
    }
}

TEST_F(CloseTest, LiftedMidStrokeTheBrushGoesBackAndKeepsTheProgress) {
  reach(kPainting);
  touchDown(centre("brush"));
  rubOn("dummy", 30);
  touchUp();
  EXPECT_EQ(opacity("colorDoor"), 30);
  EXPECT_TRUE(scene_->steps().brush) << "the brush stays ready";
  EXPECT_FALSE(scene_->steps().painting);
  advance(1.0f);
  EXPECT_TRUE(node("brush")->getPosition().distance(GamePlaySceneClose::kBrushHome) < 0.5f);
  touchDown(centre("brush"));
  rubOn("dummy", 1);
  EXPECT_EQ(opacity("colorDoor"), 31) << "taken up again, painting resumes";
  touchUp();
}

// --- the grids ----------------------------------------------------------------------------------

struct CloseGridCase {
  const char* name;
  int step;                // index of the first cell tap in kSteps
  const char* cellPrefix;  // "door" / "brd" / "car"
  const char* target;      // the node that takes the cell's image
  const char* folder;
  Flag tick;
};

class CloseGridTest : public CloseTest, public ::testing::WithParamInterface<CloseGridCase> {};

// A cell disables touch until the done button shows; a later cell before the tick replaces
// the earlier choice and shows the done button again.
TEST_P(CloseGridTest, ACellGivesItsImageAndALaterCellReplacesIt) {
  const CloseGridCase& c = GetParam();
  reach(c.step);
  EXPECT_FALSE(node("tickBtn")->isVisible());
  tap(centre(std::string(c.cellPrefix) + "2"));
  EXPECT_FALSE(MiniGameFrame::isSceneTouchEnable());
  EXPECT_FALSE(flag(c.tick));
  frames(2);
  EXPECT_TRUE(MiniGameFrame::isSceneTouchEnable());
  EXPECT_TRUE(node("tickBtn")->isVisible());
  EXPECT_TRUE(flag(c.tick));
  EXPECT_TRUE(node(c.target)->isVisible());
  EXPECT_NE(image(c.target).find(std::string(c.folder) + "2.png"), std::string::npos) << image(c.target);

  tap(centre(std::string(c.cellPrefix) + "5"));
  frames(2);
  EXPECT_NE(image(c.target).find(std::string(c.folder) + "5.png"), std::string::npos) << image(c.target);
  EXPECT_TRUE(flag(c.tick));
  EXPECT_TRUE(node("tickBtn")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Grids, CloseGridTest,
                         ::testing::Values(CloseGridCase{"Door", kDoorGrid, "door", "brush", "brush/", doorTickFlag},
                                           CloseGridCase{"Board", kBoardGrid, "brd", "board", "board/", boardTickFlag},
                                           CloseGridCase{"Car", kCarGrid, "car", "car", "car/", carTickFlag}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloseTest, TheDoorCellAlsoColoursThePaintLayer) {
  reach(kDoorGrid);
  tap(centre("door6"));
  frames(2);
  EXPECT_NE(image("colorDoor").find("door/6.png"), std::string::npos) << image("colorDoor");
  EXPECT_EQ(opacity("colorDoor"), 0) << "the colour shows only as it is painted";
}

TEST_F(CloseTest, TheDoneButtonDoesNothingBeforeACellIsChosen) {
  reach(kDoorGrid);
  clearRecords();
  tap(centre("tickBtn"));
  advance(1.0f);
  EXPECT_FALSE(scene_->steps().brush);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kSelectionSound), 0u);
}

// --- the pump --------------------------------------------------------------------------------

// The pump answers one tap at a time; before the second and third the hand shows where.
TEST_F(CloseTest, ThePumpTakesThreeTapsOneAtATimeWithTheHandBeforeTheLastTwo) {
  reach(kFirstPump);
  struct Tap {
    bool handBefore;
    Vec2 handAt;
  };
  const Tap taps[] = {{false, {}}, {true, GamePlaySceneClose::kHandAtFirstTyre},
                      {true, GamePlaySceneClose::kHandAtSecondTyre}};
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE("pump tap " + std::to_string(t + 1));
    const Step& step = kSteps[kFirstPump + t];
    EXPECT_EQ(scene_->getHandPointer()->isVisible(), taps[t].handBefore);
    if (taps[t].handBefore) {
      EXPECT_LT(scene_->getHandPointer()->getPosition().distance(taps[t].handAt), 6) << "bobbing there";
    }
    clearRecords();
    tap(centre("pump"));
    tap(centre("pump"));  // a second tap during the chain is not a new pump stroke
    EXPECT_FALSE(scene_->getHandPointer()->isVisible());
    EXPECT_EQ(timesPlayed("sounds/close/gas-pump.mp3"), t == 0 ? 0u : 1u);
    advance(step.chainSeconds + 0.1f);
  }
  EXPECT_FALSE(scene_->steps().pump[0] || scene_->steps().pump[1] || scene_->steps().pump[2]);
}

// --- the end of the day -------------------------------------------------------------------------

TEST_F(CloseTest, TheFinaleTakesThePopupsCaptureButtonAsTheCamera) {
  reach(kLastTick + 1);
  ASSERT_NE(scene_->getLevelUp(), nullptr);
  EXPECT_EQ(scene_->getCamera(), scene_->getLevelUp()->getCaptureButton());
  EXPECT_TRUE(scene_->getCamera()->isVisible());
  EXPECT_FALSE(scene_->getHomeButton()->isVisible());
  EXPECT_EQ(timesPlayed(MiniGameFrame::kFinaleSound), 1u);
}

TEST_F(CloseTest, AFailedPhotoStaysInTheScene) {
  reach(kLastTick + 1);
  advance(2.0f);
  clearRecords();
  tap(stage::Headless::centreOf(scene_->getCamera()));
  EXPECT_EQ(timesPlayed(MiniGameFrame::kCameraSound), 1u) << "the camera took the tap";
  frames(3);  // no renderer here: the capture reports failure
  EXPECT_EQ(runningScreenName(), "GamePlaySceneClose");
  advance(1.0f);
  finishTransition();
  EXPECT_EQ(runningScreenName(), "GamePlaySceneClose");
}

TEST_F(CloseTest, HomeStoresZero) {
  start();
  settings::HandPointerPosition.set(7);
  tap(centre("home"));
  EXPECT_EQ(settings::HandPointerPosition.get(), 0);
  advance(0.6f);
  finishTransition();
  EXPECT_EQ(runningScreenName(), "GamePlaySceneSelection");
}

class CloseGLTest : public GLWorld {};

// With a renderer the photo is written and the snapshot screen shows it.
TEST_F(CloseGLTest, ASuccessfulPhotoHandsOverToTheSnapshotScreen) {
  runScreen(GamePlaySceneClose::createScene());
  auto* scene = runningLayerAs<GamePlaySceneClose>();
  advance(3.2f);
  scene->finale();
  advance(2.0f);
  tap(stage::Headless::centreOf(scene->getCamera()));
  frames(1);
  renderer()->endFrame();  // the host ends each frame; the capture is read back there
  frames(2);
  EXPECT_TRUE(stage::FileUtils::getInstance()->isFileExist(tempDir() + MiniGameFrame::kPhotoFile));
  advance(0.6f);
  finishTransition();
  ASSERT_EQ(runningScreenName(), "GamePlaySceneSnapShot");
  // The snapshot screen kept the listeners its set-up registered: its exit dialog opens.
  auto* snap = runningLayerAs<GamePlaySceneSnapShot>();
  advance(3.2f);
  for (bool pressed : {true, false}) {
    stage::EventKeyboard event(stage::KeyCode::Escape, pressed);
    stage::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
  }
  EXPECT_TRUE(dynamic_cast<exitMenu*>(snap->getExitMenu())->isDialogOpen());
}

// --- the scene files against the chains -------------------------------------------------------

TEST_F(CloseTest, EveryAnimationTheChainsPlayExistsAndFitsItsChain) {
  constexpr float kAny = AnimationFit::kAny;
  const AnimationFit fits[] = {
      {"close.csb", "doorclose", 0.5f, 1.5f},      {"close.csb", "keyScreenCome", 0.5f, 1},
      {"close.csb", "keyAni", 0, kAny},            {"close.csb", "lock", 3, 4.16666f},
      {"close.csb", "doorGridCoem", 0.3f, kGridIn}, {"close.csb", "doorGridGo", 0.3f, 0.8f},
      {"close.csb", "boardScreenCome", 0.5f, 1},   {"close.csb", "penAni", 0, kAny},
      {"close.csb", "write", 3.5f, 4.5f},          {"close.csb", "boardGridCome", 0.3f, kGridIn},
      {"close.csb", "boardGridGo", 0.3f, 0.8f},    {"close.csb", "showerMove", 3.5f, 4.5f},
      {"close.csb", "carCome", 1, 2},              {"close.csb", "pumpMove1", 0.5f, 1},
      {"close.csb", "fillAir1", 1.5f, 2.3333f},    {"close.csb", "pumpMove2", 0.5f, 1},
      {"close.csb", "fillAir2", 1.5f, 2.3333f},    {"close.csb", "pumpMoveBack", 0.3f, 0.66666f},
      {"close.csb", "carGridCome", 0.3f, kGridIn}, {"close.csb", "carGridGo", 0.3f, 0.8f},
      {"cashierForClose.csb", "breathing", 0, kAny}, {"cashierForClose.csb", "ani1", 2, 3.3333f},
      {"btnsForGetUp.csb", "btnsCome", 0.5f, 1},   {"btnsForGetUp.csb", "btnAni5", 0, kAny},
      {"indication.csb", "indication24", 0, kAny},
  };
  expectAnimationsFit(fits);
}

// The shower and the pump are hidden on their bar buttons until taken; the grids wait off
// screen to the right, so a cell can only be touched while its grid is in.
TEST_F(CloseTest, ToolsSitOnTheirButtonsAndGridsWaitOffScreen) {
  start();
  scene_->barTimeline()->gotoFrameAndPause(GamePlaySceneClose::kBarRestFrame);
  EXPECT_TRUE(node("btns/button3")->getBoundingBox().containsPoint(node("shower")->getPosition()));
  EXPECT_TRUE(node("btns/button4")->getBoundingBox().containsPoint(node("pump")->getPosition()));
  for (const char* prefix : {"door", "brd", "car"})
    for (int k = 1; k <= GamePlaySceneClose::kGridCells; ++k)
      EXPECT_GT(node(prefix + std::to_string(k))->getBoundingBox().getMinX(), 960) << prefix << k;
}

// Every step the child takes answers at once: the click as the tool is tapped or picked
// up, or the step's own sound where it has one instead.
TEST_F(CloseTest, EveryStepIsHeardAsItIsTaken) {
  const std::map<int, std::string> ownSound = {};  // step index: what it plays instead of the click
  start();
  const std::vector<std::string> heard = firstSoundsOfSteps(kSteps, kStepCount, [this](const Step& step) { playStep(step); });
  expectClickOrOwnSound(heard, ownSound);
}
