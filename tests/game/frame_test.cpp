// frame_test.cpp: the mini-game frame in its three variants — what each builds and where
// it attaches it, the intro delay, the touch-begin head (refusal, home, next, sparkle,
// camera), both photo completions and the finale into the level-complete popup.
// The scene-file frame is exercised through mini-game 1; the code-built and dress-up
// frames through FrameProbe, a test scene on a small scene file of its own.
// Depends on: game_fixture.h, stand_in_games.h, scenes/frame, scenes/getup, menus.
#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "framework/settings_keys.h"
#include "game_fixture.h"
#include "menus/exit_menu.h"
#include "menus/level_up.h"
#include "scenes/frame/mini_game_frame.h"
#include "scenes/getup/game_play_scene_get_up.h"
#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/headless.h"
#include "stage/image.h"
#include "stage/menu.h"
#include "stage/scene.h"
#include "stand_in_games.h"

namespace {

using stage::Vec2;

// Holds just what the frame looks up by name in these tests, plus a short animation. The hand
// starts at x = 300, which the shaking test later uses as the low end of its range.
constexpr const char* kProbeFile = R"({ "size": [960, 640], "nodes": [
  { "name": "home", "type": "sprite", "image": "home.png", "pos": [100, 580] },
  { "name": "next", "type": "sprite", "image": "next.png", "pos": [200, 580] },
  { "name": "handNew1", "type": "sprite", "image": "hand-XS.png", "pos": [300, 300] } ],
  "timeline": { "duration": 60, "animations": [ { "name": "wave", "start": 10, "end": 60 } ],
    "tracks": [ { "node": "handNew1", "property": "rotation", "keys": [ [0, 0], [60, 30] ] } ] } })";

// Absorbs float rounding in computed positions; 0.01 of a point is far below anything the tests
// tell apart.
bool near(Vec2 a, Vec2 b) { return a.distance(b) < 0.01f; }

}  // namespace

// A mini-game with nothing of its own, on the frame of whatever row it is given.
class FrameProbe : public MiniGameFrame {
 public:
  // Supplies the create() and createScene() factories the fixture calls. They leave no room to
  // pass a row, hence the static testRow, which has to be set before the frame is built.
  KESTRAWIN_PHYSICS_WORLD_FACTORIES(FrameProbe)
  static inline MiniGameRow testRow;
  // Counted apart because they fall at different times: the begin hook has run once the scene is
  // shown, the intro itself follows after the row's delay.
  int intros = 0, introBegins = 0;
  std::vector<bool> photoUi;  // what setPhotoUiVisible was told, in order
  std::vector<Vec2> stepTouches;
  using MiniGameFrame::sceneSprite;

 protected:
  int sceneNumber() const override { return testRow.number; }
  // Returns the static row by reference, so a test that changes testRow after the start changes
  // what the running frame reads from then on.
  const MiniGameRow& row() const override { return testRow; }
  void onIntroBegin() override { ++introBegins; }
  void onIntro() override { ++intros; }
  void onStepsTouchBegan(StepTouch& touch) override { stepTouches.push_back(touch.point); }
  // Records the call and does nothing else, so the order of hiding and showing can be compared as
  // a list.
  void setPhotoUiVisible(bool visible) override { photoUi.push_back(visible); }
};

// The scenes the tests run: mini-game 1 itself, and the probe on the frame of a row.
enum class Probe { GetUp, LikeScene3, LikeScene7, LikeScene10, CodeBuilt, DressUp };

// The camera's UI (home, camera, sound button, sparkle) shown and the photo frame hidden,
// or the other way round while a photo is being taken.
void expectPhotoUi(FrameProbe* frame, bool shown) {
  // Works on frames that have a camera, a sound menu and a photo frame; the code-built and
  // dress-up variants lack a photo frame and would give a null pointer here.
  EXPECT_EQ(frame->getHomeButton()->isVisible(), shown);
  EXPECT_EQ(frame->getCamera()->isVisible(), shown);
  EXPECT_EQ(frame->getSoundMenu()->isVisible(), shown);
  EXPECT_EQ(frame->getTouchSparkle()->isVisible(), shown);
  EXPECT_EQ(frame->getPhotoFrame()->isVisible(), !shown);
}

// Tests start a screen through start() or one of its two typed forms, then drive it with taps and
// advance(). The probe's scene file is written anew for each test into that test's directory.
class FrameTest : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    probeFile_ = tempDir() + "probe.csb";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a scene can load the file.
    std::ofstream(probeFile_) << kProbeFile;
  }

  // The probe's row: the table's row of a scene of that frame, on the probe's scene file.
  MiniGameRow probeRow(Probe probe) const {
    // Indexed by the order of Probe: GetUp takes row 1, CodeBuilt row 4, DressUp row 2. A new
    // enumerator needs its scene number at the same place in this list.
    const int like[] = {1, 3, 7, 10, 4, 2};
    // A copy of the table's row, so pointing it at the probe's scene file leaves the real table as
    // it was.
    MiniGameRow row = miniGameRow(like[int(probe)]);
    row.sceneFile = probeFile_.c_str();
    return row;
  }

  MiniGameFrame* start(Probe probe) {
    if (probe == Probe::GetUp) {
      runScreen(GamePlaySceneGetUp::createScene());
      return runningLayerAs<GamePlaySceneGetUp>();
    }
    // Has to come before either factory below, since the frame reads its row while it is being
    // built.
    FrameProbe::testRow = probeRow(probe);
    stage::Scene* scene = nullptr;
    // The dress-up frame goes into a plain scene with a null physics world, while createScene() is
    // used for the other probes; a later test checks that this variant has no world.
    if (probe == Probe::DressUp) {
      scene = stage::Scene::create();
      scene->addChild(FrameProbe::create(nullptr));
    } else {
      scene = FrameProbe::createScene();
    }
    runScreen(scene);
    return runningLayerAs<FrameProbe>();
  }
  // Gives null for Probe::GetUp, which runs the real mini-game and not a FrameProbe; tests that
  // need the probe's counters use one of the other values.
  FrameProbe* startProbe(Probe probe) { return dynamic_cast<FrameProbe*>(start(probe)); }
  GamePlaySceneGetUp* startGetUp() { return dynamic_cast<GamePlaySceneGetUp*>(start(Probe::GetUp)); }

  // Searches the calls recorded so far, so a test that wants to tie a sound to one tap clears the
  // records just before it.
  bool played(const std::string& path) const {
    for (const stage::AudioCall& call : audioCallsOf(stage::AudioCall::Kind::PlayEffect))
      if (call.path == path) return true;
    return false;
  }

  // The smallest and largest value of `read` frame by frame over `seconds`.
  template <class Read>
  std::pair<float, float> rangeOver(float seconds, Read read) {
    // Starts from the value as it stands now, so a node at rest at one end of its swing has that
    // end counted before the first frame.
    float low = read(), high = low;
    // Rounds to the nearest frame count. Half a second at 1/30 s is 15 frames; plain truncation
    // could turn 14.9999 into 14 and miss the turning point.
    for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i) {
      frames(1);
      low = std::min(low, read());
      high = std::max(high, read());
    }
    return {low, high};
  }

  size_t exitMenusOn(stage::Node* layer) const {
    size_t n = 0;
    // Looks at direct children only, and adds one for each that really is an exit menu. It catches
    // a frame that attaches the menu twice, which a check of getExitMenu() would not.
    for (stage::Node* child : layer->getChildren()) n += dynamic_cast<exitMenu*>(child) != nullptr;
    return n;
  }

  std::string probeFile_;
};

// --- what each variant builds -------------------------------------------------------------

struct MembersCase {
  // Becomes the last part of the test's name through the lambda given to the suite, so it must be
  // unique and made of letters, digits or underscores.
  const char* name;
  Probe probe;
  int buttonZ;      // home and next; -1 when they are nodes of the scene file
  int cameraZ;      // -1 when there is no camera
  int photoFrameZ;  // -1 when there is no photo frame
  int handZ;        // -1: inside the scene root (code-built) or none (dress-up)
  int indicationZ;  // -1 when there is no indication
};

// GoogleTest finds this overload by argument type and prints the name in failure messages in place
// of the struct's raw bytes.
void PrintTo(const MembersCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture's helpers with a parameter, so one test body can be run over the three
// variants listed below it.
class FrameMembersTest : public FrameTest, public ::testing::WithParamInterface<MembersCase> {};

TEST_P(FrameMembersTest, AttachesItsMembersAtTheirZOrders) {
  const MembersCase& c = GetParam();
  MiniGameFrame* frame = start(c.probe);
  ASSERT_NE(frame, nullptr);

  EXPECT_EQ(frame->getSceneRoot()->getParent(), frame);
  EXPECT_EQ(frame->getSceneRoot()->getLocalZOrder(), MiniGameFrame::kRootZ);
  EXPECT_EQ(frame->getStarBurst()->getLocalZOrder(), 5);
  EXPECT_EQ(frame->getTouchSparkle()->getLocalZOrder(), 6);
  EXPECT_FALSE(frame->getStarBurst()->isActive());
  EXPECT_FALSE(frame->getTouchSparkle()->isActive());
  ASSERT_EQ(frame->getBlackCover()->getParent(), frame);
  EXPECT_EQ(frame->getBlackCover()->getLocalZOrder(), 20);
  // With its anchor at (0, 0) and its position at y = 640, the cover's lower edge lies on the top
  // edge of the screen, so it rests just out of sight.
  EXPECT_TRUE(near(frame->getBlackCover()->getPosition(), {0, 640}));
  EXPECT_EQ(frame->getBlackCover()->getAnchorPoint(), Vec2(0, 0));
  EXPECT_FLOAT_EQ(frame->getBlackCover()->getScaleX(), 9.8f);
  EXPECT_FLOAT_EQ(frame->getBlackCover()->getScaleY(), 10.0f);
  ASSERT_NE(frame->getExitMenu(), nullptr);
  EXPECT_EQ(frame->getExitMenu()->getLocalZOrder(), 30);
  EXPECT_FLOAT_EQ(frame->getExitMenu()->getGlobalZOrder(), 10.0f);
  EXPECT_EQ(exitMenusOn(frame), 1u);

  // A negative value picks the other expectation and not a z-order: buttons that come from the
  // scene file hang under the scene root and have no z-order of the frame's own.
  if (c.buttonZ < 0) {
    EXPECT_EQ(frame->getHomeButton()->getParent(), frame->getSceneRoot());
    EXPECT_EQ(frame->getNextButton()->getParent(), frame->getSceneRoot());
  } else {
    EXPECT_EQ(frame->getHomeButton()->getParent(), frame);
    EXPECT_EQ(frame->getHomeButton()->getLocalZOrder(), c.buttonZ);
    EXPECT_EQ(frame->getNextButton()->getLocalZOrder(), c.buttonZ);
  }
  if (c.cameraZ < 0) {
    EXPECT_EQ(frame->getCamera(), nullptr);
  } else {
    ASSERT_NE(frame->getCamera(), nullptr);
    EXPECT_EQ(frame->getCamera()->getLocalZOrder(), c.cameraZ);
  }
  if (c.photoFrameZ < 0) {
    EXPECT_EQ(frame->getPhotoFrame(), nullptr);
  } else {
    EXPECT_EQ(frame->getPhotoFrame()->getLocalZOrder(), c.photoFrameZ);
    EXPECT_FALSE(frame->getPhotoFrame()->isVisible());
  }
  // Nothing is checked for -1, as that value covers two different situations, a hand inside the
  // root and no hand at all.
  if (c.handZ >= 0) {
    EXPECT_EQ(frame->getHandPointer()->getParent(), frame);
    EXPECT_EQ(frame->getHandPointer()->getLocalZOrder(), c.handZ);
    EXPECT_FALSE(frame->getHandPointer()->isVisible());
  }
  if (c.indicationZ >= 0)
    EXPECT_EQ(frame->getIndication()->getLocalZOrder(), c.indicationZ);
  else
    EXPECT_EQ(frame->getIndication(), nullptr);
}

// The numbers follow the struct's order. For SceneFile they mean buttons from the file, camera and
// photo frame at 4, hand at 7 and indication at 3.
INSTANTIATE_TEST_SUITE_P(Variants, FrameMembersTest,
                         ::testing::Values(MembersCase{"SceneFile", Probe::GetUp, -1, 4, 4, 7, 3},
                                           MembersCase{"CodeBuilt", Probe::CodeBuilt, 1, -1, -1, -1, -1},
                                           MembersCase{"DressUp", Probe::DressUp, 1, 1, -1, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTest, SceneFileFrameBuildsTheEdgeTheHiddenCameraAndTheBobbingHand) {
  GamePlaySceneGetUp* scene = startGetUp();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->getPhysicsWorld(), nullptr);
  // One body is the whole expectation: a hollow box the size of the screen, centred at (480, 320)
  // so that its sides run along the screen's edges.
  ASSERT_EQ(scene->getPhysicsWorld()->getBodies().size(), 1u);
  const stage::PhysicsBody* edge = scene->getPhysicsWorld()->getBodies().front();
  EXPECT_EQ(edge->getBoxSize(), stage::Size(960, 640));
  EXPECT_FLOAT_EQ(edge->getBorder(), 3.0f);
  EXPECT_EQ(edge->getNode(), scene->getEdgeNode());
  EXPECT_TRUE(near(scene->getEdgeNode()->getPosition(), {480, 320}));

  EXPECT_TRUE(near(scene->getCamera()->getPosition(), {1, 1}));
  EXPECT_FALSE(scene->getCamera()->isVisible());
  EXPECT_TRUE(near(scene->getPhotoFrame()->getPosition(), {480, 320}));
  EXPECT_EQ(scene->getArrow()->getParent(), nullptr);  // built, attached only where a scene says so
  ASSERT_NE(scene->getSoundButton(), nullptr);
  EXPECT_TRUE(near(scene->getSoundButton()->getPosition(), {680, 540}));

  // The hand bobs 5 points down and back, once a second.
  const std::pair<float, float> range = rangeOver(1.0f, [&] { return scene->getHandPointer()->getPositionY(); });
  // Sampling once a frame can step over the exact turning point, so the measured swing may fall
  // slightly short of 5; the 0.3 allows for that.
  EXPECT_NEAR(range.second - range.first, 5.0f, 0.3f);
}

TEST_F(FrameTest, CodeBuiltFrameCentresItsRootAndShakesItsHand) {
  // Does by hand what start() does, because the first checks must see the frame after its set-up
  // but before the scene is run.
  FrameProbe::testRow = probeRow(Probe::CodeBuilt);
  stage::Scene* scene = FrameProbe::createScene();
  ASSERT_NE(scene, nullptr);
  auto* frame = dynamic_cast<FrameProbe*>(scene->getChildren().front());
  EXPECT_EQ(frame->getBlackCover(), nullptr) << "the code-built cover comes with the entry";
  EXPECT_EQ(frame->getExitMenu()->getParent(), frame) << "the exit menu comes with the set-up";
  EXPECT_EQ(frame->getHandPointer()->getName(), "handNew1");
  // Entering the running scene is the second stage of the build; positions, particles and the
  // timeline are checked after it.
  runScreen(scene);

  EXPECT_TRUE(near(frame->getHomeButton()->getPosition(), {892.47f, 580}));
  EXPECT_TRUE(near(frame->getNextButton()->getPosition(), {892.47f, 495}));
  EXPECT_FLOAT_EQ(frame->getHomeButton()->getScale(), 0.9f);
  EXPECT_FLOAT_EQ(frame->getNextButton()->getScale(), 0.9f);
  EXPECT_EQ(frame->getSceneRoot()->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_TRUE(near(frame->getSceneRoot()->getPosition(), {480, 320}));
  EXPECT_EQ(frame->getSceneTimeline()->getCurrentFrame(), 0);
  EXPECT_FALSE(frame->getSceneTimeline()->isPlaying());
  EXPECT_EQ(frame->getMoveParticle()->getParent(), frame);
  EXPECT_EQ(frame->getMoveParticle()->getLocalZOrder(), 6);
  EXPECT_FALSE(frame->getMoveParticle()->isActive());
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(stage::UserDefault::getInstance()->getIntegerForKey("colorVal", -1), 0);

  // Scene 4 shakes its hand 7 points sideways and back in 0.5 s.
  const std::pair<float, float> range = rangeOver(0.5f, [&] { return frame->getHandPointer()->getPositionX(); });
  // The low end is the hand's x in the probe's scene file. The tight tolerance shows that it
  // swings to one side of its resting place and not around it.
  EXPECT_NEAR(range.first, 300.0f, 0.01f);
  EXPECT_NEAR(range.second, 307.0f, 0.5f);  // frames of 1/30 s fall either side of the turn
}

TEST_F(FrameTest, DressUpFrameBuildsItsBottomRowAndOneExitMenu) {
  FrameProbe* frame = startProbe(Probe::DressUp);
  ASSERT_NE(frame, nullptr);
  // Again -1 as the default, so the 2 can only come from a value that was really stored.
  EXPECT_EQ(stage::UserDefault::getInstance()->getIntegerForKey("handOnScene", -1), 2);
  EXPECT_EQ(frame->getPhysicsWorld(), nullptr);
  // The bottom row shares y = 42 and runs home, camera, next, sound at x = 48, 127, 206 and 286,
  // steps of 79 or 80.
  EXPECT_TRUE(near(frame->getHomeButton()->getPosition(), {48, 42}));
  EXPECT_TRUE(near(frame->getCamera()->getPosition(), {127, 42}));
  EXPECT_TRUE(near(frame->getNextButton()->getPosition(), {206, 42}));
  // Named like the scene files' buttons, so scenarios can tap them.
  EXPECT_EQ(frame->getHomeButton()->getName(), "home");
  EXPECT_EQ(frame->getNextButton()->getName(), "next");
  EXPECT_EQ(frame->getCamera()->getName(), "capture");
  EXPECT_TRUE(frame->getCamera()->isVisible());
  ASSERT_NE(frame->getSoundButton(), nullptr);
  EXPECT_TRUE(near(frame->getSoundButton()->getPosition(), {286, 42}));
  EXPECT_TRUE(near(frame->getSceneRoot()->getPosition(), {0, 0}));
  for (stage::ParticleSystem* particles : {frame->getMoveParticle(), frame->getPieceBurst()}) {
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getParent(), frame);
    EXPECT_EQ(particles->getLocalZOrder(), 6);
  }
}

// --- intro ---------------------------------------------------------------------------------

struct IntroCase {
  const char* name;
  Probe probe;
  // True when the start voice has been played by the time the scene is up; false when it is first
  // heard after the intro delay.
  bool voiceAtOnce;
};

void PrintTo(const IntroCase& c, std::ostream* os) { *os << c.name; }

class FrameIntroTest : public FrameTest, public ::testing::WithParamInterface<IntroCase> {};

TEST_P(FrameIntroTest, StartsAfterTheRowsDelay) {
  const IntroCase& c = GetParam();
  FrameProbe* frame = startProbe(c.probe);
  ASSERT_NE(frame, nullptr);
  const MiniGameRow& row = FrameProbe::testRow;
  EXPECT_EQ(frame->introBegins, 1);
  // Checked before time is advanced, so a voice that waits for the intro cannot have been played
  // yet.
  EXPECT_EQ(played(row.startVoice), c.voiceAtOnce);
  // Compares two yes-or-no facts: some StopAllEffects call was recorded exactly when the voice is
  // held back.
  EXPECT_EQ(!audioCallsOf(stage::AudioCall::Kind::StopAllEffects).empty(), !c.voiceAtOnce)
      << "only the scene-file frame stops the effects first";
  // The delay is read from the row and bracketed by 0.1 s: no intro just before it, exactly one
  // just after. The second check also catches an intro that runs twice.
  advance(row.introDelay - 0.1f);
  EXPECT_EQ(frame->intros, 0);
  advance(0.2f);
  EXPECT_EQ(frame->intros, 1);
  EXPECT_TRUE(played(row.startVoice));
}

// SceneFile uses the probe on a row like scene 7 and not mini-game 1 itself, since the counters
// exist only on FrameProbe.
INSTANTIATE_TEST_SUITE_P(Variants, FrameIntroTest,
                         ::testing::Values(IntroCase{"SceneFile", Probe::LikeScene7, false},
                                           IntroCase{"CodeBuilt", Probe::CodeBuilt, true},
                                           IntroCase{"DressUp", Probe::DressUp, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- look-ups -------------------------------------------------------------------------------

TEST_F(FrameTest, SceneSpriteStandsInWithAHiddenEmptySpriteForAMissingName) {
  FrameProbe* frame = startProbe(Probe::LikeScene3);
  EXPECT_EQ(frame->sceneSprite("home"), frame->getHomeButton());
  // The path asks for a child of home that the probe's file does not have. The caller gets a
  // usable sprite in place of null, and the miss is logged.
  stage::Sprite* standIn = frame->sceneSprite("home/nobody");
  ASSERT_NE(standIn, nullptr);
  EXPECT_TRUE(logged(probeFile_ + ": no sprite \"home/nobody\""));
  EXPECT_FALSE(standIn->isVisible());
  EXPECT_EQ(standIn->getTexture(), nullptr);
  standIn->setTexture("next.png");  // a step may still give it an image
  EXPECT_NE(standIn->getTexture(), nullptr);
}

// --- the touch-begin head ------------------------------------------------------------------

TEST_F(FrameTest, TouchRefusedWhileSceneTouchIsOffShowsNoSparkle) {
  GamePlaySceneGetUp* scene = startGetUp();
  // Outlasts the three seconds for which the frame's exit menu keeps scene touch off; a tap before
  // that would be refused for a reason this test is not about.
  advance(3.2f);
  ASSERT_TRUE(scene->steps().blanket);
  // Taken once and used for both touches, so the refused and the accepted one differ in the touch
  // switch alone.
  const Vec2 blanket = stage::Headless::centreOf(scene->getSceneRoot()->getChildByName("blanket"));
  clearRecords();

  Animations::disableSceneTouch();
  tap(blanket);
  EXPECT_FALSE(scene->getTouchSparkle()->isActive());
  // The position is the stronger proof here: a tap also lifts the finger, which stops the sparkle
  // anyway, but an accepted touch would have moved it to the blanket.
  EXPECT_TRUE(near(scene->getTouchSparkle()->getPosition(), {480, 320}));
  EXPECT_TRUE(scene->steps().blanket);
  EXPECT_FALSE(played(MiniGameFrame::kSelectionSound));

  Animations::enableSceneTouch();
  // Pressed without lifting, so the sparkle can be seen while it is active; the touchUp() at the
  // end completes the gesture.
  touchDown(blanket);
  EXPECT_TRUE(scene->getTouchSparkle()->isActive());
  EXPECT_TRUE(near(scene->getTouchSparkle()->getPosition(), blanket));
  EXPECT_FALSE(scene->steps().blanket);
  touchUp();
}

TEST_F(FrameTest, SparkleFollowsTheFingerAndStopsWhenItLifts) {
  GamePlaySceneGetUp* scene = startGetUp();
  advance(3.2f);
  touchDown({300, 300});
  EXPECT_TRUE(near(scene->getTouchSparkle()->getPosition(), {300, 300}));
  EXPECT_TRUE(scene->getTouchSparkle()->isActive());
  // A move with the finger still down carries the sparkle along; nothing but the lift below turns
  // it off.
  touchMove({350, 320});
  EXPECT_TRUE(near(scene->getTouchSparkle()->getPosition(), {350, 320}));
  touchUp();
  EXPECT_FALSE(scene->getTouchSparkle()->isActive());
}

struct HomeCase {
  const char* name;
  Probe probe;
  // The value expected in HandPointerPosition after home is tapped: the scene's own number, except
  // that the last scene gives 0.
  int stored;
};

void PrintTo(const HomeCase& c, std::ostream* os) { *os << c.name; }

class FrameHomeTest : public FrameTest, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(FrameHomeTest, StoresTheSceneNumberAndReturnsToTheLevelMap) {
  const HomeCase& c = GetParam();
  // A value that none of the cases expects, so the check below passes only if the tap really
  // stored something.
  settings::HandPointerPosition.set(7);
  MiniGameFrame* frame = start(c.probe);
  ASSERT_NE(frame, nullptr);
  advance(3.2f);
  // The scene-file frame stops the effects at its start too; clearing the records makes the
  // StopAllEffects found below the work of the tap.
  clearRecords();
  tap(stage::Headless::centreOf(frame->getHomeButton()));
  EXPECT_EQ(settings::HandPointerPosition.get(), c.stored);
  EXPECT_TRUE(played(MiniGameFrame::kSelectionSound));
  EXPECT_FALSE(audioCallsOf(stage::AudioCall::Kind::StopAllEffects).empty());
  EXPECT_EQ(frame->getNumberOfRunningActions(), 0u) << "the pending chain is cancelled";
  finishTransition();
  EXPECT_EQ(runningScreenName(), "GamePlaySceneSelection");
}

// GetUp is mini-game 1 and stores 1, CodeBuilt stores 4 and DressUp 2, while the row like scene 10
// wraps round to 0.
INSTANTIATE_TEST_SUITE_P(Scenes, FrameHomeTest,
                         ::testing::Values(HomeCase{"GettingUp", Probe::GetUp, 1},
                                           HomeCase{"LastScene", Probe::LikeScene10, 0},
                                           HomeCase{"CodeBuiltScene4", Probe::CodeBuilt, 4},
                                           HomeCase{"DressUp", Probe::DressUp, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTest, NextHandsOverThroughTheSceneNumberTable) {
  // Kept in a local so that it lasts for the whole test; with it the hand-over lands on a
  // StandInGame screen, which notes the number it was asked for.
  StandInGames standIns;
  GamePlaySceneGetUp* scene = startGetUp();
  advance(3.2f);
  clearRecords();
  tap(stage::Headless::centreOf(scene->getNextButton()));
  EXPECT_TRUE(played(MiniGameFrame::kSelectionSound));
  finishTransition();
  EXPECT_EQ(runningScreenName(), "StandInGame");
  EXPECT_EQ(lastStandInNumber, 2);
  EXPECT_EQ(settings::HandPointerPosition.get(), 0) << "next stores nothing";
}

TEST_F(FrameTest, NextDoesNothingWhileTheFollowingSceneIsNotBuilt) {
  FrameProbe* frame = startProbe(Probe::LikeScene7);
  // Changed after the start, which works because row() hands out the static itself. With the last
  // scene at 10 this asks for 11, the number in the logged message.
  FrameProbe::testRow.nextScene = kLastSceneNumber + 1;  // a number no mini-game answers
  advance(3.2f);
  tap(stage::Headless::centreOf(frame->getNextButton()));
  EXPECT_FALSE(played(MiniGameFrame::kSelectionSound));
  EXPECT_TRUE(logged("next: mini-game 11 is not built"));
  advance(1.0f);
  EXPECT_EQ(runningScreenName(), "FrameProbe");
  EXPECT_EQ(frame->intros, 1) << "the intro went on";
}

// --- the finale ----------------------------------------------------------------------------

TEST_F(FrameTest, FinaleScalesHomeAndNextToZeroSoTheirBoxesTakeNoTouch) {
  StandInGames standIns;
  GamePlaySceneGetUp* scene = startGetUp();
  advance(3.2f);
  settings::HandPointerPosition.set(7);
  // Both centres are read before the finale, because the buttons shrink to scale 0 there and their
  // boxes no longer give a place to tap.
  const Vec2 home = stage::Headless::centreOf(scene->getHomeButton());
  const Vec2 next = stage::Headless::centreOf(scene->getNextButton());
  clearRecords();

  scene->finale();
  EXPECT_TRUE(played(MiniGameFrame::kFinaleSound));
  ASSERT_NE(scene->getLevelUp(), nullptr);
  EXPECT_EQ(scene->getLevelUp()->getParent(), scene);
  EXPECT_EQ(scene->getLevelUp()->getLocalZOrder(), 20);
  EXPECT_EQ(scene->getLevelUp()->getSceneNumber(), 1);
  EXPECT_FLOAT_EQ(scene->getHomeButton()->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(scene->getNextButton()->getScale(), 0.0f);
  // Scale 0 leaves the button attached and at its position but gives it an empty box, which no
  // touch point can fall into.
  EXPECT_TRUE(scene->getHomeButton()->getBoundingBox().isEmpty());

  advance(2.0f);
  tap(home);
  tap(next);
  // Leaves time for a wrongly accepted tap to change the screen before the name is checked.
  advance(1.0f);
  EXPECT_EQ(runningScreenName(), "GamePlaySceneGetUp");
  EXPECT_EQ(settings::HandPointerPosition.get(), 7);
}

TEST_F(FrameTest, LastSceneFinaleTakesThePopupsCaptureAsItsCamera) {
  FrameProbe* frame = startProbe(Probe::LikeScene10);
  advance(3.2f);
  frame->finale();
  ASSERT_NE(frame->getLevelUp(), nullptr);
  // From here on getCamera() is the popup's button, so the photo code and the tests reach it
  // through the same getter as before the finale.
  EXPECT_EQ(frame->getCamera(), frame->getLevelUp()->getCaptureButton());
  EXPECT_TRUE(frame->getCamera()->isVisible());
  EXPECT_FALSE(frame->getHomeButton()->isVisible());
  EXPECT_FALSE(frame->getSoundMenu()->isVisible());
  EXPECT_FALSE(frame->getLevelUp()->getNextButton()->isVisible());
}

// --- the photo -----------------------------------------------------------------------------

TEST_F(FrameTest, CameraHidesItsUiAndAFailedCaptureGivesItBack) {
  FrameProbe* frame = startProbe(Probe::LikeScene3);  // the camera is shown from the start
  advance(3.2f);
  ASSERT_TRUE(frame->getCamera()->isVisible());
  clearRecords();

  // The checks that follow run before another frame, while the capture has not yet reported and
  // the interface is still hidden.
  tap(stage::Headless::centreOf(frame->getCamera()));
  expectPhotoUi(frame, /*shown=*/false);
  EXPECT_TRUE(played(MiniGameFrame::kCameraSound));

  frames(2);  // no renderer here: the capture reports failure on the next frame
  expectPhotoUi(frame, /*shown=*/true);
  EXPECT_TRUE(Animations::isSceneTouchEnable());
}

TEST_F(FrameTest, InSceneFormGivesBackTheUiTheCameraHidOnSuccess) {
  FrameProbe* frame = startProbe(Probe::LikeScene3);
  advance(3.2f);
  const std::string photo = stage::FileUtils::getInstance()->getWritablePath() + MiniGameFrame::kPhotoFile;
  // Four bytes a pixel, all set to 200: 960 * 640 * 4 = 2,457,600 bytes. The file must be on disk,
  // as the completion is about to show it.
  ASSERT_TRUE(stage::writePng(photo, 960, 640, std::vector<uint8_t>(960 * 640 * 4, 200)));
  tap(stage::Headless::centreOf(frame->getCamera()));
  // Makes sure the camera really hid the interface; otherwise finding it shown afterwards would
  // say nothing about the completion.
  ASSERT_FALSE(frame->getHomeButton()->isVisible());
  ASSERT_TRUE(frame->getPhotoFrame()->isVisible());

  frame->onScreenShot(true, photo);  // before the headless capture reports its own result
  expectPhotoUi(frame, /*shown=*/true);
  EXPECT_TRUE(Animations::isSceneTouchEnable());
}

TEST_F(FrameTest, InSceneFormFliesThePhotoOffTheBottomEdge) {
  FrameProbe* frame = startProbe(Probe::LikeScene3);
  advance(3.2f);
  const std::string photo = stage::FileUtils::getInstance()->getWritablePath() + MiniGameFrame::kPhotoFile;
  ASSERT_TRUE(stage::writePng(photo, 960, 640, std::vector<uint8_t>(960 * 640 * 4, 200)));
  // A copy and not a reference, since the completion adds to the frame's children; the node
  // missing from this copy is the photo.
  const std::vector<stage::Node*> before = frame->getChildren();

  frame->onScreenShot(true, photo);
  stage::Node* shown = nullptr;
  for (stage::Node* child : frame->getChildren())
    if (std::find(before.begin(), before.end(), child) == before.end()) shown = child;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getContentSize(), stage::Size(960, 640));
  EXPECT_EQ(shown->getLocalZOrder(), 5);
  EXPECT_TRUE(near(shown->getPosition(), {480, 320}));
  // Starts at half size, so the 960 by 640 photo covers 480 by 320 around the middle of the
  // screen.
  EXPECT_FLOAT_EQ(shown->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(shown->getScaleY(), 0.5f);

  advance(2.3f);
  // At scale 0.15 the photo is 96 high. Even if y = -130 were its lower edge, its top would be at
  // -34, below the screen.
  EXPECT_TRUE(near(shown->getPosition(), {480, -130}));
  EXPECT_NEAR(shown->getScaleY(), 0.15f, 1e-4);
  EXPECT_EQ(shown->getLocalZOrder(), 0);
}

TEST_F(FrameTest, HandOverFormGivesBackWhatItHidAsItWasWhenThePhotoCannotBeShown) {
  FrameProbe* frame = startProbe(Probe::LikeScene10);
  advance(3.2f);
  // The finale hides home and the sound menu and puts the popup's capture in the camera's place,
  // so the photo starts from an interface that is already partly hidden.
  frame->finale();
  advance(2.0f);
  tap(stage::Headless::centreOf(frame->getCamera()));
  EXPECT_FALSE(frame->getLevelUp()->isVisible());
  EXPECT_TRUE(frame->getPhotoFrame()->isVisible());

  frames(2);  // the capture fails headless
  EXPECT_EQ(runningScreenName(), "FrameProbe");
  // What the photo hid comes back, and what was hidden before it stays hidden: the failure path
  // restores the earlier state and does not simply show everything.
  EXPECT_TRUE(frame->getLevelUp()->isVisible());
  EXPECT_TRUE(frame->getCamera()->isVisible());
  EXPECT_FALSE(frame->getPhotoFrame()->isVisible());
  EXPECT_FALSE(frame->getHomeButton()->isVisible()) << "the finale had hidden it";
  EXPECT_FALSE(frame->getSoundMenu()->isVisible()) << "the finale had hidden it";
}

TEST_F(FrameTest, DressUpCaptureHidesTheRowAndOnScreenShot2GivesItBack) {
  FrameProbe* frame = startProbe(Probe::DressUp);
  advance(3.2f);
  frame->setScale(1.0f, 0.9f);  // as if squashed for a banner
  clearRecords();

  tap(stage::Headless::centreOf(frame->getCamera()));
  EXPECT_FALSE(Animations::isSceneTouchEnable());
  EXPECT_TRUE(played(MiniGameFrame::kCameraSound));
  EXPECT_TRUE(played(MiniGameFrame::kCompletionSound));
  for (stage::Node* node : {frame->getHomeButton(), frame->getNextButton(), frame->getCamera()})
    EXPECT_FALSE(node->isVisible());
  EXPECT_FALSE(frame->getSoundMenu()->isVisible());
  // The squash is lifted for the capture, so the picture is taken at full height.
  EXPECT_FLOAT_EQ(frame->getScaleY(), 1.0f);
  EXPECT_EQ(frame->photoUi, std::vector<bool>{false});

  frames(2);
  EXPECT_TRUE(Animations::isSceneTouchEnable());
  for (stage::Node* node : {frame->getHomeButton(), frame->getNextButton(), frame->getCamera()})
    EXPECT_TRUE(node->isVisible());
  EXPECT_TRUE(frame->getSoundMenu()->isVisible());
  // One hide followed by one show: the hook is told once in each direction, with no repeat.
  EXPECT_EQ(frame->photoUi, (std::vector<bool>{false, true}));
}

// --- the rub rule every rubbing step shares -------------------------------------------------

// One level per overlapping move; the move that finds the opacity below 21 completes and
// leaves it as it is, so the docs' counts (236 from 255) are the moves a child makes.
TEST(FrameRub, CompletesAtTheMoveThatFindsTheOpacityBelow21) {
  // The values sit on both sides of the limit: 22 and 21 still need lowering, 20 and 0 are
  // finished at the first move.
  for (int from : {255, 160, 22, 21, 20, 0}) {
    stage::RefPtr<stage::Node> worn(stage::Node::create());
    worn->setOpacity(uint8_t(from));
    // Starts at 1 to count the move that completes, for which the loop body does not run. From 22
    // the moves find 22, 21 and then 20, so three are counted.
    int moves = 1;
    while (!MiniGameFrame::rubOnce(worn.get())) ++moves;
    EXPECT_EQ(moves, MiniGameFrame::rubMovesToDone(from)) << "from " << from;
    // An opacity above 20 stops at 20, and one that starts at 20 or less is left untouched, so 0
    // stays 0.
    EXPECT_EQ(worn->getOpacity(), std::min(from, 20)) << "from " << from;
  }
  stage::AutoreleasePool::current().drain();  // the nodes' creation references, with no frame to drain them
  // From 255 it takes 235 moves to come down to 20 and one more to find it there, 236 in all.
  EXPECT_EQ(MiniGameFrame::rubMovesToDone(255), 236);
}
