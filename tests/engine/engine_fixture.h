// engine_fixture.h: what the engine tests share.
// Holds: EngineTest (a fresh headless engine per test, reset afterwards), a scene helper,
//        a log recorder and a renderer that only records what it is asked to draw.
// Depends on: the core, the headless driver, GoogleTest.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "stage/headless.h"
#include "stage/log.h"
#include "stage/renderer.h"
#include "stage/stage.h"

namespace stage::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { driver = std::make_unique<Headless>(); }
  void TearDown() override {
    Director::reset();
    setLogSink({});
  }
  // A new scene, run at once (entered, transition finished).
  Scene* runScene() {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    return scene;
  }
  Director* director() { return Director::getInstance(); }

  std::unique_ptr<Headless> driver;
};

// A running scene with one plain node on it, for tests of what runs on a node.
class NodeOnStageTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene = runScene();
    node = Node::create();
    scene->addChild(node);
  }
  Scene* scene = nullptr;
  Node* node = nullptr;
};

// Collects log lines while alive.
class LogRecorder {
 public:
  LogRecorder() {
    setLogSink([this](LogLevel, const std::string& tag, const std::string& message) {
      lines.push_back(tag + ": " + message);
    });
  }
  ~LogRecorder() { setLogSink({}); }
  std::vector<std::string> lines;
};

struct RecordingRenderer : Renderer {
  struct QuadCall {
    float globalZ;
    Texture2D* texture;
    std::vector<Quad> quads;
  };
  std::vector<QuadCall> quadCalls;
  std::vector<Vertex> triangles;
  int flushes = 0, targets = 0;
  std::vector<Texture2D*> prepared;

  void drawQuads(float globalZ, Texture2D* texture, const Quad* quads, size_t count, BlendFunc,
                 ShaderProgram*) override {
    quadCalls.push_back({globalZ, texture, std::vector<Quad>(quads, quads + count)});
  }
  void drawTriangles(float, const Vertex* vertices, size_t count, BlendFunc) override {
    triangles.insert(triangles.end(), vertices, vertices + count);
  }
  void addCustomCommand(float, std::function<void()> fn) override { fn(); }
  void beginTarget(RenderTexture*, bool, Color4F) override { ++targets; }
  void endTarget() override { --targets; }
  void setColorMask(bool, bool, bool, bool) override {}
  void flush() override { ++flushes; }
  size_t prepareTexture(Texture2D& texture) override {
    const bool first = std::find(prepared.begin(), prepared.end(), &texture) == prepared.end();
    prepared.push_back(&texture);
    return first ? preparedBytes : 0;
  }
  size_t preparedBytes = 0;  // what a texture's first prepareTexture says it uploaded
};

}  // namespace stage::test
