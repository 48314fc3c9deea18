// promo_world.h: what the exit dialog, panel and downloader tests share.
// Holds: kHeldBack — a reply held back until the server stops; writeCellImage — a PNG of
//        2 × 2 coloured cells; fileBytes; PromoWorld — a GameWorld with the promotion
//        downloader, the HTTP client, opened URLs and the process exit reset around each
//        test, and waits that give transfers real time. The server the tests talk to is
//        the services tests' testsupport::LoopbackHttpServer.
// Depends on: game_fixture.h, support/loopback_http_server.h (services_test_support),
//        ads/promotion.h, ads/promotion_settings.h, stage/http.h, stage/host.h, stage/image.h.
#pragma once
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ads/promotion.h"
#include "ads/promotion_settings.h"
#include "game_fixture.h"
#include "stage/host.h"
#include "stage/http.h"
#include "stage/image.h"
#include "support/loopback_http_server.h"

namespace promotest {

// The answer of a server that never answers: the connection closes when the server stops.
inline const testsupport::Reply kHeldBack{200, "", testsupport::Reply::Mode::NeverAnswer};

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
  bool waitForRequests(const testsupport::LoopbackHttpServer& server, size_t count) {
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
