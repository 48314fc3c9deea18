// shader.h: a shader program as data, compiled by the renderer on first use.
// Holds: ShaderProgram — vertex and fragment GLSL source, attribute locations and named
//        int / float / vec2 uniforms.
// Depends on: ref.h, types.h, texture.h (GpuResource).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "stage/texture.h"

namespace stage {

class ShaderProgram : public Ref {
 public:
  // The engine's standard position-texture-colour vertex shader, without a
  // model-view-projection matrix (vertices arrive in clip space from the renderer).
  static const char* standardVertexSource();
  static const char* standardFragmentSource();
  // Attributes: a_position (0), a_color (1), a_texCoord (2); varyings v_fragmentColor,
  // v_texCoord; sampler CC_Texture0.
  static ShaderProgram* create(std::string vertexSource, std::string fragmentSource);  // autoreleased
  static ShaderProgram* standard();  // shared, never released

  using Uniform = std::variant<int, float, Vec2>;
  void setUniform(const std::string& name, Uniform value) { uniforms_[name] = value; }
  const std::map<std::string, Uniform>& getUniforms() const { return uniforms_; }
  void bindAttribLocation(const std::string& name, int location) { attribs_[name] = location; }
  const std::map<std::string, int>& getAttribLocations() const { return attribs_; }
  const std::string& vertexSource() const { return vertex_; }
  const std::string& fragmentSource() const { return fragment_; }

  std::unique_ptr<GpuResource> gpu;  // compiled program, owned by the renderer
  std::string compileLog;             // set by the renderer when compilation fails

 private:
  ShaderProgram() = default;
  std::string vertex_, fragment_;
  std::map<std::string, Uniform> uniforms_;
  std::map<std::string, int> attribs_{{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}};
};

}  // namespace stage
