// interrupt_test.cpp: SIGINT and SIGTERM end a scenario run early, with 128 + the signal,
// and leave no temporary folder behind — whether the run stops between frames (the real
// host running a long scenario) or is stuck and the watcher has to end it.
// Depends on: runner/interrupt.h, the kestrawin host binary (KESTRAWIN_HOST), POSIX.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "runner/interrupt.h"

extern char** environ;

using kestrawin::scenario::InterruptWatch;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

fs::path scratch(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("kestrawin-interrupt-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Waits until `ready` holds, for at most `limit`.
template <class Ready>
bool waitFor(Ready ready, std::chrono::seconds limit) {
  for (auto end = Clock::now() + limit; Clock::now() < end;) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ready();
}

bool hasEntries(const fs::path& dir) { return fs::exists(dir) && !fs::is_empty(dir); }

struct Ending {
  int status = 0;
  double seconds = 0;
};

// Sends `signal` to `pid` and reaps it, timing how long it took to end; a child still
// running after kGiveUp is killed (and so counts as not having ended on the signal).
constexpr auto kGiveUp = std::chrono::seconds(10);
Ending signalAndReap(pid_t pid, int signal) {
  Ending e;
  auto sent = Clock::now();
  kill(pid, signal);
  if (!waitFor([&] { return waitpid(pid, &e.status, WNOHANG) == pid; }, kGiveUp)) {
    kill(pid, SIGKILL);
    waitpid(pid, &e.status, 0);
  }
  e.seconds = std::chrono::duration<double>(Clock::now() - sent).count();
  return e;
}

const char* signalName(int signal) { return signal == SIGINT ? "SIGINT" : "SIGTERM"; }

}  // namespace

#ifdef KESTRAWIN_HOST
TEST(ScenarioInterrupt, SignalEndsTheHostsRunAndRemovesItsTemporaryFolder) {
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signalName(signal));
    fs::path dir = scratch(signalName(signal));
    fs::path tmp = dir / "tmp";
    fs::create_directories(tmp);
    fs::path script = dir / "long.scn";
    std::ofstream(script) << "frames 1\nwait 3600\n";
    std::string tmpdir = "TMPDIR=" + tmp.string();
    std::string log = (dir / "err.txt").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = {KESTRAWIN_HOST, "--script", script.string(), "--assets", KESTRAWIN_ASSETS_DIR,
                                     "--shots", dir.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env = {tmpdir.data()};
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("TMPDIR=", 0) != 0) env.push_back(*e);
    env.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()), 0);
    posix_spawn_file_actions_destroy(&actions);

    // The run's data folder appears once the scenario has started.
    bool started = waitFor([&] { return hasEntries(tmp); }, std::chrono::seconds(60));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Ending e = signalAndReap(pid, signal);
    ASSERT_TRUE(started) << "the run never made its data folder";
    std::printf("%s ended the run in %.3f s\n", signalName(signal), e.seconds);

    ASSERT_TRUE(WIFEXITED(e.status)) << "went on after the signal, or was killed by it instead of stopping";
    EXPECT_EQ(WEXITSTATUS(e.status), 128 + signal);
    EXPECT_TRUE(fs::is_empty(tmp)) << "the temporary folder was left behind";
    std::ifstream in(log);
    std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(err.find(std::string(": interrupted by ") + signalName(signal)), std::string::npos) << err;
    fs::remove_all(dir);
  }
}
#endif

// A run stuck in one step never reads the flag: the watcher ends the process itself.
TEST(ScenarioInterrupt, WatcherEndsAStuckRunAndRemovesTheFolder) {
  fs::path dir = scratch("stuck");
  fs::path folder = dir / "data";
  fs::create_directories(folder);
  std::ofstream(folder / "UserDefault.sqlite") << "x";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    InterruptWatch watch;
    InterruptWatch::removeOnForcedExit(folder.string());
    (void)!write(ready[1], "r", 1);
    for (;;) pause();  // stuck: never looks at interruptSignal()
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  close(ready[1]);
  Ending e = signalAndReap(pid, SIGTERM);
  std::printf("the watcher ended a stuck run in %.3f s\n", e.seconds);
  ASSERT_TRUE(WIFEXITED(e.status));
  EXPECT_EQ(WEXITSTATUS(e.status), 128 + SIGTERM);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_GE(e.seconds, std::chrono::duration<double>(InterruptWatch::kGrace).count() * 0.9);
  fs::remove_all(dir);
}
