// interrupt_test.cpp: SIGINT and SIGTERM end a scenario run early, with 128 + the signal,
// and leave no temporary folder behind — whether the run stops between frames (the real
// host running a long scenario) or is stuck and the watcher has to end it. Playing with a
// FIFO in place of the store file neither hangs nor keeps a signal from ending the game.
// Depends on: runner/interrupt.h, the kestrawin host binary (KESTRAWIN_HOST), POSIX.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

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

// Starts `args` with its standard error in `errPath` and TMPDIR set to `tmpdir` (when not
// empty); 0 when it could not start.
pid_t spawn(std::vector<std::string> args, const std::string& errPath, const std::string& tmpdir = "") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string tmpSetting = "TMPDIR=" + tmpdir;
  std::vector<char*> env;
  if (!tmpdir.empty()) env.push_back(tmpSetting.data());
  for (char** e = environ; *e; ++e)
    if (tmpdir.empty() || std::string(*e).rfind("TMPDIR=", 0) != 0) env.push_back(*e);
  env.push_back(nullptr);
  pid_t pid = 0;
  int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed ? 0 : pid;
}

std::string fileText(const fs::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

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
    std::string log = (dir / "err.txt").string();
    pid_t pid = spawn({KESTRAWIN_HOST, "--script", script.string(), "--assets", KESTRAWIN_ASSETS_DIR, "--shots",
                       dir.string()},
                      log, tmp.string());
    ASSERT_NE(pid, 0);

    // The run's data folder appears once the scenario has started.
    bool started = waitFor([&] { return hasEntries(tmp); }, std::chrono::seconds(60));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Ending e = signalAndReap(pid, signal);
    ASSERT_TRUE(started) << "the run never made its data folder";
    std::printf("%s ended the run in %.3f s\n", signalName(signal), e.seconds);

    ASSERT_TRUE(WIFEXITED(e.status)) << "went on after the signal, or was killed by it instead of stopping";
    EXPECT_EQ(WEXITSTATUS(e.status), 128 + signal);
    EXPECT_TRUE(fs::is_empty(tmp)) << "the temporary folder was left behind";
    std::string err = fileText(log);
    EXPECT_NE(err.find(std::string(": interrupted by ") + signalName(signal)), std::string::npos) << err;
    fs::remove_all(dir);
  }
}

// Opening a FIFO waits for a writer: the store leaves one in its place alone, so a short
// play ends by itself, and a long one ends on SIGTERM (which a run stuck before its first
// frame never noticed).
TEST(PlayInterrupt, AFifoInPlaceOfTheStoreNeitherHangsThePlayNorKeepsASignalFromEndingIt) {
  fs::path dir = scratch("fifo");
  fs::path data = dir / "data";
  fs::create_directories(data);
  ASSERT_EQ(mkfifo((data / "UserDefault.sqlite").c_str(), 0644), 0);
  std::string log = (dir / "err.txt").string();
  std::vector<std::string> play = {KESTRAWIN_HOST, "--headless", "--assets", KESTRAWIN_ASSETS_DIR, "--data",
                                   data.string() + "/"};

  auto shortPlay = play;
  shortPlay.insert(shortPlay.end(), {"--frames", "60"});
  pid_t pid = spawn(shortPlay, log);
  ASSERT_NE(pid, 0);
  int status = -1;
  bool ended = waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, kGiveUp * 3);
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(ended) << "60 frames did not end within 30 s";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(fileText(log).find("not a regular file"), std::string::npos) << fileText(log);

  auto longPlay = play;
  longPlay.insert(longPlay.end(), {"--seconds", "600"});
  pid = spawn(longPlay, log);
  ASSERT_NE(pid, 0);
  bool playing = waitFor([&] { return fileText(log).find("not a regular file") != std::string::npos; },
                         std::chrono::seconds(30));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Ending e = signalAndReap(pid, SIGTERM);
  ASSERT_TRUE(playing) << fileText(log);
  std::printf("SIGTERM ended the play in %.3f s\n", e.seconds);
  EXPECT_LT(e.seconds, 5.0);
  bool byTheSignal = (WIFEXITED(e.status) && WEXITSTATUS(e.status) == 0) ||
                     (WIFSIGNALED(e.status) && WTERMSIG(e.status) == SIGTERM);
  EXPECT_TRUE(byTheSignal) << "status " << e.status;
  EXPECT_TRUE(fs::exists(data / "UserDefault.sqlite")) << "the FIFO is left as it was";
  fs::remove_all(dir);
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
