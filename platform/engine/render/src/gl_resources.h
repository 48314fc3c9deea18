// gl_resources.h: the GL objects the renderer hangs on textures, programs and targets.
// Holds: the live-context generation (GL names are only deleted in the context that made
//        them), GLTexture (uploaded Texture2D), GLProgram (linked ShaderProgram with its
//        uniform locations), GLTarget (framebuffer + colour texture of a RenderTexture),
//        the context's limits, and the functions that create or refresh them on first use.
// Depends on: GLES2, stage/texture.h, stage/shader.h, stage/draw.h.
#pragma once
#include <GLES2/gl2.h>

#include <map>
#include <string>

#include "stage/renderer.h"
#include "stage/draw.h"
#include "stage/shader.h"
#include "stage/texture.h"

namespace stage::render {

#ifdef STAGE_GL_CHECKS
constexpr bool kGLChecks = true;  // glGetError and framebuffer status asked after each upload
#else
constexpr bool kGLChecks = false;  // no query that waits on the GPU in a frame
#endif

// Clears GL's error flags, so that the next glFailed() sees what follows only.
inline void clearGLErrors() {
  if constexpr (kGLChecks) {
    while (glGetError() != GL_NO_ERROR) {
    }
  }
}
// Whether GL flagged an error since clearGLErrors(); always false without the checks.
inline bool glFailed() { return kGLChecks && glGetError() != GL_NO_ERROR; }

// The context's limits, asked once when it is made (learnContextLimits, with it current):
// in release web builds they stand in for the error checks.
void learnContextLimits();
int maxTextureSize();

// 0 while no context lives; a new number for every context created.
unsigned liveContextGeneration();
void setLiveContextGeneration(unsigned generation);
// A context made, or given back after it was lost: a new generation, live from now on
// (every GL object of an earlier one is made again on its next use), and its limits learnt.
unsigned startContextGeneration();

struct GLObject : GpuResource {
  unsigned generation = liveContextGeneration();
  bool live() const { return generation != 0 && generation == liveContextGeneration(); }
};

struct GLTexture : GLObject {
  GLuint name = 0;
  unsigned version = 0;
  GLint filter = GL_LINEAR;  // magnification and minification
  Rect part;                 // the part of the picture uploaded (Texture2D::getGpuRect)
  ~GLTexture() override;
};

struct GLProgram : GLObject {
  GLuint name = 0;
  bool failed = false;  // compile or link failed once: drawn with the standard program
  GLint sampler = -1;
  std::map<std::string, GLint> uniformLocations;
  GLint uniformLocation(const std::string& uniform);
  ~GLProgram() override;
};

struct GLTarget : GLObject {
  GLuint framebuffer = 0, texture = 0;
  int width = 0, height = 0;
  ~GLTarget() override;
};

// The GL texture of `texture`, uploaded or re-uploaded when its pixels changed (then
// the pixels are let go if they can be read again); 0 (with one log line) when its pixels
// do not match its size.
// `uploaded`, when given, gets the bytes of the copy made now (0 when it was current).
GLuint ensureTexture(Texture2D& texture, size_t* uploaded = nullptr);
// Sets the sampling of the texture bound now (uploaded by ensureTexture) when it differs.
void useTextureFilter(Texture2D& texture, GLint filter);
// The linked program, compiled on first use; null when it fails to build (its
// compileLog then says why).
GLProgram* ensureProgram(ShaderProgram& program);
// The framebuffer of a render texture, created (cleared to transparent) on first use.
GLTarget* ensureTarget(RenderTexture& target);

}  // namespace stage::render
