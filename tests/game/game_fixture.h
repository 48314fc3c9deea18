// game_fixture.h: a headless game world for the tests of every screen.
// Holds: GameWorld, a GoogleTest fixture that gives each test a fresh director on a
//        virtual clock (frames of 1/30 s), a fresh key-value store in a temporary folder,
//        FileUtils rooted at the source assets/ with the game's six search paths, the
//        audio calls, the outgoing bridge messages and the log lines recorded;
//        ProbeWorld, the same with the probe screen running; and GLWorld, the same with
//        an off-screen GL context and renderer (skipped when none can be made), for tests
//        that read back drawn pixels.
// Usage:  class MainMenuTest : public GameWorld {};
//         TEST_F(MainMenuTest, ...) { runScreen(MainMenu::createScene()); advance(1.0f); ... }
// Depends on: stage (core, assets, services, render, headless), bridge, GoogleTest.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/ndk_helper.h"
#include "stage/audio.h"
#include "stage/headless.h"
#include "stage/log.h"
#include "stage/types.h"

namespace stage {
class GLContext;
class GLRenderer;
class Layer;
class Node;
class Scene;
}  // namespace stage
class ProbeScreen;

// One message the game sent to the host.
struct SentMessage {
  std::string name;
  BridgeParams params;
  bool hasParams = false;
  std::string json;  // the envelope as sent
};

struct LogLine {
  stage::LogLevel level;
  std::string tag, message;
};

class GameWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 30;

  GameWorld();
  ~GameWorld() override;
  void SetUp() override;
  void TearDown() override;

  // --- the clock -----------------------------------------------------------------------
  // Runs whole frames of 1/30 s until `seconds` more have passed, rounded to the nearest
  // frame: pick times that are whole frames (0.1, 0.2, 0.3 ...), not 0.25 (7.5 frames).
  void advance(float seconds);
  void frames(int count);
  // Seconds of virtual time since the test began.
  float now() const;
  // The driver itself: finding nodes by name or path, key presses, taps on named nodes.
  stage::Headless& headless() { return *headless_; }

  // --- screens ---------------------------------------------------------------------------
  // Makes `scene` the running scene (no transition) and runs one frame so it is on stage.
  // A mini-game's loading overlay, which takes every touch while it is up, is closed at
  // once, as a host with no interstitial to show closes it ("onCloseReturn"); the tests of
  // the overlay install it by hand on the probe screen.
  void runScreen(stage::Scene* scene);
  stage::Scene* runningScene() const;
  // The first child of the running scene (a screen's layer), or null.
  stage::Node* runningLayer() const;
  template <class T> T* runningLayerAs() const { return dynamic_cast<T*>(runningLayer()); }
  // Demangled class name of the running screen's layer, as the scenario runner reports it.
  std::string runningScreenName() const;
  // Lets the current transition finish (0.5 s fades), if there is one.
  void finishTransition();

  // --- one finger, in design points (headless() taps nodes by name) ---------------------------
  void touchDown(stage::Vec2 p);
  void touchMove(stage::Vec2 p);
  void touchUp();  // where the finger last was
  void tap(stage::Vec2 p);

  // --- what the game did -------------------------------------------------------------------
  std::vector<stage::AudioCall> audioCalls;
  std::vector<SentMessage> sent;
  std::vector<LogLine> logs;
  std::vector<std::string> sentNames() const;
  size_t countSent(const std::string& name) const;
  std::vector<stage::AudioCall> audioCallsOf(stage::AudioCall::Kind kind) const;
  bool logged(const std::string& message) const;  // any tag
  void clearRecords();

  // An incoming host call, as the host would send it (dispatched on the next frame).
  void hostCalls(const std::string& name, const BridgeParams* params = nullptr);

  // A fresh folder of this test (removed afterwards), ending with '/'.
  const std::string& tempDir() const { return tempDir_; }
  std::string assetsDir() const;

 private:
  std::string tempDir_;
  std::unique_ptr<stage::Headless> headless_;
};

// GameWorld running the probe screen (probe_screen.h), the smallest screen on the base
// chain, for tests of what the chain gives every screen. A derived SetUp calls this one
// first and stops when it failed (`if (HasFatalFailure()) return;`).
class ProbeWorld : public GameWorld {
 protected:
  void SetUp() override;
  ProbeScreen* screen = nullptr;  // the running layer
};

// GameWorld with an off-screen GL context and the GL renderer set on the director.
class GLWorld : public GameWorld {
 protected:
  GLWorld();
  ~GLWorld() override;
  void SetUp() override;
  void TearDown() override;
  stage::GLRenderer* renderer() const { return renderer_.get(); }

 private:
  std::unique_ptr<stage::GLContext> context_;
  std::unique_ptr<stage::GLRenderer> renderer_;
};

// Predicts the next lrand48 draws without disturbing the sequence the game will see.
std::vector<long> peekRandomDraws(int count);
