// headless.h: the engine driven without a window, on a virtual clock.
// Holds: Headless — resets the director and installs a view (frame size in pixels,
//        design 960 × 640, exact fit) with a frame interval of 1/30 s and no renderer;
//        steps whole frames of 1/30 s; finds nodes of the running scene by name or by a
//        path of child names; touches and keys that go through the same conversion and
//        dispatch as the host's input.
// Depends on: the core (director.h, glview.h, event.h).
#pragma once
#include <string>

#include "stage/director.h"

namespace stage {

class Headless {
 public:
  static constexpr double kFrame = 1.0 / 30;
  static constexpr int kTouchId = 0;

  explicit Headless(Size frameSize = Size(960, 640));

  // --- time ----------------------------------------------------------------------------
  void step();                   // one frame of 1/30 s
  void frames(unsigned n);       // n frames
  void advance(double seconds);  // the nearest whole number of frames
  double elapsed() const { return elapsed_; }  // virtual seconds stepped so far
  unsigned frameCount() const { return frames_; }

  // --- finding ---------------------------------------------------------------------------
  // "name" matches any node of the running scene; "a/b/c" a node named "a" anywhere,
  // then a child of it named "b", then a child of that one named "c" (same-named
  // siblings are all tried). Among several matches the one drawn on top wins. Null when
  // nothing matches.
  Node* find(const std::string& nameOrPath) const;
  // The node's content centre in design space.
  static Vec2 centreOf(const Node* node);

  // --- input -----------------------------------------------------------------------------
  // Touches of the single finger kTouchId; the name forms aim at the node's centre and
  // return false (with a log line) when the node is not found.
  bool tap(const std::string& name);
  void tapAt(Vec2 design);
  bool press(const std::string& name);
  void pressAt(Vec2 design);
  bool move(const std::string& name);
  void moveAt(Vec2 design);
  void release();  // ends the touch where it last was
  bool isPressed() const { return pressed_; }
  void key(KeyCode code);  // pressed, then released

  GLView* view() const { return Director::getInstance()->getOpenGLView(); }
  // Design points to view pixels (origin top-left): the inverse of GLView::viewToDesign.
  Vec2 designToView(Vec2 design) const;

 private:
  Node* findOrLog(const std::string& name) const;
  double elapsed_ = 0;
  unsigned frames_ = 0;
  bool pressed_ = false;
  Vec2 last_;  // view pixels of the touch
};

}  // namespace stage
