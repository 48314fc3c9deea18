// render_queue.cpp: recording commands and building the ordered plan (no GL here).
// Depends on: stage/render_queue.h.
#include "stage/render_queue.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace stage::render {

RenderQueue::RenderQueue() { reset(); }

void RenderQueue::reset() {
  groups_.clear();
  groups_.emplace_back();
  open_.clear();
  vertices_.clear();
  customs_.clear();
  keepAlive_.clear();
}

bool RenderQueue::empty() const {
  return std::all_of(groups_.begin(), groups_.end(), [](const Group& g) { return g.commands.empty(); }) &&
         groups_.size() == 1;
}

void RenderQueue::addDraw(float globalZ, const DrawState& state, const Vertex* vertices, size_t count) {
  if (count == 0) return;
  Command c{Command::Kind::Draw, globalZ, state, vertices_.size(), count, 0};
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  if (state.texture) keepAlive_.emplace_back(state.texture);
  if (state.program) keepAlive_.emplace_back(state.program);
  if (state.program && state.texture) state.texture->keepWholeOnGpu();  // before any of the frame's plan is built
  current().commands.push_back(c);
}

void RenderQueue::addQuads(float globalZ, Texture2D* texture, const Quad* quads, size_t count, BlendFunc blend,
                           ShaderProgram* program) {
  static_assert(sizeof(Quad) == 4 * sizeof(Vertex), "a quad is four vertices in a row");
  DrawState state{Primitive::Quads, texture, program, blend, mask_};
  addDraw(globalZ, state, reinterpret_cast<const Vertex*>(quads), count * 4);
}

void RenderQueue::addTriangles(float globalZ, const Vertex* vertices, size_t count, BlendFunc blend) {
  DrawState state{Primitive::Triangles, nullptr, nullptr, blend, mask_};
  addDraw(globalZ, state, vertices, count - count % 3);
}

void RenderQueue::addCustom(float globalZ, std::function<void()> fn) {
  if (!fn) return;
  Command c{Command::Kind::Custom, globalZ, {}, 0, 0, customs_.size()};
  customs_.push_back(std::move(fn));
  current().commands.push_back(c);
}

void RenderQueue::beginTarget(RenderTexture* target, bool clear, Color4F clearColour) {
  Group& parent = current();
  float z = parent.commands.empty() ? 0.0f : parent.commands.back().z;
  size_t index = groups_.size();
  parent.commands.push_back(Command{Command::Kind::Group, z, {}, 0, 0, index});
  Group g;
  g.target.reset(target);
  g.clear = clear;
  g.clearColour = clearColour;
  groups_.push_back(std::move(g));  // `parent` is not used past this point
  open_.push_back(index);
}

bool RenderQueue::endTarget() {
  if (open_.empty()) return false;
  open_.pop_back();
  return true;
}

RenderPlan RenderQueue::takePlan(Size screenProjection) {
  RenderPlan plan;
  emitGroup(0, screenProjection, plan);
  plan.keepAlive = std::move(keepAlive_);
  std::vector<std::pair<RefPtr<RenderTexture>, bool>> stillOpen;
  for (size_t g : open_) stillOpen.emplace_back(groups_[g].target, false);
  reset();
  for (auto& [target, clear] : stillOpen) beginTarget(target.get(), clear, {});
  return plan;
}

namespace {

GpuVertex toClip(const Vertex& v, Size projection) {
  GpuVertex out;
  out.x = projection.width > 0 ? v.pos.x * 2.0f / projection.width - 1.0f : 0.0f;
  out.y = projection.height > 0 ? v.pos.y * 2.0f / projection.height - 1.0f : 0.0f;
  out.colour = v.colour;
  out.u = v.u;
  out.v = v.v;
  return out;
}

// Texture coordinates over the whole picture onto the part of it the renderer's copy
// holds (Texture2D::getGpuRect).
void onGpuRect(GpuVertex& v, const Texture2D& texture, const Rect& gpu) {
  if (gpu.origin == Vec2::ZERO && gpu.size == texture.getContentSize()) return;  // the whole picture
  v.u = (v.u * float(texture.getPixelsWide()) - gpu.origin.x) / gpu.size.width;
  v.v = (v.v * float(texture.getPixelsHigh()) - gpu.origin.y) / gpu.size.height;
}

// GL blend factors under which a source of (0, 0, 0, 0) leaves the destination as it was.
bool clearSourceKeepsDestination(BlendFunc blend) {
  constexpr uint32_t kOne = 1, kOneMinusSrcColour = 0x0301, kOneMinusSrcAlpha = 0x0303;
  return blend.dst == kOne || blend.dst == kOneMinusSrcColour || blend.dst == kOneMinusSrcAlpha;
}

// Whether a primitive of `n` vertices can change no pixel: wholly beyond one edge of the
// target (where GL would clip it all away), or, when `clearIsInvisible`, with every
// vertex colour (0, 0, 0, 0) (the standard program multiplies texels by it).
bool showsNothing(const Vertex* v, size_t n, Size projection, bool clearIsInvisible) {
  auto all = [&](auto test) { return std::all_of(v, v + n, test); };
  if (all([](const Vertex& p) { return p.pos.x < 0; }) || all([&](const Vertex& p) { return p.pos.x > projection.width; }) ||
      all([](const Vertex& p) { return p.pos.y < 0; }) || all([&](const Vertex& p) { return p.pos.y > projection.height; }))
    return true;
  return clearIsInvisible && all([](const Vertex& p) { return p.colour == Color4B{0, 0, 0, 0}; });
}

// Cuts a quad (bl, br, tl, tr) of a texture drawn with the standard program down to the
// texels that can show (Texture2D::getVisibleRect): fewer pixels to blend, the same
// picture. False when none can show. Kept whole: textures not measured yet, and quads
// that are not parallelograms of one colour whose texture coordinates follow their sides.
bool trimToVisibleTexels(Vertex* q, const Texture2D& texture) {
  const Rect* visible = texture.getVisibleRect();
  if (!visible) return true;
  if (visible->size.width <= 0 || visible->size.height <= 0) return false;
  const Vertex &bl = q[0], &br = q[1], &tl = q[2], &tr = q[3];
  if (!(bl.colour == br.colour && bl.colour == tl.colour && bl.colour == tr.colour)) return true;
  if (bl.v != br.v || tl.v != tr.v || bl.u != tl.u || br.u != tr.u) return true;
  const Vec2 ex = br.pos - bl.pos, ey = tl.pos - bl.pos, far = bl.pos + ex + ey;
  if (std::fabs(far.x - tr.pos.x) > 1e-3f || std::fabs(far.y - tr.pos.y) > 1e-3f) return true;
  const float du = br.u - bl.u, dv = tl.v - bl.v;
  if (du == 0 || dv == 0) return true;
  // The part [from, to] of the side where the texel coordinate lies within [lo, hi].
  auto part = [](float start, float span, float lo, float hi, float& from, float& to) {
    const float a = (lo - start) / span, b = (hi - start) / span;
    from = std::max(0.0f, std::min(a, b));
    to = std::min(1.0f, std::max(a, b));
  };
  const float tw = float(texture.getPixelsWide()), th = float(texture.getPixelsHigh());
  float s0, s1, t0, t1;
  part(bl.u * tw, du * tw, visible->getMinX(), visible->getMaxX(), s0, s1);
  part(bl.v * th, dv * th, visible->getMinY(), visible->getMaxY(), t0, t1);
  if (s0 >= s1 || t0 >= t1) return false;
  if (s0 == 0 && s1 == 1 && t0 == 0 && t1 == 1) return true;
  const Vertex origin = bl;
  auto at = [&](float s, float t) {
    Vertex v = origin;
    v.pos = origin.pos + ex * s + ey * t;
    v.u = origin.u + du * s;
    v.v = origin.v + dv * t;
    return v;
  };
  q[0] = at(s0, t0), q[1] = at(s1, t0), q[2] = at(s0, t1), q[3] = at(s1, t1);
  return true;
}

}  // namespace

void RenderQueue::emitGroup(size_t index, Size screenProjection, RenderPlan& plan) {
  const Group& group = groups_[index];
  RenderTexture* target = group.target.get();
  Size projection = target ? Size(float(target->getPixelsWide()), float(target->getPixelsHigh())) : screenProjection;
  auto bindThisTarget = [&](bool clear) {
    plan.ops.push_back({RenderPlan::Op::Kind::BindTarget, plan.targets.size()});
    plan.targets.push_back({target, clear, group.clearColour});
    if (target) plan.keepAlive.emplace_back(target);
  };
  bindThisTarget(group.clear);

  std::vector<const Command*> sorted;
  sorted.reserve(group.commands.size());
  for (const Command& c : group.commands) sorted.push_back(&c);
  std::stable_sort(sorted.begin(), sorted.end(), [](const Command* a, const Command* b) { return a->z < b->z; });

  bool batchOpen = false;  // the last op is a batch that the next draw may extend
  for (const Command* c : sorted) {
    switch (c->kind) {
      case Command::Kind::Draw: {
        // Primitives that cannot show are left out; a draw left empty changes no batch.
        const size_t stride = c->state.primitive == Primitive::Quads ? 4 : 3;
        const bool clearIsInvisible = !c->state.program && clearSourceKeepsDestination(c->state.blend);
        const bool trim = clearIsInvisible && c->state.primitive == Primitive::Quads && c->state.texture;
        // Asked of the first primitive that shows (asking settles a texture whose pixels are
        // on their way, and one drawn wholly off the target is never decoded).
        std::optional<Rect> gpuRect;
        for (size_t first = c->firstVertex; first + stride <= c->firstVertex + c->vertexCount; first += stride) {
          Vertex* primitive = &vertices_[first];
          if (showsNothing(primitive, stride, projection, clearIsInvisible)) continue;
          if (trim && !trimToVisibleTexels(primitive, *c->state.texture)) continue;
          if (batchOpen && plan.batches.back().state == c->state) {
            plan.batches.back().vertexCount += stride;
          } else {
            plan.ops.push_back({RenderPlan::Op::Kind::Batch, plan.batches.size()});
            plan.batches.push_back({c->state, plan.vertices.size(), stride});
            batchOpen = true;
          }
          if (c->state.texture && !gpuRect) gpuRect = c->state.texture->getGpuRect();
          for (size_t i = 0; i < stride; ++i) {
            plan.vertices.push_back(toClip(primitive[i], projection));
            if (c->state.texture) onGpuRect(plan.vertices.back(), *c->state.texture, *gpuRect);
          }
        }
        break;
      }
      case Command::Kind::Custom:
        plan.ops.push_back({RenderPlan::Op::Kind::Custom, plan.customs.size()});
        plan.customs.push_back({std::move(customs_[c->index])});
        batchOpen = false;
        break;
      case Command::Kind::Group:
        emitGroup(c->index, screenProjection, plan);
        bindThisTarget(false);  // back to this group's target
        batchOpen = false;
        break;
    }
  }
}

}  // namespace stage::render
