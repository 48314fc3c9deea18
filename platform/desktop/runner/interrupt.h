// interrupt.h: ending a scenario run promptly on SIGINT or SIGTERM.
// Holds: InterruptWatch — while it lives, the two signals are blocked in the thread that
//        made it (and so in every thread started afterwards) and taken by a watcher
//        thread of its own, which records the signal for the runner to read between
//        frames. Should the run not have wound up kGrace after the signal, the watcher
//        removes the folder given to removeOnForcedExit and ends the process with
//        128 + signal itself, so a run never outlives a signal by more than half a second
//        nor leaves its temporary folder behind.
// Depends on: POSIX signals and threads.
#pragma once
#include <chrono>
#include <string>

namespace kestrawin::scenario {

class InterruptWatch {
 public:
  static constexpr std::chrono::milliseconds kGrace{400};

  InterruptWatch();
  ~InterruptWatch();  // stops the watcher and restores the signal mask
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  // The folder the watcher removes when it has to end the process itself ("" for none).
  static void removeOnForcedExit(const std::string& folder);
};

// The signal that asked the run to stop, or 0. Any thread.
int interruptSignal();

}  // namespace kestrawin::scenario
