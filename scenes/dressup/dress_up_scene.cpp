// dress_up_scene.cpp: mini-game 2's set-up, intro, the grid of pieces and the order in
// which a touch is offered to the category buttons, the page arrows and the pieces.
// Depends on: scenes/dressup/game_play_scene_dress_up.h, stage core (sprite), stage_assets (timelines).
#include <cstdlib>

#include "scenes/dressup/game_play_scene_dress_up.h"
#include "stage/sprite.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kPieceSoundFolder = "sounds/dressup/";
}  // namespace

void GamePlaySceneDressUp::resetSteps() {
  category_ = 0;
  page_ = 0;
}

void GamePlaySceneDressUp::setUpScene() {
  for (int k = 0; k < kCategories; ++k) buttons_[k] = sceneNode("btn" + std::to_string(k));
  girl_ = sceneNode("girl");
  grid_ = sceneNode("grid");
  up_ = sceneNode("grid/up");
  down_ = sceneNode("grid/down");
  buttonGrid_ = sceneNode("buttonGrid");
  buildIcons();
  lookUpBodyParts();
  girlTimeline_ = runTimelineOn(girl_, "dressupCashier.csb");
  girlTimeline_->gotoFrameAndPause(0);
}

// Every icon of every category and page, hidden until its category opens the grid; named
// "icon" + category + "_" + item so that scenarios can tap it.
void GamePlaySceneDressUp::buildIcons() {
  for (int k = 0; k < kCategories; ++k) {
    for (int page = 0; page < kPages; ++page) {
      for (int column = 0; column < kItemsPerPage; ++column) {
        const int item = page * kItemsPerPage + column;
        stage::Sprite* icon = stage::Sprite::create(iconImage(k, item));
        if (!icon) icon = stage::Sprite::create();
        icon->setTag(item);
        icon->setName("icon" + std::to_string(k) + "_" + std::to_string(item));
        icon->setPosition(kIconPositions[column]);
        icon->setVisible(false);
        grid_->addChild(icon, kIconZ);
        icons_[k][page][column] = icon;
      }
    }
  }
}

void GamePlaySceneDressUp::lookUpBodyParts() {
  bodyParts_.clear();
  for (const auto& [name, path] : bodyPartPaths()) bodyParts_.emplace_back(name, sceneSprite(std::string("girl/") + path));
}

stage::Sprite* GamePlaySceneDressUp::bodyPart(const std::string& name) const {
  for (const auto& [partName, sprite] : bodyParts_)
    if (partName == name) return sprite;
  return nullptr;
}

// At once when the entering transition has finished (the frame plays the start voice).
void GamePlaySceneDressUp::onIntroBegin() { girlTimeline_->play("breathing", true); }

// After the frame's 1 s: the category buttons come in.
void GamePlaySceneDressUp::onIntro() { root()->play("btnCome", false); }

void GamePlaySceneDressUp::gridFun() {
  for (auto& pages : icons_)
    for (auto& page : pages)
      for (stage::Sprite* icon : page) icon->setVisible(false);
  for (stage::Sprite* icon : icons_[category_][page_]) icon->setVisible(true);
}

void GamePlaySceneDressUp::gridFunOut() {
  for (auto& pages : icons_)
    for (auto& page : pages)
      for (stage::Sprite* icon : page) icon->setVisible(false);
  root()->play("gridOut", false);
}

void GamePlaySceneDressUp::setPhotoUiVisible(bool visible) {
  buttonGrid_->setVisible(visible);
  grid_->setVisible(visible);
  for (stage::Node* button : buttons_) button->setVisible(visible);
}

// After the frame's head (sparkle, home, next, capture). The category buttons take the
// point in the layer's space like home, next and capture, so they stay right in a layer
// squashed for a banner (the scene root sits at (0, 0) unscaled); the arrows and pieces
// take the touch converted into the grid's space. Buttons and arrows do not claim the
// touch; a touch that reaches the pieces does, so the sparkle follows the finger.
void GamePlaySceneDressUp::onStepsTouchBegan(StepTouch& touch) {
  if (openCategory(touch.point) || turnPage(grid_->convertToNodeSpace(touch.screen))) {
    touch.claim = false;
    return;
  }
  pickItem(grid_->convertToNodeSpace(touch.screen));
}

bool GamePlaySceneDressUp::openCategory(const stage::Vec2& point) {
  for (int k = 0; k < kCategories; ++k) {
    if (!hits(buttons_[k], point)) continue;
    playEffect(kSelectionSound, false);
    category_ = k;
    grid_->setVisible(true);
    root()->play("gridCome", false);
    gridFun();
    return true;
  }
  return false;
}

// "up" goes to the following page and "down" to the one before, each wrapping round.
bool GamePlaySceneDressUp::turnPage(const stage::Vec2& inGrid) {
  if (up_->isVisible() && hits(up_, inGrid)) {
    page_ = (page_ + 1) % kPages;
  } else if (down_->isVisible() && hits(down_, inGrid)) {
    page_ = page_ == 0 ? kPages - 1 : page_ - 1;
  } else {
    return false;
  }
  gridFun();
  return true;
}

bool GamePlaySceneDressUp::pickItem(const stage::Vec2& inGrid) {
  for (stage::Sprite* icon : icons_[category_][page_]) {
    if (!icon->isVisible() || !grid_->isVisible() || !hits(icon, inGrid)) continue;
    playEffect(kPieceSoundFolder + std::to_string(lrand48() % kPieceSounds) + ".mp3", false);
    const int item = icon->getTag();
    const DressCategory& c = categories()[category_];
    updateTexture(category_, mainImage(category_, item), icon, bodyPart(c.target), item);
    gridFunOut();
    return true;
  }
  return false;
}
