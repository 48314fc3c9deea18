// web_input.cpp: the page's events passed to the game (see web_host.h). Touches and mouse
//        positions are taken from the canvas's box at the time of the event, so the game
//        gets frame-buffer pixels whatever the page's layout and pixel ratio; a touch's
//        default (scrolling, zooming, the mouse events a browser makes from it) is stopped.
// Depends on: web_host.h, stage core (director, events, GLView), emscripten/html5.h.
#include <emscripten/html5.h>

#include <cstring>

#include "stage/director.h"
#include "stage/event.h"
#include "web_host.h"

namespace kestrawin::web {

namespace {

constexpr int kNoFinger = -1;

struct Input {
  GameHost* host = nullptr;
  std::function<void(bool)> onVisibility;
  int finger = kNoFinger;  // the identifier of the finger that is the game's touch
  bool mouseDown = false;
};
Input input;

// A point in the page's CSS pixels as frame-buffer pixels of the canvas.
void toPixels(double clientX, double clientY, float& x, float& y) {
  CanvasBox box = canvasBox();
  x = float((clientX - box.left) * box.width / box.cssWidth);
  y = float((clientY - box.top) * box.height / box.cssHeight);
}

void sendKey(stage::KeyCode key, bool pressed) {
  stage::EventKeyboard event(key, pressed);
  stage::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
  stage::GLView* view = input.host->view();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    float x = 0, y = 0;
    toPixels(double(t.clientX), double(t.clientY), x, y);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (input.finger != kNoFinger || input.mouseDown) continue;  // the first finger only
      input.finger = int(t.identifier);
      view->handleTouchBegin(0, x, y);
    } else if (int(t.identifier) == input.finger) {
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        view->handleTouchMove(0, x, y);
      } else {
        input.finger = kNoFinger;
        if (type == EMSCRIPTEN_EVENT_TOUCHEND) view->handleTouchEnd(0, x, y);
        else view->handleTouchCancel(0, x, y);
      }
    }
  }
  return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
  stage::GLView* view = input.host->view();
  float x = 0, y = 0;
  toPixels(double(e->clientX), double(e->clientY), x, y);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    if (e->button != 0 || input.mouseDown || input.finger != kNoFinger) return EM_FALSE;
    input.mouseDown = true;
    view->handleTouchBegin(0, x, y);
    return EM_TRUE;
  }
  if (!input.mouseDown) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    view->handleTouchMove(0, x, y);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0) {
    input.mouseDown = false;
    view->handleTouchEnd(0, x, y);
  }
  return EM_TRUE;
}

// Escape is the back key, and Backspace as on the desktop.
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  bool escape = std::strcmp(e->key, "Escape") == 0, backspace = std::strcmp(e->key, "Backspace") == 0;
  if ((!escape && !backspace) || e->repeat) return EM_FALSE;
  sendKey(escape ? stage::KeyCode::Escape : stage::KeyCode::Backspace, type == EMSCRIPTEN_EVENT_KEYDOWN);
  return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (input.onVisibility) input.onVisibility(e->hidden != 0);
  return EM_FALSE;
}

}  // namespace

void listenForInput(GameHost& host, std::function<void(bool hidden)> visibility) {
  input.host = &host;
  input.onVisibility = std::move(visibility);
  const char* canvas = "#canvas";
  emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, onTouch);
  emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, onMouse);
  // Moves and the release count wherever the pointer is, as with a window's captured mouse.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
}

void pressBack() {
  sendKey(stage::KeyCode::Escape, true);
  sendKey(stage::KeyCode::Escape, false);
}

}  // namespace kestrawin::web
