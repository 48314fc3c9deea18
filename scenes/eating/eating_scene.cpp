// eating_scene.cpp: mini-game 9's set-up, intro and the order in which a touch is offered
// to its steps.
// Depends on: scenes/eating/game_play_scene_eating.h, stage core (sprite), stage_assets
//        (timelines).
#include <string>

#include "scenes/eating/game_play_scene_eating.h"
#include "stage/sprite.h"
#include "stage/timeline.h"

namespace {
constexpr int kFilmFrames = 13;
constexpr const char* kFilmFolder = "movie2/";
constexpr float kFilmFrameSeconds = 0.3f;
constexpr int kForever = -1;
}  // namespace

void GamePlaySceneEating::setUpScene() {
  const char* customerFiles[] = {"customer1ForCinema.csb", "customer2ForCinema.csb"};
  for (int c = 0; c < 2; ++c) {
    customers_[c] = sceneNode("customer" + std::to_string(c + 1));
    customerTimelines_[c] = runTimelineOn(customers_[c], customerFiles[c]);
  }
  projector_ = sceneNode("projector");
  projectorTimeline_ = runTimelineOn(projector_, "projector.csb");
  popup_ = sceneNode("popUp");
  popupTimeline_ = runTimelineOn(popup_, "popUpEat.csb");
  wanted_ = sceneSprite("popUp/popUp/text");

  tablet_ = sceneNode("tab");
  movie_ = sceneSprite("tab/movie");
  movie_->setVisible(false);
  // The film runs from the start, so it is already playing when the tablet shows it.
  playAnimation(movie_, kFilmFrames, kFilmFolder, kFilmFrameSeconds, kForever, false);

  for (int i = 0; i < kSnackCount; ++i) {
    snacks_[i] = sceneNode("item" + std::to_string(i + 1));
    dropAreas_[i] = sceneNode("dummy" + std::to_string(i));
  }
}

// After the frame's 3 s and the start voice.
void GamePlaySceneEating::onIntro() {
  StepChain()
      .then(loop(customerTimelines_[0], "breathing"))
      .then(loop(customerTimelines_[1], "breathing"))
      .then(loop(projectorTimeline_, "projectorAni"))
      .wait(1).then(pointHand(kHandAtTablet)).then(open(steps_.tablet))
      .runOn(this);
}

// Only a ready snack answers, so of snacks 7 and 10, which lie on the same spot, the one
// being asked for is taken.
void GamePlaySceneEating::onStepsTouchBegan(StepTouch& touch) {
  const stage::Vec2 p = touch.point;
  if (tapped(steps_.tablet, tablet_, p)) return startFilm();
  for (int i = 0; i < kSnackCount; ++i)
    if (steps_.ready[i] && hits(snacks_[i], p)) return pickUp(i);
}

void GamePlaySceneEating::onStepsTouchMoved(const stage::Vec2& point) {
  const int i = steps_.current;
  if (steps_.ready[i] && steps_.dragging[i]) drag(point);
}

// A cancelled touch reaches here as an ended one.
void GamePlaySceneEating::onStepsTouchEnded(const stage::Vec2&) {
  if (steps_.dragging[steps_.current]) sendHome(steps_.current);
}
