// glview.cpp: the view's logic.
// Holds: GLView — design resolution and policy (exact fit stretches x and y
//        independently), viewport, visible size and origin, the view-to-design conversion
//        and the host's touches, tracked by id and dispatched as one-by-one touch events.
// Depends on: glview.h, director.h (event dispatcher), create.h, log.h.
#include <algorithm>

#include "create.h"
#include "stage/director.h"
#include "stage/glview.h"
#include "stage/log.h"

namespace stage {

GLView* GLView::create(const std::string& viewName) { return createWithRect(viewName, Rect(0, 0, 960, 640)); }

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect) {
  auto* v = new GLView();
  v->name_ = viewName;
  v->frame_ = rect.size;
  // Gives the new view a usable scale and viewport before any later size change.
  v->updateScale();
  return autoreleased(v);
}

GLView::~GLView() {
  for (Touch*& t : touches_) {
    if (!t) continue;
    // Listeners may still hold this touch as a claim without retaining it, so it is forgotten
    // before the release.
    Director::getInstance()->getEventDispatcher()->forgetTouch(t);
    t->release();
    t = nullptr;
  }
}

void GLView::setFrameSize(float width, float height) {
  // Negative sizes become 0. The constant comes first in std::max so that a NaN also yields 0.
  frame_ = Size(std::max(0.0f, width), std::max(0.0f, height));
  updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  // Written as a negated test so that NaN is refused along with zero and negative sizes.
  if (!(width > 0) || !(height > 0)) {
    STAGE_WARN("design resolution %gx%g ignored", double(width), double(height));
    return;
  }
  design_ = Size(width, height);
  policy_ = policy;
  updateScale();
}

void GLView::updateScale() {
  // A frame or design without area would cause a division by zero below, so scale 1 is used until
  // both are valid.
  if (!(frame_.width > 0) || !(frame_.height > 0) || !(design_.width > 0) || !(design_.height > 0)) {
    scaleX_ = scaleY_ = 1;
    viewport_ = Rect(0, 0, frame_.width, frame_.height);
    return;
  }
  scaleX_ = frame_.width / design_.width;
  scaleY_ = frame_.height / design_.height;
  switch (policy_) {
    case ResolutionPolicy::ExactFit: break;
    // The larger scale covers the frame and crops the design. Frame 960x640 with design 480x480
    // gives scale 2 and a 960x960 viewport starting at y -160.
    case ResolutionPolicy::NoBorder: scaleX_ = scaleY_ = std::max(scaleX_, scaleY_); break;
    // The smaller scale fits everything and leaves bars. The same sizes give scale 4/3 and a
    // 640x640 viewport starting at x 160.
    case ResolutionPolicy::ShowAll: scaleX_ = scaleY_ = std::min(scaleX_, scaleY_); break;
    case ResolutionPolicy::FixedHeight:
      scaleX_ = scaleY_;
      // The design width is overwritten so the viewport fills the frame exactly. It is derived
      // again at each frame change, while the height stays as set.
      design_.width = frame_.width / scaleX_;
      break;
    case ResolutionPolicy::FixedWidth:
      scaleY_ = scaleX_;
      design_.height = frame_.height / scaleY_;
      break;
  }
  const float w = design_.width * scaleX_, h = design_.height * scaleY_;
  viewport_ = Rect((frame_.width - w) / 2, (frame_.height - h) / 2, w, h);
}

Size GLView::getVisibleSize() const {
  // Only NoBorder crops; under the other policies the whole design area is visible.
  if (policy_ != ResolutionPolicy::NoBorder) return design_;
  return Size(frame_.width / scaleX_, frame_.height / scaleY_);
}

Vec2 GLView::getVisibleOrigin() const {
  if (policy_ != ResolutionPolicy::NoBorder) return Vec2::ZERO;
  const Size visible = getVisibleSize();
  // Half of the cropped part lies on each side. Design 480x480 with 480x320 visible gives origin
  // (0, 80).
  return Vec2((design_.width - visible.width) / 2, (design_.height - visible.height) / 2);
}

Vec2 GLView::viewToDesign(Vec2 p) const {
  // View y grows downwards and design y upwards, hence the flip. In the NoBorder example a touch
  // at view (0, 640) maps to (0, (640 - 640 + 160) / 2) = (0, 80), the visible origin.
  return Vec2((p.x - viewport_.origin.x) / scaleX_, (frame_.height - p.y - viewport_.origin.y) / scaleY_);
}

void GLView::handleTouchBegin(int id, float x, float y) { dispatchTouch(EventTouch::Code::Began, id, x, y); }
void GLView::handleTouchMove(int id, float x, float y) { dispatchTouch(EventTouch::Code::Moved, id, x, y); }
void GLView::handleTouchEnd(int id, float x, float y) { dispatchTouch(EventTouch::Code::Ended, id, x, y); }
void GLView::handleTouchCancel(int id, float x, float y) { dispatchTouch(EventTouch::Code::Cancelled, id, x, y); }

// Touches are kept by host id while they last; a began for an id already down, or any
// other event for an id that is not down, is dropped with a log line.
void GLView::dispatchTouch(EventTouch::Code code, int id, float x, float y) {
  Touch** slot = nullptr;
  for (Touch*& t : touches_)
    if (t && t->getId() == id) slot = &t;
  const bool began = code == EventTouch::Code::Began;
  // True in both bad cases: a began that found a slot, and another event that found none.
  if (began == (slot != nullptr)) {
    STAGE_WARN("touch %d: %s ignored", id, began ? "second began" : "event without a began");
    return;
  }
  if (began) {
    for (Touch*& t : touches_)
      if (!t) { slot = &t; break; }
    if (!slot) {
      STAGE_WARN("touch %d: more than %zu touches at once; ignored", id, std::size(touches_));
      return;
    }
    *slot = Touch::create();
    (*slot)->retain();
  }
  Touch* touch = *slot;
  touch->setTouchInfo(id, Vec2(x, y), viewToDesign(Vec2(x, y)), began);
  EventTouch event;
  event.code = code;
  event.touches.push_back(touch);
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  // Keeps the touch alive until the end of this function, even if a call-back feeds in an event
  // that ends the same touch.
  touch->retain();
  dispatcher->dispatchEvent(&event);
  if (code == EventTouch::Code::Ended || code == EventTouch::Code::Cancelled) {
    // Needed even after a normal delivery: a paused claimant is skipped, and dispatchEvent returns
    // early when disabled or in a transition, so claims may remain.
    dispatcher->forgetTouch(touch);
    // Searched again by pointer, so a slot already emptied by a nested end is not released twice.
    for (Touch*& t : touches_)
      if (t == touch) {
        t->release();
        t = nullptr;
      }
  }
  touch->release();
}

}  // namespace stage
