// fetch_http_client.cpp: the web edition's HTTP client transfers, on the browser's fetch
//        (the shared half is src/http_client.cpp).
// Holds: the client's State on fetch_transfer — the read time-out bounds the whole transfer
//        (the browser has no separate connect time-out); the body is bounded by the
//        request's maxBytes of decoded bytes (an answer that brings more is aborted and
//        fails with "larger than N bytes", keeping no body); each completion is queued for
//        the main thread in the client's own scheduler group, so closing the client drops
//        every completion not yet delivered and aborts the transfers.
// Depends on: http_client_state.h, fetch_transfer.h, the core director and scheduler.
#include <set>
#include <string>

#include "../src/http_client_state.h"
#include "fetch_transfer.h"
#include "stage/director.h"

namespace stage {
namespace {

unsigned clientGeneration = 0;

struct FetchClientState final : HttpClient::State {
  std::string group = "stage.http." + std::to_string(++clientGeneration);
  Scheduler* scheduler = Director::getInstance()->getScheduler();
  std::set<unsigned> transfers;

  void deliver(const HttpCallback& callback, std::shared_ptr<HttpResponse> response) override {
    scheduler->performInMainThread(group, [callback, response = std::move(response)] {
      if (callback) callback(*response);
    });
  }

  void close() override {
    for (unsigned id : transfers) detail::cancelFetch(id);
    transfers.clear();
    scheduler->cancelMainThreadGroup(group);
  }

  void start(const HttpRequest& request, size_t maxBytes, std::shared_ptr<HttpResponse> response) override {
    auto id = std::make_shared<unsigned>(0);
    detail::FetchCalls calls;
    calls.done = [this, id, callback = request.callback, response](detail::FetchResult& result) {
      transfers.erase(*id);
      response->succeeded = result.completed;
      response->code = result.status;
      if (result.completed) response->body = std::move(result.body);
      response->error = result.error;
      deliver(callback, response);
    };
    *id = detail::startFetch(request.url, readTimeout, maxBytes, std::move(calls));
    transfers.insert(*id);
  }
};

}  // namespace

std::unique_ptr<HttpClient::State> makeHttpClientState() { return std::make_unique<FetchClientState>(); }

}  // namespace stage
