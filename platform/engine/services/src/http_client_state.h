// http_client_state.h: what each edition's HTTP client provides behind HttpClient (the
//        shared half, http_client.cpp, holds the instance, the time-outs and the checks
//        every request goes through).
// Holds: HttpClient::State — the time-outs, and per edition: deliver (a response to the main
//        thread in the client's own scheduler group), start (one transfer of a checked
//        request) and close (drops what is not delivered, stops the transfers);
//        makeHttpClientState, defined by the edition (curl_http_client.cpp on the desktop,
//        web/fetch_http_client.cpp in the page).
// Depends on: stage/http.h.
#pragma once
#include <functional>
#include <memory>

#include "stage/http.h"

namespace stage {

using HttpCallback = std::function<void(const HttpResponse&)>;

struct HttpClient::State {
  virtual ~State() = default;
  virtual void deliver(const HttpCallback& callback, std::shared_ptr<HttpResponse> response) = 0;
  // `response` holds the tag and address; maxBytes is never 0 here.
  virtual void start(const HttpRequest& request, size_t maxBytes, std::shared_ptr<HttpResponse> response) = 0;
  virtual void close() = 0;

  int connectTimeout = 30;
  int readTimeout = 60;
};

std::unique_ptr<HttpClient::State> makeHttpClientState();

}  // namespace stage
