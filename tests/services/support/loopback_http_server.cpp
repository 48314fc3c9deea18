// loopback_http_server.cpp: the loopback HTTP server of the network tests.
// Depends on: loopback_http_server.h, POSIX sockets and poll, zlib.
#include "loopback_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace testsupport {
namespace {

// Binds to port 0, so the system picks a free port, and reads the choice back with getsockname
// into `port`. The socket is bound but not listening, and the caller must close it: the
// constructor goes on to listen on it, refusedAddress does not.
int boundLoopbackSocket(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("bind");
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// One send may take only part of the data, so this loops until all of it is handed over or the
// peer is gone. MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
// SIGPIPE would end the whole test process.
bool sendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

const char* reasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// Chunk sizes are written in hexadecimal: a body of 13 bytes gives "d".
std::string hexOf(size_t n) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%zx", n);
  return digits;
}

}  // namespace

std::string gzipped(const std::string& text) {
  z_stream stream{};
  // 15 is the largest window; adding 16 makes zlib write a gzip header and trailer instead of its
  // own.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  // deflateBound is the worst-case size for these settings, so it needs the initialised stream.
  // With that much room a single deflate call with Z_FINISH reaches Z_STREAM_END.
  std::string packed(deflateBound(&stream, uLong(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = uInt(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = uInt(packed.size());
  int result = deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate");
  return packed;
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
  listener_ = boundLoopbackSocket(port_);
  ::listen(listener_, 16);
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  wakeRead_ = pipeEnds[0];
  wakeWrite_ = pipeEnds[1];
  // Started last: acceptLoop polls both the listener and the read end of the pipe from its first
  // step.
  acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  char wake = 1;
  (void)!::write(wakeWrite_, &wake, 1);  // never read: every poller keeps seeing it
  // The acceptor goes first. Once it has ended nothing can add to connections_, so the swap below
  // takes every thread there is. The descriptors are closed only after all joins, since the
  // threads poll them.
  acceptor_.join();
  std::vector<std::thread> running;
  {
    std::lock_guard lock(threadsMutex_);
    running.swap(connections_);
  }
  for (auto& thread : running) thread.join();
  ::close(listener_);
  ::close(wakeRead_);
  ::close(wakeWrite_);
}

std::string LoopbackHttpServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string LoopbackHttpServer::url(const std::string& path) const { return base() + path; }

std::vector<std::string> LoopbackHttpServer::paths() const {
  std::lock_guard lock(pathsMutex_);
  return paths_;
}

int LoopbackHttpServer::countOf(const std::string& path) const {
  int count = 0;
  // paths() hands over a copy, so the count runs without holding the lock.
  for (const std::string& asked : paths()) count += asked == path;
  return count;
}

bool LoopbackHttpServer::waitForRequests(int count, double seconds) const {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The count is tested before the clock, so requests that have already arrived give true even
  // with no time left.
  while (requests_.load() < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

std::string LoopbackHttpServer::refusedAddress(const std::string& path) {
  int port = 0;
  int fd = boundLoopbackSocket(port);  // bound, never listening: connections are refused
  ::close(fd);
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

void LoopbackHttpServer::acceptLoop() {
  for (;;) {
    pollfd watched[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0) continue;
    // Checked before accepting, so stopping wins over a connection that is still waiting.
    if (watched[1].revents) return;
    int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::lock_guard lock(threadsMutex_);
    // Finished threads stay in connections_ until the destructor, so the limit counts connections
    // over the server's whole life, not those open at once. One past it is closed without an
    // answer.
    if (connections_.size() >= size_t(kMaxConnections)) {
      ::close(connection);
      continue;
    }
    connections_.emplace_back([this, connection] { serve(connection); });
  }
}

void LoopbackHttpServer::serve(int connection) {
  std::string request;
  char buffer[4096];
  // The blank line that ends the headers may be split between two reads, so the search covers
  // everything received so far.
  while (request.find("\r\n\r\n") == std::string::npos) {
    pollfd watched[2] = {{connection, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    ::poll(watched, 2, -1);
    if (watched[1].revents) return (void)::close(connection);
    ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) return (void)::close(connection);
    request.append(buffer, static_cast<size_t>(got));
  }
  // For "GET /rules.txt HTTP/1.1" the path starts at 4 and the next space is at 14, which leaves
  // the 10 characters "/rules.txt". A query string would stay part of the path.
  size_t pathStart = request.find(' ') + 1;
  std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
  {
    std::lock_guard lock(pathsMutex_);
    paths_.push_back(path);
  }
  ++requests_;  // after the path is recorded: a waiter that sees the count sees the path
  // Runs on this connection's thread, so the handler may be called by several threads at once.
  Reply reply = handler_(path);

  if (reply.mode == Reply::Mode::NeverAnswer) {
    pollfd watched{wakeRead_, POLLIN, 0};
    ::poll(&watched, 1, -1);
    return (void)::close(connection);
  }
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) +
                     "\r\nContent-Type: application/octet-stream\r\n";
  if (!reply.encoding.empty()) head += "Content-Encoding: " + reply.encoding + "\r\n";
  // Endless gets neither a length nor chunked coding, so for the client the body lasts until the
  // connection closes.
  if (reply.mode == Reply::Mode::CutChunked) {
    head += "Transfer-Encoding: chunked\r\n";
  } else if (reply.mode != Reply::Mode::Endless) {
    head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  }
  head += "Connection: close\r\n\r\n";
  if (sendAll(connection, head.data(), head.size())) {
    if (reply.mode == Reply::Mode::Answer || reply.mode == Reply::Mode::CutBody) {
      // The header has already promised the whole size: with cutAfter 4, "a=on|b=on|c=3" is
      // announced as 13 bytes but only "a=on" is sent.
      size_t bodyBytes = reply.mode == Reply::Mode::CutBody ? std::min(reply.cutAfter, reply.body.size()) : reply.body.size();
      sendAll(connection, reply.body.data(), bodyBytes);
    } else {
      sendHostile(connection, reply);
    }
  }
  ::shutdown(connection, SHUT_WR);
  ::close(connection);
}

// True when the server is stopping; waits up to `milliseconds` for it first.
bool LoopbackHttpServer::stopped(int milliseconds) const {
  pollfd watched{wakeRead_, POLLIN, 0};
  return ::poll(&watched, 1, milliseconds) > 0;
}

// Sends a hostile body until it is done, the client has gone, the server stops, or the
// answer has run for kHostileBytes or kHostileSeconds. A client that stops reading
// blocks no send for longer than 0.1 s at a time.
bool LoopbackHttpServer::sendHostile(int connection, const Reply& reply) {
  timeval patience{0, 100 * 1000};
  ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
  auto deadline = std::chrono::steady_clock::now() + kHostileSeconds;
  auto going = [&] { return std::chrono::steady_clock::now() < deadline && !stopped(0); };
  // True only when every byte went out; false once the client is gone, the deadline has passed or
  // the server is stopping.
  auto push = [&](const char* data, size_t size) {
    while (size > 0 && going()) {
      ssize_t sent = ::send(connection, data, size, MSG_NOSIGNAL);
      // A send that ran into the 0.1 s limit is no failure: the loop returns to going(), which is
      // how a stalled client still meets the deadline and the stop.
      if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
      if (sent <= 0) return false;
      data += sent;
      size -= size_t(sent);
    }
    return size == 0;
  };
  switch (reply.mode) {
    case Reply::Mode::Trickle:
      for (char byte : reply.body) {
        // The pause is spent waiting on the wake pipe, so stopping the server cuts it short.
        if (!push(&byte, 1) || stopped(int(reply.pause.count()))) return false;
      }
      return true;
    case Reply::Mode::CutChunked: {
      // The 13-byte body becomes "d", the body and their line ends. The zero-size chunk that would
      // complete the answer is left out.
      std::string chunk = hexOf(reply.body.size()) + "\r\n" + reply.body + "\r\n";
      return push(chunk.data(), chunk.size());
    }
    case Reply::Mode::Endless:
      // An empty body would never advance `sent`, hence the check. With a 16 KB body the byte
      // limit is reached after 65536 rounds.
      for (size_t sent = 0; !reply.body.empty() && sent < kHostileBytes; sent += reply.body.size()) {
        if (!push(reply.body.data(), reply.body.size())) return false;
      }
      return true;
    default: return false;
  }
}

}  // namespace testsupport
