// main_loop.cpp: ticking the director from tests (see main_loop.h).
// Depends on: main_loop.h, stage/director.h.
#include "main_loop.h"

#include <chrono>
#include <thread>

#include "stage/director.h"

namespace testsupport {

void runFrames(int frames) {
  for (int i = 0; i < frames; ++i) stage::Director::getInstance()->mainLoop(1.0f / 30);
}

bool runFramesUntil(const std::function<bool()>& done, double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    runFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace testsupport
