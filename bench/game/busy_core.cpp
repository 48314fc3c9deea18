// busy_core.cpp: two cores for the contended runs, and the busy process spinning on one.
// Depends on: busy_core.h, <sched.h>, <sys/prctl.h>, <sys/wait.h>, <csignal>.
#include "busy_core.h"

#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace gamebench {

std::vector<int> twoCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return {};
  std::vector<int> cores;
  for (int core = 0; core < CPU_SETSIZE && cores.size() < 2; ++core)
    if (CPU_ISSET(core, &set)) cores.push_back(core);
  return cores.size() == 2 ? cores : std::vector<int>{};
}

bool runOnCores(const std::vector<int>& cores) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int core : cores) CPU_SET(core, &set);
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    const pid_t tid = pid_t(std::stol(task.path().filename().string()));
    if (sched_setaffinity(tid, sizeof set, &set) != 0 && errno != ESRCH) {  // ESRCH: it has just ended
      std::fprintf(stderr, "cannot move thread %d onto the two cores: %s\n", int(tid), std::strerror(errno));
      return false;
    }
  }
  if (error) std::fprintf(stderr, "cannot list this process's threads: %s\n", error.message().c_str());
  return !error;
}

// The child: only calls that are safe after a fork from a process with threads.
[[noreturn]] void spin(int core, unsigned limitSeconds, pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // the benchmark gone, however it went: so is this
  if (getppid() != parent) _exit(0);  // it went before the line above
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_UNBLOCK, &all, nullptr);  // the parent's thread may have blocked some
  signal(SIGALRM, SIG_DFL);
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(core, &set);
  if (sched_setaffinity(0, sizeof set, &set) != 0) _exit(2);
  alarm(limitSeconds);  // its default action ends the child
  volatile unsigned long turns = 0;
  for (;;) turns = turns + 1;
}

std::optional<BusyCore> BusyCore::start(int core, unsigned limitSeconds) {
  const pid_t parent = getpid();
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t pid = fork();
  if (pid < 0) {
    std::fprintf(stderr, "cannot start the busy process: %s\n", std::strerror(errno));
    return std::nullopt;
  }
  if (pid == 0) spin(core, limitSeconds, parent);
  return BusyCore(pid);
}

bool BusyCore::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == 0) return true;
  pid_ = -1;  // reaped: it reached its limit or failed to pin itself
  return false;
}

void BusyCore::stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace gamebench
