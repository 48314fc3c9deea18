// gl_context.h: the window (or off-screen surface) and its GL ES 2 context.
// Holds: GLContext — created through SDL2 with the attributes of GLView::getGLContextAttrs()
//        (colour, depth and stencil bits), in a window on a desktop or through SDL's
//        "offscreen" video driver with Mesa's software GL when headless or when no display
//        can be opened; the same code path for both. A window larger than the display's
//        usable area is fitted into it keeping its aspect ratio (placeWindow), and
//        centred on it. Drawable size, swap, and the window for the desktop host's event
//        loop. In the web edition the same class is a WebGL 1 context on the page's canvas
//        (web/canvas_gl_context.cpp; no window, window() is null).
// Depends on: SDL2 (or the browser's WebGL), stage/glview.h.
#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace stage {

// Where a window of width x height goes in a display area (all in screen units): the
// same size centred on the area when it fits, else the largest size of the same aspect
// ratio that fits, centred. An empty area leaves the size and centres nothing.
struct WindowPlacement {
  int x = 0, y = 0, width = 0, height = 0;
  bool fitted = false;  // the size was reduced
};
WindowPlacement placeWindow(int width, int height, int areaX, int areaY, int areaWidth, int areaHeight);

class GLContext {
 public:
  struct Options {
    int width = 960, height = 640;  // pixels
    bool headless = false;          // offscreen driver, no window shown
    bool resizable = true;
    std::string title = "Kestrawin";
  };
  // Null, with the reason in `error`, when neither a window nor an offscreen surface
  // can be made.
  static std::unique_ptr<GLContext> create(const Options& options, std::string* error = nullptr);
  ~GLContext();
  GLContext(const GLContext&) = delete;
  GLContext& operator=(const GLContext&) = delete;

  bool isOffscreen() const { return offscreen_; }
  SDL_Window* window() const { return window_; }
  // Frame-buffer size in pixels (follows window resizes).
  void drawableSize(int* width, int* height) const;
  void makeCurrent();
  // The context's objects are gone (a browser's context lost and given back): every GL
  // object is made again, and every texture uploaded again, when next drawn.
  void renew();
  void swap();

 private:
  GLContext() = default;
  static std::unique_ptr<GLContext> open(const Options& options, const char* driver, std::string& error);
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
  unsigned generation_ = 0;
};

}  // namespace stage
