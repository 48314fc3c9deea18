// busy_core.h: the contended setting of the game benchmarks — the process on two cores,
//        with a busy process of its own spinning on one of them, as the system and other
//        apps keep a phone's cores busy.
// Holds: twoCores (two of the cores this process may run on), runOnCores (every thread
//        of the process moved onto them; threads started later inherit it) and BusyCore
//        (a child process pinned to one core, spinning until it is stopped, its time
//        limit passes or the benchmark goes, whichever comes first).
// Depends on: Linux (sched_setaffinity, prctl), POSIX fork.
#pragma once
#include <sys/types.h>

#include <optional>
#include <vector>

namespace gamebench {

// The first two cores of this process's affinity; empty when it may run on fewer.
std::vector<int> twoCores();

// Moves every thread of this process onto `cores`; false (with a line on stderr) when the
// system refuses.
bool runOnCores(const std::vector<int>& cores);

class BusyCore {
 public:
  // Forks a child that spins on `core` for at most `limitSeconds`; nullopt (with a line
  // on stderr) when it cannot be started. The child also ends when this process does,
  // however it ends.
  static std::optional<BusyCore> start(int core, unsigned limitSeconds);
  BusyCore(BusyCore&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
  BusyCore& operator=(BusyCore&&) = delete;
  ~BusyCore() { stop(); }
  // Whether the child is still spinning (it has not reached its limit or died); reaps it
  // when it has ended.
  bool running();
  void stop();

 private:
  explicit BusyCore(pid_t pid) : pid_(pid) {}
  pid_t pid_ = -1;
};

}  // namespace gamebench
