// glasses_repairs.cpp: the end of mini-game 8 — the customer pays by card (the card into the
// keypad, then three presses, each accepted only after the pause that follows the one
// before), and the projector is put back together: nine taps, one row each in the table
// below, the last of which hands over to the level-complete popup.
// Depends on: scenes/glasses/game_play_scene_glasses.h, stage_assets (timelines).
#include "scenes/glasses/game_play_scene_glasses.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kPopupSound = "popup-come.mp3";
constexpr const char* kPayVoice = "popUps/2.mp3";
constexpr const char* kPayText = "popUp/436.png";
constexpr const char* kProjectorVoice = "sounds/glasses/speaking/projector-fine.mp3";
constexpr const char* kJoinSound = "sounds/glasses/join-items.mp3";
constexpr float kCardPause = 1.1666f;
constexpr float kKeyPause = 1.1666f;
constexpr float kPopupSeconds = 1;
constexpr float kPaymentShownSeconds = 1.5f;

// One projector tap: the glasses-timeline animation it plays, how long that takes, whether it
// ends with the fit sound or the completion sound, then after `settle` the animation that
// brings the next piece (if any), and after `comeSeconds` the next piece's loop (null: the
// popup).
struct Repair {
  const char* move;
  float moveSeconds;
  bool completes;
  float settle;
  const char* come;
  float comeSeconds;
  const char* nextLoop;
};

using Step = GamePlaySceneGlasses::ProjectorStep;
constexpr Repair kRepairs[Step::kProjectorSteps] = {
    {"partMove1", 1, false, 0.9f, nullptr, 0, "partAni2"},
    {"partMove2", 1, false, 0.9f, nullptr, 0, "partAn3"},
    {"partMove3", 1, false, 0.9f, nullptr, 0, "partAn4"},
    {"partMove4", 1, true, 1, "sheetCome", 0.9f, "sheetAni"},
    {"sheetMove", 1, false, 1, "screwsCome", 0.9f, "screwAni1"},
    {"screwMove1", 1, false, 1, nullptr, 0.9f, "screwAni2"},
    {"screwMove2", 1, false, 1, "screwDriverCome", 1, "screwDriverAni1"},
    {"screwTight1", 3.86666f, true, 1, nullptr, 0, "screwDriverAni2"},
    {"screwTight2", 3.86666f, true, 1, "projectorDone", 1, nullptr},
};
}  // namespace

// --- the card and the keypad -------------------------------------------------------------------

void GamePlaySceneGlasses::insertCard() {
  getSceneTimeline()->play("cardInsert", false);
  StepChain()
      .wait(kCardPause).then(play(popupTimeline_, "come")).then(sound(kPopupSound))
      .then([this] { popUpText_->setTexture(kPayText); })
      .then(sound(kPayVoice))
      .wait(kPopupSeconds).then(open(steps_.keyReady[0])).then(pointHand(kKeypadPoint))
      .runOn(this);
}

void GamePlaySceneGlasses::pressKey(int index) {
  digits_[size_t(index)]->setVisible(true);
  hideHand();
  if (index + 1 == kKeyPresses) return acceptPayment();
  StepChain().wait(kKeyPause).then(open(steps_.keyReady[size_t(index + 1)])).then(pointHand(kKeypadPoint)).runOn(this);
}

void GamePlaySceneGlasses::acceptPayment() {
  StepChain()
      .then(play(popupTimeline_, "go"))
      .wait(kKeyPause).then(completed()).then(expression())
      .wait(1).then([this] {
        for (stage::Node* digit : digits_) digit->setVisible(false);
        payment_->setVisible(true);
      })
      .wait(kPaymentShownSeconds).then([this] { payment_->setVisible(false); })
      .then(play(getSceneTimeline(), "cardOut"))
      .wait(1).then(play(getSceneTimeline(), "projectorScreenCome"))
      .wait(1).then(loop(getSceneTimeline(), "partAni1")).then(open(steps_.projectorReady[Part1]))
      .then(sound(kProjectorVoice))
      .runOn(this);
}

// --- the projector ----------------------------------------------------------------------------

void GamePlaySceneGlasses::repair(ProjectorStep step) {
  const Repair& r = kRepairs[step];
  stage::Timeline* timeline = getSceneTimeline();
  StepChain chain;
  chain.then(play(timeline, r.move)).wait(r.moveSeconds);
  if (r.completes) {
    chain.then(completed());
  } else {
    chain.then(sound(kJoinSound)).then(burst());
  }
  chain.then(expression()).wait(r.settle);
  if (r.come) chain.then(play(timeline, r.come));
  if (r.comeSeconds > 0) chain.wait(r.comeSeconds);
  if (r.nextLoop) {
    chain.then(loop(timeline, r.nextLoop)).then(open(steps_.projectorReady[size_t(step + 1)]));
  } else {
    chain.then([this] { finale(); });
  }
  chain.runOn(this);
}
