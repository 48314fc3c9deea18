// level_up.cpp: the level-complete popup and the hand-over by scene number.
// Depends on: menus/level_up.h, menus/level_selection.h (home), menus/scene_numbers.h, framework/package_wait.h,
//        framework/settings_keys.h, framework/game_log.h, framework/screen_listeners.h,
//        stage core (actions, director, events, sprite), stage_assets (scene files,
//        particles).
#include "menus/level_up.h"

#include "framework/game_log.h"
#include "framework/screen_listeners.h"
#include "framework/settings_keys.h"
#include "menus/level_selection.h"
#include "menus/scene_numbers.h"
#include "framework/package_wait.h"
#include "stage/action.h"
#include "stage/director.h"
#include "stage/event.h"
#include "stage/menu.h"
#include "stage/particles.h"
#include "stage/scene_file.h"
#include "stage/sprite.h"

namespace {

// Shows the level-complete popup and leads from it to the map, the same mini-game or the next one.
// init loads the popup with its buttons inactive; showLevel then plays the reward sequence, whose
// last step sets ready_, which onTouchBegan requires. returncapture turns the popup into its photo
// form by changing the same nodes. Home, replay and next work from sceneNumber_ and remove all
// event listeners before the scene change, and the stored hand position links the popup to the map
// and decides some of the music restarts.
constexpr const char* kSceneFile = "levelUpMenu.csb";
constexpr const char* kPhotoText = "LevelUpReward/text2.png";
constexpr const char* kClickSound = "sounds/selection.mp3";
constexpr const char* kCongratulationSound = "sounds/congratulation.mp3";
constexpr const char* kBackgroundMusic = "sounds/bg.mp3";
// The stored hand position after the last mini-game's popup home: the music starts over.
constexpr int kLastGameMarker = 10;

stage::EventDispatcher* dispatcher() { return stage::Director::getInstance()->getEventDispatcher(); }

stage::ParticleSystem* stoppedParticles(stage::Node* root, const char* name) {
  auto* particles = dynamic_cast<stage::ParticleSystem*>(root->getChildByName(name));
  if (particles) particles->stopSystem();
  return particles;
}

bool hits(const stage::Node* button, const stage::Vec2& point) {
  return button && button->getBoundingBox().containsPoint(point);
}

}  // namespace

LevelUp* LevelUp::createLevelUp(stage::Menu* menu, stage::Layer* layer, int sceneNumber) {
  return create(menu, layer, sceneNumber);
}

LevelUp* LevelUp::create(stage::Menu* menu, stage::Layer* layer, int sceneNumber) {
  LevelUp* popup = new (std::nothrow) LevelUp();
  return screenfactory::adoptScreen(popup, popup && popup->init(menu, layer, sceneNumber));
}

LevelUp::~LevelUp() { hostLayer_ = nullptr; }

bool LevelUp::init(stage::Menu* menu, stage::Layer* layer, int sceneNumber) {
  if (!Animations::init()) return false;
  hostLayer_ = layer;
  sceneNumber_ = sceneNumber;

  touchListener_ = screenlisteners::listenToTouchBegan(this);

  ready_ = false;
  root_ = stage::SceneFile::loadNode(kSceneFile);
  if (!root_) {
    // The loader has named the file; an empty root keeps the popup harmless.
    gameLog("level-up popup without its scene file: no buttons");
    root_ = stage::Node::create();
    // With its anchor at the centre and its position at (480, 320), a 960 × 640 root covers x from
    // 0 to 960 and y from 0 to 640.
    root_->setContentSize(stage::Size(960, 640));
  }
  if (menu) {
    menu->setEnabled(false);
    menu->setVisible(false);
  }
  root_->setPosition(480, 320);
  root_->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
  root_->setScale(1.0f);
  addChild(root_, 15);
  root_->setGlobalZOrder(10.0f);

  timeline_.reset(stage::SceneFile::loadTimeline(kSceneFile));
  if (timeline_) root_->runAction(timeline_.get());

  homeButton_ = root_->getChildByName("home");
  nextButton_ = root_->getChildByName("next_btn");
  replayButton_ = root_->getChildByName("replay");
  captureButton_ = root_->getChildByName("capture");
  if (stage::Node* popup = root_->getChildByName("popup")) {
    popupText_ = dynamic_cast<stage::Sprite*>(popup->getChildByName("Text"));
  }

  heartBurst1_ = stoppedParticles(root_, "heart0");
  heartBurst2_ = stoppedParticles(root_, "heart1");
  starBurst_ = stoppedParticles(root_, "star");
  return true;
}

void LevelUp::showLevel() {
  using namespace stage;
  // The delays add up from the start of the sequence: reward animation at 0 s, first heart at 0.33
  // s, sound and second heart at 0.48 s, looping text at 1.48 s. Touches are refused until that
  // last step.
  runAction(Sequence::create(
      CallFunc::create([this] { if (timeline_) timeline_->play("ToyRewardGiven", false); }),
      DelayTime::create(0.33f),
      CallFunc::create([this] { if (heartBurst1_) heartBurst1_->resetSystem(); }),
      DelayTime::create(0.15f),
      CallFunc::create([this] {
        playEffect(kCongratulationSound, false);
        if (heartBurst2_) heartBurst2_->resetSystem();
      }),
      DelayTime::create(1.0f),
      CallFunc::create([this] {
        if (timeline_) timeline_->play("TextAni", true);
        ready_ = true;
      })));
}

// Returns the capture button, or null if the layout has none. onTouchBegan does not test this
// button, so a tap on it does nothing here.
stage::Node* LevelUp::returncapture() {
  if (nextButton_) nextButton_->setVisible(false);
  if (popupText_) popupText_->setTexture(kPhotoText);
  if (captureButton_) captureButton_->setVisible(true);
  return captureButton_;
}

void LevelUp::runSceneNumber(int sceneNumber) {
  handOverWhenPresent(this, sceneNumber, [this, sceneNumber] {
    // The scene is built inside the callback, not before the hand-over; a null result is not
    // passed to runScene.
    if (stage::Scene* scene = createSceneNumber(sceneNumber)) runScene(scene);
  });
}

// Scene touch is off while the exit dialog is open and just after it closed: the buttons
// under the dialog stay still then.
bool LevelUp::onTouchBegan(stage::Touch* touch, stage::Event*) {
  if (!ready_ || !isSceneTouchEnable()) return false;
  const stage::Vec2 p = convertToNodeSpace(touch->getLocation());
  playEffect(kClickSound, false);
  if (hits(homeButton_, p)) {
    onHome();
  } else if (hits(replayButton_, p)) {
    onReplay();
  } else if (hits(nextButton_, p) && nextButton_->isVisible()) {
    // Hiding a node does not empty its bounding box, so after returncapture the visibility test is
    // what keeps a tap on that spot from starting the next game.
    onNext();
  }
  return false;
}

void LevelUp::onHome() {
  dispatcher()->removeAllEventListeners();
  // Scene numbers count from 1 and map rows from 0, so storing the finished number points at the
  // following level: after game 3, row 3 marks level 4. Game 10 stores 10, which has no row, so
  // the map suggests level 1 and the music restarts here.
  settings::HandPointerPosition.set(sceneNumber_);
  if (storedHandPointer() == kLastGameMarker) restartBackgroundMusic();
  runScene(GamePlaySceneSelection::createScene());
}

void LevelUp::onReplay() {
  // Must come before the listeners are removed; otherwise a game without a factory would leave the
  // popup open with dead buttons.
  if (!sceneFactoryForNumber(sceneNumber_)) {
    gameLog("replay: mini-game %d is not built", sceneNumber_);
    return;
  }
  // Replay does not write the setting, so this sees the value stored earlier, or sceneNumber_ if
  // there is none: game 10 with nothing stored restarts the music, but with 4 stored it does not.
  if (storedHandPointer() == kLastGameMarker) restartBackgroundMusic();
  dispatcher()->removeAllEventListeners();
  runSceneNumber(sceneNumber_);
}

void LevelUp::onNext() {
  // Game 10 asks for number 11 here; with no factory for it, the popup stays up with its listeners
  // intact. Past this check the music restarts whatever is stored.
  if (!sceneFactoryForNumber(sceneNumber_ + 1)) {
    gameLog("next: mini-game %d is not built", sceneNumber_ + 1);
    return;
  }
  restartBackgroundMusic();
  dispatcher()->removeAllEventListeners();
  runSceneNumber(sceneNumber_ + 1);
}

// The stored "HandPointerPosition", this popup's scene number when nothing is stored.
int LevelUp::storedHandPointer() const {
  return settings::HandPointerPosition.getOr(sceneNumber_);
}

// Stop and start again through the sound service, so neither happens while music is off.
void LevelUp::restartBackgroundMusic() {
  stopbackGroundMusic();
  playbackGroundMusic(kBackgroundMusic);
}
