// gl_renderer.h: the OpenGL ES 2.0 renderer.
// Holds: GLRenderer — records the commands nodes queue while the tree is visited
//        (RenderQueue), executes them on flush() or at the end of a frame, batching
//        consecutive quads that share texture, blend, program and colour mask; frame
//        boundaries (clear, end-of-frame work such as screen captures) and the frame-buffer
//        size; and readTargetPixels for custom commands that read back what is drawn.
// Depends on: stage/renderer.h, stage/render_queue.h. Needs a current GL ES 2 context
//        (GLContext) while it lives.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/render_queue.h"
#include "stage/renderer.h"

namespace stage {

class GLRenderer : public Renderer {
 public:
  // Needs a current context; takes the frame-buffer size in pixels.
  GLRenderer(int framebufferWidth, int framebufferHeight);
  ~GLRenderer() override;
  GLRenderer(const GLRenderer&) = delete;
  GLRenderer& operator=(const GLRenderer&) = delete;

  // The director's renderer when it is a GLRenderer, else null.
  static GLRenderer* current();

  // --- Renderer ------------------------------------------------------------------
  void drawQuads(float globalZ, Texture2D* texture, const Quad* quads, size_t count, BlendFunc blend,
                 ShaderProgram* program) override;
  void drawTriangles(float globalZ, const Vertex* vertices, size_t count, BlendFunc blend) override;
  void addCustomCommand(float globalZ, std::function<void()> fn) override;
  void beginTarget(RenderTexture* target, bool clear, Color4F clearColour) override;
  void endTarget() override;
  void setColorMask(bool r, bool g, bool b, bool a) override;
  void flush() override;
  size_t prepareTexture(Texture2D& texture) override;

  // --- frames --------------------------------------------------------------------
  void setFramebufferSize(int width, int height);
  int framebufferWidth() const { return fbWidth_; }
  int framebufferHeight() const { return fbHeight_; }
  // Clears the screen to opaque black (the hosts call it before the director's frame).
  void beginFrame();
  // Executes what is still queued, then runs the end-of-frame tasks (captures), each once.
  void endFrame();
  // A task run once at the end of the next frame, with the frame complete in the screen's
  // frame buffer (bound while it runs).
  void atEndOfFrame(std::function<void()> task);
  unsigned framesRendered() const { return frames_; }

  // The screen's pixels now (RGBA, rows top-to-bottom), frame-buffer size.
  std::vector<uint8_t> readScreenPixels() const;

  // Statistics of the last flush, for tests and benchmarks.
  struct Stats {
    size_t drawCalls = 0, batches = 0, vertices = 0;
  };
  const Stats& lastFlushStats() const { return stats_; }

 private:
  struct Executor;
  void execute(render::RenderPlan& plan);
  Size screenProjection() const;

  render::RenderQueue queue_;
  std::unique_ptr<Executor> executor_;
  std::vector<std::function<void()>> endOfFrame_;
  int fbWidth_ = 0, fbHeight_ = 0;
  unsigned frames_ = 0;
  Stats stats_;
};

// Reads a rectangle of whatever frame buffer is bound now (the screen, or the render
// texture a custom command runs in): pixels from the lower-left corner, RGBA, rows
// top-to-bottom. For custom commands that look at what has been drawn so far.
std::vector<uint8_t> readTargetPixels(int x, int y, int width, int height);

}  // namespace stage
