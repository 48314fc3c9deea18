// interrupt.cpp: the signal watcher behind InterruptWatch.
// The watcher polls sigtimedwait so it can notice the watch ending; after a signal it
// waits kGrace for the run to finish, then cleans up and calls _exit.
// Depends on: interrupt.h, <csignal>, <thread>, <filesystem>.
#include "interrupt.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

namespace kestrawin::scenario {
namespace {

// Two threads share the heap-allocated WatchState: the watcher loops in watch until stopping is
// set, and the destructor sets stopping, wakes the watcher and joins it before freeing the state.
// The mutex guards stopping and folder. caught stands outside it as an atomic, so interruptSignal
// reads it without a lock, and it keeps its value after the watch ends, until the next constructor
// clears it.
std::atomic<int> caught{0};

struct WatchState {
  std::mutex mutex;
  std::condition_variable ended;
  bool stopping = false;
  std::string folder;
  sigset_t previousMask;
  std::thread watcher;
};
WatchState* state = nullptr;

sigset_t watchedSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

void forceExit(WatchState& s, int signal) {
  // The folder is copied under the lock, so the slow removal does not hold up removeOnForcedExit.
  std::string folder;
  {
    std::lock_guard lock(s.mutex);
    folder = s.folder;
  }
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  std::fprintf(stderr, "interrupted by signal %d: the run did not stop in time, ended\n", signal);
  std::fflush(stderr);
  _exit(128 + signal);
}

void watch(WatchState& s) {
  const sigset_t set = watchedSignals();
  const timespec poll{0, 50'000'000};
  for (;;) {
    {
      std::lock_guard lock(s.mutex);
      if (s.stopping) return;
    }
    int signal = sigtimedwait(&set, nullptr, &poll);
    // sigtimedwait gives -1 when 50 ms pass without a signal, so stopping is checked again.
    if (signal <= 0) continue;
    caught.store(signal);
    std::unique_lock lock(s.mutex);
    if (s.ended.wait_for(lock, InterruptWatch::kGrace, [&s] { return s.stopping; })) return;
    lock.unlock();
    forceExit(s, signal);
  }
}

}  // namespace

InterruptWatch::InterruptWatch() {
  caught.store(0);
  state = new WatchState;
  sigset_t set = watchedSignals();
  // Blocked before the watcher starts, because a new thread inherits the mask and sigtimedwait
  // needs the signals blocked.
  pthread_sigmask(SIG_BLOCK, &set, &state->previousMask);
  state->watcher = std::thread(watch, std::ref(*state));
}

InterruptWatch::~InterruptWatch() {
  {
    std::lock_guard lock(state->mutex);
    state->stopping = true;
  }
  state->ended.notify_all();
  state->watcher.join();
  pthread_sigmask(SIG_SETMASK, &state->previousMask, nullptr);
  delete state;
  state = nullptr;
}

void InterruptWatch::removeOnForcedExit(const std::string& folder) {
  if (!state) return;
  std::lock_guard lock(state->mutex);
  state->folder = folder;
}

int interruptSignal() { return caught.load(); }

}  // namespace kestrawin::scenario
