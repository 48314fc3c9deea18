// renderer.h: what nodes ask of a renderer while they are visited.
// Holds: the vertex and quad types, and the abstract Renderer that queues draw commands
//        (sorted by global z, stable in visit order) and executes them at frame end or on
//        flush(). The GL implementation lives in the render library; the core and the
//        headless driver work without one.
// Depends on: types.h, texture.h, shader.h.
#pragma once
#include <cstddef>
#include <functional>

#include "stage/shader.h"
#include "stage/texture.h"
#include "stage/types.h"

namespace stage {

class RenderTexture;

struct Vertex {
  Vec2 pos;          // world (design) space
  Color4B colour;    // premultiplied
  float u = 0, v = 0;  // texture coordinates, v = 0 at the image's top row
};
struct Quad {
  Vertex bl, br, tl, tr;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Textured quads; `program` null means the standard program.
  virtual void drawQuads(float globalZ, Texture2D* texture, const Quad* quads, size_t count,
                         BlendFunc blend, ShaderProgram* program) = 0;
  // Untextured triangles (draw nodes), three vertices each.
  virtual void drawTriangles(float globalZ, const Vertex* vertices, size_t count, BlendFunc blend) = 0;
  // A call-back run in order with the draw commands.
  virtual void addCustomCommand(float globalZ, std::function<void()> fn) = 0;
  // Redirects the following commands into a render texture (projection = its size in
  // points), optionally clearing it; endTarget returns to the previous target.
  virtual void beginTarget(RenderTexture* target, bool clear, Color4F clearColour) = 0;
  virtual void endTarget() = 0;
  // Queued colour-write mask for the following commands.
  virtual void setColorMask(bool r, bool g, bool b, bool a) = 0;
  // Executes everything queued so far, now.
  virtual void flush() = 0;
  // Makes the texture's GPU copy now, as its first draw would (a held hand-over uploads the
  // incoming scene's pictures ahead of its first frame). The bytes uploaded now (0 when the
  // copy was current, or for a renderer without copies).
  virtual size_t prepareTexture(Texture2D& texture) {
    (void)texture;
    return 0;
  }
};

}  // namespace stage
