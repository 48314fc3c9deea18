// promo_world.h: what the exit dialog, panel and downloader tests share.
// Holds: promotest::LoopbackServer — a small HTTP/1.1 server on 127.0.0.1 (one thread per
//        connection; an answer, or one held back until the server stops) that records the
//        paths asked for; writeCellImage — a PNG of 2 × 2 coloured cells; PromoWorld — a
//        GameWorld with the promotion downloader, the HTTP client, opened URLs and the
//        process exit reset around each test, and waits that give transfers real time.
// Header-only so each test file can use it without a support library.
// Depends on: game_fixture.h, ads/promotion.h, ads/promotion_settings.h, stage/http.h,
//        stage/host.h, stage/image.h, POSIX sockets.
#pragma once
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ads/promotion.h"
#include "ads/promotion_settings.h"
#include "game_fixture.h"
#include "stage/host.h"
#include "stage/http.h"
#include "stage/image.h"

namespace promotest {

struct Reply {
  int status = 200;
  std::string body;
  bool hold = false;  // never answer; the connection closes when the server stops
};

class LoopbackServer {
 public:
  using Handler = std::function<Reply(const std::string& path)>;

  explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("bind");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    ::listen(listener_, 16);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    wakeRead_ = ends[0];
    wakeWrite_ = ends[1];
    acceptor_ = std::thread([this] { acceptLoop(); });
  }

  ~LoopbackServer() {
    char wake = 1;
    (void)!::write(wakeWrite_, &wake, 1);  // never read: every poller keeps seeing it
    acceptor_.join();
    std::vector<std::thread> running;
    {
      std::lock_guard lock(mutex_);
      running.swap(connections_);
    }
    for (auto& thread : running) thread.join();
    ::close(listener_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
  }

  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return base() + path; }
  std::vector<std::string> paths() const {
    std::lock_guard lock(mutex_);
    return paths_;
  }
  int countOf(const std::string& path) const {
    int n = 0;
    for (const std::string& p : paths()) n += p == path;
    return n;
  }

 private:
  void acceptLoop() {
    for (;;) {
      pollfd watched[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
      if (::poll(watched, 2, -1) < 0) continue;
      if (watched[1].revents) return;
      int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      std::lock_guard lock(mutex_);
      connections_.emplace_back([this, connection] { serve(connection); });
    }
  }

  void serve(int connection) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd watched[2] = {{connection, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
      ::poll(watched, 2, -1);
      if (watched[1].revents) return (void)::close(connection);
      ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) return (void)::close(connection);
      request.append(buffer, static_cast<size_t>(got));
    }
    size_t start = request.find(' ') + 1;
    std::string path = request.substr(start, request.find(' ', start) - start);
    {
      std::lock_guard lock(mutex_);
      paths_.push_back(path);
    }
    Reply reply = handler_(path);
    if (reply.hold) {
      pollfd watched{wakeRead_, POLLIN, 0};
      ::poll(&watched, 1, -1);
      return (void)::close(connection);
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) +
                       " Status\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                       std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    std::string whole = head + reply.body;
    const char* data = whole.data();
    size_t left = whole.size();
    while (left > 0) {
      ssize_t sent = ::send(connection, data, left, MSG_NOSIGNAL);
      if (sent <= 0) break;
      data += sent;
      left -= static_cast<size_t>(sent);
    }
    ::shutdown(connection, SHUT_WR);
    ::close(connection);
  }

  Handler handler_;
  int listener_ = -1, wakeRead_ = -1, wakeWrite_ = -1, port_ = 0;
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::vector<std::thread> connections_;
  std::vector<std::string> paths_;
};

// A PNG of 2 × 2 cells of `cell` pixels each, coloured in reading order.
inline bool writeCellImage(const std::string& path, int cell) {
  const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
  int side = 2 * cell;
  std::vector<uint8_t> rgba(static_cast<size_t>(side * side * 4));
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const uint8_t* c = colours[(y / cell) * 2 + x / cell];
      uint8_t* px = &rgba[static_cast<size_t>((y * side + x) * 4)];
      px[0] = c[0], px[1] = c[1], px[2] = c[2], px[3] = 255;
    }
  return stage::writePng(path, side, side, rgba);
}

inline std::string fileBytes(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, got);
    std::fclose(f);
  }
  return bytes;
}

}  // namespace promotest

class PromoWorld : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    Promotion::destroyInstance();
    stage::host::clearOpenedURLs();
    stage::host::setExitHandler([this] { ++exits; });
  }

  void TearDown() override {
    Promotion::destroyInstance();
    stage::HttpClient::destroyInstance();
    stage::host::setExitHandler({});
    stage::host::clearOpenedURLs();
    GameWorld::TearDown();
  }

  // Runs frames, giving transfers real time, until `done` holds (false after 10 s).
  bool waitFor(const std::function<bool()>& done, double seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // Runs frames with real time until `server` has been asked `count` times and the
  // answers had a moment to come back.
  bool waitForRequests(const promotest::LoopbackServer& server, size_t count) {
    bool asked = waitFor([&] { return server.paths().size() >= count; });
    settle();
    return asked;
  }

  // A few frames with real time between them, for completions already on their way.
  void settle(int count = 20) {
    for (int i = 0; i < count; ++i) {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::vector<std::string> opened() const { return stage::host::openedURLs(); }

  int exits = 0;
};
