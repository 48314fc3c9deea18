// game_fixture.cpp: the headless game world of the game tests.
// Depends on: game_fixture.h, probe_screen.h, stage (director, glview, file utils, store,
//        audio, renderer, GL context), bridge, jansson, the framework's PixelCollision
//        singleton.
#include "game_fixture.h"

#include <jansson.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <filesystem>
#include <typeinfo>

#include "app/game_application.h"
#include "framework/pixel_collision.h"
#include "ads/load_ad.h"
#include "probe_screen.h"
#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/gl_context.h"
#include "stage/gl_renderer.h"
#include "stage/glview.h"
#include "stage/headless.h"
#include "stage/host.h"
#include "stage/scene.h"
#include "stage/user_default.h"

namespace {

// Text that does not parse still gives a message with just json filled in, so it counts in `sent`
// under an empty name. hasParams turns true for an empty params object too, and parameters whose
// value is not a string are dropped.
SentMessage parseEnvelope(const std::string& text) {
  SentMessage message;
  message.json = text;
  json_error_t error;
  json_t* root = json_loads(text.c_str(), 0, &error);
  if (!root) return message;
  if (const char* name = json_string_value(json_object_get(root, "calling_method_name"))) message.name = name;
  if (json_t* params = json_object_get(root, "calling_method_params"); json_is_object(params)) {
    message.hasParams = true;
    const char* key;
    json_t* value;
    json_object_foreach(params, key, value) {
      if (const char* s = json_string_value(value)) message.params[key] = s;
    }
  }
  json_decref(root);
  return message;
}

// __cxa_demangle returns a malloc'd buffer, so the text is copied before the buffer is freed. On
// failure the mangled name is returned instead.
std::string demangle(const char* name) {
  int status = 0;
  char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string result = status == 0 && readable ? readable : name;
  std::free(readable);
  return result;
}

}  // namespace

GameWorld::GameWorld() = default;
GameWorld::~GameWorld() = default;

std::string GameWorld::assetsDir() const { return KESTRAWIN_ASSETS_DIR; }

void GameWorld::SetUp() {
  // mkdtemp replaces the X's in place and returns the same buffer, so this has to be a writable
  // array and not a pointer to a literal.
  char pattern[] = "/tmp/kestrawin-game-XXXXXX";
  const char* dir = mkdtemp(pattern);
  ASSERT_NE(dir, nullptr);
  tempDir_ = std::string(dir) + "/";

  setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card needed; keeps the output readable
  headless_ = std::make_unique<stage::Headless>();

  stage::FileUtils* files = stage::FileUtils::getInstance();
  files->setDefaultResourceRootPath(assetsDir());
  files->setSearchPaths({});
  for (const char* path : kSearchPaths) files->addSearchPath(path);
  files->setWritablePath(tempDir_);

  stage::UserDefault::openAt(tempDir_ + "UserDefault.sqlite");

  // This sink and the two observers below capture `this`, so TearDown has to take them off before
  // the fixture is destroyed.
  stage::setLogSink([this](stage::LogLevel level, const std::string& tag, const std::string& message) {
    logs.push_back({level, tag, message});
  });
  stage::AudioEngine::getInstance()->setObserver([this](const stage::AudioCall& call) { audioCalls.push_back(call); });
  NDKHelper::setOutgoingReceiver([this](const std::string& json) { sent.push_back(parseEnvelope(json)); });
}

// The driver and director go first, while the log, audio and message recorders are still attached,
// so whatever is reported on the way out lands in live vectors. The store is closed before the
// folder holding its file is removed, and the error_code overload keeps a failed removal from
// throwing.
void GameWorld::TearDown() {
  stage::host::setParentalGate(false);
  headless_.reset();
  stage::Director::reset();
  stage::AutoreleasePool::current().drain();
  PixelCollision::destroyInstance();
  NDKHelper::setOutgoingReceiver({});
  stage::AudioEngine::getInstance()->setObserver({});
  stage::AudioEngine::destroyInstance();
  stage::setLogSink({});
  stage::UserDefault::destroyInstance();
  std::error_code ignored;
  std::filesystem::remove_all(tempDir_, ignored);
}

void GameWorld::frames(int count) {
  // The guard also keeps a negative count from turning into a huge unsigned one.
  if (count > 0) headless_->frames(static_cast<unsigned>(count));
}

// 1/30 is not exact in binary, so a whole number of frames may divide to a hair less and
// truncation would lose one. For example, 3.2 s gives 96 frames.
void GameWorld::advance(float seconds) { frames(static_cast<int>(std::lround(seconds / kFrame))); }

float GameWorld::now() const { return static_cast<float>(headless_->elapsed()); }

void GameWorld::runScreen(stage::Scene* scene) {
  ASSERT_NE(scene, nullptr);
  stage::Director::getInstance()->runWithScene(scene);
  frames(1);
  // The cast gives null for a screen that is not a loadAd and for a scene with no layer, so those
  // are left as they are.
  if (auto* screen = dynamic_cast<loadAd*>(runningLayer()); screen && screen->getOverlay()) {
    screen->onCloseReturn(screen, nullptr);
  }
}

stage::Scene* GameWorld::runningScene() const { return stage::Director::getInstance()->getRunningScene(); }

stage::Node* GameWorld::runningLayer() const {
  stage::Scene* scene = runningScene();
  if (!scene || scene->getChildren().empty()) return nullptr;
  return scene->getChildren().front();
}

std::string GameWorld::runningScreenName() const {
  stage::Node* layer = runningLayer();
  // typeid is applied to the object, not the pointer, to get the class of the actual screen rather
  // than Node.
  return layer ? demangle(typeid(*layer).name()) : std::string();
}

void GameWorld::finishTransition() {
  // The cap of 300 frames is 10 s of virtual time, so a transition that does not end cannot hang
  // the test. The frame after the loop runs even when there was no transition.
  for (int i = 0; i < 300 && stage::Director::getInstance()->isInTransition(); ++i) frames(1);
  frames(1);
}

void GameWorld::touchDown(stage::Vec2 p) { headless_->pressAt(p); }
void GameWorld::touchMove(stage::Vec2 p) { headless_->moveAt(p); }
void GameWorld::touchUp() { headless_->release(); }
void GameWorld::tap(stage::Vec2 p) { headless_->tapAt(p); }

std::vector<std::string> GameWorld::sentNames() const {
  std::vector<std::string> names;
  for (const SentMessage& m : sent) names.push_back(m.name);
  return names;
}

size_t GameWorld::countSent(const std::string& name) const {
  size_t n = 0;
  for (const SentMessage& m : sent) n += m.name == name;
  return n;
}

std::vector<stage::AudioCall> GameWorld::audioCallsOf(stage::AudioCall::Kind kind) const {
  std::vector<stage::AudioCall> calls;
  for (const stage::AudioCall& c : audioCalls)
    if (c.kind == kind) calls.push_back(c);
  return calls;
}

bool GameWorld::logged(const std::string& message) const {
  for (const LogLine& line : logs)
    if (line.message == message) return true;
  return false;
}

void GameWorld::clearRecords() {
  audioCalls.clear();
  sent.clear();
  logs.clear();
}

void GameWorld::hostCalls(const std::string& name, const BridgeParams* params) {
  // json_object_set_new takes over the reference it is given, so the one json_decref of root
  // releases the strings and the params object as well. Null params leave the key out, while an
  // empty map sends an empty object.
  json_t* root = json_object();
  json_object_set_new(root, "calling_method_name", json_string(name.c_str()));
  if (params) {
    json_t* object = json_object();
    for (const auto& [key, value] : *params) json_object_set_new(object, key.c_str(), json_string(value.c_str()));
    json_object_set_new(root, "calling_method_params", object);
  }
  char* text = json_dumps(root, JSON_COMPACT);
  NDKHelper::HandleIncoming(text);
  std::free(text);
  json_decref(root);
}

// --- ProbeWorld ----------------------------------------------------------------------------

void ProbeWorld::SetUp() {
  GameWorld::SetUp();
  runScreen(ProbeScreen::createScene());
  screen = runningLayerAs<ProbeScreen>();
  ASSERT_NE(screen, nullptr);
}

// --- GLWorld ------------------------------------------------------------------------------

GLWorld::GLWorld() = default;
GLWorld::~GLWorld() = default;

void GLWorld::SetUp() {
  GameWorld::SetUp();
  stage::GLContext::Options options;
  options.headless = true;
  std::string error;
  context_ = stage::GLContext::create(options, &error);
  // GTEST_SKIP returns from SetUp and the test body is not run, but TearDown still is, with
  // context_ and renderer_ null.
  if (!context_) GTEST_SKIP() << "no GL context: " << error;
  context_->makeCurrent();
  renderer_ = std::make_unique<stage::GLRenderer>(960, 640);
  // The director gets a raw pointer while renderer_ keeps ownership, so TearDown clears it before
  // the renderer is destroyed.
  stage::Director::getInstance()->setRenderer(renderer_.get());
}

void GLWorld::TearDown() {
  stage::Director::getInstance()->setRenderer(nullptr);
  GameWorld::TearDown();  // the singleton's GL objects go while the context lives
  renderer_.reset();
  context_.reset();
}

// --- random draws ---------------------------------------------------------------------------

std::vector<long> peekRandomDraws(int count) {
  // A throwaway seed, set just to get at the old state. seed48 returns a pointer to its own static
  // buffer, which the next seed48 call overwrites, so the three words are copied out first.
  unsigned short probe[3] = {0, 0, 0};
  unsigned short saved[3];
  std::memcpy(saved, seed48(probe), sizeof saved);  // seed48 hands back the state it replaced
  seed48(saved);
  std::vector<long> draws;
  for (int i = 0; i < count; ++i) draws.push_back(lrand48());
  // The draws moved the generator on by `count` steps. Setting the saved state again rewinds it,
  // so the next lrand48 in the game gives draws[0].
  seed48(saved);
  return draws;
}
