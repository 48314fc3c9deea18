// http_client.cpp: the shared HTTP client's half that every edition shares.
// Holds: the shared instance (a fresh one, with a fresh scheduler group, on the next
//        getInstance after destroyInstance), the time-outs, and send's checks: an address
//        that is not http(s) fails at once with no traffic, and every request gets its bound.
// Depends on: http_client_state.h, web_address.h.
#include "http_client_state.h"
#include "web_address.h"

namespace stage {
namespace {

HttpClient* sharedClient = nullptr;

}  // namespace

HttpClient::HttpClient() : state_(makeHttpClientState()) {}

HttpClient::~HttpClient() = default;

HttpClient* HttpClient::getInstance() {
  if (!sharedClient) sharedClient = new HttpClient;
  return sharedClient;
}

void HttpClient::destroyInstance() {
  if (!sharedClient) return;
  sharedClient->state_->close();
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
  state_->start(request, request.maxBytes ? request.maxBytes : HttpRequest::kDefaultMaxBytes, std::move(response));
}

}  // namespace stage
