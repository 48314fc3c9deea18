// services_bench.cpp: how fast the services are where screens and frames feel it —
// reading and writing stored settings (every screen reads several, writes are durable
// commits), and shutting the HTTP client down with a request in flight (done inside a
// frame by the splash screen).
// Depends on: stage/user_default.h, stage/http.h, services test support.
#include <benchmark/benchmark.h>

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

// One durable commit per write; the start-up defaults make about twenty of these.
void BM_StoreWriteInt(benchmark::State& state) {
  testsupport::TempDir dir;
  stage::UserDefault* store = stage::UserDefault::openAt(dir.file("UserDefault.sqlite"));
  int value = 0;
  for (auto _ : state) store->setIntegerForKey("HandPointerPosition", ++value % 11);
  stage::UserDefault::destroyInstance();
}
BENCHMARK(BM_StoreWriteInt)->Unit(benchmark::kMicrosecond);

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

BENCHMARK_MAIN();
