// bench_engine: what the engine pays per node, without drawing.
// BM_TickAnimatedScene: one tick (main-thread queue, actions, timers, pool) for a scene of
//   N nodes, each running a repeat-forever sequence of four actions. Target: 1,000 nodes
//   in at most 0.2 ms per tick, growing linearly with N.
// BM_BuildAndTearDown: adding N such nodes to a running scene, then removing them all
//   with cleanup and draining the pool (each node's actions stopped, the node destroyed).
//   Its time a node is printed for information: from 16,000 nodes on it measures the
//   caches more than the code. Target: linear from 100 to 16,000 nodes in instructions —
//   the instructions a node at 16,000 at most 1.2 times those at 100, counted by running
//   one build and teardown of each size under valgrind's callgrind (this program runs
//   itself there with --count-build N; hardware counters are often unavailable on shared
//   and virtual machines, and callgrind counts the same everywhere).
// After the runs the figures are printed against their targets (CPU time, the least of
// the repetitions).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>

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

// One build and teardown of `nodes`; callgrind counts only inside it (--toggle-collect).
extern "C" __attribute__((noinline)) void kestrawinBuildAndTearDownOnce(Scene* scene, int nodes) {
  addAnimatedNodes(scene, nodes);
  scene->removeAllChildren();
  AutoreleasePool::current().drain();
}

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
      std::printf("build + tear down, CPU a node at 16,000 / at 100: %.2f (information: the caches, not the code)\n",
                  large / small);
    }
  }

 private:
  std::map<std::string, std::map<long long, double>> cpuUs_;
};

}  // namespace

// A build and teardown of `nodes` on a running scene, after one of the same size (so the
// pools and the allocator have their working sizes), for the counted run.
int countedBuild(int nodes) {
  Headless driver;
  Scene* scene = Scene::create();
  Director::getInstance()->runWithScene(scene);
  driver.frames(1);
  kestrawinBuildAndTearDownOnce(scene, nodes);  // counted too; the warm one is below
  kestrawinBuildAndTearDownOnce(scene, nodes);
  Director::reset();
  return 0;
}

// Instructions of the two counted builds of `nodes`, from callgrind's totals; none when
// valgrind is missing or fails.
std::optional<double> countInstructions(const char* self, int nodes) {
  const std::string out = "/tmp/kestrawin-callgrind-" + std::to_string(::getpid()) + "-" + std::to_string(nodes);
  const std::string command = "valgrind --tool=callgrind --toggle-collect=kestrawinBuildAndTearDownOnce --callgrind-out-file=" +
                              out + " '" + self + "' --count-build " + std::to_string(nodes) + " > /dev/null 2>&1";
  const int code = std::system(command.c_str());
  std::ifstream in(out);
  std::string line;
  std::optional<double> total;
  while (std::getline(in, line))
    if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0) total = std::stod(line.substr(line.find(':') + 1));
  std::remove(out.c_str());
  if (code != 0) return std::nullopt;
  return total;
}

void reportInstructionCounts(const char* self) {
  std::optional<double> small = countInstructions(self, 100), large = countInstructions(self, 16000);
  if (!small || !large) {
    std::printf("build + tear down, instructions a node at 16,000 / at 100: not counted (valgrind is missing or failed; "
                "make deps installs it) (target <= 1.2): MISSED\n");
    return;
  }
  const double perSmall = *small / 200, perLarge = *large / 32000;  // two builds of each size
  std::printf("build + tear down, instructions a node (callgrind): %.0f at 100, %.0f at 16,000\n", perSmall, perLarge);
  std::printf("build + tear down, instructions a node at 16,000 / at 100: %.2f (target <= 1.2, linear): %s\n",
              perLarge / perSmall, perLarge / perSmall <= 1.2 ? "met" : "MISSED");
}

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--count-build") == 0) return countedBuild(std::atoi(argv[2]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TargetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reportInstructionCounts(argv[0]);
  return 0;
}
