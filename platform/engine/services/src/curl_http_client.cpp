// curl_http_client.cpp: the desktop's HTTP client transfers (the shared half is
//        http_client.cpp).
// Holds: the client's State on libcurl — each GET becomes a job on the client's curl
//        worker; its body goes through a BoundedBody (decoded bytes, as libcurl hands them
//        over), and its completion is queued for the main thread in the client's own
//        scheduler group, so closing the client drops every completion not yet delivered.
// Depends on: http_client_state.h, curl_worker.h, the core director and scheduler.
#include <atomic>

#include "curl_worker.h"
#include "http_client_state.h"
#include "stage/director.h"

namespace stage {
namespace {

unsigned clientGeneration = 0;

// Worker thread. Returning less than was given aborts the transfer: a body past its
// limit is never kept whole.
size_t appendBody(char* data, size_t size, size_t count, void* body) {
  return static_cast<BoundedBody*>(body)->take(data, size * count) ? size * count : 0;
}

// Worker thread: the response as the transfer ended. Only a completed transfer keeps its
// body; libcurl itself fails one shorter than its stated length or without its last chunk.
void settle(HttpResponse& response, BoundedBody& body, CURLcode result, CURL* handle, const char* errorText) {
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.code);
  response.succeeded = result == CURLE_OK;
  if (body.overflowed()) {
    response.error = "larger than " + std::to_string(body.limit()) + " bytes";
  } else if (!response.succeeded) {
    response.error = *errorText ? errorText : curl_easy_strerror(result);
  }
  if (response.succeeded) response.body = std::move(body.bytes());
}

// Where one client's completions go. Copied into every job, so a worker that outlives
// its client never touches the client. The scheduler is taken on the main thread when
// the client is made (the director lives for the whole process).
struct Delivery {
  std::string group;
  std::shared_ptr<std::atomic<bool>> closed;
  Scheduler* scheduler;

  // Any thread: hands the response to the main thread unless the client has closed.
  void operator()(const HttpCallback& callback, std::shared_ptr<HttpResponse> response) const {
    if (closed->load()) return;
    scheduler->performInMainThread(
        group, [closed = closed, callback, response = std::move(response)] {
          if (!closed->load() && callback) callback(*response);
        });
  }
};

struct CurlClientState final : HttpClient::State {
  Delivery delivery{"stage.http." + std::to_string(++clientGeneration), std::make_shared<std::atomic<bool>>(false),
                    Director::getInstance()->getScheduler()};
  detail::CurlWorker worker;

  void deliver(const HttpCallback& callback, std::shared_ptr<HttpResponse> response) override {
    delivery(callback, std::move(response));
  }

  void close() override {
    delivery.closed->store(true);
    delivery.scheduler->cancelMainThreadGroup(delivery.group);
    worker.stop();
  }

  void start(const HttpRequest& request, size_t maxBytes, std::shared_ptr<HttpResponse> response) override {
    auto job = std::make_unique<detail::CurlJob>();
    CURL* easy = detail::newEasyHandle(*job, request.url, connectTimeout, readTimeout);
    if (!easy) {
      response->error = "transfer could not be set up";
      return deliver(request.callback, response);
    }
    auto body = std::make_shared<BoundedBody>(maxBytes);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, body.get());
    job->cancelled = delivery.closed;
    job->onDone = [delivery = delivery, callback = request.callback, response, body](
                      CURLcode result, CURL* handle, const char* errorText) {
      settle(*response, *body, result, handle, errorText);
      delivery(callback, response);
    };
    worker.submit(std::move(job));
  }
};

}  // namespace

std::unique_ptr<HttpClient::State> makeHttpClientState() { return std::make_unique<CurlClientState>(); }

}  // namespace stage
