// exit_dialog.cpp: building, showing and hit-testing the leave-the-game dialog.
// Depends on: menus/exit_dialog.h, framework/game_log.h, stage core (node, sprite,
//        director, texture cache), stage/scene_file.h, stage/host.h (whether store pages open).
#include "menus/exit_dialog.h"

#include <cstdlib>

#include "framework/game_log.h"
#include "stage/director.h"
#include "stage/host.h"
#include "stage/scene_file.h"
#include "stage/sprite.h"
#include "stage/texture.h"

using stage::Vec2;

// Builds the exit dialog in a default or a promoted form, plays its opening and closing, and tells
// which buttons a point hits. Both forms go through build, which drops the previous dialog first;
// the promoted one then adds the rate button and two app sprites. Pointers that a form lacks stay
// null and the later methods test for that, so the same calls serve both. The row drawn by
// showOpening decides both the pictures shown and the ids promotedAppId returns.
bool ExitDialog::buildDefault(stage::Node* owner) {
  if (!build(owner, kDefaultFile)) return false;
  if (stage::Node* title = text_->getChildByName("Sprite_1")) title->setPositionY(title->getPositionY() + kTitleRaise);
  return true;
}

bool ExitDialog::buildPromoted(stage::Node* owner) {
  if (!build(owner, kPromotedFile)) return false;
  rate_ = text_->getChildByName("rateus");
  promotedApp1_ = dynamic_cast<stage::Sprite*>(text_->getChildByName("exitAd_0"));
  promotedApp2_ = dynamic_cast<stage::Sprite*>(text_->getChildByName("exitAd_1"));
  // Never a button that opens nothing: where no store page leads anywhere, rate and the
  // promoted apps are not shown and answer no touch.
  if (!stage::host::storePagesOpen()) {
    // The app sprites keep their pointers, so showRow still works on them; forEachHit passes them
    // over because they are hidden.
    for (stage::Node* button : {rate_, static_cast<stage::Node*>(promotedApp1_), static_cast<stage::Node*>(promotedApp2_)})
      if (button) button->setVisible(false);
    rate_ = nullptr;
  }
  return true;
}

bool ExitDialog::build(stage::Node* owner, const char* file) {
  clear();
  stage::Node* root = stage::SceneFile::loadNode(file);
  stage::Timeline* timeline = stage::SceneFile::loadTimeline(file);
  stage::Node* text = root ? root->getChildByName("text") : nullptr;
  // The fields are set only once all three parts exist, so after a failure they stay null from
  // clear.
  if (!root || !timeline || !text) {
    gameLog("exit dialog %s cannot be built: no dialog on this screen", file);
    return false;
  }
  root_ = root;
  timeline_ = timeline;
  text_ = text;
  root_->setPosition(480, 320);
  root_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  root_->setGlobalZOrder(kRootGlobalZ);
  owner->addChild(root_, 0);
  root_->runAction(timeline_);
  // Holds the first frame until showOpening or showClosing plays an animation.
  timeline_->gotoFrameAndPause(0);
  yes_ = text_->getChildByName("yes");
  no_ = text_->getChildByName("no");
  return true;
}

// The other nodes hang below root_, so their pointers are dropped together with it.
void ExitDialog::clear() {
  if (root_) root_->removeFromParent();
  root_ = text_ = yes_ = no_ = rate_ = nullptr;
  timeline_ = nullptr;
  promotedApp1_ = promotedApp2_ = nullptr;
}

bool ExitDialog::applyPromotionImage(const std::string& path) {
  if (!promotedApp1_ || !promotedApp2_) return false;
  stage::Texture2D* image = stage::Director::getInstance()->getTextureCache()->addImage(path);
  if (!image) {
    gameLog("exit image %s does not decode: default exit dialog", path.c_str());
    return false;
  }
  promotedApp1_->setTexture(image);
  promotedApp2_->setTexture(image);
  return true;
}

void ExitDialog::showRow(int row) {
  row_ = row;
  if (!promotedApp1_ || !promotedApp2_) return;
  // Row 1 starts one kCellSize down; the first app takes the left cell and the second the cell to
  // its right.
  float top = kCellSize * static_cast<float>(row);
  promotedApp1_->setTextureRect(stage::Rect(0, top, kCellSize, kCellSize));
  promotedApp2_->setTextureRect(stage::Rect(kCellSize, top, kCellSize, kCellSize));
}

void ExitDialog::showOpening() {
  if (promotedApp1_ && promotedApp2_) showRow(static_cast<int>(lrand48() % 2));
  if (timeline_) timeline_->play(kOpenAnimation, false);
}

void ExitDialog::showClosing() {
  if (timeline_) timeline_->play(kCloseAnimation, false);
}

// The buttons are children of text_, so one conversion into its space serves all their boxes. The
// tests are independent: where boxes overlap, act runs for each, No first and Yes last.
void ExitDialog::forEachHit(const Vec2& worldPoint, const std::function<void(Button)>& act) const {
  if (!text_) return;
  Vec2 p = text_->convertToNodeSpace(worldPoint);
  auto hit = [&p](stage::Node* button) {
    return button && button->isVisible() && button->getBoundingBox().containsPoint(p);
  };
  if (hit(no_)) act(Button::No);
  if (hit(rate_)) act(Button::Rate);
  if (hit(promotedApp1_)) act(Button::PromotedApp1);
  if (hit(promotedApp2_)) act(Button::PromotedApp2);
  if (hit(yes_)) act(Button::Yes);
}

// Ids lie row by row, like the image cells: PromotedApp2 in row 1 gives 1 + 2 = 3, PromotedApp1 in
// row 0 gives 0.
std::string ExitDialog::promotedAppId(Button app) const {
  std::size_t first = app == Button::PromotedApp2 ? 1 : 0;
  return rules_.appIds[first + (row_ == 1 ? 2 : 0)];
}
