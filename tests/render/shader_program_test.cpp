// shader_program_test.cpp: custom shader programs from files — compiled on first use,
// named int / float / vec2 uniforms applied, a broken program falls back to the standard
// one with its log kept, and the game's own blur shader builds.
// Depends on: render_fixture.h, stage/file_utils.h, stage/log.h, stage/shader.h.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "render_fixture.h"
#include "stage/file_utils.h"
#include "stage/log.h"
#include "stage/shader.h"

using namespace render_test;
using stage::Color4B;

namespace {

// Written without a precision line, as shader files for the engine often are.
constexpr const char* kUniformShader = R"(varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform int u_red;
uniform float u_green;
uniform vec2 u_blueAlpha;
void main() {
  float coverage = texture2D(CC_Texture0, v_texCoord).a;
  gl_FragColor = vec4(float(u_red) / 255.0, u_green, u_blueAlpha.x, u_blueAlpha.y) * coverage;
}
)";

std::string writeFile(const std::string& name, const std::string& text) {
  // Per process, so runs side by side (two builds, two checkouts) never share a file; the
  // folder goes when the process ends.
  static const struct Folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kestrawin-render-tests-" + std::to_string(::getpid()));
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } folder;
  const std::filesystem::path& dir = folder.path;
  std::filesystem::create_directories(dir);
  std::filesystem::path path = dir / name;
  std::ofstream(path) << text;
  return path.string();
}

}  // namespace

class ShaderProgramTest : public RenderTest {
 protected:
  stage::ShaderProgram* programFromFile(const std::string& path) {
    auto text = stage::FileUtils::getInstance()->getStringFromFile(path);
    EXPECT_TRUE(text.has_value()) << path;
    return stage::ShaderProgram::create(stage::ShaderProgram::standardVertexSource(), text.value_or(""));
  }
  stage::Sprite* square(stage::ShaderProgram* program) {
    stage::Sprite* s = solid(40, 40, {255, 255, 255, 255});
    s->setPosition(480, 320);
    s->setShaderProgram(program);
    return s;
  }
};

TEST_F(ShaderProgramTest, ProgramFromAFileDrawsWithItsNamedUniforms) {
  stage::ShaderProgram* program = programFromFile(writeFile("uniforms.fsh", kUniformShader));
  program->setUniform("u_red", 255);
  program->setUniform("u_green", 0.5f);
  program->setUniform("u_blueAlpha", stage::Vec2(1.0f, 1.0f));
  Pixels px = frame(square(program));
  EXPECT_TRUE(near(px.at(480, 320), {255, 128, 255, 255}));
  EXPECT_TRUE(program->compileLog.empty()) << program->compileLog;

  // Uniform values are read when the program draws, so changing them shows next frame.
  program->setUniform("u_red", 0);
  program->setUniform("u_blueAlpha", stage::Vec2(0.0f, 1.0f));
  EXPECT_TRUE(near(frame(square(program)).at(480, 320), {0, 128, 0, 255}));
}

TEST_F(ShaderProgramTest, BrokenProgramIsLoggedOnceAndDrawnWithTheStandardProgram) {
  std::vector<std::string> warnings;
  stage::setLogSink([&](stage::LogLevel level, const std::string&, const std::string& message) {
    if (level == stage::LogLevel::Warn && message.find("shader") != std::string::npos) warnings.push_back(message);
  });
  stage::ShaderProgram* program = programFromFile(writeFile("broken.fsh", "void main() { gl_FragColor = oops; }\n"));
  stage::Sprite* sprite = square(program);
  sprite->setColor({0, 255, 0});
  Pixels first = frame(sprite);
  frame(sprite);
  stage::setLogSink({});

  EXPECT_TRUE(near(first.at(480, 320), {0, 255, 0, 255}));
  EXPECT_FALSE(program->compileLog.empty());
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(ShaderProgramTest, TheGamesBlurShaderBuildsAndKeepsAFlatImageFlat) {
  stage::FileUtils::getInstance()->setDefaultResourceRootPath(KESTRAWIN_ASSETS_DIR);
  stage::ShaderProgram* program = programFromFile("Shaders/Blur.fsh");
  program->setUniform("resolution", stage::Vec2(40, 40));
  program->setUniform("blurRadius", 1.0f);
  program->setUniform("sampleNum", 7.0f);
  stage::Sprite* sprite = square(program);
  sprite->setColor({255, 0, 0});
  Pixels px = frame(sprite);
  EXPECT_TRUE(program->compileLog.empty()) << program->compileLog;
  EXPECT_TRUE(near(px.at(480, 320), {255, 0, 0, 255}, 6));
}
