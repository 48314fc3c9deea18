// loopback_http_server.cpp: the loopback HTTP server of the network tests.
// Depends on: loopback_http_server.h, POSIX sockets and poll.
#include "loopback_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testsupport {
namespace {

// Binding to port 0 makes the kernel pick a free port, which getsockname then reads back into
// `port` in host byte order. The socket is bound but not listening, and the caller must close it.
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

// send may take only part of the data, so the loop moves on by what was taken. MSG_NOSIGNAL turns
// a client that has hung up into a false return instead of a SIGPIPE that would end the test
// process.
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

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
  listener_ = boundLoopbackSocket(port_);
  ::listen(listener_, 16);
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  wakeRead_ = pipeEnds[0];
  wakeWrite_ = pipeEnds[1];
  // Started last, because acceptLoop polls both the listener and the wake pipe from its first
  // pass.
  acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  char wake = 1;
  (void)!::write(wakeWrite_, &wake, 1);  // never read: every poller keeps seeing it
  // The acceptor is joined first: once it has ended, nothing adds to connections_, so the swap
  // below catches every connection thread. The descriptors close only after all joins, since those
  // threads poll wakeRead_.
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
  for (const std::string& asked : paths()) count += asked == path;
  return count;
}

bool LoopbackHttpServer::waitForRequests(int count, double seconds) const {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The count is tested before the deadline, so a count already reached gives true even with zero
  // seconds.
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
    // The wake pipe is looked at before the listener, so stopping wins over a connection that is
    // still waiting.
    if (watched[1].revents) return;
    int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::lock_guard lock(threadsMutex_);
    connections_.emplace_back([this, connection] { serve(connection); });
  }
}

void LoopbackHttpServer::serve(int connection) {
  std::string request;
  char buffer[4096];
  // The blank line ending the headers may be split between two reads, so the whole text gathered
  // so far is searched each time.
  while (request.find("\r\n\r\n") == std::string::npos) {
    pollfd watched[2] = {{connection, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    ::poll(watched, 2, -1);
    if (watched[1].revents) return (void)::close(connection);
    ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) return (void)::close(connection);
    request.append(buffer, static_cast<size_t>(got));
  }
  // For "GET /a HTTP/1.1" the first space is at 3, so pathStart is 4; the next space is at 6,
  // giving two characters, "/a".
  size_t pathStart = request.find(' ') + 1;
  std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
  {
    std::lock_guard lock(pathsMutex_);
    paths_.push_back(path);
  }
  ++requests_;  // after the path is recorded: a waiter that sees the count sees the path
  // Runs on the connection's own thread with no lock held, so a handler with shared state must
  // guard it against simultaneous requests.
  Reply reply = handler_(path);

  // Holds the connection open without a byte sent until the destructor writes to the wake pipe.
  if (reply.mode == Reply::Mode::NeverAnswer) {
    pollfd watched{wakeRead_, POLLIN, 0};
    ::poll(&watched, 1, -1);
    return (void)::close(connection);
  }
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) +
                     "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                     std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
  // Content-Length above keeps the full size: a 100-byte body with cutAfter 30 announces 100 and
  // sends 30. The min stops a cutAfter beyond the body from reading past its end.
  size_t bodyBytes = reply.mode == Reply::Mode::CutBody ? std::min(reply.cutAfter, reply.body.size()) : reply.body.size();
  if (sendAll(connection, head.data(), head.size())) sendAll(connection, reply.body.data(), bodyBytes);
  ::shutdown(connection, SHUT_WR);
  ::close(connection);
}

}  // namespace testsupport
