// cooking_steps.cpp: the seventeen tap steps of mini-game 6, one function per row of its
// step table: what happens at once, then the chain run on the layer, whose last links
// arm the next step. Timeline calls are on the counter timeline unless the cash timeline
// is named.
// Depends on: scenes/cooking/game_play_scene_cooking.h, scenes/frame/step_chain.h,
//        stage_assets (timelines).
#include "scenes/cooking/game_play_scene_cooking.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kPouringKernels = "sounds/cinema-cooking/pouring-sounds (1).mp3";
constexpr const char* kPouringSugar = "sounds/cinema-cooking/pouring-sounds (2).wav";
constexpr const char* kPopcornVoice = "sounds/cinema-cooking/speaking/popcorns.mp3";
constexpr const char* kGrinder = "sounds/cinema-cooking/grander.mp3";
constexpr const char* kMixing = "sounds/cinema-cooking/spoon-mixing.mp3";
constexpr const char* kMakingCandy = "sounds/cinema-cooking/while-making-cotton-candy.mp3";
constexpr const char* kCustomerVoice = "sounds/cinema-cooking/speaking/when-customer-come.mp3";
constexpr const char* kServedVoice = "sounds/cinema-cooking/speaking/cotton-candy-done.mp3";
constexpr const char* kItemDown = "sounds/cinema-cooking/put-items-on-table.mp3";
constexpr const char* kJuiceVoice = "sounds/Oskeld/Gildermoor/speaking/clean-plane.mp3";
constexpr const char* kPaymentVoice = "sounds/cinema-cooking/speaking/do-paymenr.mp3";
constexpr const char* kPayment = "sounds/cinema-cooking/while-payment.mp3";
}  // namespace

StepChain::Call GamePlaySceneCooking::done() {
  return [this] {
    stopAllEffect();
    completion();
  };
}

// 1: kernels into the popcorn machine; the hand then points at the machine.
void GamePlaySceneCooking::pourPopcornKernels() {
  playEffect(kPouringKernels, true);
  counter()->play("popCornPowderW", false);
  StepChain()
      .wait(3.5f).then(done()).then(open(steps_.popcornMachine)).then([this] { getHandPointer()->setVisible(true); })
      .runOn(this);
}

// 2: the machine pops the corn; the cotton-candy machine comes.
void GamePlaySceneCooking::makePopcorn() {
  getHandPointer()->setVisible(false);
  playEffect(kPopcornVoice, false);
  playEffect(kGrinder, true);
  counter()->play("popcornMaking", false);
  StepChain()
      .wait(4).then(done()).then(play(counter(), "candyCome"))
      .wait(1).then(open(steps_.candyBox)).then(loop(counter(), "candyPowderAni"))
      .runOn(this);
}

// 3: sugar into the cotton-candy machine.
void GamePlaySceneCooking::pourCandySugar() {
  counter()->play("candyPowderW", false);
  playEffect(kPouringSugar, true);
  StepChain()
      .wait(5).then(done())
      .wait(0.5f).then(open(steps_.candyStick)).then(loop(counter(), "stickAni"))
      .runOn(this);
}

// 4: the stick turns in the machine and gathers the candy; the first customer comes.
void GamePlaySceneCooking::spinCottonCandy() {
  playEffect(kMixing, true);
  playEffect(kMakingCandy, false);
  counter()->play("stickW", false);
  StepChain()
      .wait(4.67f).then(done())
      .wait(0.5f).then(play(counter(), "customerCome")).then(sound(kCustomerVoice))
      .wait(1).then(open(steps_.customerCandy)).then(loop(counter(), "customerCandyAni"))
      .runOn(this);
}

// 5: the cotton candy onto the customer's plate.
void GamePlaySceneCooking::serveCottonCandy() {
  counter()->play("candiInPlate", false);
  playEffect(kServedVoice, false);
  StepChain()
      .wait(1).then(done())
      .wait(0.5f).then(open(steps_.customerBurger)).then(loop(counter(), "burgerAni"))
      .runOn(this);
}

// 6: the burger.
void GamePlaySceneCooking::serveBurger() {
  playEffect(kItemDown, false);
  counter()->play("burgerW", false);
  StepChain()
      .wait(1).then(done())
      .wait(0.5f).then(open(steps_.customerJuice)).then(loop(counter(), "juiceAni"))
      .runOn(this);
}

// 7: the juice; the card scanner comes.
void GamePlaySceneCooking::serveJuice() {
  playEffect(kJuiceVoice, false);
  counter()->play("juiceW", false);
  playEffect(kItemDown, false);
  StepChain()
      .wait(1).then(done())
      .wait(0.5f).then(play(counter(), "cashierMachineCome"))
      .wait(1).then(loop(counter(), "scannerAni")).then(open(steps_.firstScan))
      .runOn(this);
}

// 8: the scanner adds up the first order.
void GamePlaySceneCooking::scanFirstOrder() {
  playEffect(kPaymentVoice, false);
  counter()->play("scannerW", false);
  StepChain()
      .wait(4.33f).then(done())
      .wait(1).then(loop(counter(), "cardAni")).then(open(steps_.firstCard))
      .runOn(this);
}

// 9: the first customer pays by card, leaves, and the second one comes.
void GamePlaySceneCooking::payFirstByCard() {
  counter()->play("cardW", false);
  playEffect(kPayment, false);
  StepChain()
      .wait(2).then(done())
      .wait(1).then(play(counter(), "customerBack"))
      .wait(1).then(sound(kCustomerVoice)).then(play(counter(), "customer2Come"))
      .wait(1).then(open(steps_.gola)).then(loop(counter(), "golaAni"))
      .runOn(this);
}

// 10: a bucket of the popcorn for the second customer.
void GamePlaySceneCooking::servePopcorn() {
  playEffect(kServedVoice, false);
  counter()->play("goalW", false);
  StepChain()
      .wait(1.5f).then(done())
      .wait(1).then(loop(counter(), "burger2Ani")).then(open(steps_.burger2))
      .runOn(this);
}

// 11: the second burger.
void GamePlaySceneCooking::serveSecondBurger() {
  playEffect(kItemDown, false);
  counter()->play("burger2W", false);
  StepChain()
      .wait(1).then(done())
      .wait(1).then(loop(counter(), "juice2Ani")).then(open(steps_.juice2))
      .runOn(this);
}

// 12: the second juice.
void GamePlaySceneCooking::serveSecondJuice() {
  playEffect(kItemDown, false);
  counter()->play("juice2W", false);
  StepChain()
      .wait(1).then(done())
      .wait(1).then(loop(counter(), "scan2")).then(open(steps_.secondScan))
      .runOn(this);
}

// 13: the scanner adds up the second order.
void GamePlaySceneCooking::scanSecondOrder() {
  playEffect(kPaymentVoice, false);
  counter()->play("scanW", false);
  StepChain()
      .wait(2).then(done())
      .wait(1).then(loop(counter(), "card2Ani")).then(open(steps_.secondCard))
      .runOn(this);
}

// 14: the second customer pays by card; the cash tray comes up to (0, 0), where its cells'
// boxes are in the layer's space, before the first of them is armed.
void GamePlaySceneCooking::paySecondByCard() {
  playEffect(kPayment, false);
  counter()->play("cardW2", false);
  StepChain()
      .wait(2).then(done())
      .wait(2).wait(0.1f).then([this] { StepChain().moveTo(1, kTrayIn).runOn(cashTray_); })
      .wait(1).then(open(steps_.cash0)).then(loop(cashTimeline_, "ani1"))
      .runOn(this);
}

void GamePlaySceneCooking::countCash(const char* animation, StepChain::Call next) {
  playEffect(kPayment, false);
  cashTimeline_->play(animation, false);
  StepChain().wait(1.33f).then(done()).wait(1).then(std::move(next)).runOn(this);
}

// 15 to 17: the two notes and the coins into the tray.
void GamePlaySceneCooking::countFirstNote() {
  countCash("ani1W", [this] {
    cashTimeline_->play("ani2", true);
    steps_.cash1 = true;
  });
}

void GamePlaySceneCooking::countSecondNote() {
  countCash("ani2W", [this] {
    cashTimeline_->play("ani3", true);
    steps_.cash2 = true;
  });
}

void GamePlaySceneCooking::countCoins() {
  countCash("ani3W", [this] { finish(); });
}

void GamePlaySceneCooking::finish() {
  StepChain().moveTo(0.5f, kTrayAway).runOn(cashTray_);
  finale();
}
