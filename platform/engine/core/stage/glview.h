// glview.h: the logic of the view (no window here; the desktop host owns that).
// Holds: GLView — frame size in pixels, design resolution with its policy, scale factors,
//        visible size and origin, GL context attributes, and the conversion of touches from
//        view pixels (top-left origin) into design points, dispatched as touch events.
// Depends on: types.h, ref.h, event.h.
#pragma once
#include <string>

#include "stage/event.h"

namespace stage {

enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll, FixedHeight, FixedWidth };

struct GLContextAttrs {
  int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

class GLView : public Ref {
 public:
  static GLView* create(const std::string& viewName);  // autoreleased
  static GLView* createWithRect(const std::string& viewName, const Rect& rect);
  static void setGLContextAttrs(const GLContextAttrs& a) { contextAttrs_ = a; }
  static GLContextAttrs getGLContextAttrs() { return contextAttrs_; }

  const std::string& getViewName() const { return name_; }
  void setFrameSize(float width, float height);  // pixels; keeps the design policy
  Size getFrameSize() const { return frame_; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  Size getDesignResolutionSize() const { return design_; }
  ResolutionPolicy getResolutionPolicy() const { return policy_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  Rect getViewPortRect() const { return viewport_; }  // pixels, lower-left origin
  // View pixels (origin top-left) to design points (origin lower-left).
  Vec2 viewToDesign(Vec2 viewPoint) const;

  // Touch input from the host, in view pixels; dispatched to the director's dispatcher.
  void handleTouchBegin(int id, float x, float y);
  void handleTouchMove(int id, float x, float y);
  void handleTouchEnd(int id, float x, float y);
  void handleTouchCancel(int id, float x, float y);
  void end() { ended_ = true; }
  bool isEnded() const { return ended_; }
  ~GLView() override;

 private:
  GLView() = default;
  void updateScale();
  void dispatchTouch(EventTouch::Code code, int id, float x, float y);
  std::string name_;
  Size frame_{960, 640}, design_{960, 640};
  ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
  float scaleX_ = 1, scaleY_ = 1;
  Rect viewport_;
  Touch* touches_[8] = {};
  bool ended_ = false;
  static inline GLContextAttrs contextAttrs_{};
};

}  // namespace stage
