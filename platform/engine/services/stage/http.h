// http.h: HTTP GET on libcurl.
// Holds: HttpRequest / HttpResponse and HttpClient — transfers run on a worker thread;
//        completions are delivered on the main thread during a tick. Shutting the shared
//        client down drops every pending completion; getInstance afterwards gives a fresh one.
// Depends on: libcurl (in the .cpp only), the core scheduler (main-thread delivery).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stage {

class HttpResponse;

class HttpRequest {
 public:
  enum class Type { Get };
  std::string url;
  std::string tag;
  Type type = Type::Get;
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
  bool succeeded = false;  // transfer completed (any status code)
  long code = 0;           // HTTP status, 0 when no answer
  std::vector<char> body;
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
  void send(const HttpRequest& request);

 private:
  HttpClient();
  ~HttpClient();
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace stage
