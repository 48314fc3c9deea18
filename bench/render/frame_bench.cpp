// frame_bench.cpp: what one frame of a busy screen costs headless.
// The scene: a full-screen background, 60 sprites of four images moving and turning
// forever, and two particle systems of about 200 particles each; frames of 1/30 s.
// BM_UpdateOnly runs the director's tick without a renderer; BM_UpdateAndRender draws it
// too on the offscreen driver and waits for the software rasteriser (glFinish). After
// the runs, both are printed as a share of the 33.3 ms budget with their targets
// (update ≤ 1 %, update + render ≤ 25 %).
// Depends on: stage_render (GLContext, GLRenderer), stage_assets (images, particles), core.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "stage/action.h"
#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/gl_context.h"
#include "stage/gl_renderer.h"
#include "stage/particles.h"
#include "stage/scene.h"
#include "stage/sprite.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 30;
// Mean milliseconds a frame, written by the two benchmarks and read by main after the runs. Zero
// means that benchmark gave no figure.
double updateMs = 0, frameMs = 0;

// Sets up context, view, renderer and running scene for one benchmark call and takes them down
// again. It works through the director singleton, so two must not be alive at once.
struct Stage {
  std::unique_ptr<stage::GLContext> context;
  std::unique_ptr<stage::GLRenderer> renderer;

  Stage() {
    // Starts from a fresh director, so nothing left from an earlier run is ticked or measured.
    stage::Director::reset();
    stage::GLContext::Options options;
    options.headless = true;
    context = stage::GLContext::create(options);
    // Leaves renderer null and no scene running; callers must check context before using anything
    // else.
    if (!context) return;
    stage::Director* director = stage::Director::getInstance();
    stage::GLView* view = stage::GLView::createWithRect("bench", stage::Rect(0, 0, 960, 640));
    view->setDesignResolutionSize(960, 640, stage::ResolutionPolicy::ExactFit);
    director->setOpenGLView(view);
    director->setAnimationInterval(1.0 / 30);
    renderer = std::make_unique<stage::GLRenderer>(960, 640);
    stage::FileUtils::getInstance()->setDefaultResourceRootPath(KESTRAWIN_ASSETS_DIR);
    director->runWithScene(buildScene());
    // Runs with no renderer attached yet; warmUp attaches one later.
    director->mainLoop(1.0f / 30);  // the scene is on stage and its actions run
  }
  // The order matters: the scene and the renderer may hold GL objects, so both go while the
  // context still exists.
  ~Stage() {
    stage::Director::reset();
    renderer.reset();
    context.reset();
  }

  static stage::Scene* buildScene() {
    stage::Scene* scene = stage::Scene::create();
    if (auto* bg = stage::Sprite::create("scenes/demo/bg.png")) {
      bg->setPosition(480, 320);
      // Stretches each axis on its own to fill 960 x 640: a 480 x 320 picture would get a scale of
      // 2 on both.
      bg->setScale(960 / bg->getContentSize().width, 640 / bg->getContentSize().height);
      scene->addChild(bg, -1);
    }
    const char* images[] = {"scenes/demo/star.png", "scenes/demo/box.png", "scenes/demo/head.png", "scenes/demo/sun.png"};
    for (int i = 0; i < 60; ++i) {
      // Fifteen sprites in a row share an image: 0 to 14 take the first, 45 to 59 the fourth.
      stage::Sprite* s = stage::Sprite::create(images[i / 15]);
      // A plain square stands in for an image that does not load, so the sprite count stays at 60.
      if (!s) s = stage::Sprite::createWithTexture(stage::Texture2D::createSolid(64, 64, {200, 100, 50, 255}));
      // A grid of ten columns and six rows, from (40, 60) for the first sprite to (850, 560) for
      // the last.
      s->setPosition(float(40 + (i % 10) * 90), float(60 + (i / 10) * 100));
      s->runAction(stage::RepeatForever::create(stage::RotateBy::create(2.0f, 360)));
      // Runs alongside the rotation. The two moves cancel out, so a sprite is back at its grid
      // place every two seconds and does not drift off screen however long the run.
      s->runAction(stage::RepeatForever::create(stage::Sequence::create(stage::MoveBy::create(1.0f, {30, 0}),
                                                                         stage::MoveBy::create(1.0f, {-30, 0}))));
      scene->addChild(s);
    }
    // Without a readable config the default one is used, and the load is still set by the three
    // values below.
    auto config = stage::loadParticleConfig("particles/demo_sparkle.plist").value_or(stage::ParticleConfig{});
    config.maxParticles = 200;
    // At 150 a second and a life of 1.2 s, about 180 particles are alive at once, just under the
    // cap of 200.
    config.emissionRate = 150;
    config.life = 1.2f;
    for (stage::Vec2 at : {stage::Vec2(300, 320), stage::Vec2(660, 320)}) {
      stage::ParticleSystem* burst = stage::ParticleSystem::createWithConfig(config);
      burst->setPosition(at);
      scene->addChild(burst, 5);
    }
    return scene;
  }
};

// Counts direct children of the running scene, which is where buildScene puts the particle
// systems; it needs a scene to be running.
size_t particleCount() {
  size_t n = 0;
  for (stage::Node* child : stage::Director::getInstance()->getRunningScene()->getChildren())
    if (auto* p = dynamic_cast<stage::ParticleSystem*>(child)) n += p->getParticleCount();
  return n;
}

// Call after Stage is built and before timing. A null renderer makes the ticks update without
// drawing; otherwise each tick must sit between beginFrame and endFrame.
void warmUp(stage::GLRenderer* renderer) {
  stage::Director* director = stage::Director::getInstance();
  director->setRenderer(renderer);
  // 60 frames of 1/30 s are two seconds, longer than the 1.2 s particle life, so births and deaths
  // have evened out.
  for (int i = 0; i < 60; ++i) {  // particles reach their steady count
    if (renderer) renderer->beginFrame();
    director->mainLoop(1.0f / 30);
    if (renderer) renderer->endFrame();
  }
}

// The framework may call this several times with different iteration counts. Each call builds its
// own Stage outside the timed loop and overwrites updateMs, so the last call's figure is reported.
void BM_UpdateOnly(benchmark::State& state) {
  Stage s;
  if (!s.context) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  warmUp(nullptr);
  stage::Director* director = stage::Director::getInstance();
  for (auto _ : state) director->mainLoop(1.0f / 30);
  double ms = 0;
  // A second, separate timing of 100 ticks, which gives main a plain number to compare with the
  // budget once the framework's table is printed.
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 100; ++i) director->mainLoop(1.0f / 30);
  ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 100;
  updateMs = ms;
  state.counters["budget_%"] = ms / kBudgetMs * 100;
  state.counters["particles"] = double(particleCount());
}

void BM_UpdateAndRender(benchmark::State& state) {
  Stage s;
  if (!s.context) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  warmUp(s.renderer.get());
  stage::Director* director = stage::Director::getInstance();
  // One whole frame, shared by the framework's loop and the manual timing so both measure the same
  // work. Without glFinish the clock could stop while drawing is still pending.
  auto frame = [&] {
    s.renderer->beginFrame();
    director->mainLoop(1.0f / 30);
    s.renderer->endFrame();
    glFinish();
  };
  for (auto _ : state) frame();
  auto start = std::chrono::steady_clock::now();
  // Fewer frames than in BM_UpdateOnly; the divisor below must match this count.
  for (int i = 0; i < 30; ++i) frame();
  frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 30;
  state.counters["budget_%"] = frameMs / kBudgetMs * 100;
  state.counters["draw_calls"] = double(s.renderer->lastFlushStats().drawCalls);
  state.counters["particles"] = double(particleCount());
}

BENCHMARK(BM_UpdateOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAndRender)->Unit(benchmark::kMillisecond);

void report(const char* what, double ms, double targetPercent) {
  // Skips a benchmark that was filtered out or had no GL context, rather than printing zero as a
  // target met.
  if (ms <= 0) return;
  // For example, 0.25 ms is 0.75 % of 33.3 ms and meets a 1 % target, while 10 ms is 30 % and
  // misses 25 %.
  double percent = ms / kBudgetMs * 100;
  std::printf("%-18s %7.3f ms = %5.2f %% of the %.1f ms frame budget (target <= %.0f %%): %s\n", what, ms, percent,
              kBudgetMs, targetPercent, percent <= targetPercent ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Missed targets are printed but do not change the exit code.
  report("update", updateMs, 1);
  report("update + render", frameMs, 25);
  return 0;
}
