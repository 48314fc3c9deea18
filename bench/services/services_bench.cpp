// services_bench.cpp: how fast the services are where screens and frames feel it —
// reading and writing stored settings on the calling thread (every screen reads several
// and writes some; the goal for a write is at most 0.1 ms, printed after the runs),
// opening a store of the game's size (before the first frame), a start-up burst of
// writes written through to the device (the writer thread's work, off the frames), and
// shutting the HTTP client down with a request in flight (done inside a frame by the
// splash screen).
// Depends on: stage/user_default.h, stage/http.h, services test support.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "stage/director.h"
#include "stage/http.h"
#include "stage/user_default.h"
#include "support/loopback_http_server.h"
#include "support/temp_dir.h"

namespace {

void BM_StoreReadBool(benchmark::State& state) {
  testsupport::TempDir dir;
  stage::UserDefault* store = stage::UserDefault::openAt(dir.file("UserDefault.sqlite"));
  store->setBoolForKey("soundState", true);
  for (auto _ : state) benchmark::DoNotOptimize(store->getBoolForKey("soundState", false));
  stage::UserDefault::destroyInstance();
}
BENCHMARK(BM_StoreReadBool);

void BM_StoreReadMissingString(benchmark::State& state) {
  testsupport::TempDir dir;
  stage::UserDefault* store = stage::UserDefault::openAt(dir.file("UserDefault.sqlite"));
  for (auto _ : state) benchmark::DoNotOptimize(store->getStringForKey("rulesMetaResponce", "NULL"));
  stage::UserDefault::destroyInstance();
}
BENCHMARK(BM_StoreReadMissingString);

constexpr double kWriteGoalMicroseconds = 100;
double writeMicroseconds = -1;

// What a set costs the thread that calls it (the file is written behind, by the store's
// own thread); the start-up defaults make about twenty of these before the first frame.
void BM_StoreWriteInt(benchmark::State& state) {
  testsupport::TempDir dir;
  stage::UserDefault* store = stage::UserDefault::openAt(dir.file("UserDefault.sqlite"));
  int value = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) store->setIntegerForKey("HandPointerPosition", ++value % 11);
  std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  writeMicroseconds = spent.count() / double(state.iterations());
  stage::UserDefault::destroyInstance();
}
BENCHMARK(BM_StoreWriteInt)->Unit(benchmark::kMicrosecond);

// The game's settings: about thirty keys of each kind it keeps.
void writeGameSizedStore(stage::UserDefault* store) {
  for (int i = 0; i < 10; ++i) {
    std::string n = std::to_string(i);
    store->setBoolForKey(("flag" + n).c_str(), i % 2);
    store->setIntegerForKey(("number" + n).c_str(), i);
    store->setStringForKey(("text" + n).c_str(), "NULL");
  }
}

// Opening on first use: checking the whole file and reading every value.
void BM_StoreOpenGameSized(benchmark::State& state) {
  testsupport::TempDir dir;
  std::string path = dir.file("UserDefault.sqlite");
  writeGameSizedStore(stage::UserDefault::openAt(path));
  stage::UserDefault::destroyInstance();
  for (auto _ : state) {
    benchmark::DoNotOptimize(stage::UserDefault::openAt(path));
    state.PauseTiming();
    stage::UserDefault::destroyInstance();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StoreOpenGameSized)->Unit(benchmark::kMicrosecond);

// The start-up burst written through to the device, as on going to the background: one
// transaction and a checkpoint on the store's thread.
void BM_StoreBurstFlushed(benchmark::State& state) {
  testsupport::TempDir dir;
  stage::UserDefault* store = stage::UserDefault::openAt(dir.file("UserDefault.sqlite"));
  int round = 0;
  for (auto _ : state) {
    for (const char* key : {"scaleY", "soundState", "effectState", "firstStart", "touchState", "bannerAllowed"})
      store->setBoolForKey(key, round % 2);
    for (const char* key : {"adData", "useCase", "load", "show"}) store->setIntegerForKey(key, round);
    ++round;
    stage::UserDefault::flushInstance();
  }
  stage::UserDefault::destroyInstance();
}
BENCHMARK(BM_StoreBurstFlushed)->Unit(benchmark::kMillisecond);

void BM_HttpShutdownWithRequestInFlight(benchmark::State& state) {
  testsupport::LoopbackHttpServer server([](const std::string&) {
    return testsupport::Reply{200, "", testsupport::Reply::Mode::NeverAnswer};
  });
  int sent = 0;
  for (auto _ : state) {
    state.PauseTiming();
    stage::HttpRequest request;
    request.url = server.url("/hang");
    request.callback = [](const stage::HttpResponse&) {};
    stage::HttpClient::getInstance()->send(request);
    server.waitForRequests(++sent, 10);
    state.ResumeTiming();
    stage::HttpClient::destroyInstance();
  }
  stage::Director::reset();
}
BENCHMARK(BM_HttpShutdownWithRequestInFlight)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (writeMicroseconds >= 0)
    std::printf("store write on the calling thread: %.2f us (goal <= %.0f us): %s\n", writeMicroseconds,
                kWriteGoalMicroseconds, writeMicroseconds <= kWriteGoalMicroseconds ? "met" : "MISSED");
  return 0;
}
