// gl_resources.cpp: creating, refreshing and deleting the renderer's GL objects.
// Holds: texture uploads (the part of the picture Texture2D::getGpuRect names; one texel
//        for a picture of one colour; a whole picture from its stored texels and clear
//        bands, with no whole-size copy in memory), programs, targets. No question that
//        waits on the GPU is asked in a frame but a program's link status, once per
//        program; the error checks are on where kGLChecks is.
// Depends on: gl_resources.h, stage/log.h.
#include "gl_resources.h"

#include <algorithm>
#include <vector>

#include "stage/cost_meter.h"
#include "stage/log.h"

namespace stage::render {

namespace {
unsigned liveGeneration = 0;
unsigned lastGeneration = 0;
GLint textureLimit = 0;  // 0: not asked yet

// The record of a texture that is not drawn, standing until its pixels change.
GLuint notDrawn(Texture2D& texture) {
  auto empty = std::make_unique<GLTexture>();
  empty->version = texture.getVersion();
  texture.gpu = std::move(empty);
  return 0;
}

GLuint compileShader(GLenum kind, const std::string& source) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

// What the compiler said of a shader that failed ("" when it compiled): asked only once
// the program's link has failed, since each question waits on the GPU.
std::string compileLogOf(GLuint shader, const char* what) {
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return "";
  char buffer[1024] = {};
  glGetShaderInfoLog(shader, sizeof buffer - 1, nullptr, buffer);
  return std::string(what) + ": " + buffer;
}

// GLSL ES fragment shaders must name a default float precision; files written for the
// engine often leave it out, so give them mediump (after a #version line if any).
std::string withDefaultPrecision(const std::string& source) {
  if (source.find("precision") != std::string::npos) return source;
  const std::string line = "precision mediump float;\n";
  size_t start = source.find_first_not_of(" \t\r\n");
  if (start != std::string::npos && source.compare(start, 8, "#version") == 0) {
    size_t eol = source.find('\n', start);
    // Without a newline, `eol + 1` would wrap to 0 and put the precision line ahead of #version,
    // which GLSL requires to come first.
    if (eol == std::string::npos) return source + "\n" + line;
    // For "#version 100\nvoid main..." `eol` is 12, so the precision line goes in at index 13, the
    // start of the second line.
    return source.substr(0, eol + 1) + line + source.substr(eol + 1);
  }
  return line + source;
}

// Clears the texels of the bound w x h texture outside `stored`, a band of rows at a time
// from one small buffer of clear texels.
void uploadClearAround(const StoredTexels& stored, int w, int h) {
  constexpr size_t kBufferBytes = 256 * 1024;
  static const std::vector<uint8_t> clear(kBufferBytes, 0);
  auto clearRect = [&](int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const int rows = std::max(1, int(kBufferBytes / (size_t(width) * 4)));
    for (int top = y; top < y + height; top += rows)
      glTexSubImage2D(GL_TEXTURE_2D, 0, x, top, width, std::min(rows, y + height - top), GL_RGBA, GL_UNSIGNED_BYTE,
                      clear.data());
  };
  clearRect(0, 0, w, stored.y);
  clearRect(0, stored.y + stored.height, w, h - stored.y - stored.height);
  clearRect(0, stored.y, stored.x, stored.height);
  clearRect(stored.x + stored.width, stored.y, w - stored.x - stored.width, stored.height);
}

}  // namespace

void learnContextLimits() { glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureLimit); }
int maxTextureSize() { return textureLimit; }

unsigned liveContextGeneration() { return liveGeneration; }
void setLiveContextGeneration(unsigned generation) { liveGeneration = generation; }
unsigned startContextGeneration() {
  liveGeneration = ++lastGeneration;
  learnContextLimits();
  return liveGeneration;
}

GLTexture::~GLTexture() {
  // A name from an earlier context may by now belong to another object in the live one, so a stale
  // record goes without a GL call.
  if (live() && name) glDeleteTextures(1, &name);
}

GLProgram::~GLProgram() {
  if (live() && name) glDeleteProgram(name);
}

GLint GLProgram::uniformLocation(const std::string& uniform) {
  auto it = uniformLocations.find(uniform);
  if (it != uniformLocations.end()) return it->second;
  GLint location = glGetUniformLocation(name, uniform.c_str());
  // A location of -1 is kept too, so a uniform the program lacks is looked up only once. Locations
  // stay fixed after linking, so entries never go stale.
  uniformLocations.emplace(uniform, location);
  return location;
}

GLTarget::~GLTarget() {
  if (!live()) return;
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  if (texture) glDeleteTextures(1, &texture);
}

GLuint ensureTexture(Texture2D& texture, size_t* uploaded) {
  if (uploaded) *uploaded = 0;
  auto* gl = dynamic_cast<GLTexture*>(texture.gpu.get());
  if (gl && gl->live() && gl->version == texture.getVersion() && gl->part == texture.getGpuRect()) return gl->name;
  ScopedCost cost(CostKind::Upload);

  const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
  const StoredTexels& stored = texture.getStoredRect();
  if (w <= 0 || h <= 0 || texture.getPixels().size() != size_t(stored.width) * size_t(stored.height) * 4) {
    // Said once per version: the empty record stands until the pixels change.
    STAGE_WARN("texture '%s' has %zu bytes for %d x %d pixels; not drawn", texture.getPath().c_str(),
               texture.getPixels().size(), w, h);
    return notDrawn(texture);
  }
  const Rect gpu = texture.getGpuRect();
  // The stored texels are what the copy holds (the whole picture, a mostly clear one's part
  // that is not clear, or the one texel of a picture of one colour, which gives every sample
  // that colour); else the copy is the whole picture, the stored texels in clear bands.
  const bool storedOnly = stored.oneColour || texture.isStoredWhole() || gpu != Rect(0, 0, float(w), float(h));
  const int copyW = storedOnly ? stored.width : w, copyH = storedOnly ? stored.height : h;
  if (textureLimit > 0 && std::max(copyW, copyH) > textureLimit) {
    // Checked here, since no GL error is asked for after the upload in a release web build.
    STAGE_WARN("texture '%s' (%d x %d) is larger than this GL allows (%d); not drawn", texture.getPath().c_str(), copyW,
               copyH, int(textureLimit));
    return notDrawn(texture);
  }
  if (!gl || !gl->live()) {
    auto fresh = std::make_unique<GLTexture>();
    gl = fresh.get();
    texture.gpu = std::move(fresh);
  }
  if (!gl->name) {
    glGenTextures(1, &gl->name);
    glBindTexture(GL_TEXTURE_2D, gl->name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else {
    glBindTexture(GL_TEXTURE_2D, gl->name);
  }
  clearGLErrors();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (storedOnly) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, stored.width, stored.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.getPixels().data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    uploadClearAround(stored, w, h);
    glTexSubImage2D(GL_TEXTURE_2D, 0, stored.x, stored.y, stored.width, stored.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    texture.getPixels().data());
  }
  gl->version = texture.getVersion();
  gl->part = gpu;
  if (uploaded) *uploaded = size_t(copyW) * size_t(copyH) * 4;
  if (glFailed()) STAGE_WARN("texture '%s' (%d x %d) failed to upload", texture.getPath().c_str(), w, h);
  texture.measureVisibleRect();
  texture.releaseReloadablePixels();  // GL holds its copy; a file can give them again
  return gl->name;
}

void useTextureFilter(Texture2D& texture, GLint filter) {
  auto* gl = dynamic_cast<GLTexture*>(texture.gpu.get());
  // The recorded filter starts as GL_LINEAR, matching what ensureTexture sets on a new name, so
  // the first linear request costs no GL call.
  if (!gl || !gl->name || gl->filter == filter) return;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  gl->filter = filter;
}

GLProgram* ensureProgram(ShaderProgram& program) {
  auto* gl = dynamic_cast<GLProgram*>(program.gpu.get());
  if (gl && gl->live()) return gl->failed ? nullptr : gl;

  auto fresh = std::make_unique<GLProgram>();
  gl = fresh.get();
  program.gpu = std::move(fresh);
  // A shader that does not compile fails the link: the link status is the one question
  // asked of a program that builds (it waits on the GPU, once per program).
  GLuint vs = compileShader(GL_VERTEX_SHADER, program.vertexSource());
  GLuint fs = compileShader(GL_FRAGMENT_SHADER, withDefaultPrecision(program.fragmentSource()));
  GLuint name = glCreateProgram();
  glAttachShader(name, vs);
  glAttachShader(name, fs);
  for (const auto& [attribute, location] : program.getAttribLocations())
    glBindAttribLocation(name, GLuint(location), attribute.c_str());
  glLinkProgram(name);
  GLint ok = GL_FALSE;
  glGetProgramiv(name, GL_LINK_STATUS, &ok);
  std::string log;
  if (ok) {
    gl->name = name;
  } else {
    log = compileLogOf(vs, "vertex shader") + compileLogOf(fs, "fragment shader");
    if (log.empty()) {
      char buffer[1024] = {};
      glGetProgramInfoLog(name, sizeof buffer - 1, nullptr, buffer);
      log = std::string("link: ") + buffer;
    }
    glDeleteProgram(name);
  }
  glDeleteShader(vs);
  glDeleteShader(fs);
  if (!gl->name) {
    gl->failed = true;
    program.compileLog = log;
    STAGE_WARN("shader program failed to build, drawing with the standard program: %s", log.c_str());
    return nullptr;
  }
  program.compileLog.clear();
  gl->sampler = glGetUniformLocation(gl->name, "CC_Texture0");
  return gl;
}

GLTarget* ensureTarget(RenderTexture& target) {
  auto* gl = dynamic_cast<GLTarget*>(target.gpu.get());
  int w = target.getPixelsWide(), h = target.getPixelsHigh();
  if (gl && gl->live() && gl->width == w && gl->height == h) return gl->framebuffer ? gl : nullptr;

  auto fresh = std::make_unique<GLTarget>();
  gl = fresh.get();
  target.gpu = std::move(fresh);
  gl->width = w;
  gl->height = h;
  if (w <= 0 || h <= 0) {
    STAGE_WARN("render texture of %d x %d pixels cannot be drawn into", w, h);
    return nullptr;
  }
  GLint previousFramebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
  glGenTextures(1, &gl->texture);
  glBindTexture(GL_TEXTURE_2D, gl->texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &gl->framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, gl->framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl->texture, 0);
  // A colour texture of a size the context allows is always complete in GL ES 2 and WebGL;
  // the status (which waits on the GPU) is asked where the GL checks are on.
  bool complete = (textureLimit <= 0 || std::max(w, h) <= textureLimit) &&
                  (!kGLChecks || glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE);
  if (complete) {
    glViewport(0, 0, w, h);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer));
  if (!complete) {
    STAGE_WARN("render texture of %d x %d pixels: framebuffer incomplete", w, h);
    glDeleteFramebuffers(1, &gl->framebuffer);
    glDeleteTextures(1, &gl->texture);
    gl->framebuffer = gl->texture = 0;
    return nullptr;
  }
  return gl;
}

}  // namespace stage::render
