// glasses_test.cpp: mini-game 8, 3D glasses and the projector — the whole chain of steps in
// order with the time each chain takes to open the next, the items that fit only in order,
// the grid cells that answer at any time (also after the done button), the keypad's pause
// between presses, the screwdriver's two taps, and the contract between the code and its
// scene files (every animation the chains play exists and fits its chain; the frames the
// timelines rest at show what the steps need).
// Depends on: mini_game_world.h, scenes/glasses, menus/level_up.h, stage (headless, timelines).
#include <map>
#include <functional>
#include <string>
#include <vector>

#include "menus/level_up.h"
#include "mini_game_world.h"
#include "scenes/glasses/game_play_scene_glasses.h"
#include "stage/headless.h"
#include "stage/scene_file.h"
#include "stage/sprite.h"

namespace {

using stage::Vec2;
using Glasses = GamePlaySceneGlasses;
using Steps = Glasses::Steps;
using Opens = std::function<bool(const Steps&)>;

// Seconds the keypad rests after a press before it takes the next one. The scene file check also
// uses it as the longest time the popup's "come" and "go" may last.
constexpr float kKeyPause = 1.1666f;
// Seconds from a tap on the screwdriver to the completion sound. The next step opens one second
// later, so the step table adds 1 to it.
constexpr float kTighten = 3.86666f;

// One step as the child plays it: tap `node`, or drag it onto `target`; then the chain needs
// `chainSeconds` before `opens` holds (null: nothing to wait for; the finale at the end).
struct Step {
  const char* node;
  // Null makes the step a tap; otherwise the path of the node whose centre the drag ends on.
  const char* target;
  // Written as a sum of the chain's successive waits, so a changed wait can be found and altered
  // by its own term.
  float chainSeconds;
  Opens opens;
};

// The index counts from 0 while node names count from 1, so item(1) watches the flag of "item2".
// The lambda copies n, so the returned function stays valid after this call ends.
Opens item(int n) { return [n](const Steps& s) { return s.itemReady[size_t(n)]; }; }
Opens key(int n) { return [n](const Steps& s) { return s.keyReady[size_t(n)]; }; }
Opens projector(Glasses::ProjectorStep n) { return [n](const Steps& s) { return s.projectorReady[size_t(n)]; }; }
const Opens kTick = [](const Steps& s) { return s.tickReady; };
const Opens kCard = [](const Steps& s) { return s.cardReady; };

// The table is built on the first call and shared from then on. Each row names the flag that its
// own chain opens, which belongs to the following row: fitting "item1" opens item(1), the flag for
// "item2". The phase indices below count rows of this table, so adding or removing a row means
// moving them too.
const std::vector<Step>& wholeGame() {
  static const std::vector<Step> steps = {
      {"item1", "glasses", 1.5f, item(1)},
      {"item2", "glasses", 1.5f, item(2)},
      {"item3", "glasses", 1.5f, item(3)},
      {"item4", "glasses", 1.5f + 1, nullptr},  // then the bar of grid buttons comes
      {"btns/button1", nullptr, 0.5f, nullptr},
      {"glass3", nullptr, 0.4f, kTick},
      {"btns/button2", nullptr, 0.5f, nullptr},
      {"colo5", nullptr, 0.4f, kTick},
      {"btns/button3", nullptr, 0.5f, nullptr},
      {"stick2", nullptr, 0.4f, kTick},
      {"tickBtn", nullptr, 1 + 1, kCard},
      {"card", nullptr, 1.1666f + 1, key(0)},
      {"machine", nullptr, kKeyPause, key(1)},
      {"machine", nullptr, kKeyPause, key(2)},
      {"machine", nullptr, kKeyPause + 1 + 1.5f + 1 + 1, projector(Glasses::Part1)},
      {"part1", nullptr, 1 + 0.9f, projector(Glasses::Part2)},
      {"part2", nullptr, 1 + 0.9f, projector(Glasses::Part3)},
      {"part3", nullptr, 1 + 0.9f, projector(Glasses::Part4)},
      {"part4", nullptr, 1 + 1 + 0.9f, projector(Glasses::Sheet)},
      {"sheet", nullptr, 1 + 1 + 0.9f, projector(Glasses::Screw1)},
      {"screw1", nullptr, 1 + 1 + 0.9f, projector(Glasses::Screw2)},
      {"screw2", nullptr, 1 + 1 + 1, projector(Glasses::Driver1)},
      {"screwDriver", nullptr, kTighten + 1, projector(Glasses::Driver2)},
      {"screwDriver", nullptr, kTighten + 1 + 1, nullptr},
  };
  return steps;
}

// Index of the first step of each phase in wholeGame().
constexpr int kDecorating = 4, kDone = 10, kCardStep = 11, kKeypad = 12, kProjector = 15, kDriver = 22;

}  // namespace

// Fixture that drives the scene through touches and simulated time, then reads the result from the
// scene's flags, nodes and sounds. A test begins with enter(), start() or reach(), since scene_ is
// null until enter() has run.
class GlassesTest : public MiniGameWorld {
 protected:
  // Mini-game 8 entered and its intro over: item 1 calls.
  Glasses* start() {
    // The start speech comes after 3 seconds and item 1 opens a second later; the extra 0.2 puts
    // the test safely past that moment.
    enter();
    advance(3 + 1 + 0.2f);
    return scene_;
  }
  void enter() {
    // The screen must be running before its layer can be fetched. The same layer goes into game_
    // and into scene_, which keeps the concrete type so that tests can reach steps() and the
    // timelines.
    runScreen(Glasses::createScene());
    game_ = scene_ = runningLayerAs<Glasses>();
  }

  // Whether the sprite's image is the file `picture` (a name as the game gives it).
  bool shows(const std::string& path, const std::string& picture) const {
    // A missing node and a node that is not a sprite both end up null here, so the answer is false
    // instead of a crash.
    auto* sprite = dynamic_cast<stage::Sprite*>(node(path));
    if (!sprite || !sprite->getTexture()) return false;
    const std::string file = sprite->getTexture()->getPath();
    // The leading slash makes the match start at a whole folder or file name: "frames/2.png" must
    // not match a path ending in "myframes/2.png".
    const std::string tail = "/" + picture;
    // The size test has to come first. With a path shorter than the tail the unsigned subtraction
    // would wrap round to a huge position, and compare would throw.
    return file.size() >= tail.size() && file.compare(file.size() - tail.size(), tail.size(), tail) == 0;
  }
  // The finger goes down on `item`, moves in ten steps onto the centre of `target` and lifts.
  void drag(const std::string& item, const Vec2& to) {
    // Read once, before the touch, because the item moves with the finger and its centre would
    // shift during the loop.
    const Vec2 from = centre(item);
    touchDown(from);
    // The cast keeps the division from being done in integers, where every step but the last would
    // give 0. Step 1 lies a tenth of the way along and step 10 exactly on the target.
    for (int i = 1; i <= 10; ++i) touchMove(from + (to - from) * (float(i) / 10));
    touchUp();
  }
  void play(const Step& step) {
    if (step.target)
      drag(step.node, centre(step.target));
    else
      tap(centre(step.node));
  }
  // Plays the steps before `index`, each followed by its whole chain.
  Glasses* reach(int index) {
    // Always enters a fresh game, so it is called once, at the beginning of a test. The step at
    // `index` itself is not played: reach(11) ends with the done button's chain, and the card is
    // ready to be tapped.
    start();
    for (int i = 0; i < index; ++i) {
      play(wholeGame()[size_t(i)]);
      // The extra 0.1 second carries the clock past the moment the chain opens the next step.
      // Nothing is checked here; a chain that fails shows up in the test that called this.
      advance(wholeGame()[size_t(i)].chainSeconds + 0.1f);
    }
    return scene_;
  }

  // Counts the ready flags of all kinds, each bool adding 0 or 1. The itemDragging flags are left
  // out, as they tell what the finger holds and not which step is open.
  int openFlags() const {
    const Steps& s = scene_->steps();
    int n = s.tickReady + s.cardReady;
    for (bool b : s.itemReady) n += b;
    for (bool b : s.keyReady) n += b;
    for (bool b : s.projectorReady) n += b;
    return n;
  }

  // What the child touches is drawn there, on the screen, at least 64 points each way.
  void expectPlayable(const std::string& path) const {
    stage::Node* n = node(path);
    // A failed ASSERT leaves only this helper. The calling test carries on, but the null node is
    // not touched.
    ASSERT_NE(n, nullptr) << path;
    // Visibility is stored per node, so a node marked visible can still be hidden by a parent; the
    // whole line of parents is checked.
    for (stage::Node* p = n; p; p = p->getParent()) EXPECT_TRUE(p->isVisible()) << path << ": " << p->getName();
    const stage::Rect box = n->getBoundingBox();
    EXPECT_GE(box.size.width, 64) << path;
    EXPECT_GE(box.size.height, 64) << path;
    // Only the centre has to be on the 960 by 640 screen, since that is where the tests tap; the
    // edges may reach past it.
    EXPECT_TRUE(stage::Rect(0, 0, 960, 640).containsPoint(centre(path))) << path;
  }

  // Set by enter() and not deleted here.
  Glasses* scene_ = nullptr;
};

// --- the whole chain ----------------------------------------------------------------------------

TEST_F(GlassesTest, StepsRunInOrderEachOpenedByTheChainBeforeIt) {
  start();
  const std::vector<Step>& steps = wholeGame();
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1) + " on " + step.node);
    // At most one, not exactly one: the grid buttons and cells have no ready flag, so after item 4
    // the count is 0 while the child can still go on.
    EXPECT_LE(openFlags(), 1) << "one step at a time";
    expectPlayable(step.node);
    play(step);
    if (step.opens) {
      // The opening is caught in a window of 0.2 seconds. For a chain of 1.5 seconds the flag must
      // be closed at 1.4 and open at 1.6. Both branches advance by chainSeconds + 0.1 in total.
      advance(step.chainSeconds - 0.1f);
      EXPECT_FALSE(step.opens(scene_->steps())) << "opened too early";
      advance(0.2f);
      EXPECT_TRUE(step.opens(scene_->steps())) << "not opened by the chain";
    } else {
      advance(step.chainSeconds + 0.1f);
    }
  }
  // The second tightening opens no further step, so every ready flag must be closed once the
  // finale has come.
  EXPECT_EQ(openFlags(), 0);
  ASSERT_NE(scene_->getLevelUp(), nullptr);
  EXPECT_EQ(scene_->getLevelUp()->getSceneNumber(), 8);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kFinaleSound), 1u);
  EXPECT_FLOAT_EQ(scene_->getHomeButton()->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(scene_->getNextButton()->getScale(), 0.0f);
}

TEST_F(GlassesTest, IntroOpensItem1AndTheCustomersTakeTurns) {
  enter();
  EXPECT_EQ(scene_->glassesTimeline()->getCurrentFrame(), Glasses::kEntryFrame);
  for (const char* hidden : {"glasses/steaker1", "glasses/steaker2", "tickBtn", "payment", "selecItem"})
    EXPECT_FALSE(node(hidden)->isVisible()) << hidden;
  EXPECT_TRUE(node("popUp")->getPosition().distance(Glasses::kPopupPosition) < 0.01f);
  // Brackets the 3 second wait: silent at 2.9 seconds, spoken at 3.1. The further second below
  // reaches 4.1, where item 1 is open.
  advance(2.9f);
  EXPECT_EQ(timesPlayed("sounds/glasses/speaking/start.mp3"), 0u);
  advance(0.2f);
  EXPECT_EQ(timesPlayed("sounds/glasses/speaking/start.mp3"), 1u);
  EXPECT_TRUE(scene_->girlTimeline()->isPlaying());
  EXPECT_FALSE(scene_->steps().itemReady[0]);
  advance(1);
  EXPECT_TRUE(scene_->steps().itemReady[0]);
  EXPECT_EQ(timesPlayed("sounds/glasses/speaking/make-3d-glasses.mp3"), 1u);

  // Customer 1 breathes while customer 2 plays "ani3", then the other way round, for ever.
  const float ani3Start = 130;  // "breathing" is frames 0 … 120, "ani3" 130 … 330
  // The two animations share one timeline but not their frames, so the current frame alone tells
  // which is playing: up to 120 is breathing, from 130 on is "ani3".
  auto inAni3 = [this, ani3Start](int customer) { return scene_->customerTimeline(customer)->getCurrentFrame() >= ani3Start; };
  const float turn = 3.333333f;
  // A round lasts two turns and so ends in the phase it began in. Three rounds show that the
  // exchange repeats and does not stop after the first swap.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_FALSE(inAni3(1));
    EXPECT_TRUE(inAni3(2));
    advance(turn);
    EXPECT_TRUE(inAni3(1));
    EXPECT_FALSE(inAni3(2));
    advance(turn);
  }
}

// --- assembling -----------------------------------------------------------------------------------

TEST_F(GlassesTest, AnItemCannotBePickedUpBeforeTheOneBeforeItIsFitted) {
  start();
  // Each round first tries every later item, which must be refused, and then fits item n + 1 to
  // open the next round. The last round has no later item to try.
  for (int n = 0; n < Glasses::kItemCount; ++n) {
    SCOPED_TRACE("item " + std::to_string(n + 1));
    for (int later = n + 1; later < Glasses::kItemCount; ++later) {
      const std::string name = "item" + std::to_string(later + 1);
      EXPECT_TRUE(node(name)->isVisible()) << "visible, yet not ready";
      // Forgets the sounds of earlier steps, so the zero below speaks for this drag alone.
      clearRecords();
      drag(name, centre("glasses"));
      EXPECT_EQ(timesPlayed(MiniGameFrame::kSelectionSound), 0u);
      EXPECT_TRUE(node(name)->getPosition().distance(Glasses::kItemHomes[size_t(later)]) < 0.5f) << "stays home";
      EXPECT_FALSE(scene_->steps().itemDragging[size_t(later)]);
    }
    const std::string name = "item" + std::to_string(n + 1);
    const Vec2 from = centre(name);
    touchDown(from);
    // The touch itself stops the calling animation and jumps to the item's rest frame, before any
    // move.
    EXPECT_EQ(scene_->glassesTimeline()->getCurrentFrame(), Glasses::kItemPauseFrames[size_t(n)]);
    EXPECT_FALSE(scene_->glassesTimeline()->isPlaying()) << "held at the item's pause frame";
    EXPECT_TRUE(scene_->getIndicationTimeline()->isPlaying());
    // Fitted at the first move inside the glasses' box, before the finger lifts.
    touchMove({from.x, 150});
    // The first move is still outside the glasses, so the item is held. The second lands on them
    // and clears both flags while the finger is down, which leaves nothing for touchUp to drop.
    EXPECT_TRUE(scene_->steps().itemDragging[size_t(n)]);
    touchMove(centre("glasses"));
    EXPECT_FALSE(scene_->steps().itemDragging[size_t(n)]);
    EXPECT_FALSE(scene_->steps().itemReady[size_t(n)]);
    touchUp();
    // The 1.5 second chain and a margin, so that the next item is ready when the next round
    // touches it.
    advance(1.6f);
  }
  // The last clearRecords ran in the round of item 3, because item 4 has no later item to try.
  // This count therefore covers only the sounds from the fitting of item 3 onwards.
  EXPECT_EQ(timesPlayed("sounds/cleaning/speaking/drop2.mp3"), 1u);
  EXPECT_TRUE(scene_->barTimeline()->isPlaying()) << "btnsCome";
}

TEST_F(GlassesTest, AnItemLetGoElsewhereFliesHomeAndCanBeTakenAgain) {
  start();
  drag("item1", {150, 450});
  // Letting go away from the glasses ends the drag but leaves the step open, so the item can be
  // picked up again.
  EXPECT_TRUE(scene_->steps().itemReady[0]);
  EXPECT_FALSE(scene_->steps().itemDragging[0]);
  // By 0.3 seconds the item is home but the timeline still rests; by 0.8 the calling animation
  // runs again. The two checks keep the flight and the restart apart.
  advance(0.3f);
  EXPECT_TRUE(node("item1")->getPosition().distance(Glasses::kItemHomes[0]) < 0.5f);
  EXPECT_FALSE(scene_->glassesTimeline()->isPlaying());
  advance(0.5f);
  EXPECT_TRUE(scene_->glassesTimeline()->isPlaying()) << "itemAni1 calls again";

  // Taken again on its way home, it stays under the finger.
  drag("item1", {150, 450});
  // Two frames leave the item in mid-flight when it is touched again. The 1.5 seconds waited below
  // are longer than the flight and the restart seen above, so either of them, if not cancelled,
  // would pull the item away from the finger.
  frames(2);
  touchDown(centre("item1"));
  touchMove({700, 500});
  advance(1.5f);
  EXPECT_TRUE(node("item1")->getPosition().distance({700, 500}) < 0.01f);
  touchUp();
}

// --- decorating -----------------------------------------------------------------------------------

namespace {
// One choice from a grid: the bar button that opens the grid, the cell tapped in it and the images
// expected once the picture has landed.
struct GridCase {
  const char* button;
  const char* cell;
  const char* glassesImage;  // the image the glasses show afterwards
  const char* stickerImage;  // null: no sticker
};
}  // namespace

TEST_F(GlassesTest, EachGridChoiceFliesToTheGlassesAndShowsTheDoneButton) {
  const GridCase cases[] = {
      {"btns/button2", "colo4", "color/0/4.png", nullptr},  // a colour before any frame: frame 0
      {"btns/button1", "glass2", "frames/2.png", nullptr},
      {"btns/button2", "colo6", "color/2/6.png", nullptr},
      {"btns/button3", "stick5", "color/2/6.png", "steakers/5.png"},
  };
  reach(kDecorating);
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.cell);
    tap(centre(c.button));
    advance(0.6f);
    expectPlayable(c.cell);
    clearRecords();
    tap(centre(c.cell));
    EXPECT_FALSE(scene_->steps().tickReady);
    frames(2);
    EXPECT_TRUE(node("selecItem")->isVisible()) << "the picture flies";
    EXPECT_FALSE(MiniGameFrame::isSceneTouchEnable());
    advance(0.4f);
    EXPECT_FALSE(node("selecItem")->isVisible());
    EXPECT_TRUE(MiniGameFrame::isSceneTouchEnable());
    EXPECT_TRUE(node("tickBtn")->isVisible());
    EXPECT_TRUE(scene_->steps().tickReady);
    EXPECT_TRUE(shows("glasses", c.glassesImage));
    for (const char* slot : {"glasses/steaker1", "glasses/steaker2"}) {
      EXPECT_EQ(node(slot)->isVisible(), c.stickerImage != nullptr) << slot;
      if (c.stickerImage) {
        EXPECT_TRUE(shows(slot, c.stickerImage)) << slot;
      }
    }
    EXPECT_EQ(timesPlayed("sounds/makeOver/eye-shadows-apply.mp3"), 1u);
    EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), 1u);
  }
}

TEST_F(GlassesTest, AFrameChoiceRepaintsTheColourCellsInThatFrame) {
  reach(kDecorating);
  for (int k = 1; k <= Glasses::kCellsPerGrid; ++k)
    EXPECT_TRUE(shows("colo" + std::to_string(k), "color/0/" + std::to_string(k) + ".png"));
  tap(centre("btns/button1"));
  advance(0.6f);
  tap(centre("glass5"));
  // No time passes between the tap and these checks, so the frame number and the repainted cells
  // must be set by the tap itself and not at the end of the flight.
  EXPECT_EQ(scene_->steps().chosenFrame, 5);
  for (int k = 1; k <= Glasses::kCellsPerGrid; ++k)
    EXPECT_TRUE(shows("colo" + std::to_string(k), "color/5/" + std::to_string(k) + ".png")) << "before the flight";
}

TEST_F(GlassesTest, ACellChosenAfterTheDoneButtonRunsItsChoiceAndShowsTheButtonAgain) {
  // The same point as kCardStep: the done button has been tapped and its chain has run.
  reach(kDone + 1);  // the glasses are with the customer and the card calls
  ASSERT_TRUE(scene_->steps().cardReady);
  EXPECT_FALSE(node("tickBtn")->isVisible());
  expectPlayable("btns/button2");
  tap(centre("btns/button2"));
  advance(0.6f);
  clearRecords();
  tap(centre("colo1"));
  advance(0.5f);
  // Folder 3 comes from "glass3", the frame that the step table chose on the way here.
  EXPECT_TRUE(shows("glasses", "color/3/1.png"));
  EXPECT_TRUE(node("tickBtn")->isVisible());
  EXPECT_TRUE(scene_->steps().tickReady);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), 1u);
  // Done once more: the glasses go again and the card comes back.
  tap(centre("tickBtn"));
  // The two one-second waits of the done button's chain, and a margin.
  advance(2.1f);
  EXPECT_TRUE(scene_->steps().cardReady);
  expectPlayable("card");
  // Once the card is in, the bar is gone and takes no touch.
  tap(centre("card"));
  advance(1);
  // Taps a fixed point, because the button has shrunk to nothing by now. The records are cleared
  // first, so the sound of the card tap is not counted.
  const Vec2 where = Vec2(430, 580);
  clearRecords();
  tap(where);
  EXPECT_EQ(timesPlayed(MiniGameFrame::kSelectionSound), 0u);
  EXPECT_FLOAT_EQ(node("btns/button2")->getScale(), 0.0f);
}

// --- paying -------------------------------------------------------------------------------------

TEST_F(GlassesTest, ThePopupAsksForTheCodeAndTheHandPointsAtTheKeypad) {
  reach(kCardStep);
  tap(centre("card"));
  // Just past the 1.1666 seconds the card takes to go in. The popup speaks now, while the hand and
  // the keypad wait one second more.
  advance(1.2f);
  EXPECT_EQ(timesPlayed("popup-come.mp3"), 1u);
  EXPECT_EQ(timesPlayed("popUps/2.mp3"), 1u);
  EXPECT_TRUE(shows("popUp/popUp/text", "popUp/436.png"));
  EXPECT_FALSE(scene_->getHandPointer()->isVisible());
  advance(1);
  EXPECT_TRUE(scene_->getHandPointer()->isVisible());
  // The hand moves up and down around its point, so a distance of up to 5 points is accepted, with
  // 0.01 for rounding.
  EXPECT_LE(scene_->getHandPointer()->getPosition().distance(Glasses::kKeypadPoint), 5.01f) << "bobbing there";
}

TEST_F(GlassesTest, ASecondPressDuringTheKeypadsPauseDoesNothing) {
  reach(kKeypad);
  for (int press = 0; press < Glasses::kKeyPresses; ++press) {
    SCOPED_TRACE("press " + std::to_string(press + 1));
    ASSERT_TRUE(scene_->steps().keyReady[size_t(press)]);
    clearRecords();
    tap(centre("machine"));
    EXPECT_TRUE(node("digit" + std::to_string(press + 1))->isVisible());
    EXPECT_FALSE(scene_->getHandPointer()->isVisible());
    // Well inside the pause of 1.1666 seconds, so the tap that follows must be ignored. The single
    // selection sound belongs to the first press.
    advance(0.5f);
    tap(centre("machine"));
    EXPECT_EQ(timesPlayed(MiniGameFrame::kSelectionSound), 1u) << "the second press is not taken";
    // The last press has no next digit and no next key, so its wait is done after the loop.
    if (press + 1 < Glasses::kKeyPresses) {
      EXPECT_FALSE(node("digit" + std::to_string(press + 2))->isVisible());
      // Half a second of the pause is already spent. Waiting 0.7666 more makes 1.2666 since the
      // press, just past the point where the next key opens.
      advance(kKeyPause - 0.5f + 0.1f);
      EXPECT_TRUE(scene_->getHandPointer()->isVisible());
    }
  }
  // After the third press: the sign of the accepted payment, then the projector.
  advance(kKeyPause + 1 - 0.5f + 0.1f);
  // 2.2666 seconds after the third press: the keypad's pause and one second more are over, and the
  // digits have made way for the sign.
  EXPECT_TRUE(node("payment")->isVisible());
  for (const char* digit : {"digit1", "digit2", "digit3"}) EXPECT_FALSE(node(digit)->isVisible());
  // Brings the time since the third press to 3.7666 seconds, when the sign is gone. The 2 seconds
  // after that reach 5.7666, past the 5.6666 that the step table gives this chain.
  advance(1.5f);
  EXPECT_FALSE(node("payment")->isVisible());
  advance(2);
  EXPECT_TRUE(scene_->steps().projectorReady[Glasses::Part1]);
  EXPECT_EQ(timesPlayed("sounds/glasses/speaking/projector-fine.mp3"), 1u);
}

// --- the projector ----------------------------------------------------------------------------------

TEST_F(GlassesTest, TheScrewdriverTakesTwoTapsEachAfterItsTightening) {
  reach(kDriver);
  for (int tap_ = 0; tap_ < 2; ++tap_) {
    SCOPED_TRACE("tap " + std::to_string(tap_ + 1));
    const auto flag = tap_ == 0 ? Glasses::Driver1 : Glasses::Driver2;
    ASSERT_TRUE(scene_->steps().projectorReady[flag]);
    clearRecords();
    tap(centre("screwDriver"));
    // The tap closes its own flag at once, and that is why the second tap two seconds later has no
    // effect.
    EXPECT_FALSE(scene_->steps().projectorReady[flag]);
    EXPECT_TRUE(scene_->glassesTimeline()->isPlaying()) << "tightening";
    advance(2);
    tap(centre("screwDriver"));
    EXPECT_EQ(timesPlayed(MiniGameFrame::kSelectionSound), 1u) << "no tap during the tightening";
    // The completion sound is bracketed around 3.86666 seconds: not yet heard at 3.76666, heard
    // once at 3.96666.
    advance(kTighten - 2 - 0.1f);
    EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), 0u);
    advance(0.2f);
    EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), 1u);
    // Reaches 4.96666 seconds after the tap, past the 4.86666 at which the second tap becomes
    // possible.
    advance(1);
  }
  // The finale comes two seconds after the second tightening. At 4.96666 seconds only one of them
  // has passed, so there must be no level-up layer yet; one more second brings it.
  EXPECT_EQ(scene_->getLevelUp(), nullptr);
  advance(1);
  ASSERT_NE(scene_->getLevelUp(), nullptr);
}

TEST_F(GlassesTest, ARandomExpressionFollowsEachFittedPart) {
  reach(kProjector);
  clearRecords();
  // The draw is looked at after reach() and before the tap, so no earlier step can use it up in
  // between. The remainder by 9 picks one of the files 0 to 8: a draw of 25 would play "7.mp3".
  const long draw = peekRandomDraws(1).front();
  tap(centre("part1"));
  // One second for the part to move into place, and a margin; the joining sound and the expression
  // have both been played by then.
  advance(1.1f);
  EXPECT_EQ(timesPlayed("sounds/glasses/join-items.mp3"), 1u);
  EXPECT_EQ(timesPlayed("sounds/expressions/" + std::to_string(draw % 9) + ".mp3"), 1u);
}

// --- the scene files against the chains -------------------------------------------------------------

TEST_F(GlassesTest, EveryAnimationTheChainsPlayExistsAndFitsItsChain) {
  // Each row gives the scene file, the animation's name, and the shortest and longest time it may
  // last. The upper limit is the wait the chain allows: "itemMove1" may take 1.5 seconds because
  // the next item opens then. When a wait in the step table changes, its limit here has to follow.
  expectAnimationsFit({
      {"glasses.csb", "glasseScreenCome", 0.5f, 1}, {"glasses.csb", "itemAni1", 0, AnimationFit::kAny},
      {"glasses.csb", "itemAni2", 0, AnimationFit::kAny}, {"glasses.csb", "itemAni3", 0, AnimationFit::kAny}, {"glasses.csb", "itemAni4", 0, AnimationFit::kAny},
      {"glasses.csb", "itemMove1", 0.3f, 1.5f}, {"glasses.csb", "itemMove2", 0.3f, 1.5f},
      {"glasses.csb", "itemMove3", 0.3f, 1.5f}, {"glasses.csb", "itemMove4", 0.3f, 1.5f},
      {"glasses.csb", "frameGridCome", 0.2f, 1}, {"glasses.csb", "colorGridCome", 0.2f, 1},
      {"glasses.csb", "steakerGridCome", 0.2f, 1}, {"glasses.csb", "glassesGo", 0.5f, 1},
      {"glasses.csb", "cardCome", 0.5f, 1}, {"glasses.csb", "cardAni", 0, AnimationFit::kAny},
      {"glasses.csb", "cardInsert", 0.5f, 1.1666f}, {"glasses.csb", "cardOut", 0.5f, 1},
      {"glasses.csb", "projectorScreenCome", 0.5f, 1}, {"glasses.csb", "partAni1", 0, AnimationFit::kAny},
      {"glasses.csb", "partAni2", 0, AnimationFit::kAny}, {"glasses.csb", "partAn3", 0, AnimationFit::kAny}, {"glasses.csb", "partAn4", 0, AnimationFit::kAny},
      {"glasses.csb", "partMove1", 0.5f, 1}, {"glasses.csb", "partMove2", 0.5f, 1},
      {"glasses.csb", "partMove3", 0.5f, 1}, {"glasses.csb", "partMove4", 0.5f, 1},
      {"glasses.csb", "sheetCome", 0.5f, 0.9f}, {"glasses.csb", "sheetAni", 0, AnimationFit::kAny},
      {"glasses.csb", "sheetMove", 0.5f, 1}, {"glasses.csb", "screwsCome", 0.5f, 0.9f},
      {"glasses.csb", "screwAni1", 0, AnimationFit::kAny}, {"glasses.csb", "screwMove1", 0.5f, 1},
      {"glasses.csb", "screwAni2", 0, AnimationFit::kAny}, {"glasses.csb", "screwMove2", 0.5f, 1},
      {"glasses.csb", "screwDriverCome", 0.5f, 1}, {"glasses.csb", "screwDriverAni1", 0, AnimationFit::kAny},
      {"glasses.csb", "screwTight1", 3, kTighten}, {"glasses.csb", "screwDriverAni2", 0, AnimationFit::kAny},
      {"glasses.csb", "screwTight2", 3, kTighten}, {"glasses.csb", "projectorDone", 0.5f, 1},
      {"btnsForGlasses.csb", "btnsCome", 0.5f, AnimationFit::kAny},
      {"popUp.csb", "come", 0.2f, kKeyPause}, {"popUp.csb", "go", 0.2f, kKeyPause},
      {"cashierForTicket.csb", "breathing", 0, AnimationFit::kAny},
      {"customer1ForTicket.csb", "breathing", 0, 3.333f}, {"customer1ForTicket.csb", "ani3", 0.5f, 3.333f},
      {"customer2ForTicket.csb", "breathing", 0, 3.333f}, {"customer2ForTicket.csb", "ani3", 0.5f, 3.333f},
      {"car.csb", "carAni", 0, AnimationFit::kAny}, {"pic.csb", "picAni", 0, AnimationFit::kAny},
      {"indication.csb", "indication13", 0, AnimationFit::kAny},
  });
}

TEST_F(GlassesTest, TheFramesTheTimelinesRestAtShowWhatTheStepsNeed) {
  start();
  // Each item's pause frame shows it at home, with the items before it on the glasses.
  const Vec2 glasses = centre("glasses");
  for (int n = 0; n < Glasses::kItemCount; ++n) {
    SCOPED_TRACE("item " + std::to_string(n + 1));
    // Jumps straight to the frame without playing any step, so the positions checked come from the
    // scene file and not from earlier drags.
    scene_->glassesTimeline()->gotoFrameAndPause(Glasses::kItemPauseFrames[size_t(n)]);
    for (int other = 0; other < Glasses::kItemCount; ++other) {
      const std::string name = "item" + std::to_string(other + 1);
      // For item 3 (n = 2), items 1 and 2 must lie on the glasses while items 3 and 4 are at home.
      // Touching an item jumps to this frame, so a wrong position here would be seen as a jump in
      // play.
      if (other < n) {
        EXPECT_TRUE(node("glasses")->getBoundingBox().containsPoint(centre(name))) << name << " on the glasses";
      } else {
        EXPECT_TRUE(node(name)->getPosition().distance(Glasses::kItemHomes[size_t(other)]) < 0.5f) << name << " home";
      }
    }
    // The glasses must stay in the same place in all pause frames, as they are the target that the
    // items are dragged to.
    EXPECT_TRUE(centre("glasses").distance(glasses) < 0.5f);
    EXPECT_TRUE(node("glasses")->getBoundingBox().containsPoint(Glasses::kGlassesPoint)) << "where pictures land";
  }
  // The entry frame keeps the glasses table off the screen.
  scene_->glassesTimeline()->gotoFrameAndPause(Glasses::kEntryFrame);
  // The screen's y runs upwards from 0 at the bottom edge, so a negative centre lies below the
  // screen.
  EXPECT_LT(centre("glasses").y, 0);
  // The bar of grid buttons is in place both at its open frame and once the glasses are done.
  for (int frame : {Glasses::kBarOpenFrame, Glasses::kBarDoneFrame}) {
    scene_->barTimeline()->gotoFrameAndPause(frame);
    for (const char* button : {"btns/button1", "btns/button2", "btns/button3"})
      EXPECT_TRUE(stage::Rect(0, 0, 960, 640).containsPoint(centre(button))) << button << " at " << frame;
  }
  // The hand's point lies on the keypad, clear of the card.
  scene_->glassesTimeline()->play("cardAni", true);
  // Lets the timeline apply the first pose of "cardAni" before the boxes are read; until then the
  // nodes would still stand as in the entry frame.
  frames(1);
  EXPECT_TRUE(node("machine")->getBoundingBox().containsPoint(Glasses::kKeypadPoint));
  // If the two boxes overlapped, a tap meant for the keypad could also fall on the card.
  EXPECT_FALSE(node("machine")->getBoundingBox().intersectsRect(node("card")->getBoundingBox()));
}

// Every step the child takes answers at once: the click as the tool is tapped or picked
// up, or the step's own sound where it has one instead.
TEST_F(GlassesTest, EveryStepIsHeardAsItIsTaken) {
  const std::map<int, std::string> ownSound = {};  // step index: what it plays instead of the click
  start();
  const std::vector<std::string> heard = firstSoundsOfSteps(wholeGame().data(), int(wholeGame().size()), [this](const Step& step) { play(step); });
  expectClickOrOwnSound(heard, ownSound);
}
