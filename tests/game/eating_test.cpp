// eating_test.cpp: mini-game 9, snacks during the film — the intro and the tablet that
// must be ready, the ten rounds in turn (customer, popup place, wanted snack and hint per
// request), snacks 7 and 10 on one spot, the drop decided while the finger moves, a snack
// let go elsewhere flying home and its hint coming back, home and next, and the contract
// between the code and its scene files.
// Depends on: mini_game_world.h, scenes/eating, menus/level_up.h, stage (headless, sprites,
//        timelines, file utils).
#include <string>

#include "framework/settings_keys.h"
#include "menus/level_up.h"
#include "mini_game_world.h"
#include "scenes/eating/game_play_scene_eating.h"
#include "stage/file_utils.h"
#include "stage/headless.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "stage/timeline.h"

namespace {

using stage::Vec2;
using Scene = GamePlaySceneEating;

constexpr int kSnacks = Scene::kSnackCount;
constexpr float kIntro = 3, kTabletAfterIntro = 1;
constexpr float kFirstRequest = 1.1666f + 1.5f;  // from the tablet tap to snack 1 ready
constexpr float kRound = 0.5f + 3 + 1.5f + 1.5f;  // from a drop to the next snack ready
constexpr float kFinale = 0.5f + 3 + 1.5f + 1;    // from the last drop to the popup
constexpr const char* kEatSound = "sounds/getUp/eat.mp3";

// One request as the child sees it.
struct Round {
  int snack;
  int customer;  // who asks, and eats it
  Vec2 popupAt;
  const char* wanted;  // the popup's picture
  const char* hint;
};
const Round kRounds[] = {
    {1, 1, {95, 449}, "popUpEat/0.png", "indication14"},  {2, 2, {362, 418}, "popUpEat/1.png", "indication15"},
    {3, 1, {95, 449}, "popUpEat/2.png", "indication16"},  {4, 2, {362, 418}, "popUpEat/3.png", "indication17"},
    {5, 1, {95, 449}, "popUpEat/4.png", "indication18"},  {6, 2, {362, 418}, "popUpEat/5.png", "indication19"},
    {7, 1, {95, 449}, "popUpEat/6.png", "indication20"},  {8, 2, {362, 418}, "popUpEat/7.png", "indication21"},
    {9, 1, {95, 449}, "popUpEat/8.png", "indication22"},  {10, 2, {362, 418}, "popUpEat/9.png", "indication23"},
};

std::string item(int snack) { return "item" + std::to_string(snack); }
std::string dropArea(int snack) { return "dummy" + std::to_string(snack - 1); }

}  // namespace

class EatingTest : public MiniGameWorld {
 protected:
  Scene* enter() {
    runScreen(Scene::createScene());
    game_ = scene_ = runningLayerAs<Scene>();
    return scene_;
  }
  // The intro over: the tablet waits for its tap.
  Scene* tabletReady() {
    enter();
    advance(kIntro + kTabletAfterIntro + 0.1f);
    return scene_;
  }
  // The film started and snack 1 asked for.
  Scene* filmStarted() {
    tabletReady();
    tap(centre("tab"));
    advance(kFirstRequest + 0.1f);
    return scene_;
  }
  // Snacks before `snack` served and eaten; `snack` is asked for.
  Scene* reachSnack(int snack) {
    filmStarted();
    for (int n = 1; n < snack; ++n) {
      serve(n);
      advance(kRound + 0.1f);
    }
    return scene_;
  }
  // Snack n taken from the tray and carried onto its customer, then the finger lifted.
  void serve(int snack) {
    touchDown(centre(item(snack)));
    touchMove(centre(dropArea(snack)));
    touchUp();
  }

  const Scene::Steps& steps() const { return scene_->steps(); }
  int readySnacks() const {
    int n = 0;
    for (bool ready : steps().ready) n += ready;
    return n;
  }
  Vec2 position(const std::string& path) const { return node(path)->getPosition(); }
  bool shows(const std::string& path, const std::string& image) const {
    auto* sprite = dynamic_cast<stage::Sprite*>(node(path));
    return sprite && sprite->getTexture() &&
           sprite->getTexture()->getPath() == stage::FileUtils::getInstance()->fullPathForFilename(image);
  }
  std::string imageOf(const std::string& path) const {
    auto* sprite = dynamic_cast<stage::Sprite*>(node(path));
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
  }
  stage::Timeline* indication() const { return scene_->getIndicationTimeline(); }

  Scene* scene_ = nullptr;
};

// --- the intro and the tablet -------------------------------------------------------------------

TEST_F(EatingTest, TheIntroStartsTheIdleLoopsAndASecondLaterPointsAtTheTablet) {
  enter();
  EXPECT_FALSE(node("tab/movie")->isVisible());
  const std::string firstFilmFrame = imageOf("tab/movie");
  advance(kIntro - 0.1f);
  EXPECT_EQ(timesPlayed("sounds/eating/speaking/start.mp3"), 0u);
  EXPECT_NE(imageOf("tab/movie"), firstFilmFrame) << "the film runs hidden from the start";
  advance(0.2f);
  EXPECT_EQ(timesPlayed("sounds/eating/speaking/start.mp3"), 1u);
  EXPECT_TRUE(playing(scene_->customerTimeline(1), "breathing"));
  EXPECT_TRUE(playing(scene_->customerTimeline(2), "breathing"));
  EXPECT_TRUE(playing(scene_->projectorTimeline(), "projectorAni"));
  EXPECT_FALSE(steps().tablet);
  EXPECT_FALSE(scene_->getHandPointer()->isVisible());
  advance(kTabletAfterIntro);
  EXPECT_TRUE(steps().tablet);
  stage::Node* hand = scene_->getHandPointer();
  EXPECT_TRUE(hand->isVisible());
  EXPECT_NEAR(hand->getPosition().x, Scene::kHandAtTablet.x, 0.01f);
  EXPECT_NEAR(hand->getPosition().y, Scene::kHandAtTablet.y, 5.01f) << "bobbing there";
}

TEST_F(EatingTest, TapsBeforeTheTabletIsReadyDoNothing) {
  enter();
  for (float at : {kIntro + 0.2f, kIntro + kTabletAfterIntro - 0.1f}) {
    SCOPED_TRACE(at);
    advance(at - now());
    clearRecords();
    tap(centre("tab"));
    tap(centre("item1"));
    frames(2);
    EXPECT_EQ(timesPlayed(MiniGameFrame::kSelectionSound), 0u);
    EXPECT_FALSE(node("tab/movie")->isVisible());
    EXPECT_FALSE(steps().dragging[0]);
  }
  advance(0.2f);
  clearRecords();
  tap(centre("tab"));
  EXPECT_TRUE(node("tab/movie")->isVisible());
  EXPECT_FALSE(scene_->getHandPointer()->isVisible());
  tap(centre("tab"));
  tap(centre("item1"));  // not asked for yet
  EXPECT_EQ(timesPlayed(MiniGameFrame::kSelectionSound), 1u);
  EXPECT_FALSE(steps().dragging[0]);
  frames(1);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), 1u);
}

TEST_F(EatingTest, TheFilmBringsTheFirstRequestAndOnlyThenSnackOneIsReady) {
  tabletReady();
  tap(centre("tab"));
  advance(1.1666f - 0.1f);
  EXPECT_EQ(timesPlayed("popup-come.mp3"), 0u);
  advance(0.2f);
  EXPECT_EQ(timesPlayed("popup-come.mp3"), 1u);
  EXPECT_EQ(timesPlayed("popUps/sds.mp3"), 1u);
  EXPECT_TRUE(playing(scene_->popupTimeline(), "come"));
  EXPECT_FALSE(steps().ready[0]);
  advance(1.5f);
  EXPECT_TRUE(steps().ready[0]);
  EXPECT_EQ(readySnacks(), 1);
}

// --- ten rounds -----------------------------------------------------------------------------------

// Each request is shown above its customer with the wanted snack and its hint; dragged
// there the snack is eaten by that customer; later snacks stay on the tray.
TEST_F(EatingTest, TenRoundsAlternateBetweenTheCustomers) {
  filmStarted();
  for (const Round& round : kRounds) {
    SCOPED_TRACE("snack " + std::to_string(round.snack));
    const int i = round.snack - 1;
    const int other = 3 - round.customer;
    EXPECT_TRUE(position("popUp").distance(round.popupAt) < 0.01f);
    EXPECT_TRUE(shows("popUp/popUp/text", round.wanted)) << imageOf("popUp/popUp/text");
    EXPECT_TRUE(playing(indication(), round.hint));
    EXPECT_TRUE(steps().ready[i]);
    EXPECT_EQ(readySnacks(), 1);
    clearRecords();

    serve(round.snack);
    EXPECT_FALSE(steps().ready[i]);
    EXPECT_TRUE(playing(scene_->getSceneTimeline(), "eat" + std::to_string(round.snack)));
    EXPECT_TRUE(playing(scene_->popupTimeline(), "go"));
    EXPECT_FALSE(indication()->isPlaying());
    advance(0.6f);
    EXPECT_TRUE(playing(scene_->customerTimeline(round.customer), "eat"));
    EXPECT_FALSE(playing(scene_->customerTimeline(other), "eat"));
    EXPECT_EQ(timesPlayed(kEatSound), 1u);
    advance(3.0f);
    EXPECT_TRUE(playing(scene_->customerTimeline(round.customer), "breathing"));
    EXPECT_TRUE(playing(scene_->customerTimeline(other), "breathing"));
    EXPECT_FALSE(node(item(round.snack))->isVisible()) << "eaten";
    for (int later = round.snack + 1; later <= kSnacks; ++later) {
      EXPECT_TRUE(node(item(later))->isVisible()) << later;
      EXPECT_TRUE(position(item(later)).distance(Scene::kSnackHome[later - 1]) < 0.01f) << later;
    }
    EXPECT_EQ(readySnacks(), 0);
    if (round.snack < kSnacks) advance(kRound - 3.6f + 0.1f);
  }
  advance(kFinale - 3.6f - 0.1f);
  EXPECT_EQ(scene_->getLevelUp(), nullptr);
  advance(0.2f);
  ASSERT_NE(scene_->getLevelUp(), nullptr);
  EXPECT_EQ(scene_->getLevelUp()->getSceneNumber(), Scene::kSceneNumber);
  EXPECT_EQ(scene_->getHomeButton()->getScale(), 0);
  EXPECT_EQ(scene_->getNextButton()->getScale(), 0);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kFinaleSound), 1u);
  EXPECT_FALSE(scene_->getCamera()->isVisible()) << "this scene takes no photo";
}

TEST_F(EatingTest, SnacksSevenAndTenShareASpotWhereOnlyTheOneAskedForAnswers) {
  reachSnack(7);
  const Vec2 spot = Scene::kSnackHome[6];
  EXPECT_TRUE(position("item7").distance(spot) < 0.01f);
  EXPECT_TRUE(position("item10").distance(spot) < 0.01f);
  touchDown(spot);
  EXPECT_TRUE(steps().dragging[6]);
  EXPECT_FALSE(steps().dragging[9]);
  touchMove(centre(dropArea(7)));
  touchUp();
  advance(kRound + 0.1f);
  for (int n = 8; n < 10; ++n) {
    serve(n);
    advance(kRound + 0.1f);
  }
  ASSERT_TRUE(steps().ready[9]);
  touchDown(spot);
  EXPECT_TRUE(steps().dragging[9]);
  EXPECT_EQ(steps().current, 9);
  touchMove(centre(dropArea(10)));
  EXPECT_FALSE(steps().ready[9]);
  touchUp();
}

// --- the drag --------------------------------------------------------------------------------------

TEST_F(EatingTest, TheDropIsDecidedWhileTheFingerMovesOverItsCustomer) {
  filmStarted();
  touchDown(centre("item1"));
  EXPECT_TRUE(steps().dragging[0]);
  EXPECT_FALSE(indication()->isPlaying()) << "the hint rests while the snack is held";
  touchMove(centre(dropArea(2)));  // the other customer: not this snack's
  EXPECT_TRUE(steps().dragging[0]);
  EXPECT_TRUE(position("item1").distance(centre(dropArea(2))) < 0.01f) << "the snack follows the finger";
  EXPECT_FALSE(scene_->getTouchSparkle()->isActive());
  touchMove(centre(dropArea(1)));
  EXPECT_FALSE(steps().dragging[0]);
  EXPECT_FALSE(steps().ready[0]);
  EXPECT_TRUE(playing(scene_->getSceneTimeline(), "eat1")) << "served with the finger still down";
  touchMove({700, 300});
  EXPECT_FALSE(position("item1").distance({700, 300}) < 1) << "the served snack no longer follows";
  touchUp();
  advance(0.3f);
  EXPECT_TRUE(position("item1").distance(Scene::kSnackHome[0]) > 50) << "lifting does not send it home";
  advance(0.3f);
  EXPECT_TRUE(playing(scene_->customerTimeline(1), "eat"));
}

namespace {
enum class Lift { Ended, Cancelled };
}  // namespace

class EatingReleaseTest : public EatingTest, public ::testing::WithParamInterface<Lift> {};

// Let go anywhere but on its customer, the snack goes back to the tray in 0.2 s and its
// hint comes back 0.5 s later; it stays the one asked for.
TEST_P(EatingReleaseTest, LetGoElsewhereTheSnackFliesHomeAndItsHintResumes) {
  filmStarted();
  const Vec2 home = Scene::kSnackHome[0], away{700, 300};
  touchDown(centre("item1"));
  touchMove(away);
  if (GetParam() == Lift::Ended) {
    touchUp();
  } else {
    const Vec2 at = headless().designToView(away);
    headless().view()->handleTouchCancel(stage::Headless::kTouchId, at.x, at.y);
  }
  EXPECT_FALSE(steps().dragging[0]);
  EXPECT_TRUE(steps().ready[0]);
  EXPECT_FALSE(indication()->isPlaying());
  advance(0.1f);
  const float halfway = position("item1").distance(home);
  EXPECT_GT(halfway, 1);
  EXPECT_LT(halfway, away.distance(home) - 1);
  advance(0.1f);
  frames(1);
  EXPECT_TRUE(position("item1").distance(home) < 0.01f);
  advance(0.3f);
  EXPECT_FALSE(indication()->isPlaying());
  advance(0.2f);
  EXPECT_TRUE(playing(indication(), "indication14"));
  EXPECT_EQ(readySnacks(), 1);
}

INSTANTIATE_TEST_SUITE_P(Lifts, EatingReleaseTest, ::testing::Values(Lift::Ended, Lift::Cancelled),
                         [](const auto& info) { return info.param == Lift::Ended ? "Ended" : "Cancelled"; });

// Taken up again on its way home, the snack stays under the finger and its hint waits.
TEST_F(EatingTest, TakenUpAgainOnItsWayHomeTheSnackStaysUnderTheFinger) {
  filmStarted();
  touchDown(centre("item1"));
  touchMove({700, 300});
  touchUp();
  advance(0.1f);
  touchDown(position("item1"));
  ASSERT_TRUE(steps().dragging[0]);
  touchMove({650, 320});
  advance(1.0f);
  EXPECT_TRUE(position("item1").distance({650, 320}) < 0.01f);
  EXPECT_FALSE(indication()->isPlaying());
  touchMove(centre(dropArea(1)));
  EXPECT_FALSE(steps().ready[0]);
  touchUp();
}

// --- leaving ---------------------------------------------------------------------------------------

namespace {
struct Leave {
  const char* button;
  const char* screen;
  int stored;  // "HandPointerPosition" afterwards
};
}  // namespace

class EatingLeaveTest : public EatingTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(EatingLeaveTest, HomeStoresNineAndNextLeadsToClosingTime) {
  const Leave& leave = GetParam();
  filmStarted();
  settings::HandPointerPosition.set(5);
  tap(centre(leave.button));
  EXPECT_EQ(settings::HandPointerPosition.get(), leave.stored);
  advance(0.6f);
  finishTransition();
  EXPECT_EQ(runningScreenName(), leave.screen);
}

INSTANTIATE_TEST_SUITE_P(Buttons, EatingLeaveTest,
                         ::testing::Values(Leave{"home", "GamePlaySceneSelection", 9},
                                           Leave{"next", "GamePlaySceneClose", 5}),
                         [](const auto& info) { return std::string(info.param.button); });

// --- the scene files against the code --------------------------------------------------------------

TEST_F(EatingTest, EveryAnimationTheChainsPlayExistsAndFitsItsChain) {
  constexpr float kAny = AnimationFit::kAny;
  // A snack is gone before its customer breathes again, 3.5 s after the drop.
  const AnimationFit fits[] = {
      {"cinema.csb", "eat1", 1.5f, 3.5f},  {"cinema.csb", "eat2", 1.5f, 3.5f},  {"cinema.csb", "eat3", 1.5f, 3.5f},
      {"cinema.csb", "eat4", 1.5f, 3.5f},  {"cinema.csb", "eat5", 1.5f, 3.5f},  {"cinema.csb", "eat6", 1.5f, 3.5f},
      {"cinema.csb", "eat7", 1.5f, 3.5f},  {"cinema.csb", "eat8", 1.5f, 3.5f},  {"cinema.csb", "eat9", 1.5f, 3.5f},
      {"cinema.csb", "eat10", 1.5f, 3.5f},
      {"customer1ForCinema.csb", "breathing", 0.5f, kAny}, {"customer1ForCinema.csb", "eat", 2, 3},
      {"customer2ForCinema.csb", "breathing", 0.5f, kAny}, {"customer2ForCinema.csb", "eat", 2, 3},
      {"projector.csb", "projectorAni", 0.5f, kAny},
      {"popUpEat.csb", "come", 0.2f, 1.5f}, {"popUpEat.csb", "go", 0.1f, 3.5f},
      {"indication.csb", "indication14", 0.5f, kAny}, {"indication.csb", "indication15", 0.5f, kAny},
      {"indication.csb", "indication16", 0.5f, kAny}, {"indication.csb", "indication17", 0.5f, kAny},
      {"indication.csb", "indication18", 0.5f, kAny}, {"indication.csb", "indication19", 0.5f, kAny},
      {"indication.csb", "indication20", 0.5f, kAny}, {"indication.csb", "indication21", 0.5f, kAny},
      {"indication.csb", "indication22", 0.5f, kAny}, {"indication.csb", "indication23", 0.5f, kAny},
  };
  expectAnimationsFit(fits);
}

// The snacks lie where the code sends them back to; each drop area covers its customer's
// face and no snack's place on the tray; where snacks overlap, the one served first lies
// on top, so the snack asked for is never under one still waiting.
TEST_F(EatingTest, TheSceneFileMatchesTheSnacksPlacesAndCustomers) {
  enter();
  const stage::Rect screen(0, 0, 960, 640);
  for (int n = 1; n <= kSnacks; ++n) {
    SCOPED_TRACE(item(n));
    ASSERT_NE(node(item(n)), nullptr);
    ASSERT_NE(node(dropArea(n)), nullptr);
    EXPECT_TRUE(position(item(n)).distance(Scene::kSnackHome[n - 1]) < 0.01f);
    const stage::Rect area = node(dropArea(n))->getBoundingBox();
    EXPECT_TRUE(screen.containsPoint(centre(item(n))));
    const int customer = Scene::customerFor(n);
    EXPECT_TRUE(area.containsPoint(centre("customer" + std::to_string(customer) + "/head/face")));
    EXPECT_FALSE(area.containsPoint(centre("customer" + std::to_string(3 - customer) + "/head/face")));
    for (const Vec2& home : Scene::kSnackHome) EXPECT_FALSE(area.containsPoint(home));
    for (int later = n + 1; later <= kSnacks; ++later)
      if (node(item(n))->getBoundingBox().intersectsRect(node(item(later))->getBoundingBox())) {
        EXPECT_GT(node(item(n))->getLocalZOrder(), node(item(later))->getLocalZOrder()) << later;
      }
  }
  ASSERT_NE(node("popUp/popUp/text"), nullptr);
  EXPECT_TRUE(position("popUp").distance(Scene::kPopupAboveCustomer1) < 0.01f);
  EXPECT_EQ(node("popUp/popUp")->getScale(), 0) << "no request before the film";
}
