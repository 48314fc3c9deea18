// canvas_gl_context.cpp: the web edition's GLContext — a WebGL 1 context on the page's
//        canvas ("#canvas"), through emscripten's own GL library. The frame buffer is the
//        canvas's pixel size (the page sizes it); the browser shows a frame when the task
//        that drew it returns, so swap has nothing to do but for a headless context (the
//        scenario runner's), which waits for the GPU with a one-pixel read.
// Depends on: stage/gl_context.h, gl_resources.h (context generation), stage/glview.h,
//        stage/log.h, emscripten/html5.h.
#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <cstdint>

#include "../src/gl_resources.h"
#include "stage/gl_context.h"
#include "stage/glview.h"
#include "stage/log.h"

namespace stage {

namespace {

constexpr const char* kCanvas = "#canvas";

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handleOf(void* context) {
  return static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context));
}

}  // namespace

std::unique_ptr<GLContext> GLContext::create(const Options& options, std::string* error) {
  GLContextAttrs wanted = GLView::getGLContextAttrs();
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 1;
  attrs.minorVersion = 0;
  attrs.alpha = false;  // the game's screen is opaque; the page shows no colour through it
  attrs.depth = wanted.depthBits > 0;
  attrs.stencil = wanted.stencilBits > 0;
  attrs.antialias = false;
  attrs.premultipliedAlpha = true;
  attrs.preserveDrawingBuffer = false;
  if (options.width > 0 && options.height > 0) emscripten_set_canvas_element_size(kCanvas, options.width, options.height);
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(kCanvas, &attrs);
  if (handle <= 0) {
    if (error) *error = "the browser gives no WebGL 1 context on " + std::string(kCanvas);
    return nullptr;
  }
  std::unique_ptr<GLContext> ctx(new GLContext());
  ctx->context_ = reinterpret_cast<void*>(intptr_t(handle));
  ctx->offscreen_ = options.headless;
  emscripten_webgl_make_context_current(handle);
  ctx->generation_ = render::startContextGeneration();
  return ctx;
}

GLContext::~GLContext() {
  if (render::liveContextGeneration() == generation_) render::setLiveContextGeneration(0);
  if (context_) emscripten_webgl_destroy_context(handleOf(context_));
}

void GLContext::drawableSize(int* width, int* height) const {
  emscripten_get_canvas_element_size(kCanvas, width, height);
}

void GLContext::renew() {
  makeCurrent();
  generation_ = render::startContextGeneration();
}

void GLContext::makeCurrent() {
  emscripten_webgl_make_context_current(handleOf(context_));
  render::setLiveContextGeneration(generation_);
}

// A page shows a frame when the task that drew it returns, so swap has nothing to do for
// the game. A headless context (the scenario runner's, which plays a whole scenario in one
// task and never hands a frame to the page) waits for the GPU at each frame instead, or
// the GPU process runs ever further behind and holds every frame's work not yet drawn
// (1.8 GB over the whole day). The wait is a one-pixel read: the browser's WebGL finish
// only flushes (about 9 us a call, no round trip to the GPU process), a read cannot
// answer before the frame is drawn.
void GLContext::swap() {
  if (!offscreen_) return;
  uint8_t pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

}  // namespace stage
