// glasses_assembly.cpp: the four glasses parts of mini-game 8. Item n is carried under the
// finger while the glasses timeline holds its pause frame; it is fitted at the first move
// that brings the finger inside the box of "glasses" (lifting the finger is not needed), and
// only then item n + 1 becomes ready. Let go anywhere else, it flies home and calls again.
// Depends on: scenes/glasses/game_play_scene_glasses.h, stage_assets (timelines, particles).
#include <string>

#include "scenes/glasses/game_play_scene_glasses.h"
#include "stage/particles.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kHoldIndication = "indication13";
constexpr const char* kFitSound = "sounds/glasses/apply-decoration.mp3";
constexpr const char* kDecorateVoice = "sounds/cleaning/speaking/drop2.mp3";
constexpr float kHomeSeconds = 0.2f;
constexpr float kCallAgainSeconds = 0.5f;
constexpr float kNextItemSeconds = 1.5f;

std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }
}  // namespace

void GamePlaySceneGlasses::pickUpItem(int index) {
  const size_t n = size_t(index);
  playEffect(kSelectionSound, false);
  // An item still on its way home from an earlier release stops there, so its return chain
  // cannot start the item's loop, which would pull it home from under the finger.
  items_[n]->stopAllActions();
  getIndicationTimeline()->play(kHoldIndication, true);
  getSceneTimeline()->gotoFrameAndPause(kItemPauseFrames[n]);
  steps_.currentItem = index;
  steps_.itemDragging[n] = true;
}

void GamePlaySceneGlasses::carryItem(const stage::Vec2& point) {
  const int index = steps_.currentItem;
  items_[size_t(index)]->setPosition(point);
  getTouchSparkle()->stopSystem();
  if (hits(glasses_, point)) fitItem(index);
}

void GamePlaySceneGlasses::fitItem(int index) {
  const size_t n = size_t(index);
  steps_.itemDragging[n] = false;
  steps_.itemReady[n] = false;
  getIndicationTimeline()->gotoFrameAndPause(0);
  const std::string move = numbered("itemMove", index + 1);
  StepChain chain;
  chain.then([this, move] { getSceneTimeline()->play(move, false); })
      .then(sound(kFitSound)).then(expression()).then(burst())
      .wait(kNextItemSeconds);
  if (index + 1 < kItemCount) {
    const std::string next = numbered("itemAni", index + 2);
    chain.then([this, index, next] {
      steps_.itemReady[size_t(index + 1)] = true;
      getSceneTimeline()->play(next, true);
    });
  } else {
    chain.then(sound(kDecorateVoice)).then(play(barTimeline_, "btnsCome")).then(open(steps_.decorating));
  }
  chain.runOn(this);
}

void GamePlaySceneGlasses::releaseItem(int index) {
  const size_t n = size_t(index);
  steps_.itemDragging[n] = false;
  getIndicationTimeline()->gotoFrameAndPause(0);
  const std::string loop = numbered("itemAni", index + 1);
  StepChain()
      .moveTo(kHomeSeconds, kItemHomes[n])
      .wait(kCallAgainSeconds).then([this, loop] { getSceneTimeline()->play(loop, true); })
      .runOn(items_[n]);
}
