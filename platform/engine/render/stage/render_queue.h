// render_queue.h: the GL-free half of the renderer — recording draw commands and turning
//        them into an ordered execution plan.
// Holds: ColorMask, DrawState (what a batch shares), RenderQueue (commands recorded per
//        render target, each target's commands sorted stably by global z) and RenderPlan
//        (target switches, batches of consecutive commands that share their state, custom
//        call-backs, and one vertex array already in clip space). Primitives that cannot
//        change a pixel are left out of the plan: those wholly beyond an edge of their
//        target, and clear ones (every vertex colour 0) drawn with the standard program and
//        a blend that keeps the destination under a clear source. Such quads of a
//        measured texture are also cut down to the texels that are not clear.
// Depends on: stage/renderer.h, stage/draw.h (RenderTexture), stage/ref.h (RefPtr).
#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "stage/renderer.h"
#include "stage/draw.h"

namespace stage::render {

struct ColorMask {
  bool r = true, g = true, b = true, a = true;
  constexpr bool operator==(const ColorMask&) const = default;
};

enum class Primitive { Quads, Triangles };

// Everything consecutive draws must agree on to be drawn with one GL call.
struct DrawState {
  Primitive primitive = Primitive::Quads;
  Texture2D* texture = nullptr;     // null for untextured triangles
  ShaderProgram* program = nullptr;  // null: the standard program
  BlendFunc blend;
  ColorMask mask;
  bool operator==(const DrawState&) const = default;
};

// A vertex as the GPU takes it: position in clip space, premultiplied colour, uv.
struct GpuVertex {
  float x = 0, y = 0;
  Color4B colour;
  float u = 0, v = 0;
};

struct RenderPlan {
  struct BindTarget {
    RenderTexture* target = nullptr;  // null: the screen
    bool clear = false;
    Color4F clearColour;
  };
  struct Batch {
    DrawState state;
    size_t firstVertex = 0, vertexCount = 0;  // quads: 4 vertices each
  };
  struct Custom {
    std::function<void()> fn;
  };
  struct Op {
    enum class Kind { BindTarget, Batch, Custom } kind;
    size_t index;  // into the vector of that kind
  };

  std::vector<Op> ops;
  std::vector<BindTarget> targets;
  std::vector<Batch> batches;
  std::vector<Custom> customs;
  std::vector<GpuVertex> vertices;
  // Keep what the commands point at alive until the plan has run.
  std::vector<RefPtr<Ref>> keepAlive;

  bool empty() const { return ops.empty(); }
};

// Records commands between flushes. Begin/end of a render target opens a nested group
// whose commands are sorted on their own; the group runs where it was begun, at the
// global z of the command queued just before it in its parent (0 when none).
class RenderQueue {
 public:
  RenderQueue();

  void addQuads(float globalZ, Texture2D* texture, const Quad* quads, size_t count, BlendFunc blend,
                ShaderProgram* program);
  void addTriangles(float globalZ, const Vertex* vertices, size_t count, BlendFunc blend);
  void addCustom(float globalZ, std::function<void()> fn);
  void beginTarget(RenderTexture* target, bool clear, Color4F clearColour);
  // False (nothing recorded) when no target is open.
  bool endTarget();
  void setColorMask(ColorMask mask) { mask_ = mask; }
  ColorMask colorMask() const { return mask_; }
  // The innermost open render target (null: the screen).
  RenderTexture* currentTarget() const { return open_.empty() ? nullptr : groups_[open_.back()].target.get(); }
  bool empty() const;

  // Hands over everything recorded as a plan and starts a new recording; targets still
  // open stay open (without a second clear). `screenProjection` is the size in points the screen shows.
  RenderPlan takePlan(Size screenProjection);

 private:
  struct Command {
    enum class Kind { Draw, Custom, Group } kind;
    float z = 0;
    DrawState state;
    size_t firstVertex = 0, vertexCount = 0;  // into vertices_
    size_t index = 0;                          // custom fn or group
  };
  struct Group {
    RefPtr<RenderTexture> target;  // null: the screen
    bool clear = false;
    Color4F clearColour;
    std::vector<Command> commands;
  };

  Group& current() { return groups_[open_.empty() ? 0 : open_.back()]; }
  void addDraw(float globalZ, const DrawState& state, const Vertex* vertices, size_t count);
  void emitGroup(size_t group, Size screenProjection, RenderPlan& plan);
  void reset();

  std::vector<Group> groups_;  // [0] is the root
  std::vector<size_t> open_;   // nested open targets, innermost last
  std::vector<Vertex> vertices_;
  std::vector<std::function<void()>> customs_;
  std::vector<RefPtr<Ref>> keepAlive_;
  ColorMask mask_;
};

}  // namespace stage::render
