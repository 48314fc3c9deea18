// menu.h: buttons.
// Holds: MenuItem / MenuItemImage (normal and pressed image, enabled, a call-back when a
//        touch ends on the item) and Menu (a layer that tracks one touch over its items).
// Only visible, enabled items of a visible, enabled menu react.
// Depends on: node.h, sprite.h, event.h.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "stage/scene.h"
#include "stage/sprite.h"

namespace stage {

class EventListenerTouchOneByOne;

class MenuItem : public Node {
 public:
  using Callback = std::function<void(Ref* sender)>;
  virtual void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  bool isSelected() const { return selected_; }
  virtual void activate();  // runs the call-back when enabled
  void setCallback(Callback cb) { callback_ = std::move(cb); }
  Rect rect() const;  // the item's box in its parent's space

 protected:
  Callback callback_;
  bool enabled_ = true, selected_ = false;
};

class MenuItemImage : public MenuItem {
 public:
  // Image paths are resolved through the search paths (defined in assets); null when
  // the normal image is missing.
  static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                               Callback cb);
  static MenuItemImage* create(Sprite* normal, Sprite* selected, Callback cb);
  void setNormalImage(Sprite* s);
  void setSelectedImage(Sprite* s);
  Sprite* getNormalImage() const { return normal_; }
  Sprite* getSelectedImage() const { return selectedImage_; }
  void selected() override;
  void unselected() override;

 private:
  void showImage();
  Sprite* normal_ = nullptr;
  Sprite* selectedImage_ = nullptr;
};

class Menu : public Layer {
 public:
  static Menu* create();
  static Menu* create(std::vector<MenuItem*> items);
  template <class... I> static Menu* create(MenuItem* first, I*... rest) { return create(std::vector<MenuItem*>{first, rest...}); }
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  void onEnter() override;
  void onExit() override;
  ~Menu() override;

 private:
  MenuItem* itemForTouch(const Vec2& worldPoint) const;
  void select(MenuItem* item);  // unselects (and releases) the previous one
  bool enabled_ = true;
  MenuItem* selectedItem_ = nullptr;
  EventListenerTouchOneByOne* listener_ = nullptr;
};

}  // namespace stage
