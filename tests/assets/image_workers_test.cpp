// image_workers_test.cpp: the decoding workers run below the main thread. A worker is held
// in reading its file (a pipe that this test keeps open and writes nothing to), found by
// its name, and its priority read back from the thread; the thread that queued the load
// keeps its own.
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "asset_fixture.h"
#include "src/image_loads.h"

namespace assets_test {
namespace {

namespace fs = std::filesystem;

// The ids of this process's threads called `name`.
std::vector<pid_t> threadsNamed(const std::string& name) {
  std::vector<pid_t> found;
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string line;
    if (std::getline(comm, line) && line == name) found.push_back(pid_t(std::stol(task.path().filename().string())));
  }
  return found;
}

int niceOf(pid_t thread) {
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, id_t(thread));
  return errno == 0 ? nice : -100;
}

TEST_F(AssetTest, DecodingWorkersRunBelowTheThreadThatQueuedThem) {
  UsingImageDecoding threads(stage::ImageDecoding::Threads);
  const std::string pipe = (root_ / "held.png").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // Open for reading and writing: the worker's open goes through, and its read waits for
  // bytes or for the last writer to go.
  const int writer = open(pipe.c_str(), O_RDWR);
  ASSERT_GE(writer, 0);
  const int ownNice = niceOf(gettid());
  const int ownPolicy = sched_getscheduler(0);
  std::shared_ptr<stage::ImageLoad> load = stage::queueImageLoad(pipe);

  // A worker names itself once its priority is set.
  std::vector<pid_t> workers;
  for (int tries = 0; tries < 1000 && workers.empty(); ++tries) {  // at most 10 s
    workers = threadsNamed(stage::kImageWorkerName);
    if (workers.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(workers.empty()) << "no thread called " << stage::kImageWorkerName;
  for (pid_t worker : workers) {
    EXPECT_EQ(niceOf(worker), std::min(ownNice + stage::kImageWorkerNiceBelow, 19)) << "thread " << worker;
    EXPECT_EQ(sched_getscheduler(worker), SCHED_OTHER) << "thread " << worker;
  }
  EXPECT_EQ(niceOf(gettid()), ownNice) << "the queuing thread's own priority is unchanged";
  EXPECT_EQ(sched_getscheduler(0), ownPolicy);

  if (workers.empty()) {
    load->cancel();  // nobody may open the pipe once it is closed
    close(writer);
    return;
  }
  close(writer);  // the worker reads an empty file
  EXPECT_FALSE(load->take().has_value());
  EXPECT_EQ(logCount("held.png"), 1u);
}

}  // namespace
}  // namespace assets_test
