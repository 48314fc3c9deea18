// gl_context.cpp: SDL2 window/offscreen surface and GL ES 2 context creation.
// Depends on: stage/gl_context.h, gl_resources.h (context generation), SDL2, stage/log.h.
#include "stage/gl_context.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "gl_resources.h"
#include "stage/glview.h"
#include "stage/log.h"

namespace stage {

namespace {

void requestAttributes() {
  GLContextAttrs attrs = GLView::getGLContextAttrs();
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// Starts SDL's video on the driver asked for (null: SDL's own choice, which the
// SDL_VIDEODRIVER variable may steer).
bool startVideo(const char* driver, std::string& error) {
  if (driver) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  error = SDL_GetError();
  return false;
}

// The usable area (without panels and docks) of the display the window opens on.
bool usableArea(SDL_Rect& area) {
  return SDL_GetNumVideoDisplays() > 0 && SDL_GetDisplayUsableBounds(0, &area) == 0 && area.w > 0 && area.h > 0;
}

// Once the window manager has framed the window, the title bar and borders must fit too.
void keepFrameOnScreen(SDL_Window* window, const GLContext::Options& options) {
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_Rect area;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 || !usableArea(area)) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w + left + right <= area.w && h + top + bottom <= area.h) return;
  WindowPlacement p = placeWindow(options.width, options.height, area.x + left, area.y + top, area.w - left - right,
                                  area.h - top - bottom);
  SDL_SetWindowSize(window, p.width, p.height);
  SDL_SetWindowPosition(window, p.x, p.y);
}

}  // namespace

std::unique_ptr<GLContext> GLContext::create(const Options& options, std::string* error) {
  const char* forced = SDL_getenv("SDL_VIDEODRIVER");
  bool offscreen = options.headless || (forced && SDL_strcmp(forced, "offscreen") == 0);
  std::string why;
  // With nowhere to show a window, go straight to the offscreen driver.
  if (!offscreen && !forced && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
    STAGE_LOG("no display: running on the offscreen driver");
    offscreen = true;
  }
  if (!offscreen) {
    // Without a Wayland display, X11 it is: left to choose, SDL tries Wayland first and its
    // library complains on stderr (about XDG_RUNTIME_DIR) before the fallback is even reached.
    const char* driver = forced || SDL_getenv("WAYLAND_DISPLAY") ? nullptr : "x11";
    if (auto ctx = open(options, driver, why)) return ctx;
    STAGE_LOG("no display (%s): running on the offscreen driver", why.c_str());
  }
  if (auto ctx = open(options, "offscreen", why)) return ctx;
  if (error) *error = why;
  return nullptr;
}

std::unique_ptr<GLContext> GLContext::open(const Options& options, const char* driver, std::string& error) {
  if (!startVideo(driver, error)) return nullptr;
  std::unique_ptr<GLContext> ctx(new GLContext());
  // Left to itself SDL may settle on the offscreen driver too when there is no display.
  const char* picked = SDL_GetCurrentVideoDriver();
  ctx->offscreen_ = picked && SDL_strcmp(picked, "offscreen") == 0;
  if (ctx->offscreen_ && !driver) STAGE_LOG("no display: running on the offscreen driver");
  requestAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | (options.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                 (ctx->offscreen_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN) | SDL_WINDOW_ALLOW_HIGHDPI;
  WindowPlacement place{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), options.width, options.height};
  SDL_Rect area;
  if (!ctx->offscreen_ && usableArea(area)) {
    place = placeWindow(options.width, options.height, area.x, area.y, area.w, area.h);
    if (place.fitted)
      logWrite(LogLevel::Info, "stage", "a %dx%d window does not fit the display (%dx%d free): opened at %dx%d",
               options.width, options.height, area.w, area.h, place.width, place.height);
  }
  ctx->window_ = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height, flags);
  if (ctx->window_ && !ctx->offscreen_) keepFrameOnScreen(ctx->window_, options);
  if (ctx->window_) ctx->context_ = SDL_GL_CreateContext(ctx->window_);
  if (!ctx->context_) {
    error = std::string(ctx->window_ ? "GL ES 2 context: " : "window: ") + SDL_GetError();
    return nullptr;  // the destructor closes what was opened
  }
  SDL_GL_MakeCurrent(ctx->window_, ctx->context_);
  if (!ctx->offscreen_) SDL_GL_SetSwapInterval(0);  // the host paces frames itself
  ctx->generation_ = render::startContextGeneration();
  return ctx;
}

GLContext::~GLContext() {
  if (render::liveContextGeneration() == generation_) render::setLiveContextGeneration(0);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GLContext::drawableSize(int* width, int* height) const { SDL_GL_GetDrawableSize(window_, width, height); }

void GLContext::renew() {
  makeCurrent();
  generation_ = render::startContextGeneration();
}

void GLContext::makeCurrent() {
  SDL_GL_MakeCurrent(window_, context_);
  render::setLiveContextGeneration(generation_);
}

// Off screen there is no swap to end the frame, so the driver would keep queuing every
// frame's commands; a finish ends it as a real swap would and keeps memory flat.
void GLContext::swap() {
  if (offscreen_) {
    glFinish();
    return;
  }
  SDL_GL_SwapWindow(window_);
}

}  // namespace stage
