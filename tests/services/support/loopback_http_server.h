// loopback_http_server.h: a tiny HTTP/1.1 server on 127.0.0.1 for the network tests.
// Holds: LoopbackHttpServer — answers each request with the Reply its handler gives for
//        the path: a normal answer, an answer held back until the server stops (a server
//        that never answers), or a body cut off after some bytes (Content-Length promises
//        more). One thread per connection; the destructor ends them all. It records the
//        paths asked for, in arrival order. refusedAddress gives an address where nothing
//        listens. Built into the services_test_support library, which the game tests use too.
// Depends on: POSIX sockets, <thread>.
#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct Reply {
  enum class Mode { Answer, NeverAnswer, CutBody };
  int status = 200;
  std::string body;
  Mode mode = Mode::Answer;
  size_t cutAfter = 0;  // CutBody: bytes of the body sent before the connection closes
};

class LoopbackHttpServer {
 public:
  using Handler = std::function<Reply(const std::string& path)>;
  explicit LoopbackHttpServer(Handler handler);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // "http://127.0.0.1:<port>", the address without a path.
  std::string base() const;
  std::string url(const std::string& path) const;
  int requestCount() const { return requests_.load(); }
  // The paths asked for so far, in arrival order, and how often one of them was asked for.
  std::vector<std::string> paths() const;
  int countOf(const std::string& path) const;
  // Blocks until at least `count` requests have arrived or `seconds` have passed.
  bool waitForRequests(int count, double seconds) const;

  // "http://127.0.0.1:<port>/..." where a port was just free: connecting is refused.
  static std::string refusedAddress(const std::string& path);

 private:
  void acceptLoop();
  void serve(int connection);
  Handler handler_;
  int listener_ = -1;
  int wakeRead_ = -1, wakeWrite_ = -1;
  int port_ = 0;
  std::atomic<int> requests_{0};
  mutable std::mutex pathsMutex_;
  std::vector<std::string> paths_;
  std::thread acceptor_;
  std::mutex threadsMutex_;
  std::vector<std::thread> connections_;
};

}  // namespace testsupport
