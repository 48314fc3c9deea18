// cleaning_bin.cpp: phase 1 of mini-game 5 — the bin comes at the panel's first button and
// the four dirty items are dragged into it, in any order. An item counts as dropped as soon
// as the finger, still down, enters the bin's box; the fourth drop opens the sponge.
// Depends on: scenes/cleaning/game_play_scene_cleaning.h, scenes/frame/step_chain.h,
//        stage_assets (timelines), stage core (sprites).
#include <string>

#include "scenes/cleaning/game_play_scene_cleaning.h"
#include "stage/sprite.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kItemsCallSound = "sounds/cleaning/dirty-items-in-bin.mp3";
constexpr const char* kDropSound = "sounds/cleaning/dust-bin-items.mp3";
constexpr const char* kAllInBinVoice = "sounds/cleaning/speaking/drop2.mp3";
constexpr float kItemHomeSeconds = 0.2f;
}  // namespace

void GamePlaySceneCleaning::bringBin() {
  panelTimeline_->gotoFrameAndPause(kPanelRestFrame);
  hall()->play("basketCome", false);
  StepChain()
      .wait(1.3f)
      .then([this] {
        for (int n = 0; n < kItems; ++n) {
          scaleUpDown(items_[n], 0.3f, 1.1f, 1.0f);
          steps_.itemReady[n] = true;
          playEffect(kItemsCallSound, true);  // four loops, until effects are next stopped
        }
      })
      .runOn(this);
}

bool GamePlaySceneCleaning::pickUpItem(const stage::Vec2& point) {
  for (int n = 0; n < kItems; ++n) {
    stage::Node* item = items_[n];
    if (!steps_.itemReady[n] || !item->isVisible() || !hits(item, point)) continue;
    playEffect(kSelectionSound, false);
    item->stopAllActions();
    indication()->play("indication8", true);
    hall()->gotoFrameAndPause(kItemHeldFrame);
    steps_.currentItem = n;
    steps_.itemDragging[n] = true;
    return true;
  }
  return false;
}

void GamePlaySceneCleaning::dragItem(const stage::Vec2& point) {
  const int n = steps_.currentItem;
  if (!steps_.itemReady[n] || !steps_.itemDragging[n]) return;
  items_[n]->setPosition(point);
  getTouchSparkle()->stopSystem();
  if (hits(bin_, point)) dropItem();
}

void GamePlaySceneCleaning::dropItem() {
  const int n = steps_.currentItem;
  items_[n]->setVisible(false);
  steps_.itemsInBin += 1;
  steps_.itemReady[n] = false;
  steps_.itemDragging[n] = false;
  indication()->gotoFrameAndPause(0);
  itemDrop_->setTexture("cleaning/" + std::to_string(n + 1) + ".png");
  StepChain chain;
  chain.then(play(hall(), "baksetClose")).then(sound(kDropSound)).then(burst()).then(expression()).wait(1.5f);
  // Decided at the drop: two drops close together must not both see four in the bin
  // when their waits end, or the sponge phase would open twice.
  if (steps_.itemsInBin == kItems) {
    chain.then(sound(kAllInBinVoice)).then(play(hall(), "basketGo"))
        .wait(1.2f).then(loop(panelTimeline_, "btnAni2")).then(open(steps_.spongeReady));
  }
  chain.runOn(this);
}

void GamePlaySceneCleaning::releaseItem() {
  const int n = steps_.currentItem;
  steps_.itemDragging[n] = false;
  indication()->gotoFrameAndPause(0);
  hall()->gotoFrameAndPause(kItemBackFrame);
  stage::Node* item = items_[n];
  StepChain()
      .moveTo(kItemHomeSeconds, kItemHomes[n])
      .wait(0.5f).then([this, item] { scaleUpDown(item, 0.3f, 1.1f, 1.0f); })
      .runOn(item);
}
