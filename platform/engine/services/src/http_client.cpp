// http_client.cpp: the shared HTTP client.
// Holds: HttpClient — each GET becomes a job on the client's curl worker; its body goes
//        through a BoundedBody (decoded bytes, as libcurl hands them over), and its
//        completion is queued for the main thread in the client's own scheduler group, so
//        shutting the client down drops every completion not yet delivered. A fresh client
//        (new group) is made on the next getInstance.
// Depends on: stage/http.h, curl_worker.h, the core director and scheduler, the core log.
#include "stage/http.h"

#include <atomic>

#include "curl_worker.h"
#include "stage/director.h"
#include "stage/log.h"

namespace stage {
namespace {

HttpClient* sharedClient = nullptr;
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
  void operator()(const std::function<void(const HttpResponse&)>& callback,
                  std::shared_ptr<HttpResponse> response) const {
    if (closed->load()) return;
    scheduler->performInMainThread(
        group, [closed = closed, callback, response = std::move(response)] {
          if (!closed->load() && callback) callback(*response);
        });
  }
};

}  // namespace

struct HttpClient::State {
  Delivery deliver{"stage.http." + std::to_string(++clientGeneration), std::make_shared<std::atomic<bool>>(false),
                   Director::getInstance()->getScheduler()};
  int connectTimeout = 30;
  int readTimeout = 60;
  detail::CurlWorker worker;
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
  state.deliver.closed->store(true);
  state.deliver.scheduler->cancelMainThreadGroup(state.deliver.group);
  state.worker.stop();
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
  auto job = std::make_unique<detail::CurlJob>();
  CURL* easy = detail::newEasyHandle(*job, request.url, state_->connectTimeout, state_->readTimeout);
  if (!easy) {
    response->error = "transfer could not be set up";
    state_->deliver(request.callback, response);
    return;
  }
  auto body = std::make_shared<BoundedBody>(request.maxBytes ? request.maxBytes : HttpRequest::kDefaultMaxBytes);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, body.get());
  job->cancelled = state_->deliver.closed;
  job->onDone = [deliver = state_->deliver, callback = request.callback, response, body](
                    CURLcode result, CURL* handle, const char* errorText) {
    settle(*response, *body, result, handle, errorText);
    deliver(callback, response);
  };
  state_->worker.submit(std::move(job));
}

}  // namespace stage
