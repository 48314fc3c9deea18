// loopback_http_server.h: a tiny HTTP/1.1 server on 127.0.0.1 for the network tests.
// Holds: LoopbackHttpServer — answers each request with the Reply its handler gives for
//        the path: a normal answer, an answer held back until the server stops (a server
//        that never answers), a body cut off after some bytes (Content-Length promises
//        more), and the hostile ones: a body sent a byte at a time, a chunked body whose
//        last chunk never comes, and a body that never ends; any of them may carry a
//        Content-Encoding (the body is sent as given, e.g. gzip). Hostile answers end by
//        themselves (kHostileBytes, kHostileSeconds), and the server takes at most
//        kMaxConnections connections. One thread per connection; the destructor ends them
//        all. It records the paths asked for, in arrival order. refusedAddress gives an
//        address where nothing listens. gzipped compresses a body for the encoded answers.
//        Built into the services_test_support library, which the game tests use too.
// Depends on: POSIX sockets, zlib, <thread>.
#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct Reply {
  enum class Mode {
    Answer,
    NeverAnswer,
    CutBody,     // Content-Length of the whole body, `cutAfter` bytes of it, then the connection closes
    Trickle,     // Content-Length of the whole body, one byte every `pause`
    CutChunked,  // chunked: the body as one chunk, then the connection closes without the last chunk
    Endless,     // no length: the body again and again until the client gives up
  };
  int status = 200;
  std::string body;
  Mode mode = Mode::Answer;
  size_t cutAfter = 0;  // CutBody: bytes of the body sent before the connection closes
  std::string encoding{};  // sent as Content-Encoding when not empty
  std::chrono::milliseconds pause{1000};  // Trickle: between two bytes
};

// Where a hostile answer stops by itself, whatever the client does.
inline constexpr size_t kHostileBytes = size_t(1) << 30;
inline constexpr std::chrono::seconds kHostileSeconds{30};
inline constexpr int kMaxConnections = 256;

// `text` compressed in the gzip format (for answers with encoding "gzip").
std::string gzipped(const std::string& text);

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
  bool sendHostile(int connection, const Reply& reply);
  bool stopped(int milliseconds) const;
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
