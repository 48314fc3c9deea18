// level_selection.cpp: the level map.
// Depends on: menus/level_selection.h, menus/main_menu.h (home), menus/scene_numbers.h, framework/package_wait.h,
//        menus/exit_menu.h (the back-key overlay), framework/black_cover.h,
//        framework/settings_keys.h, framework/game_log.h, framework/screen_listeners.h,
//        stage core (actions, director, events, sprite, texture), stage_assets (scene
//        files, particles).
#include "menus/level_selection.h"

#include <string>

#include "framework/black_cover.h"
#include "framework/game_log.h"
#include "framework/screen_listeners.h"
#include "framework/settings_keys.h"
#include "menus/exit_menu.h"
#include "menus/main_menu.h"
#include "menus/scene_numbers.h"
#include "framework/package_wait.h"
#include "stage/action.h"
#include "stage/director.h"
#include "stage/event.h"
#include "stage/particles.h"
#include "stage/scene_file.h"
#include "stage/sprite.h"
#include "stage/texture.h"

namespace {

// Shows the level map and turns a tap into the next scene. init loads the map, its buttons and the
// figures and works out the suggested level from a stored number; onEnter attaches what was built
// and adds the exit overlay, which switches scene touch off and on. A touch is tried against home
// first, then against the level buttons, and leaving removes all event listeners before the next
// scene is asked for. Map parts that are missing stay null and are skipped.
constexpr const char* kMapFile = "selection.csb";
constexpr const char* kButtonsFile = "selectionBtns.csb";
constexpr const char* kButtonsAnimation = "btnsAni";
constexpr const char* kSparkleFile = "particles/click_1.plist";
constexpr const char* kClickSound = "sounds/selection.mp3";

struct WalkerAnimation {
  const char* node;
  const char* prefix;
  float delayPerFrame;
};
// startWalkers pairs row i with walkers_[i], so this table needs a row for each slot of that
// array. With 18 frames, one pass takes 1.8 s for man1, 3.6 s for man2 and 5.4 s for man3.
constexpr WalkerAnimation kWalkers[] = {{"man1", "man1/", 0.1f}, {"man2", "man2/", 0.2f}, {"man3", "man3/", 0.3f}};
constexpr int kWalkerFrames = 18;

stage::Director* director() { return stage::Director::getInstance(); }

// `point` must be in the space of the node's parent, where bounding boxes are measured; a missing
// node is never hit.
bool hits(const stage::Node* node, const stage::Vec2& point) {
  return node && node->getBoundingBox().containsPoint(point);
}

}  // namespace

int GamePlaySceneSelection::handPointerRow(int storedValue) {
  return storedValue >= 0 && storedValue < kLevelCount ? storedValue : 0;
}

stage::Node* GamePlaySceneSelection::getLevelButton(int level) const {
  return level >= 1 && level <= kLevelCount ? levelButtons_[level - 1] : nullptr;
}

bool GamePlaySceneSelection::init() {
  if (!loadAd::init()) return false;
  // Runs before this screen loads anything; later it would also drop the map's own textures from
  // the cache.
  director()->getTextureCache()->removeAllTextures();
  screenlisteners::listenToTouchesAndAcceleration(this);

  blackCover_ = blackcover::create();
  if (blackCover_) addChild(blackCover_, kCoverZ);
  sparkle_.reset(stage::ParticleSystem::create(kSparkleFile));

  loadMap();
  startWalkers();
  homeButton_.reset(stage::Sprite::create("home.png"));
  if (homeButton_) homeButton_->setName("home");  // named like the mini-games' home, for scenarios
  placeSuggestion();
  return true;
}

void GamePlaySceneSelection::loadMap() {
  root_.reset(stage::SceneFile::loadNode(kMapFile));
  // An empty node stands in for a failed load, so later code can use root_ unchecked and simply
  // finds no children.
  if (!root_) root_.reset(stage::Node::create());  // the loader has named the file
  rootTimeline_.reset(stage::SceneFile::loadTimeline(kMapFile));
  if (rootTimeline_) root_->runAction(rootTimeline_.get());

  buttons_ = root_->getChildByName("btns");
  buttonsTimeline_.reset(stage::SceneFile::loadTimeline(kButtonsFile));
  if (buttons_ && buttonsTimeline_) buttons_->runAction(buttonsTimeline_.get());
  for (int level = 1; level <= kLevelCount; ++level) {
    levelButtons_[level - 1] = buttons_ ? buttons_->getChildByName(std::to_string(level)) : nullptr;
  }
}

void GamePlaySceneSelection::startWalkers() {
  for (size_t i = 0; i < walkers_.size(); ++i) {
    walkers_[i] = dynamic_cast<stage::Sprite*>(root_->getChildByName(kWalkers[i].node));
    if (walkers_[i]) playAnimation(walkers_[i], kWalkerFrames, kWalkers[i].prefix, kWalkers[i].delayPerFrame, -1, false);
  }
}

void GamePlaySceneSelection::placeSuggestion() {
  const int stored = settings::HandPointerPosition.get();
  const int row = handPointerRow(stored);
  // The two differ only outside 0..9: a stored 3 uses row 3, which marks level 4, while a stored
  // 10 falls back to row 0 and is logged.
  if (row != stored) gameLog("hand pointer position %d has no map entry: level 1 is suggested", stored);
  hand_ = root_->getChildByName("hand");
  if (hand_) {
    hand_->setPosition(kHandPositions[row]);
    shakeNode(hand_, 1, -10, 0.5f);
  }
  indicator_ = root_->getChildByName("IndiPart");
  if (indicator_) indicator_->setPosition(kIndicatorPositions[row]);
}

void GamePlaySceneSelection::onEnter() {
  if (homeButton_) {
    homeButton_->setPosition(kHomePosition);
    addChild(homeButton_.get(), kHomeZ);
  }
  addSoundButton(kSoundButtonPosition, this);
  if (sparkle_) {
    sparkle_->setPosition(kSparklePosition);
    addChild(sparkle_.get(), kSparkleZ);
    sparkle_->stopSystem();
  }
  addChild(root_.get(), 0);
  exitMenu_ = exitMenu::createExitMenu(nullptr, this);
  if (exitMenu_) {
    exitMenu_->setGlobalZOrder(kExitMenuGlobalZ);
    addChild(exitMenu_, kExitMenuZ);
  }
  loadAd::onEnter();
}

void GamePlaySceneSelection::onEnterTransitionDidFinish() {
  loadAd::onEnterTransitionDidFinish();
  if (buttonsTimeline_) buttonsTimeline_->play(kButtonsAnimation, true);
}

bool GamePlaySceneSelection::onTouchBegan(stage::Touch* touch, stage::Event*) {
  if (!isSceneTouchEnable()) return false;
  const stage::Vec2 g = touch->getLocation();
  // Home and the sparkle are children of this layer and use p; the level buttons lie deeper, so
  // levelAt gets the unconverted point.
  const stage::Vec2 p = convertToNodeSpace(g);
  if (sparkle_) {
    sparkle_->setPosition(p);
    sparkle_->resetSystem();
  }
  if (hits(homeButton_.get(), p)) {
    goHome();
  } else if (int level = levelAt(g)) {
    startLevel(level);
  }
  return true;
}

void GamePlaySceneSelection::goHome() {
  director()->getEventDispatcher()->removeAllEventListeners();
  stopAllActions();
  // Old effects are stopped first; the other order would cut off the click as well.
  stopAllEffect();
  playEffect(kClickSound, false);
  runScene(MainMenu::createScene());
}

int GamePlaySceneSelection::levelAt(const stage::Vec2& glPoint) const {
  // The level buttons are all children of "btns", so one conversion through the first one's parent
  // serves all ten.
  const stage::Node* space = levelButtons_[0] ? levelButtons_[0]->getParent() : nullptr;
  if (!space) return 0;
  const stage::Vec2 q = space->convertToNodeSpace(glPoint);
  for (int level = 1; level <= kLevelCount; ++level) {
    if (hits(levelButtons_[level - 1], q)) return level;
  }
  return 0;
}

void GamePlaySceneSelection::startLevel(int level) {
  playEffect(kClickSound, false);
  // Checked before the listeners go: returning after their removal would leave the map on screen
  // but deaf to touches.
  if (!sceneFactoryForNumber(level)) {
    gameLog("level %d: its mini-game is not built", level);
    return;
  }
  // With the listeners gone, a second tap cannot start another level during the hand-over; the
  // scene itself is created only inside the callback.
  director()->getEventDispatcher()->removeAllEventListeners();
  handOverWhenPresent(this, level, [this, level] { runScene(createSceneNumber(level)); });
}
