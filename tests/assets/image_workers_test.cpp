// image_workers_test.cpp: the decoding workers run below the main thread, and a picture
// wanted now does not wait long for one. A worker is held in reading its file (a pipe that
// this test keeps open and writes nothing to): found by its name, its priority is read
// back from the thread, and the thread that queued the load keeps its own; asked for the
// pixels meanwhile, the asking thread decodes the file (by then a real picture) itself.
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
#include <future>
#include <thread>

#include "asset_fixture.h"
#include "src/image_loads.h"
#include "src/png_rows.h"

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

// The write end of the pipe at `path`, opened once a worker has opened its read end
// (opening it without waiting fails until then); -1 after 10 s.
int writeEndOnceRead(const std::string& path) {
  for (int tries = 0; tries < 1000; ++tries) {
    const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) return writer;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

TEST_F(AssetTest, DecodingWorkersRunBelowTheThreadThatQueuedThem) {
  UsingImageDecoding threads(stage::ImageDecoding::Threads);
  const std::string pipe = (root_ / "held.png").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const int ownNice = niceOf(gettid());
  const int ownPolicy = sched_getscheduler(0);
  std::shared_ptr<stage::ImageLoad> load = stage::queueImageLoad(pipe);
  const int writer = writeEndOnceRead(pipe);  // the worker now waits for bytes
  ASSERT_GE(writer, 0) << "no worker opened the pipe";

  const std::vector<pid_t> workers = threadsNamed(stage::kImageWorkerName);
  EXPECT_FALSE(workers.empty()) << "no thread called " << stage::kImageWorkerName;
  for (pid_t worker : workers) {
    EXPECT_EQ(niceOf(worker), std::min(ownNice + stage::kImageWorkerNiceBelow, 19)) << "thread " << worker;
    EXPECT_EQ(sched_getscheduler(worker), SCHED_OTHER) << "thread " << worker;
  }
  EXPECT_EQ(niceOf(gettid()), ownNice) << "the queuing thread's own priority is unchanged";
  EXPECT_EQ(sched_getscheduler(0), ownPolicy);

  close(writer);  // the worker reads an empty file
  stage::waitForImageDecodes();
  EXPECT_EQ(logCount("held.png"), 1u);
}

// Kept off the cores for long, as a worker below the main thread can be by other work.
TEST_F(AssetTest, APictureWantedNowIsDecodedHereWhenItsWorkerIsHeld) {
  UsingImageDecoding threads(stage::ImageDecoding::Threads);
  const std::string path = (root_ / "late.png").string();
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  std::shared_ptr<stage::ImageLoad> load = stage::queueImageLoad(path);
  const int writer = writeEndOnceRead(path);
  ASSERT_GE(writer, 0) << "no worker opened the pipe";
  // The name now gives a picture; the worker still reads the pipe it opened.
  const std::string picture = writeImage("picture.png", 40, 30);
  fs::rename(picture, path);

  std::future<std::optional<stage::StoredTexels>> asked = std::async(std::launch::async, [&] { return load->take(); });
  const bool answered = asked.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  close(writer);  // the worker reads an empty file, and its result is dropped
  ASSERT_TRUE(answered) << "the pixels waited for the held worker";
  std::optional<stage::StoredTexels> texels = asked.get();
  std::optional<stage::StoredTexels> expected = stage::PngRows::open(path)->take();
  ASSERT_TRUE(texels && expected);
  EXPECT_EQ(texels->pixels, expected->pixels);
  EXPECT_EQ(texels->width, expected->width);
  EXPECT_EQ(texels->height, expected->height);
  stage::waitForImageDecodes();
  EXPECT_EQ(logCount("late.png"), 1u) << "the worker's empty read, logged";
}

}  // namespace
}  // namespace assets_test
