// cooking_scene.cpp: mini-game 6's set-up, intro and the order in which a touch is offered
// to its steps.
// Depends on: scenes/cooking/game_play_scene_cooking.h, stage_assets (timelines).
#include <string>

#include "scenes/cooking/game_play_scene_cooking.h"
#include "stage/timeline.h"

namespace {

// Runs `file`'s timeline on `node`, rests it on frame 0 and starts its idle loop.
stage::Timeline* idle(stage::Timeline* timeline, const char* loop) {
  timeline->gotoFrameAndPause(0);
  timeline->play(loop, true);
  return timeline;
}

}  // namespace

void GamePlaySceneCooking::setUpScene() {
  girlTimeline_ = idle(runTimelineOn(sceneNode("bg/girl"), "cookingGirl.csb"), "breathing");
  idle(runTimelineOn(sceneNode("bg/customer"), "cookingCustomer.csb"), "breathing");
  idle(runTimelineOn(sceneNode("bg/customer2"), "cookingCustomer2.csb"), "breathing");
  idle(runTimelineOn(sceneNode("bg/clock"), "cookingClock.csb"), "ani");

  cashTray_ = sceneNode("cookingCash");
  cashTimeline_ = runTimelineOn(cashTray_, "cookingCash.csb");
  cashTimeline_->gotoFrameAndPause(0);
  for (int k = 0; k < 3; ++k) cash_[k] = sceneNode("cookingCash/cash" + std::to_string(k));

  popcornBox_ = sceneNode("boxRect");
  popcornMachine_ = sceneNode("rect1");
  candyBox_ = sceneNode("candyBoxRect");
  candyStick_ = sceneNode("rect2");
  customerCandy_ = sceneNode("cutomerCandyRect");
  customerBurger_ = sceneNode("cutomerBurgerRect");
  customerJuice_ = sceneNode("cutomerJuiceRect");
  scanner_ = sceneNode("scannerRect");
  card_ = sceneNode("cardRect");
  gola_ = sceneNode("gola2");
  burger2_ = sceneNode("burger2");
  juice2_ = sceneNode("juice2");
}

// After the frame's 1.5 s: the popcorn box comes and waits for its tap.
void GamePlaySceneCooking::onIntro() {
  counter()->play("popCornCome", false);
  StepChain()
      .wait(1).then(open(steps_.popcornBox)).then(loop(counter(), "popCornPowderAni"))
      .runOn(this);
}

bool GamePlaySceneCooking::tapped(bool& flag, const stage::Node* node, const stage::Vec2& point) {
  if (!flag || !hits(node, point)) return false;
  flag = false;
  return true;
}

// Each flag is set only by the chain of the step before it, so a touch starts one step,
// and a second tap while a chain runs finds every flag clear.
void GamePlaySceneCooking::onStepsTouchBegan(StepTouch& touch) {
  const stage::Vec2 p = touch.point;
  if (tapped(steps_.popcornBox, popcornBox_, p)) return pourPopcornKernels();
  if (tapped(steps_.popcornMachine, popcornMachine_, p)) return makePopcorn();
  if (tapped(steps_.candyBox, candyBox_, p)) return pourCandySugar();
  if (tapped(steps_.candyStick, candyStick_, p)) return spinCottonCandy();
  if (tapped(steps_.customerCandy, customerCandy_, p)) return serveCottonCandy();
  if (tapped(steps_.customerBurger, customerBurger_, p)) return serveBurger();
  if (tapped(steps_.customerJuice, customerJuice_, p)) return serveJuice();
  if (tapped(steps_.firstScan, scanner_, p)) return scanFirstOrder();
  if (tapped(steps_.firstCard, card_, p)) return payFirstByCard();
  if (tapped(steps_.gola, gola_, p)) return servePopcorn();
  if (tapped(steps_.burger2, burger2_, p)) return serveSecondBurger();
  if (tapped(steps_.juice2, juice2_, p)) return serveSecondJuice();
  if (tapped(steps_.secondScan, scanner_, p)) return scanSecondOrder();
  if (tapped(steps_.secondCard, card_, p)) return paySecondByCard();
  if (tapped(steps_.cash0, cash_[0], p)) return countFirstNote();
  if (tapped(steps_.cash1, cash_[1], p)) return countSecondNote();
  if (tapped(steps_.cash2, cash_[2], p)) return countCoins();
}
