// store_frames_bench.cpp: what the key-value store costs the frames a player feels — the
// first frame after launch and the hand-over frames between screens.
// BM_FirstFrame launches the game headless on a fresh writable folder (the first start)
// and again on the folder it left (every later start), up to the end of the first frame.
// BM_HandOverFrames plays walkthrough scenarios and looks at the frames that build a
// screen (replaceScene) or bring one on stage (the running scene changes).
// Each figure is the frame's wall time and the main thread's time inside the store, taken
// by wrapping the store's calls at link time (see CMakeLists.txt), so neither the game nor
// the store is built differently for it. A summary with the goal is printed at the end.
// Depends on: the game (nativeStart), the desktop runner (GameHost, runScenarioFile),
//        stage_headless, stage/user_default.h, Google Benchmark.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game_host.h"
#include "native_start.h"
#include "runner/scenario_runner.h"
#include "stage/audio.h"
#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/headless.h"
#include "stage/log.h"
#include "stage/user_default.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// --- time inside the store, main thread only ----------------------------------------------

const std::thread::id mainThread = std::this_thread::get_id();
double storeMs = 0;  // since the last reset
int storeWrites = 0;
double storeMsInAll = 0;  // every call, in frames or between them (touches, the runner's own)
int storeWritesInAll = 0;
bool handOverCalled = false;

struct InStore {
  explicit InStore(bool write) : counted(std::this_thread::get_id() == mainThread), start(Clock::now()) {
    if (counted && write) ++storeWrites, ++storeWritesInAll;
  }
  ~InStore() {
    if (!counted) return;
    double ms = msSince(start);
    storeMs += ms;
    storeMsInAll += ms;
  }
  bool counted;
  Clock::time_point start;
};

struct Frame {
  double wallMs, storeMs;
  int writes;
};

std::vector<Frame> handOvers;
Frame allFrames{0, 0, 0};  // every frame of the scenarios, summed
bool recordFrames = false;

}  // namespace

// The wrapped calls: each __wrap_X times the call and runs the original, __real_X.
#define STORE_CALL(ret, symbol, write, params, args) \
  extern "C" ret __real_##symbol params;              \
  extern "C" ret __wrap_##symbol params {             \
    InStore timed(write);                             \
    return __real_##symbol args;                      \
  }

using Store = stage::UserDefault;
using Text = const std::string&;
STORE_CALL(Store*, _ZN5stage11UserDefault11getInstanceEv, false, (), ())
STORE_CALL(Store*, _ZN5stage11UserDefault6openAtERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE, false,
           (Text p), (p))
STORE_CALL(bool, _ZN5stage11UserDefault13getBoolForKeyEPKcb, false, (Store * s, const char* k, bool d), (s, k, d))
STORE_CALL(int, _ZN5stage11UserDefault16getIntegerForKeyEPKci, false, (Store * s, const char* k, int d), (s, k, d))
// Only the wrapper's symbol is C; it returns a string to C++ callers, as the wrapped member does.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
STORE_CALL(std::string, _ZN5stage11UserDefault15getStringForKeyEPKcRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE,
           false, (Store * s, const char* k, Text d), (s, k, d))
#ifdef __clang__
#pragma clang diagnostic pop
#endif
STORE_CALL(void, _ZN5stage11UserDefault13setBoolForKeyEPKcb, true, (Store * s, const char* k, bool v), (s, k, v))
STORE_CALL(void, _ZN5stage11UserDefault16setIntegerForKeyEPKci, true, (Store * s, const char* k, int v), (s, k, v))
STORE_CALL(void, _ZN5stage11UserDefault15setStringForKeyEPKcRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE,
           true, (Store * s, const char* k, Text v), (s, k, v))
STORE_CALL(bool, _ZN5stage11UserDefault6hasKeyEPKc, false, (Store * s, const char* k), (s, k))
STORE_CALL(void, _ZN5stage11UserDefault17deleteValueForKeyEPKc, true, (Store * s, const char* k), (s, k))

extern "C" void __real__ZN5stage8Director12replaceSceneEPNS_5SceneE(stage::Director*, stage::Scene*);
extern "C" void __wrap__ZN5stage8Director12replaceSceneEPNS_5SceneE(stage::Director* d, stage::Scene* s) {
  handOverCalled = true;
  __real__ZN5stage8Director12replaceSceneEPNS_5SceneE(d, s);
}

// One frame: a hand-over frame when it built a screen or a new one came on stage.
extern "C" void __real__ZN5stage8Director8mainLoopEf(stage::Director*, float);
extern "C" void __wrap__ZN5stage8Director8mainLoopEf(stage::Director* director, float dt) {
  stage::Scene* before = director->getRunningScene();
  storeMs = 0;
  storeWrites = 0;
  handOverCalled = false;
  Clock::time_point start = Clock::now();
  __real__ZN5stage8Director8mainLoopEf(director, dt);
  double wall = msSince(start);
  bool handOver = handOverCalled || director->getRunningScene() != before;
  if (!recordFrames) return;
  if (handOver) handOvers.push_back({wall, storeMs, storeWrites});
  allFrames.wallMs += wall;
  allFrames.storeMs += storeMs;
  allFrames.writes += storeWrites;
}

namespace {

struct FirstFrame {
  double wallMs = 0, storeMs = 0;
  int writes = 0;
};
FirstFrame firstStart, laterStart;

// Launch on `folder` and run one frame, as the desktop host does.
FirstFrame launchOnce(const std::string& folder) {
  stage::UserDefault::destroyInstance();
  stage::FileUtils::getInstance()->setWritablePath(folder + "/");
  stage::AudioEngine::forceSilentOutput(true);
  stage::Headless driver;
  kestrawin::GameHostConfig config;
  config.headless = true;
  config.assetsDir = KESTRAWIN_ASSETS_DIR;
  config.makeApplication = [] { return nativeStart(); };
  FirstFrame figures;
  storeMs = 0;
  storeWrites = 0;
  Clock::time_point start = Clock::now();
  std::string error;
  auto host = kestrawin::GameHost::start(config, &error);
  if (!host) {
    std::fprintf(stderr, "the game did not start: %s\n", error.c_str());
    return figures;
  }
  double launchStore = storeMs;
  int launchWrites = storeWrites;
  host->frameWith([&] { driver.step(); });  // the frame resets the store figures
  figures.wallMs = msSince(start);
  figures.storeMs = launchStore + storeMs;
  figures.writes = launchWrites + storeWrites;
  host.reset();
  stage::UserDefault::destroyInstance();
  stage::AudioEngine::destroyInstance();
  return figures;
}

void BM_FirstFrame(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "kestrawin-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  for (auto _ : state) {
    firstStart = launchOnce(folder);
    laterStart = launchOnce(folder);
  }
  std::filesystem::remove_all(folder);
  state.counters["first_ms"] = firstStart.wallMs;
  state.counters["first_store_ms"] = firstStart.storeMs;
  state.counters["later_ms"] = laterStart.wallMs;
  state.counters["later_store_ms"] = laterStart.storeMs;
}
BENCHMARK(BM_FirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

Clock::time_point runStart;
double runMs = 0, runStoreMs = 0;
int runStoreWrites = 0;

void BM_HandOverFrames(benchmark::State& state) {
  const char* scenarios[] = {"startup_to_map.scn", "getup_walkthrough.scn", "tickets_walkthrough.scn"};
  for (auto _ : state) {
    handOvers.clear();
    allFrames = {0, 0, 0};
    recordFrames = true;
    storeMsInAll = 0;
    storeWritesInAll = 0;
    runStart = Clock::now();
    for (const char* name : scenarios) {
      kestrawin::scenario::RunnerOptions options;
      options.assetsDir = KESTRAWIN_ASSETS_DIR;
      options.shotsDir = std::filesystem::temp_directory_path().string();
      std::ostringstream out, err;
      int result = kestrawin::scenario::runScenarioFile(std::string(KESTRAWIN_SCENARIOS_DIR) + "/" + name, options,
                                                        [] { return nativeStart(); }, out, err);
      if (result != kestrawin::scenario::kPassed) std::fprintf(stderr, "%s did not pass:\n%s", name, err.str().c_str());
    }
    recordFrames = false;
    runMs = msSince(runStart);
    runStoreMs = storeMsInAll;
    runStoreWrites = storeWritesInAll;
  }
  double wall = 0, store = 0;
  for (const Frame& f : handOvers) wall += f.wallMs, store += f.storeMs;
  state.counters["frames"] = double(handOvers.size());
  state.counters["store_share_pct"] = wall > 0 ? 100 * store / wall : 0;
}
BENCHMARK(BM_HandOverFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[size_t(p * double(values.size() - 1) + 0.5)];
}

void printSummary() {
  std::printf("\nfirst frame, first start: %.1f ms, of which the store %.2f ms (%d writes)\n", firstStart.wallMs,
              firstStart.storeMs, firstStart.writes);
  std::printf("first frame, later start: %.1f ms, of which the store %.2f ms (%d writes)\n", laterStart.wallMs,
              laterStart.storeMs, laterStart.writes);
  std::vector<double> walls, stores;
  double wall = 0, store = 0;
  int writes = 0, mostWrites = 0;
  for (const Frame& f : handOvers) {
    walls.push_back(f.wallMs);
    stores.push_back(f.storeMs);
    wall += f.wallMs;
    store += f.storeMs;
    writes += f.writes;
    mostWrites = std::max(mostWrites, f.writes);
  }
  std::printf("hand-over frames: %zu, %d store writes (at most %d in one frame)\n", handOvers.size(), writes,
              mostWrites);
  std::printf("  frame wall time: median %.2f ms, worst %.2f ms\n", percentile(walls, 0.5), percentile(walls, 1));
  std::printf("  store inside them: median %.3f ms, worst %.3f ms, %.1f %% of their time\n", percentile(stores, 0.5),
              percentile(stores, 1), wall > 0 ? 100 * store / wall : 0);
  std::printf("all frames of the scenarios: %.0f ms, of which the store %.0f ms (%.1f %%, %d writes)\n",
              allFrames.wallMs, allFrames.storeMs, allFrames.wallMs > 0 ? 100 * allFrames.storeMs / allFrames.wallMs : 0,
              allFrames.writes);
  std::printf("the whole scenario run: %.0f ms, of which the store %.0f ms (%.1f %%, %d writes)\n", runMs,
              runStoreMs, runMs > 0 ? 100 * runStoreMs / runMs : 0, runStoreWrites);
  double perWrite = writes > 0 ? store / writes : 0;
  std::printf("  goal: at most 0.1 ms of a frame per store write: %.3f ms per write (its reads included), %s\n", perWrite,
              perWrite <= 0.1 ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  stage::setLogSink([](stage::LogLevel, const std::string&, const std::string&) {});  // the game's chatter
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printSummary();
  return 0;
}
