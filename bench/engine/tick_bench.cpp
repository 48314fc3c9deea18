// bench_engine: the cost of one tick (main-thread queue, actions, timers, pool; no
// drawing) for a scene of N nodes, each running a repeat-forever sequence of four
// actions. Target: 1,000 nodes in at most 0.2 ms per tick, growing linearly with N.
#include <benchmark/benchmark.h>

#include "stage/headless.h"
#include "stage/stage.h"

namespace {

using namespace stage;

void buildScene(int nodes) {
  Scene* scene = Scene::create();
  Director::getInstance()->runWithScene(scene);
  for (int i = 0; i < nodes; ++i) {
    Node* n = Node::create();
    n->setPosition(float(i % 960), float(i % 640));
    scene->addChild(n);
    // Phase-shifted so the nodes are spread over every part of the cycle.
    const float d = 0.2f + 0.01f * float(i % 17);
    n->runAction(RepeatForever::create(Sequence::create(MoveBy::create(d, {5, 0}), ScaleTo::create(d, 1.2f),
                                                        MoveBy::create(d, {-5, 0}), ScaleTo::create(d, 1.0f))));
  }
}

void BM_TickAnimatedScene(benchmark::State& state) {
  Headless driver;
  buildScene(int(state.range(0)));
  driver.frames(3);  // past the first steps and the pool drain of the set-up
  for (auto _ : state) driver.step();
  state.SetComplexityN(state.range(0));
  state.counters["nodes"] = double(state.range(0));
  Director::reset();
}

BENCHMARK(BM_TickAnimatedScene)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
