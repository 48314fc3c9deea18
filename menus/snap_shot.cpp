// snap_shot.cpp: the photo snapshot screen.
// Depends on: menus/snap_shot.h, menus/main_menu.h (home), menus/scene_numbers.h (retry), framework/package_wait.h,
//        menus/exit_menu.h, framework/game_log.h, stage core (actions, director, draw,
//        events, menu, sprite, texture), stage_assets (FileUtils).
#include "menus/snap_shot.h"

#include <string>

#include "framework/game_log.h"
#include "menus/exit_menu.h"
#include "menus/main_menu.h"
#include "menus/scene_numbers.h"
#include "framework/package_wait.h"
#include "stage/director.h"
#include "stage/draw.h"
#include "stage/event.h"
#include "stage/file_utils.h"
#include "stage/menu.h"
#include "stage/sprite.h"
#include "stage/texture.h"

namespace {

constexpr const char* kHomeImage = "home.png";
constexpr const char* kRetryImage = "retry.png";
constexpr const char* kClickSound = "sounds/selection.mp3";
constexpr float kPulseSeconds = 0.3f, kPulseUp = 1.1f, kPulseDown = 1.0f;
// Shown instead of a photo that cannot be loaded: the cinema's evening blue.
constexpr stage::Color4F kPlainBackground{0.17f, 0.2f, 0.36f, 1.0f};

stage::Director* director() { return stage::Director::getInstance(); }

}  // namespace

bool GamePlaySceneSnapShot::init() {
  if (!loadAd::init()) return false;
  home_ = makeButton(kHomeImage, kHomePosition, "home");
  retry_ = makeButton(kRetryImage, kRetryPosition, "retry");
  if (retry_) retry_->setVisible(true);
  std::vector<stage::MenuItem*> items;
  for (stage::MenuItemImage* item : {home_, retry_})
    if (item) items.push_back(item);
  stage::Menu* menu = stage::Menu::create(items);
  menu->setPosition(0, 0);
  addChild(menu, kMenuZ);

  addPhoto();
  director()->getTextureCache()->removeUnusedTextures();

  if (exitMenu* exit = exitMenu::createExitMenu(nullptr, this)) {
    exit->setGlobalZOrder(kExitMenuGlobalZ);
    addChild(exit, kExitMenuZ);
    exitMenu_ = exit;
  }
  return true;
}

// A pulsing image button, named for scenarios; null (the loader has named the image) when
// it is missing.
stage::MenuItemImage* GamePlaySceneSnapShot::makeButton(const char* image, stage::Vec2 position, const char* name) {
  auto* item = stage::MenuItemImage::create(image, image, [this](stage::Ref* sender) { eventHandler(sender); });
  if (!item) return nullptr;
  item->setPosition(position);
  item->setName(name);
  scaleUpDown(item, kPulseSeconds, kPulseUp, kPulseDown);
  return item;
}

// The photo at the lower-left corner, stretched over the window. The cached texture of an
// earlier photo under the same name is dropped first, so a new photo is always shown.
void GamePlaySceneSnapShot::addPhoto() {
  const std::string path = stage::FileUtils::getInstance()->getWritablePath() + kPhotoFile;
  director()->getTextureCache()->removeTextureForKey(path);
  stage::Sprite* photo = stage::FileUtils::getInstance()->isFileExist(path) ? stage::Sprite::create(path) : nullptr;
  const stage::Rect box = photo ? photo->getBoundingBox() : stage::Rect();
  if (!photo || box.size.width <= 0 || box.size.height <= 0) {
    gameLog("snapshot: photo %s cannot be loaded, a plain background instead", path.c_str());
    addPlainBackground();
    return;
  }
  photo->setPosition(0, 0);
  photo->setAnchorPoint(stage::Vec2(0, 0));
  const stage::Size window = director()->getWinSizeInPixels();
  photo->setScale(window.width / box.size.width, window.height / box.size.height);
  addChild(photo, kPhotoZ);
  photo_ = photo;
  photoLoaded_ = true;
}

void GamePlaySceneSnapShot::addPlainBackground() {
  stage::DrawNode* plain = stage::DrawNode::create();
  const stage::Size design = director()->getWinSize();
  plain->drawSolidRect(stage::Vec2(0, 0), stage::Vec2(design.width, design.height), kPlainBackground);
  addChild(plain, kPhotoZ);
  photo_ = plain;
}

void GamePlaySceneSnapShot::eventHandler(stage::Ref* sender) {
  stopAllEffect();
  playEffect(kClickSound, false);
  if (sender == home_ && home_) {
    leaveFor(home_, [] { return MainMenu::createScene(); });
  } else if (sender == retry_ && retry_) {
    handOverWhenPresent(this, kRetrySceneNumber,
                        [this] { leaveFor(retry_, [] { return createSceneNumber(kRetrySceneNumber); }); });
  }
}

// The next screen is built after the listeners are removed, so the ones its set-up
// registers stay.
void GamePlaySceneSnapShot::leaveFor(stage::MenuItemImage* pressed, stage::Scene* (*buildNext)()) {
  pressed->setEnabled(false);
  director()->getEventDispatcher()->removeAllEventListeners();
  runScene(buildNext());
}
