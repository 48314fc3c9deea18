// http.h: HTTP GET (on libcurl on the desktop, on the browser's fetch in the web edition).
// Holds: HttpRequest / HttpResponse and HttpClient — transfers run on a worker thread;
//        completions are delivered on the main thread during a tick. Shutting the shared
//        client down drops every pending completion; getInstance afterwards gives a fresh one.
//        BoundedBody, the reader every answer's body goes through: at most a request's
//        maxBytes of decoded bytes are kept, and an answer that brings more fails.
// Depends on: libcurl (in the .cpp only), the core scheduler (main-thread delivery).
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stage {

class HttpResponse;

class HttpRequest {
 public:
  enum class Type { Get };
  // Every request is bounded; this is the bound of a request that names none.
  static constexpr size_t kDefaultMaxBytes = 1024 * 1024;
  std::string url;
  std::string tag;
  Type type = Type::Get;
  // The most bytes the body may have once decoded (after gzip or deflate): the transfer is
  // cut off as soon as more arrive and fails with "larger than N bytes".
  size_t maxBytes = kDefaultMaxBytes;
  // Called on the main thread; `response` is never null.
  std::function<void(const HttpResponse& response)> callback;
};

class HttpResponse {
 public:
  const std::string& getTag() const { return tag; }
  bool isSucceed() const { return succeeded; }
  long getResponseCode() const { return code; }
  const std::vector<char>& getResponseData() const { return body; }
  std::string getResponseText() const { return std::string(body.begin(), body.end()); }
  const std::string& getErrorBuffer() const { return error; }

  std::string tag, url, error;
  // The transfer completed (any status code): the whole body arrived (as long as a stated
  // Content-Length, or up to the last chunk), within the time-out and maxBytes. A failed
  // transfer has an empty body; its code is the status seen, if any.
  bool succeeded = false;
  long code = 0;  // HTTP status, 0 when no answer
  std::vector<char> body;
};

// The body of an answer as it arrives, in pieces. It keeps at most `limit` bytes: the piece
// that would pass the limit is refused, what came before is dropped and the body stays
// empty, so an answer never holds more than its limit in memory.
class BoundedBody {
 public:
  explicit BoundedBody(size_t limit) : limit_(limit) {}
  // False once the body has passed its limit (this piece and every later one are refused).
  bool take(const char* data, size_t size) {
    if (overflowed_ || size > limit_ - bytes_.size()) {
      overflowed_ = true;
      std::vector<char>().swap(bytes_);
      return false;
    }
    bytes_.insert(bytes_.end(), data, data + size);
    return true;
  }
  bool overflowed() const { return overflowed_; }
  size_t limit() const { return limit_; }
  std::vector<char>& bytes() { return bytes_; }

 private:
  size_t limit_;
  bool overflowed_ = false;
  std::vector<char> bytes_;
};

class HttpClient {
 public:
  static HttpClient* getInstance();
  // Drops pending completions and stops the worker without blocking the frame for long.
  static void destroyInstance();
  void setTimeoutForConnect(int seconds);
  int getTimeoutForConnect() const;
  void setTimeoutForRead(int seconds);
  // Queues the request. Addresses other than http:// and https:// (and empty ones)
  // fail at once: the completion arrives on the next tick with code 0 and no traffic.
  // A maxBytes of 0 takes kDefaultMaxBytes.
  void send(const HttpRequest& request);

  // Each edition's transfers behind the shared half (src/http_client_state.h).
  struct State;

 private:
  HttpClient();
  ~HttpClient();
  std::unique_ptr<State> state_;
};

}  // namespace stage
