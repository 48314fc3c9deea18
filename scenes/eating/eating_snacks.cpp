// eating_snacks.cpp: the steps of mini-game 9 — the tablet that starts the film, then ten
// rounds of request, drag and eating. A snack is ready from its request until it is eaten;
// dragged over its customer's drop area it is served at once, without waiting for the
// finger to lift; let go anywhere else it flies back to the tray and its hint runs again.
// Depends on: scenes/eating/game_play_scene_eating.h, scenes/frame/step_chain.h,
//        stage core (sprite, particles), stage_assets (timelines).
#include <string>

#include "scenes/eating/game_play_scene_eating.h"
#include "stage/particles.h"
#include "stage/sprite.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kPopupComeSound = "popup-come.mp3";
constexpr const char* kRequestVoice = "popUps/sds.mp3";
constexpr const char* kEatSound = "sounds/getUp/eat.mp3";
constexpr float kPopupAfterFilm = 1.1666f;
constexpr float kHintAfterPopup = 1.5f;
constexpr float kCustomerTakes = 0.5f;
constexpr float kEating = 3;
constexpr float kNextRequest = 1.5f;
constexpr float kFinaleAfterLast = 1;
constexpr float kHintAfterReturn = 0.5f;
// Snack n's hint is "indication" + (n + 13): "indication14" for snack 1 … "indication23".
constexpr int kFirstHint = 14;

std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }
}  // namespace

StepChain::Call GamePlaySceneEating::showWanted(int index) {
  return [this, index] { changeTexture(wanted_, "popUpEat/" + std::to_string(index) + ".png"); };
}

StepChain::Call GamePlaySceneEating::loopIndication(int index) {
  return [this, index] { indication()->play(numbered("indication", kFirstHint + index), true); };
}

StepChain& GamePlaySceneEating::request(StepChain& chain, int index) {
  return chain.then(play(popupTimeline_, "come")).then(sound(kPopupComeSound)).then(showWanted(index))
      .then(sound(kRequestVoice))
      .wait(kHintAfterPopup).then(loopIndication(index)).then(open(steps_.ready[index]));
}

// The film starts on the screen and customer 1 asks for the first snack.
void GamePlaySceneEating::startFilm() {
  movie_->setVisible(true);
  hideHand();
  StepChain chain;
  chain.then(completed()).then(expression()).wait(kPopupAfterFilm);
  request(chain, 0).runOn(this);
}

// A return still under way is stopped, so the snack stays under the finger.
void GamePlaySceneEating::pickUp(int index) {
  playEffect(kSelectionSound, false);
  indication()->gotoFrameAndPause(0);
  snacks_[index]->stopAllActions();
  steps_.current = index;
  steps_.dragging[index] = true;
}

void GamePlaySceneEating::drag(const stage::Vec2& point) {
  const int i = steps_.current;
  snacks_[i]->setPosition(point);
  getTouchSparkle()->stopSystem();
  if (hits(dropAreas_[i], point)) serve(i);
}

// The cinema timeline brings the snack to the customer, who eats it; then the next
// customer asks, or after the tenth snack the finale.
void GamePlaySceneEating::serve(int index) {
  const int n = index + 1;
  steps_.dragging[index] = false;
  steps_.ready[index] = false;
  indication()->gotoFrameAndPause(0);
  popupTimeline_->play("go", false);
  root()->play(numbered("eat", n), false);
  StepChain chain;
  chain.wait(kCustomerTakes).then(play(customerTimeline(customerFor(n)), "eat")).then(sound(kEatSound))
      .wait(kEating).then(loop(customerTimelines_[0], "breathing")).then(loop(customerTimelines_[1], "breathing"))
      .then(completed()).then(expression())
      .wait(kNextRequest);
  if (n < kSnackCount) {
    chain.then([this, n] { popup_->setPosition(popupPosition(n)); });
    request(chain, n).runOn(this);
    return;
  }
  chain.then(sound(kCompletionSound)).wait(kFinaleAfterLast).then([this] { finale(); }).runOn(this);
}

void GamePlaySceneEating::sendHome(int index) {
  steps_.dragging[index] = false;
  indication()->gotoFrameAndPause(0);
  StepChain()
      .moveTo(kReturnSeconds, kSnackHome[index])
      .wait(kHintAfterReturn).then(loopIndication(index))
      .runOn(snacks_[index]);
}
