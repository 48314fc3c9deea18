// menu.cpp: buttons and the menu that tracks one touch over them.
// Holds: MenuItem (activate, rect), MenuItemImage (normal and pressed sprites as
//        children, the pressed one shown while selected) and Menu (registers a swallowing
//        scene-graph listener on enter; a touch is claimed only when it begins on a
//        visible, enabled item of a visible, enabled menu whose ancestors are visible
//        and none of them scaled to 0; the item is activated when the touch ends on it).
// Depends on: menu.h, director.h (event dispatcher), create.h, log.h.
#include "create.h"
#include "stage/director.h"
#include "stage/log.h"
#include "stage/menu.h"

namespace stage {

// --- items -------------------------------------------------------------------------------

void MenuItem::activate() {
  if (enabled_ && callback_) callback_(this);
}

Rect MenuItem::rect() const { return getBoundingBox(); }

MenuItemImage* MenuItemImage::create(Sprite* normal, Sprite* selected, Callback cb) {
  if (!normal) {
    STAGE_WARN("MenuItemImage: missing normal image");
    return nullptr;
  }
  auto* item = new MenuItemImage();
  item->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  item->setCascadeOpacityEnabled(true);
  item->setCascadeColorEnabled(true);
  item->setCallback(std::move(cb));
  item->setNormalImage(normal);
  item->setSelectedImage(selected);
  return autoreleased(item);
}

namespace {
// Swaps `slot` for `image`, shown from the item's lower-left corner.
void replaceImage(Node* item, Sprite*& slot, Sprite* image) {
  if (image == slot) return;
  if (image && image->getParent()) {
    STAGE_WARN("MenuItemImage: the image already has a parent; ignored");
    return;
  }
  if (slot) item->removeChild(slot, true);
  slot = image;
  if (!image) return;
  image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  image->setPosition(Vec2::ZERO);
  item->addChild(image);
}
}  // namespace

void MenuItemImage::setNormalImage(Sprite* s) {
  replaceImage(this, normal_, s);
  if (normal_) setContentSize(normal_->getContentSize());
  showImage();
}

void MenuItemImage::setSelectedImage(Sprite* s) {
  replaceImage(this, selectedImage_, s);
  showImage();
}

void MenuItemImage::selected() {
  MenuItem::selected();
  showImage();
}

void MenuItemImage::unselected() {
  MenuItem::unselected();
  showImage();
}

void MenuItemImage::showImage() {
  const bool pressed = selected_ && selectedImage_;
  if (normal_) normal_->setVisible(!pressed);
  if (selectedImage_) selectedImage_->setVisible(pressed);
}

// --- menu --------------------------------------------------------------------------------

Menu* Menu::create() { return create(std::vector<MenuItem*>{}); }

Menu* Menu::create(std::vector<MenuItem*> items) {
  Menu* menu = finishCreate(new Menu());
  if (!menu) return nullptr;
  menu->setCascadeOpacityEnabled(true);
  menu->setCascadeColorEnabled(true);
  for (MenuItem* item : items)
    if (item) menu->addChild(item);
  return menu;
}

Menu::~Menu() {
  if (selectedItem_) selectedItem_->release();
  if (listener_) {
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    listener_->release();
  }
}

namespace {
bool shownWithAncestors(const Node* node) {
  for (; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}
}  // namespace

// A menu scaled to 0 (or under an ancestor scaled to 0) gives a NaN point, inside no item.
MenuItem* Menu::itemForTouch(const Vec2& worldPoint) const {
  const Vec2 local = convertToNodeSpace(worldPoint);
  const auto& children = getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
  }
  return nullptr;
}

void Menu::onEnter() {
  Layer::onEnter();
  if (!listener_) {
    listener_ = EventListenerTouchOneByOne::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
      if (!enabled_ || !shownWithAncestors(this) || selectedItem_) return false;
      select(itemForTouch(touch->getLocation()));
      return selectedItem_ != nullptr;
    };
    listener_->onTouchMoved = [this](Touch* touch, Event*) {
      MenuItem* item = itemForTouch(touch->getLocation());
      if (item != selectedItem_) select(item);
    };
    listener_->onTouchEnded = [this](Touch* touch, Event*) {
      MenuItem* item = selectedItem_;
      if (!item) return;
      // The call-back may remove the menu or the item: keep both alive until it returns.
      retain();
      item->retain();
      select(nullptr);
      if (itemForTouch(touch->getLocation()) == item) item->activate();
      item->release();
      release();
    };
    listener_->onTouchCancelled = [this](Touch*, Event*) { select(nullptr); };
  }
  if (!listener_->isRegistered())
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onExit() {
  if (listener_) Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
  select(nullptr);
  Layer::onExit();
}

// The selected item is retained while selected, so removing it mid-touch is safe.
void Menu::select(MenuItem* item) {
  if (item) item->retain();
  if (selectedItem_) {
    selectedItem_->unselected();
    selectedItem_->release();
  }
  selectedItem_ = item;
  if (item) item->selected();
}

}  // namespace stage
