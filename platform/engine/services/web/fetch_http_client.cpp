// fetch_http_client.cpp: the web edition's shared HTTP client, on the browser's fetch.
// Holds: HttpClient — each GET is a fetch (the read time-out bounds the whole transfer;
//        the browser has no separate connect time-out), its body bounded by the request's
//        maxBytes (an answer that brings more fails and keeps no body); its completion is queued for the
//        main thread in the client's own scheduler group, so shutting the client down
//        drops every completion not yet delivered and cancels the transfers.
// Depends on: stage/http.h, fetch_transfer.h, web_address.h, the core director and
//        scheduler, the core log.
#include <memory>
#include <set>
#include <string>

#include "../src/web_address.h"
#include "fetch_transfer.h"
#include "stage/director.h"
#include "stage/http.h"
#include "stage/log.h"

namespace stage {
namespace {

HttpClient* sharedClient = nullptr;
unsigned clientGeneration = 0;

}  // namespace

struct HttpClient::State {
  std::string group = "stage.http." + std::to_string(++clientGeneration);
  Scheduler* scheduler = Director::getInstance()->getScheduler();
  int connectTimeout = 30;
  int readTimeout = 60;
  std::set<unsigned> transfers;

  void deliver(const std::function<void(const HttpResponse&)>& callback, std::shared_ptr<HttpResponse> response) {
    scheduler->performInMainThread(group, [callback, response = std::move(response)] {
      if (callback) callback(*response);
    });
  }
};

HttpClient::HttpClient() : state_(std::make_unique<State>()) {}

HttpClient::~HttpClient() = default;

HttpClient* HttpClient::getInstance() {
  if (!sharedClient) sharedClient = new HttpClient;
  return sharedClient;
}

void HttpClient::destroyInstance() {
  if (!sharedClient) return;
  State& state = *sharedClient->state_;
  for (unsigned id : state.transfers) detail::cancelFetch(id);
  state.scheduler->cancelMainThreadGroup(state.group);
  delete sharedClient;
  sharedClient = nullptr;
}

void HttpClient::setTimeoutForConnect(int seconds) { state_->connectTimeout = seconds; }

int HttpClient::getTimeoutForConnect() const { return state_->connectTimeout; }

void HttpClient::setTimeoutForRead(int seconds) { state_->readTimeout = seconds; }

void HttpClient::send(const HttpRequest& request) {
  auto response = std::make_shared<HttpResponse>();
  response->tag = request.tag;
  response->url = request.url;
  if (!detail::fetchable(request.url, "http: not sent")) {
    response->error = "unsupported address";
    state_->deliver(request.callback, response);
    return;
  }
  State* state = state_.get();
  size_t limit = request.maxBytes ? request.maxBytes : HttpRequest::kDefaultMaxBytes;
  auto id = std::make_shared<unsigned>(0);
  detail::FetchCalls calls;
  auto tooLarge = [state, id, callback = request.callback, response, limit] {
    state->transfers.erase(*id);
    response->error = "larger than " + std::to_string(limit) + " bytes";
    state->deliver(callback, response);
  };
  // The browser decodes gzip and deflate itself: the bytes counted are the decoded ones.
  calls.progress = [limit, tooLarge](double, double now) {
    if (now <= double(limit)) return true;
    tooLarge();
    return false;
  };
  calls.done = [state, id, callback = request.callback, response, limit, tooLarge](detail::FetchResult& result) {
    if (result.body.size() > limit) return tooLarge();
    state->transfers.erase(*id);
    response->succeeded = result.completed;
    response->code = result.status;
    if (result.completed) response->body = std::move(result.body);
    response->error = result.error;
    state->deliver(callback, response);
  };
  *id = detail::startFetch(request.url, state_->readTimeout, std::move(calls));
  state_->transfers.insert(*id);
}

}  // namespace stage
