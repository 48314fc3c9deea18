// capture.cpp: captureScreen — read the finished frame, write it as a PNG, report on the
// main thread.
// Depends on: stage/capture.h, stage/gl_renderer.h, stage/director.h, stage/file_utils.h,
//        stage/image.h (writePng), stage/log.h.
#include "stage/capture.h"

#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/gl_renderer.h"
#include "stage/image.h"
#include "stage/log.h"

namespace stage {

namespace {

void report(const CaptureCallback& done, bool ok, const std::string& path) {
  if (!done) return;
  Director::getInstance()->getScheduler()->performInMainThread([done, ok, path] { done(ok, path); });
}

// Runs inside the renderer's end of frame, with the screen's frame buffer bound.
void writeFrame(GLRenderer& renderer, const CaptureCallback& done, const std::string& path) {
  int w = renderer.framebufferWidth(), h = renderer.framebufferHeight();
  std::vector<uint8_t> pixels = renderer.readScreenPixels();
  // The screen is opaque as shown; keep the photo so even where blending left alpha short.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  bool ok = !pixels.empty() && writePng(path, w, h, pixels);
  if (ok) {
    Director::getInstance()->getTextureCache()->removeTextureForKey(path);
  } else {
    STAGE_WARN("screen capture to %s failed", path.c_str());
  }
  report(done, ok, path);
}

}  // namespace

void captureScreen(CaptureCallback done, const std::string& fileName) {
  std::string path = !fileName.empty() && fileName.front() == '/' ? fileName
                                                                  : FileUtils::getInstance()->getWritablePath() + fileName;
  GLRenderer* renderer = GLRenderer::current();
  if (fileName.empty() || !renderer) {
    STAGE_WARN("screen capture to '%s' impossible: %s", path.c_str(), renderer ? "no file name" : "no GL renderer");
    report(done, false, path);
    return;
  }
  renderer->atEndOfFrame([renderer, done = std::move(done), path] { writeFrame(*renderer, done, path); });
}

}  // namespace stage
