// render_texture_pixels.cpp: RenderTexture::readPixels, declared in the core, answered by
// the GL renderer (what was queued for the target is drawn first).
// Depends on: stage/gl_renderer.h, gl_resources.h, stage/draw.h, stage/log.h.
#include <GLES2/gl2.h>

#include "gl_resources.h"
#include "stage/draw.h"
#include "stage/gl_renderer.h"
#include "stage/log.h"

namespace stage {

std::vector<uint8_t> RenderTexture::readPixels() const {
  GLRenderer* renderer = GLRenderer::current();
  if (!renderer || render::liveContextGeneration() == 0) {
    STAGE_WARN("render texture read without a GL renderer: no pixels");
    return {};
  }
  renderer->flush();
  render::GLTarget* target = render::ensureTarget(const_cast<RenderTexture&>(*this));
  if (!target) return {};
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
  std::vector<uint8_t> pixels = readTargetPixels(0, 0, target->width, target->height);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  return pixels;
}

}  // namespace stage
