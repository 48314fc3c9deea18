// bench_engine: what the engine pays per node, without drawing.
// BM_TickAnimatedScene: one tick (main-thread queue, actions, timers, pool) for a scene of
//   N nodes, each running a repeat-forever sequence of four actions. Target: 1,000 nodes
//   in at most 0.2 ms per tick, growing linearly with N.
// BM_BuildAndTearDown: adding N such nodes to a running scene, then removing them all
//   with cleanup and draining the pool (each node's actions stopped, the node destroyed).
//   Target: linear from 100 to 16,000 nodes — the CPU time per node at 16,000 at most
//   twice that at 100. (32,000 and 64,000 show the trend past it: work that grows with N
//   doubles the cost a node with each doubling; memory that leaves the caches does not.)
// After the runs the figures are printed against their targets (CPU time, the least of
// the repetitions).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "stage/headless.h"
#include "stage/stage.h"

namespace {

using namespace stage;

void addAnimatedNodes(Node* parent, int nodes) {
  for (int i = 0; i < nodes; ++i) {
    Node* n = Node::create();
    n->setPosition(float(i % 960), float(i % 640));
    parent->addChild(n);
    // Phase-shifted so the nodes are spread over every part of the cycle.
    const float d = 0.2f + 0.01f * float(i % 17);
    n->runAction(RepeatForever::create(Sequence::create(MoveBy::create(d, {5, 0}), ScaleTo::create(d, 1.2f),
                                                        MoveBy::create(d, {-5, 0}), ScaleTo::create(d, 1.0f))));
  }
}

void BM_TickAnimatedScene(benchmark::State& state) {
  Headless driver;
  Scene* scene = Scene::create();
  Director::getInstance()->runWithScene(scene);
  addAnimatedNodes(scene, int(state.range(0)));
  driver.frames(3);  // past the first steps and the pool drain of the set-up
  for (auto _ : state) driver.step();
  state.SetComplexityN(state.range(0));
  state.counters["nodes"] = double(state.range(0));
  Director::reset();
}
BENCHMARK(BM_TickAnimatedScene)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

void BM_BuildAndTearDown(benchmark::State& state) {
  Headless driver;
  Scene* scene = Scene::create();
  Director::getInstance()->runWithScene(scene);
  driver.frames(1);
  for (auto _ : state) {
    addAnimatedNodes(scene, int(state.range(0)));
    scene->removeAllChildren();
    AutoreleasePool::current().drain();
  }
  state.SetComplexityN(state.range(0));
  state.counters["nodes"] = double(state.range(0));
  Director::reset();
}
BENCHMARK(BM_BuildAndTearDown)
    ->RangeMultiplier(4)
    ->Range(100, 16000)
    ->Arg(32000)
    ->Arg(64000)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// The usual table, then each figure against its target.
class TargetReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
      const double us = run.cpu_accumulated_time * 1e6 / double(run.iterations);
      auto [it, fresh] = cpuUs_[run.run_name.function_name].emplace(run.complexity_n, us);
      if (!fresh) it->second = std::min(it->second, us);  // the least disturbed repetition
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto& tick = cpuUs_["BM_TickAnimatedScene"];
    if (tick.count(1000))
      std::printf("tick, 1,000 animated nodes: %.3f ms CPU (target <= 0.2 ms): %s\n", tick.at(1000) / 1000,
                  tick.at(1000) <= 200 ? "met" : "MISSED");
    const auto& build = cpuUs_["BM_BuildAndTearDown"];
    if (build.count(100) && build.count(16000)) {
      const double small = build.at(100) / 100, large = build.at(16000) / 16000;
      for (const auto& [n, us] : build) std::printf("build + tear down %6lld nodes: %9.1f us CPU, %.3f us a node\n", (long long)n, us, us / double(n));
      std::printf("build + tear down, CPU a node at 16,000 / at 100: %.2f (target <= 2, linear): %s\n", large / small,
                  large / small <= 2 ? "met" : "MISSED");
    }
  }

 private:
  std::map<std::string, std::map<long long, double>> cpuUs_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TargetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
