// tickets_test.cpp: mini-game 7, the ticket counter — the steps in order with the time each
// chain takes and where the hand points after it, the tablet's arrows and the film tick,
// the ticket cells that have no flag, the same seat booked twice, the calculator's four
// taps on one hit area and a tap in its pause, the customers' idle loop, and the contract
// between the code and its scene files.
// Depends on: mini_game_world.h, scenes/tickets, menus/level_up.h, stage (headless, sprites,
//        file utils).
#include <map>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "mini_game_world.h"
#include "menus/level_up.h"
#include "scenes/tickets/game_play_scene_tickets.h"
#include "stage/file_utils.h"
#include "stage/headless.h"
#include "stage/sprite.h"
#include "support/test_names.h"

namespace {

using stage::Vec2;
using Scene = GamePlaySceneTickets;
using Steps = Scene::Steps;
using Opened = std::function<bool(const Steps&)>;

// One tap as the child plays it: then the chain needs `chainSeconds` before `opened` holds
// (no `opened`: nothing but the ticket cells waits; null node list entry: the finale), and
// the hand points at `handAfter` (none: hidden) once it has.
struct Step {
  const char* node;
  float chainSeconds;
  Opened opened;
  std::optional<Vec2> handAfter;
};

Opened flag(bool Steps::*member) {
  return [member](const Steps& s) { return s.*member; };
}
Opened calculatorTap(int n) {
  return [n](const Steps& s) { return s.calculator[n]; };
}

const std::vector<Step>& steps() {
  static const std::vector<Step> table = {
      {"doorDummy", 3.1666f + 1 + 1, flag(&Steps::nextArrow), Scene::kHandAtNextArrow},
      {"dummyNext", 0, flag(&Steps::backArrow), Scene::kHandAtBackArrow},
      {"dummyBack", 0, flag(&Steps::filmTick), std::nullopt},
      {"tick1", 1.8f + 1, nullptr, std::nullopt},
      {"ticket3", 1 + 1.1f + 4 + 4, flag(&Steps::ticket1), Scene::kHandAtTickets},
      {"ticketSelec1", 1 + 1, flag(&Steps::ticket2), Scene::kHandAtTickets},
      {"ticketSelec2", 1 + 1 + 1, flag(&Steps::firstSeat), std::nullopt},
      {"dummyChair1", 1, flag(&Steps::secondSeat), std::nullopt},
      {"dummyChair3", 1 + 1 + 1, calculatorTap(0), Scene::kHandAtCalculator[0]},
      {"calculatorDummy", 1, calculatorTap(1), Scene::kHandAtCalculator[1]},
      {"calculatorDummy", 1, calculatorTap(2), Scene::kHandAtCalculator[2]},
      {"calculatorDummy", 1, calculatorTap(3), Scene::kHandAtCalculator[3]},
      {"calculatorDummy", 1 + 1 + 1.7f, flag(&Steps::note1), std::nullopt},
      {"money1", 1 + 1, flag(&Steps::note2), std::nullopt},
      {"money2", 1 + 1, flag(&Steps::machine), Scene::kHandAtMachine},
      {"machine1", 2 + 1 + 1, nullptr, std::nullopt},
  };
  return table;
}
constexpr int kCellsStep = 4, kSeatsStep = 7, kCalculatorStep = 9, kLastStep = 15;

int openFlags(const Steps& s) {
  int n = s.door + s.nextArrow + s.backArrow + s.filmTick + s.ticket1 + s.ticket2 + s.firstSeat + s.secondSeat +
          s.note1 + s.note2 + s.machine;
  for (bool tap : s.calculator) n += tap;
  return n;
}

}  // namespace

class TicketsTest : public MiniGameWorld {
 protected:
  // Mini-game 7 entered and its intro over.
  Scene* start() {
    enter();
    advance(3.2f);
    return scene_;
  }
  void enter() {
    runScreen(Scene::createScene());
    game_ = scene_ = runningLayerAs<Scene>();
  }

  void tapOn(const std::string& path) { tap(centre(path)); }
  bool visible(const std::string& path) const { return node(path)->isVisible(); }
  std::string imageOf(const std::string& path) const {
    auto* sprite = dynamic_cast<stage::Sprite*>(node(path));
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
  }
  std::string resolved(const std::string& image) const {
    return stage::FileUtils::getInstance()->fullPathForFilename(image);
  }

  // Plays the steps before `index` (0-based), each followed by its whole chain.
  Scene* reach(int index) {
    start();
    for (int i = 0; i < index; ++i) {
      tapOn(steps()[i].node);
      advance(steps()[i].chainSeconds + 0.1f);
    }
    return scene_;
  }

  // The hand is shown where it was pointed; it bobs 5 points up or down from there,
  // depending on where in its bob it was pointed.
  void expectHandAt(const std::optional<Vec2>& at) const {
    stage::Node* hand = scene_->getHandPointer();
    if (!at) {
      EXPECT_FALSE(hand->isVisible()) << "the hand should be hidden";
      return;
    }
    EXPECT_TRUE(hand->isVisible()) << "the hand should point at (" << at->x << ", " << at->y << ")";
    EXPECT_NEAR(hand->getPosition().x, at->x, 0.01f);
    EXPECT_NEAR(hand->getPosition().y, at->y, 5.01f);
  }


  Scene* scene_ = nullptr;
};

// --- the steps in order -----------------------------------------------------------------------

TEST_F(TicketsTest, StepsRunInOrderEachOpenedByTheChainBeforeItWithTheHandWhereItPoints) {
  start();
  ASSERT_TRUE(scene_->steps().door);
  expectHandAt(Scene::kHandAtDoor);
  const stage::Rect screen(0, 0, 960, 640);
  for (size_t i = 0; i < steps().size(); ++i) {
    const Step& step = steps()[i];
    SCOPED_TRACE("step " + std::to_string(i + 1) + " on " + step.node);
    if (int(i) != kCellsStep) {
      // The tablet's arrows stay open beside the back arrow and the tick.
      EXPECT_EQ(openFlags(scene_->steps()), i == 2 ? 2 : i == 3 ? 3 : 1);
    }
    // Playable with a mouse: what the child taps lies on the screen, and the hand, when it
    // points, points into it.
    const stage::Rect box = node(step.node)->getBoundingBox();
    EXPECT_TRUE(screen.containsPoint(centre(step.node)));
    const std::optional<Vec2> pointedAt = i == 0 ? std::optional<Vec2>(Scene::kHandAtDoor) : steps()[i - 1].handAfter;
    if (pointedAt) {
      EXPECT_TRUE(box.containsPoint(*pointedAt)) << "the hand points beside the target";
    }

    tapOn(step.node);
    if (step.chainSeconds > 0) {
      advance(step.chainSeconds - 0.1f);
      if (step.opened) {
        EXPECT_FALSE(step.opened(scene_->steps())) << "opened too early";
      }
      if (int(i) == kLastStep) {
        EXPECT_EQ(scene_->getLevelUp(), nullptr) << "the popup came too early";
      }
      advance(0.2f);
    }
    if (step.opened) {
      EXPECT_TRUE(step.opened(scene_->steps())) << "not opened by the chain";
    }
    expectHandAt(step.handAfter);
  }
  ASSERT_NE(scene_->getLevelUp(), nullptr);
  EXPECT_EQ(scene_->getLevelUp()->getSceneNumber(), Scene::kSceneNumber);
  EXPECT_FLOAT_EQ(scene_->getHomeButton()->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(scene_->getNextButton()->getScale(), 0.0f);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kFinaleSound), 1u);
}

TEST_F(TicketsTest, IntroPlaysTheStartVoiceStartsTheIdleLoopsAndPointsAtTheDoor) {
  enter();
  EXPECT_FALSE(dynamic_cast<stage::ParticleSystem*>(node("digitExp"))->isActive());
  for (const char* hidden : {"tick1", "tick2", "tab/movie1", "tab/movie2"}) EXPECT_FALSE(visible(hidden)) << hidden;
  EXPECT_EQ(node("tick1")->getLocalZOrder(), Scene::kTickZ);
  advance(2.9f);
  EXPECT_FALSE(scene_->steps().door);
  EXPECT_FALSE(scene_->getHandPointer()->isVisible());
  advance(0.2f);
  EXPECT_TRUE(scene_->steps().door);
  EXPECT_EQ(timesPlayed("sounds/tickets/speaking/start.mp3"), 1u);
  expectHandAt(Scene::kHandAtDoor);
  EXPECT_TRUE(scene_->girlTimeline()->isPlaying());
  EXPECT_TRUE(scene_->customerTimeline(1)->isPlaying());
  EXPECT_TRUE(scene_->customerTimeline(2)->isPlaying());
}

// Once the window is open the customers take turns: one breathes while the other moves.
TEST_F(TicketsTest, TheCustomersTakeTurnsEveryThreeAndAThirdSeconds) {
  reach(1);
  stage::Timeline* first = scene_->customerTimeline(1);
  stage::Timeline* second = scene_->customerTimeline(2);
  // "breathing" is frames 0-120, "ani3" 130-330 in both customers' files.
  auto inAni3 = [](stage::Timeline* t) { return t->getCurrentFrame() >= 130; };
  for (int turn = 0; turn < 4; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    advance(1.0f);
    EXPECT_EQ(inAni3(first), turn % 2 == 1);
    EXPECT_EQ(inAni3(second), turn % 2 == 0);
    advance(3.3333f - 1.0f);
  }
}

// --- the tablet ---------------------------------------------------------------------------------

struct ArrowCase {
  const char* name;
  std::vector<const char*> taps;  // arrows tapped after the tablet came
  bool secondFilm;                // "movie2" shown (else "movie1")
  bool tick;                      // the tick shown and ready
};

void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.name; }

class TicketsArrowTest : public TicketsTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(TicketsArrowTest, TheArrowsSwapThePostersAndTheTickTakesEitherFilm) {
  const ArrowCase& c = GetParam();
  reach(1);
  for (const char* arrow : c.taps) tapOn(arrow);
  EXPECT_EQ(visible("tab/movie2"), c.secondFilm);
  EXPECT_EQ(visible("tab/movie1"), !c.secondFilm);
  EXPECT_EQ(visible("tick1"), c.tick);
  EXPECT_EQ(scene_->steps().filmTick, c.tick);
  EXPECT_TRUE(scene_->steps().nextArrow) << "the next arrow stays ready";

  clearRecords();
  tapOn("tick1");
  EXPECT_EQ(timesPlayed(Scene::kChooseFilmSound), c.tick ? 1u : 0u);
  if (!c.tick) return;
  EXPECT_FALSE(visible("tick1"));
  EXPECT_FLOAT_EQ(node("tick1")->getScale(), Scene::kSeatTickScale);
  EXPECT_FALSE(scene_->steps().nextArrow || scene_->steps().backArrow || scene_->steps().filmTick);
  // The film shown when the tick was tapped is the chosen one; the arrows are done.
  tapOn("dummyNext");
  tapOn("dummyBack");
  EXPECT_EQ(visible("tab/movie2"), c.secondFilm);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kSelectionSound), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Tablet, TicketsArrowTest,
    ::testing::Values(ArrowCase{"NextShowsTheSecondFilm", {"dummyNext"}, true, false},
                      ArrowCase{"BackBeforeNextDoesNothing", {"dummyBack"}, false, false},
                      ArrowCase{"NextAgainKeepsTheSecondFilm", {"dummyNext", "dummyNext", "dummyNext"}, true, false},
                      ArrowCase{"NextThenBackShowsTheTick", {"dummyNext", "dummyBack"}, false, true},
                      ArrowCase{"BackAgainKeepsTheFirstFilm", {"dummyNext", "dummyBack", "dummyBack"}, false, true},
                      ArrowCase{"TheTickStaysForTheSecondFilm", {"dummyNext", "dummyBack", "dummyNext"}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TicketsTest, ASecondBackTapPulsesTheTickOnceNotTwice) {
  reach(1);
  tapOn("dummyNext");
  tapOn("dummyBack");
  const size_t pulses = node("tick1")->getNumberOfRunningActions();
  EXPECT_EQ(pulses, 1u);
  tapOn("dummyBack");
  EXPECT_EQ(node("tick1")->getNumberOfRunningActions(), pulses);
}

// --- the ticket grid ---------------------------------------------------------------------------

TEST_F(TicketsTest, ACellGivesBothTicketsItsPictureAndBlocksTouchUntilTheGridHasLeft) {
  reach(kCellsStep);
  tapOn("ticket5");
  EXPECT_FALSE(Animations::isSceneTouchEnable());
  EXPECT_TRUE(visible("tick2"));
  EXPECT_EQ(node("tick2")->getPosition(), node("ticket5")->getPosition());
  frames(1);
  for (const char* ticket : {"ticketSelec1", "ticketSelec2"}) EXPECT_EQ(imageOf(ticket), resolved("tickets/5.png"));
  advance(2.0f);
  EXPECT_FALSE(Animations::isSceneTouchEnable());
  advance(0.2f);
  EXPECT_TRUE(Animations::isSceneTouchEnable());
  EXPECT_FALSE(visible("tick2"));
}

// The cells have no flag: a cell hit while the popups run (here the grid is held on the
// screen, as a scene file might leave it) starts a second chain over the first.
TEST_F(TicketsTest, ACellHitWhileThePopupsRunStartsASecondChainAndReplacesTheTickets) {
  reach(kCellsStep);
  const Vec2 cellAtRest = node("ticket2")->getPosition();
  tapOn("ticket2");
  advance(2.2f);  // touch is back, the first popup is up
  ASSERT_TRUE(Animations::isSceneTouchEnable());
  node("ticket6")->setPosition(cellAtRest);
  tapOn("ticket6");
  EXPECT_FALSE(Animations::isSceneTouchEnable());
  frames(1);
  EXPECT_EQ(imageOf("ticketSelec1"), resolved("tickets/6.png"));
  EXPECT_EQ(timesPlayed("sounds/tickets/choose-tickets.mp3"), 2u);
  // The first chain still ends at its own time and opens the first ticket.
  advance(10.1f - 2.2f);
  EXPECT_TRUE(scene_->steps().ticket1);
  expectHandAt(Scene::kHandAtTickets);
  EXPECT_EQ(timesPlayed("popUps/1.mp3"), 2u);
  EXPECT_EQ(imageOf("ticketSelec2"), resolved("tickets/6.png"));
}

// --- the seats -----------------------------------------------------------------------------------

struct SeatCase {
  int first, second;  // 1 to 4
};

void PrintTo(const SeatCase& c, std::ostream* os) { *os << "seats " << c.first << " and " << c.second; }

class TicketsSeatTest : public TicketsTest, public ::testing::WithParamInterface<SeatCase> {};

TEST_P(TicketsSeatTest, AnySeatTwiceOrTwoSeatsBookTheSecondAndBringTheCalculator) {
  const SeatCase& c = GetParam();
  reach(kSeatsStep);
  const std::string first = "dummyChair" + std::to_string(c.first);
  const std::string second = "dummyChair" + std::to_string(c.second);
  tapOn(first);
  EXPECT_FALSE(scene_->steps().firstSeat);
  EXPECT_EQ(node("tick1")->getPosition(), node(first)->getPosition());
  EXPECT_TRUE(visible("tick1"));
  tapOn(second);
  EXPECT_FALSE(visible("tick2")) << "the second seat waits for the first booking's chain";
  advance(1.1f);
  ASSERT_TRUE(scene_->steps().secondSeat);
  tapOn(second);
  EXPECT_FALSE(scene_->steps().secondSeat);
  EXPECT_EQ(node("tick2")->getPosition(), node(second)->getPosition());
  EXPECT_TRUE(visible("tick1") && visible("tick2"));
  advance(1.1f);
  EXPECT_FALSE(visible("tick1") || visible("tick2"));
  advance(2.0f);
  EXPECT_TRUE(scene_->steps().calculator[0]);
  EXPECT_EQ(timesPlayed("sounds/expressions/7.mp3"), 2u);
}

INSTANTIATE_TEST_SUITE_P(Seats, TicketsSeatTest,
                         ::testing::Values(SeatCase{2, 2}, SeatCase{4, 4}, SeatCase{1, 3}, SeatCase{3, 1}),
                         testnames::Printed());

// --- the calculator ---------------------------------------------------------------------------

TEST_F(TicketsTest, FourTapsOnOneAreaShowTheBillAndATapInThePauseDoesNothing) {
  struct Tap {
    const char* sound;
    std::vector<int> shown;  // the digit groups shown after the tap (1 to 6)
  };
  const Tap taps[] = {{"sounds/tickets/calculator-use.mp3", {1, 2}},
                      {MiniGameFrame::kSelectionSound, {1, 2, 3}},
                      {MiniGameFrame::kSelectionSound, {1, 2, 3, 4, 5}},
                      {MiniGameFrame::kSelectionSound, {6}}};
  reach(kCalculatorStep);
  auto shownGroups = [this] {
    std::vector<int> shown;
    for (int k = 1; k <= Scene::kDigitGroups; ++k) {
      if (visible(" calculatorScreen/digit" + std::to_string(k))) shown.push_back(k);
    }
    return shown;
  };
  ASSERT_TRUE(shownGroups().empty());
  for (int n = 0; n < Scene::kCalculatorTaps; ++n) {
    SCOPED_TRACE("tap " + std::to_string(n + 1));
    clearRecords();
    tapOn("calculatorDummy");
    EXPECT_EQ(shownGroups(), taps[n].shown);
    EXPECT_EQ(timesPlayed(taps[n].sound), 1u);
    EXPECT_FALSE(scene_->getHandPointer()->isVisible());
    // In the pause: the same area finds no flag.
    advance(0.5f);
    tapOn("calculatorDummy");
    EXPECT_EQ(shownGroups(), taps[n].shown);
    EXPECT_EQ(timesPlayed(taps[n].sound), 1u) << "the tap in the pause sounded";
    advance(0.6f);
    if (n + 1 < Scene::kCalculatorTaps) {
      EXPECT_TRUE(scene_->steps().calculator[n + 1]);
    }
    EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), 1u);
  }
  EXPECT_EQ(openFlags(scene_->steps()), 0);
  advance(3.7f);
  EXPECT_TRUE(scene_->steps().note1);
}

// --- the scene files against the chains ---------------------------------------------------------

TEST_F(TicketsTest, EveryAnimationTheChainsPlayExistsAndFitsItsChain) {
  constexpr float kAny = AnimationFit::kAny;
  const AnimationFit fits[] = {
      {"tickets.csb", "girlsCome", 2, 3.1666f}, {"tickets.csb", "tabCome", 0.5f, 1},
      {"tickets.csb", "tabGo", 0.5f, 1.8f}, {"tickets.csb", "ticketGridCome", 0.5f, 1},
      {"tickets.csb", "ticketGridGo", 0.5f, 1.1f}, {"tickets.csb", "ticketMove1", 0.5f, 1},
      {"tickets.csb", "ticketMove2", 0.5f, 1}, {"tickets.csb", "chairScreeencome", 0.5f, 1},
      {"tickets.csb", "chairScreeenGo", 0.5f, 1}, {"tickets.csb", "calScreenCome", 0.5f, 1},
      {"tickets.csb", "calScreenGo", 0.5f, 1}, {"tickets.csb", "machineCome", 0.5f, 1.7f},
      {"tickets.csb", "moneyMove1", 0.5f, 1}, {"tickets.csb", "moneyMove2", 0.5f, 1},
      {"tickets.csb", "moneyReturn", 2, 4},
      {"cashierForTicket.csb", "breathing", 0, kAny},
      {"customer1ForTicket.csb", "breathing", 0, 3.3333f}, {"customer1ForTicket.csb", "ani3", 1, 3.3333f},
      {"customer2ForTicket.csb", "breathing", 0, 3.3333f}, {"customer2ForTicket.csb", "ani3", 1, 3.3333f},
      {"car.csb", "carAni", 0, kAny}, {"pic.csb", "picAni", 0, kAny},
      {"popUp.csb", "come", 0.2f, 3}, {"popUp.csb", "go", 0.2f, 1},
      {"indication.csb", "indication11", 0, kAny}, {"indication.csb", "indication12", 0, kAny},
  };
  expectAnimationsFit(fits);
  // The posters' frame animations: exactly 34 and 13 numbered pictures.
  for (auto [prefix, count] : {std::pair{"movie1/", Scene::kFirstFilmFrames}, std::pair{"movie2/", Scene::kSecondFilmFrames}}) {
    EXPECT_FALSE(resolved(prefix + std::to_string(count - 1) + ".png").empty()) << prefix;
    EXPECT_TRUE(resolved(prefix + std::to_string(count) + ".png").empty()) << prefix;
  }
  for (int k = 1; k <= Scene::kTicketCells; ++k) EXPECT_FALSE(resolved("tickets/" + std::to_string(k) + ".png").empty());
  for (const char* image : {"popUp/popUp1.png", "popUp/2.png"}) EXPECT_FALSE(resolved(image).empty()) << image;
}

// Because the cells have no flag, the grid is on the screen only between its coming and its
// going.
TEST_F(TicketsTest, TheGridIsOnTheScreenOnlyWhileTheChoiceIsOpen) {
  start();
  const stage::Rect screen(0, 0, 960, 640);
  auto cellsOnScreen = [&] {
    int n = 0;
    for (int k = 1; k <= Scene::kTicketCells; ++k) n += screen.intersectsRect(node("ticket" + std::to_string(k))->getBoundingBox());
    return n;
  };
  EXPECT_EQ(cellsOnScreen(), 0);
  stage::Timeline* root = scene_->getSceneTimeline();
  root->play("ticketGridCome", false);
  advance(1.0f);
  EXPECT_EQ(cellsOnScreen(), Scene::kTicketCells);
  root->play("ticketGridGo", false);
  advance(1.1f);
  EXPECT_EQ(cellsOnScreen(), 0);
}

// Every step the child takes answers at once: the click as the tool is tapped or picked
// up, or the step's own sound where it has one instead.
TEST_F(TicketsTest, EveryStepIsHeardAsItIsTaken) {
  // step index: what it plays instead of the click
  const std::map<int, std::string> ownSound = {
      {3, "sounds/tickets/choose-film.mp3"},
      {9, "sounds/tickets/calculator-use.mp3"},
  };
  start();
  const std::vector<std::string> heard = firstSoundsOfSteps(steps().data(), int(steps().size()), [this](const Step& step) { tapOn(step.node); });
  expectClickOrOwnSound(heard, ownSound);
}
