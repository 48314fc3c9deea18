// gl_renderer.cpp: recording through RenderQueue and executing plans with GL ES 2.
// The executor keeps a small cache of bound GL state; custom commands may touch GL
// themselves (or flush again), so the cache is forgotten and the target re-bound after each.
// Depends on: stage/gl_renderer.h, gl_resources.h, stage/director.h, stage/log.h.
#include "stage/gl_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "gl_resources.h"
#include "stage/director.h"
#include "stage/log.h"

namespace stage {

using render::GpuVertex;
using render::Primitive;
using render::RenderPlan;

namespace {

// OpenGL ES 2 promises only 16-bit element indices, so execute() splits a larger batch into
// several calls.
constexpr size_t kMaxQuadsPerCall = 16384;  // 4 vertices each: 16-bit indices reach 65535

// pointAt() feeds vertex data to these fixed slots, so every program drawn with must have its
// attributes at the same numbers.
enum Attribute : GLuint { kPosition = 0, kColour = 1, kTexCoord = 2 };

std::vector<uint8_t> readRows(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
  render::clearGLErrors();  // only this read's errors count
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (render::glFailed()) {
    STAGE_WARN("reading %d x %d pixels at (%d, %d) failed", width, height, x, y);
    return {};
  }
  // GL's rows run bottom-to-top; images run top-to-bottom.
  size_t stride = size_t(width) * 4;
  std::vector<uint8_t> row(stride);
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = pixels.data() + size_t(top) * stride;
    uint8_t* b = pixels.data() + size_t(bottom) * stride;
    std::copy(a, a + stride, row.data());
    std::copy(b, b + stride, a);
    std::copy(row.data(), row.data() + stride, b);
  }
  return pixels;
}

// Whether every quad of the batch shows its texels one to one on whole pixels (unturned,
// unscaled, perhaps mirrored). There nearest sampling gives what linear sampling would, and
// the software rasteriser does it in about half the time — a full-screen background at
// the design size is the most common such draw.
bool texelExact(const RenderPlan& plan, const RenderPlan::Batch& batch, const Rect& viewport, const Texture2D& texture) {
  constexpr float kSlack = 0.01f;  // pixels; leaves linear weights within 1 % of nearest
  const Rect gpu = texture.getGpuRect();  // the texture coordinates are over this part
  const float tw = gpu.size.width, th = gpu.size.height;
  auto pixel = [&](const GpuVertex& v) {
    return Vec2((v.x + 1) * 0.5f * viewport.size.width + viewport.origin.x,
                (v.y + 1) * 0.5f * viewport.size.height + viewport.origin.y);
  };
  auto whole = [&](float f) { return std::fabs(f - std::round(f)) < kSlack; };
  auto same = [&](float a, float b) { return std::fabs(a - b) < kSlack; };
  for (size_t first = batch.firstVertex; first < batch.firstVertex + batch.vertexCount; first += 4) {
    const GpuVertex& bl = plan.vertices[first];
    const GpuVertex& br = plan.vertices[first + 1];
    const GpuVertex& tl = plan.vertices[first + 2];
    Vec2 pbl = pixel(bl), pbr = pixel(br), ptl = pixel(tl);
    if (!same(pbl.y, pbr.y) || !same(pbl.x, ptl.x)) return false;  // turned
    if (!whole(pbl.x) || !whole(pbl.y) || !whole(pbr.x) || !whole(ptl.y)) return false;
    if (!same(std::fabs(pbr.x - pbl.x), std::fabs((br.u - bl.u) * tw))) return false;  // scaled
    if (!same(std::fabs(ptl.y - pbl.y), std::fabs((bl.v - tl.v) * th))) return false;
    if (!whole(bl.u * tw) || !whole(bl.v * th)) return false;  // between texels
  }
  return true;
}

}  // namespace

std::vector<uint8_t> readTargetPixels(int x, int y, int width, int height) { return readRows(x, y, width, height); }

// GL objects the renderer owns, and the state it last bound.
struct GLRenderer::Executor {
  unsigned generation = render::liveContextGeneration();
  GLuint vertexBuffer = 0, indexBuffer = 0, whiteTexture = 0;
  // Compared by address only and never followed, since a plan lives no longer than its flush.
  const RenderPlan* uploaded = nullptr;  // whose vertices the buffer holds
  unsigned uploads = 0;
  // Bound state; `known` false after a custom command.
  bool known = false;
  GLuint texture = 0;
  BlendFunc blend;
  render::ColorMask mask;
  // SIZE_MAX stands for "attribute pointers not set", a value no batch starts at.
  size_t pointerBase = SIZE_MAX;

  // Makes GL calls, so the context must be current. The index pattern is written once and serves
  // every quad batch.
  Executor() {
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    std::vector<GLushort> indices(kMaxQuadsPerCall * 6);
    for (size_t q = 0; q < kMaxQuadsPerCall; ++q) {
      // Quad 1 has base 4 and gives 4, 5, 6 and 6, 5, 7: two triangles sharing the diagonal. The
      // last quad has base 65532 and ends at 65535, which still fits GLushort.
      GLushort base = GLushort(q * 4);  // bl, br, tl, tr
      GLushort quad[6] = {base, GLushort(base + 1), GLushort(base + 2), GLushort(base + 2), GLushort(base + 1),
                          GLushort(base + 3)};
      std::copy(quad, quad + 6, indices.begin() + ptrdiff_t(q * 6));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)), indices.data(), GL_STATIC_DRAW);
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    // GL's default minifying filter expects mipmaps; without them the texture would be incomplete
    // and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  }
  ~Executor() {
    // GL names are plain numbers within a context, so deleting them while another context is live
    // could destroy unrelated objects that have the same numbers there.
    if (render::liveContextGeneration() != generation) return;  // its context is gone, and its names with it
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteTextures(1, &whiteTexture);
  }
  // The remembered values stay but no longer count: with `known` false, each use function calls GL
  // again. Call this after anything that may change GL state behind the cache.
  void forget() {
    known = false;
    pointerBase = SIZE_MAX;
  }
  // Replaces the buffer's whole contents, so it holds one plan at a time; a flush made inside a
  // custom command overwrites the outer plan's vertices.
  void upload(const RenderPlan& plan) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(plan.vertices.size() * sizeof(GpuVertex)), plan.vertices.data(),
                 GL_STREAM_DRAW);
    uploaded = &plan;
    ++uploads;
    pointerBase = SIZE_MAX;
  }
  // The indices always count from 0 and ES 2 draws have no base vertex, so a later range is
  // reached by moving the attribute pointers to its first vertex.
  void pointAt(size_t firstVertex) {
    if (known && pointerBase == firstVertex) return;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // While an array buffer is bound, GL takes the pointer argument as a byte offset into that
    // buffer.
    auto at = [&](size_t member) { return reinterpret_cast<const void*>(firstVertex * sizeof(GpuVertex) + member); };
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColour);
    glEnableVertexAttribArray(kTexCoord);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), at(offsetof(GpuVertex, x)));
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), at(offsetof(GpuVertex, colour)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), at(offsetof(GpuVertex, u)));
    pointerBase = firstVertex;
  }
  void useBlend(BlendFunc b) {
    if (known && blend == b) return;
    if (b == BlendFunc::DISABLE) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      glBlendFunc(GLenum(b.src), GLenum(b.dst));
    }
    blend = b;
  }
  void useMask(render::ColorMask m) {
    if (known && mask == m) return;
    glColorMask(m.r, m.g, m.b, m.a);
    mask = m;
  }
  void useTexture(GLuint name) {
    if (known && texture == name) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    texture = name;
  }
};

namespace {

// The program a batch draws with, its uniforms applied; null when none can be built.
render::GLProgram* useProgram(ShaderProgram* requested) {
  ShaderProgram* program = requested ? requested : ShaderProgram::standard();
  render::GLProgram* gl = program ? render::ensureProgram(*program) : nullptr;
  if (!gl && program != ShaderProgram::standard()) {
    program = ShaderProgram::standard();
    gl = render::ensureProgram(*program);
  }
  if (!gl) return nullptr;
  glUseProgram(gl->name);
  if (gl->sampler >= 0) glUniform1i(gl->sampler, 0);
  for (const auto& [name, value] : program->getUniforms()) {
    GLint location = gl->uniformLocation(name);
    // GL gives -1 for a uniform the linked program does not use; such a value is skipped.
    if (location < 0) continue;
    if (auto* i = std::get_if<int>(&value)) glUniform1i(location, *i);
    else if (auto* f = std::get_if<float>(&value)) glUniform1f(location, *f);
    else if (auto* v = std::get_if<Vec2>(&value)) glUniform2f(location, v->x, v->y);
  }
  return gl;
}

}  // namespace

// The context must already be current, because creating the executor makes GL objects at once.
GLRenderer::GLRenderer(int framebufferWidth, int framebufferHeight)
    : executor_(std::make_unique<Executor>()), fbWidth_(framebufferWidth), fbHeight_(framebufferHeight) {}

// Unregisters only itself, so a renderer installed in the meantime stays in place.
GLRenderer::~GLRenderer() {
  if (Director::getInstance()->getRenderer() == this) Director::getInstance()->setRenderer(nullptr);
}

// Null when the director has no renderer or one of another kind.
GLRenderer* GLRenderer::current() { return dynamic_cast<GLRenderer*>(Director::getInstance()->getRenderer()); }

// Only records; GL is reached at the next flush. Refusing a null texture here matters later, as
// execute() dereferences the texture of every quad batch.
void GLRenderer::drawQuads(float globalZ, Texture2D* texture, const Quad* quads, size_t count, BlendFunc blend,
                           ShaderProgram* program) {
  if (!texture || !quads || count == 0) return;
  queue_.addQuads(globalZ, texture, quads, count, blend, program);
}

void GLRenderer::drawTriangles(float globalZ, const Vertex* vertices, size_t count, BlendFunc blend) {
  if (!vertices) return;
  queue_.addTriangles(globalZ, vertices, count, blend);
}

void GLRenderer::addCustomCommand(float globalZ, std::function<void()> fn) { queue_.addCustom(globalZ, std::move(fn)); }

void GLRenderer::beginTarget(RenderTexture* target, bool clear, Color4F clearColour) {
  // In a recorded target a null pointer means the screen, so a null argument is refused rather
  // than queued.
  if (!target) {
    STAGE_WARN("beginTarget without a render texture: drawing stays where it was");
    return;
  }
  queue_.beginTarget(target, clear, clearColour);
}

void GLRenderer::endTarget() {
  if (!queue_.endTarget()) STAGE_WARN("endTarget without a matching beginTarget: ignored");
}

void GLRenderer::setColorMask(bool r, bool g, bool b, bool a) { queue_.setColorMask({r, g, b, a}); }

// Without a view, one unit is one framebuffer pixel.
Size GLRenderer::screenProjection() const {
  GLView* view = Director::getInstance()->getOpenGLView();
  if (view) return view->getDesignResolutionSize();
  return Size(float(fbWidth_), float(fbHeight_));
}

void GLRenderer::flush() {
  if (queue_.empty()) return;
  render::RenderPlan plan = queue_.takePlan(screenProjection());
  execute(plan);
  // Handed to the GPU now rather than at the swap, so what follows the draw in the frame
  // (the end-of-frame image slices) sees what drawing cost: a software rasteriser draws here.
  glFlush();
}

// After a flush (the executor forgets its bound state at the end of each plan).
size_t GLRenderer::prepareTexture(Texture2D& texture) {
  size_t bytes = 0;
  render::ensureTexture(texture, &bytes);
  return bytes;
}

void GLRenderer::execute(RenderPlan& plan) {
  // The context was renewed: the buffers and the white texture are made again in it.
  if (executor_->generation != render::liveContextGeneration()) executor_ = std::make_unique<Executor>();
  Executor& ex = *executor_;
  Stats stats;
  stats.batches = plan.batches.size();
  stats.vertices = plan.vertices.size();
  ex.forget();
  if (!plan.vertices.empty()) ex.upload(plan);

  // Where the screen's design area lands, in pixels: the view's viewport, scaled to the
  // real frame buffer in case the view's frame size lags behind it.
  Rect screenViewport(0, 0, float(fbWidth_), float(fbHeight_));
  if (GLView* view = Director::getInstance()->getOpenGLView()) {
    Rect vp = view->getViewPortRect();
    Size frame = view->getFrameSize();
    if (!vp.isEmpty() && frame.width > 0 && frame.height > 0) {
      float sx = float(fbWidth_) / frame.width, sy = float(fbHeight_) / frame.height;
      screenViewport = Rect(vp.origin.x * sx, vp.origin.y * sy, vp.size.width * sx, vp.size.height * sy);
    }
  }

  const RenderPlan::BindTarget* bound = nullptr;
  bool drawable = true;  // false while the bound target cannot be drawn into
  Rect viewport;         // of the bound target, in pixels
  auto bind = [&](const RenderPlan::BindTarget& t) {
    bound = &t;
    drawable = true;
    viewport = screenViewport;
    ex.forget();  // making a target's framebuffer binds and sets state of its own
    if (t.target) {
      render::GLTarget* gl = render::ensureTarget(*t.target);
      if (!gl) {
        drawable = false;
        return;
      }
      glBindFramebuffer(GL_FRAMEBUFFER, gl->framebuffer);
      glViewport(0, 0, gl->width, gl->height);
      viewport = Rect(0, 0, float(gl->width), float(gl->height));
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(GLint(std::lround(screenViewport.origin.x)), GLint(std::lround(screenViewport.origin.y)),
                 GLsizei(std::lround(screenViewport.size.width)), GLsizei(std::lround(screenViewport.size.height)));
    }
  };

  for (const RenderPlan::Op& op : plan.ops) {
    switch (op.kind) {
      case RenderPlan::Op::Kind::BindTarget: {
        const RenderPlan::BindTarget& t = plan.targets[op.index];
        bind(t);
        if (drawable && t.clear) {
          ex.useMask({});
          glClearColor(t.clearColour.r, t.clearColour.g, t.clearColour.b, t.clearColour.a);
          glClear(GL_COLOR_BUFFER_BIT);
        }
        break;
      }
      case RenderPlan::Op::Kind::Batch: {
        const RenderPlan::Batch& batch = plan.batches[op.index];
        if (!drawable) break;
        GLuint texture = ex.whiteTexture;
        if (batch.state.texture) {
          texture = render::ensureTexture(*batch.state.texture);
          if (!texture) break;
        }
        render::GLProgram* program = useProgram(batch.state.program);
        if (!program) {
          STAGE_ERROR("no shader program can be built; nothing is drawn");
          break;
        }
        if (ex.uploaded != &plan) ex.upload(plan);
        ex.useTexture(texture);
        if (batch.state.primitive == Primitive::Quads)
          render::useTextureFilter(*batch.state.texture,
                                   texelExact(plan, batch, viewport, *batch.state.texture) ? GL_NEAREST : GL_LINEAR);
        ex.useBlend(batch.state.blend);
        ex.useMask(batch.state.mask);
        if (batch.state.primitive == Primitive::Triangles) {
          ex.pointAt(batch.firstVertex);
          glDrawArrays(GL_TRIANGLES, 0, GLsizei(batch.vertexCount));
          ++stats.drawCalls;
        } else {
          size_t quads = batch.vertexCount / 4;
          for (size_t done = 0; done < quads; done += kMaxQuadsPerCall) {
            size_t n = std::min(kMaxQuadsPerCall, quads - done);
            ex.pointAt(batch.firstVertex + done * 4);
            glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_SHORT, nullptr);
            ++stats.drawCalls;
          }
        }
        ex.known = true;
        break;
      }
      case RenderPlan::Op::Kind::Custom: {
        plan.customs[op.index].fn();
        ex.forget();
        if (bound) bind(*bound);
        break;
      }
    }
  }
  ex.forget();
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  stats_ = stats;
}

void GLRenderer::setFramebufferSize(int width, int height) {
  fbWidth_ = width;
  fbHeight_ = height;
}

void GLRenderer::beginFrame() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, fbWidth_, fbHeight_);
  // Must come before the clear, which would otherwise leave masked channels untouched.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);  // nothing draws with depth or stencil
  executor_->forget();
}

void GLRenderer::endFrame() {
  // Draws what is still queued first, so that the tasks see the finished picture.
  flush();
  ++frames_;
  std::vector<std::function<void()>> tasks;
  // Emptying the member before the loop lets a task call atEndOfFrame() again: the new task waits
  // for the next frame, and the vector being walked does not change.
  tasks.swap(endOfFrame_);
  for (auto& task : tasks) {
    // Repeated for each task, as the one before may have left another framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    task();
  }
  executor_->forget();
}

// Each task runs once. An empty function is dropped, since calling it would throw.
void GLRenderer::atEndOfFrame(std::function<void()> task) {
  if (task) endOfFrame_.push_back(std::move(task));
}

// Call it before the buffers are swapped, for instance from an atEndOfFrame() task, because a swap
// may leave the back buffer undefined. The screen stays bound afterwards.
std::vector<uint8_t> GLRenderer::readScreenPixels() const {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return readRows(0, 0, fbWidth_, fbHeight_);
}

}  // namespace stage
