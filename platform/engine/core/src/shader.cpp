// shader.cpp: shader programs as data and the standard program's source.
// Holds: the position-texture-colour GLSL pair (vertices arrive in clip space),
//        ShaderProgram::create and the shared standard program.
// Depends on: shader.h, create.h.
#include "create.h"
#include "stage/shader.h"

namespace stage {

const char* ShaderProgram::standardVertexSource() {
  return R"(attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = a_position;
  v_fragmentColor = a_color;
  v_texCoord = a_texCoord;
}
)";
}

const char* ShaderProgram::standardFragmentSource() {
  return R"(precision mediump float;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main() {
  gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";
}

ShaderProgram* ShaderProgram::create(std::string vertexSource, std::string fragmentSource) {
  auto* p = new ShaderProgram();
  p->vertex_ = std::move(vertexSource);
  p->fragment_ = std::move(fragmentSource);
  return autoreleased(p);
}

ShaderProgram* ShaderProgram::standard() {
  static ShaderProgram* shared = [] {
    auto* p = new ShaderProgram();
    p->vertex_ = standardVertexSource();
    p->fragment_ = standardFragmentSource();
    return p;
  }();
  return shared;
}

}  // namespace stage
