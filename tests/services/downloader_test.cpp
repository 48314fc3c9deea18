// downloader_test.cpp: file downloads from a server this test starts on 127.0.0.1 —
// success, 404, a connection cut mid-body and a body past its byte limit (never a partial
// file at the destination, no leftovers beside it), progress, cancelling, and refused
// addresses.
// Depends on: stage/downloader.h, support (LoopbackHttpServer, TempDir, main loop).
#include <gtest/gtest.h>

#include <fstream>

#include "stage/director.h"
#include "stage/downloader.h"
#include "support/loopback_http_server.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

using stage::DownloadError;
using stage::DownloadUnit;
using testsupport::LoopbackHttpServer;
using testsupport::Reply;

namespace {

// 200008 bytes in all: the 8-byte PNG signature and a filler body. The signature holds a CR LF
// pair, so a copy made in text mode could differ on some platforms.
const std::string kImage = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200000, 'p');

// The server's answer for each path. The cut reply stops after 200008 / 3 = 66669 body bytes, and
// a path not listed here gets a 404.
Reply answer(const std::string& path) {
  if (path == "/exitImage.png") return {200, kImage};
  if (path == "/cut.png") return {200, kImage, Reply::Mode::CutBody, kImage.size() / 3};
  if (path == "/hang.png") return {200, "", Reply::Mode::NeverAnswer};
  return {404, "no such image"};
}

// A file that cannot be opened reads as an empty string, so comparing with expected content also
// fails when the file is missing.
std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Collects what the callbacks report. A file counts as finished once it has succeeded or failed;
// progress reports do not count.
struct Outcome {
  std::vector<std::tuple<std::string, std::string, std::string>> successes;
  std::vector<DownloadError> errors;
  std::vector<std::pair<double, double>> progress;
  size_t finished() const { return successes.size() + errors.size(); }
};

class DownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The callbacks write into this fixture through `this`, so the downloader has to be gone, or
    // its callbacks dropped, before `outcome` is destroyed.
    downloader->onSuccess = [this](const std::string& url, const std::string& path, const std::string& batch) {
      outcome.successes.emplace_back(url, path, batch);
    };
    downloader->onError = [this](const DownloadError& error) { outcome.errors.push_back(error); };
    downloader->onProgress = [this](double total, double now, const std::string&, const std::string&) {
      outcome.progress.emplace_back(total, now);
    };
  }
  void TearDown() override {
    downloader.reset();
    stage::Director::reset();
  }
  void download(const std::string& path, const std::string& destination) {
    downloader->downloadAsync({DownloadUnit{server.url(path), destination}}, "exitLoader");
  }
  // Runs frames until at least `count` files have finished. An extra report does not stall the
  // wait, so tests check the exact numbers afterwards.
  bool waitForFinished(size_t count) {
    return testsupport::runFramesUntil([&] { return outcome.finished() >= count; });
  }

  LoopbackHttpServer server{answer};
  testsupport::TempDir dir;
  std::shared_ptr<stage::Downloader> downloader = stage::Downloader::create();
  Outcome outcome;
};

}  // namespace

TEST_F(DownloaderTest, FileArrivesWholeAtItsDestination) {
  std::string destination = dir.file("exitImage.png");
  download("/exitImage.png", destination);
  ASSERT_TRUE(waitForFinished(1));
  ASSERT_EQ(outcome.successes.size(), 1u);
  EXPECT_EQ(outcome.successes[0], std::make_tuple(server.url("/exitImage.png"), destination, std::string("exitLoader")));
  EXPECT_EQ(readFile(destination), kImage);
  // Comparing the whole folder listing, not just the one file, is what catches a temporary file
  // left beside the destination.
  EXPECT_EQ(dir.entries(), std::set<std::string>{"exitImage.png"});
  ASSERT_FALSE(outcome.progress.empty());
  // The last report must be complete, with total and current both at 200008; earlier reports are
  // free to vary.
  EXPECT_EQ(outcome.progress.back(), std::make_pair(double(kImage.size()), double(kImage.size())));
}

// A failed download reports an error and leaves the destination as it was (here: an
// older copy of the file), with no part file beside it.
struct FailedDownload {
  const char* name;
  const char* path;
  // The HTTP status expected in the error. It is 200 for the cut body, because the status line
  // arrived before the connection broke, so the code alone does not tell success from failure.
  long code;
};

void PrintTo(const FailedDownload& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from DownloaderTest.
class DownloaderFailureTest : public DownloaderTest, public ::testing::WithParamInterface<FailedDownload> {};

TEST_P(DownloaderFailureTest, LeavesNoPartialFile) {
  std::string destination = dir.file("exitImage.png");
  // With a file already in place, the test can tell an untouched destination from one that was
  // truncated, removed or overwritten.
  std::ofstream(destination) << "older copy";
  download(GetParam().path, destination);
  ASSERT_TRUE(waitForFinished(1));
  ASSERT_EQ(outcome.errors.size(), 1u);
  EXPECT_TRUE(outcome.successes.empty());
  const DownloadError& error = outcome.errors[0];
  EXPECT_EQ(error.url, server.url(GetParam().path));
  EXPECT_EQ(error.path, destination);
  EXPECT_EQ(error.batchName, "exitLoader");
  EXPECT_EQ(error.code, GetParam().code);
  EXPECT_FALSE(error.message.empty());
  EXPECT_EQ(readFile(destination), "older copy");
  EXPECT_EQ(dir.entries(), std::set<std::string>{"exitImage.png"});
}

INSTANTIATE_TEST_SUITE_P(Failures, DownloaderFailureTest,
                         ::testing::Values(FailedDownload{"NotFound", "/missing.png", 404},
                                           FailedDownload{"CutMidBody", "/cut.png", 200}),
                         [](const auto& info) { return std::string(info.param.name); });

// A body past the unit's byte limit is cut off and fails like any other download.
TEST_F(DownloaderTest, ABodyPastItsByteLimitFailsAndLeavesTheDestinationAsItWas) {
  struct Case {
    size_t maxBytes;
    bool arrives;
  };
  // A limit of 0 means no limit. The limit is inclusive: 200008 lets the 200008-byte image through
  // and 200007 does not. 1000 is passed early in the body.
  const Case cases[] = {{0, true}, {kImage.size(), true}, {kImage.size() - 1, false}, {1000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxBytes);
    // Without this reset, the result of the previous case would satisfy waitForFinished(1) at once
    // and the checks would read old data.
    outcome = {};
    std::string destination = dir.file("exitImage.png");
    // Written again for each case, since a case that arrives replaces the file with the image.
    std::ofstream(destination) << "older copy";
    downloader->downloadAsync({DownloadUnit{server.url("/exitImage.png"), destination, c.maxBytes}}, "exitLoader");
    ASSERT_TRUE(waitForFinished(1));
    EXPECT_EQ(outcome.successes.size(), c.arrives ? 1u : 0u);
    EXPECT_EQ(readFile(destination), c.arrives ? kImage : "older copy");
    EXPECT_EQ(dir.entries(), std::set<std::string>{"exitImage.png"});
    if (!c.arrives) {
      ASSERT_EQ(outcome.errors.size(), 1u);
      EXPECT_EQ(outcome.errors[0].message, "larger than " + std::to_string(c.maxBytes) + " bytes");
    }
  }
}

TEST_F(DownloaderTest, BatchReportsEachFile) {
  // The failing file sits between two good ones, which shows that one failure neither stops the
  // rest of the batch nor fails it as a whole.
  downloader->downloadAsync({{server.url("/exitImage.png"), dir.file("a.png")},
                             {server.url("/missing.png"), dir.file("b.png")},
                             {server.url("/exitImage.png"), dir.file("c.png")}},
                            "thumbLoader");
  ASSERT_TRUE(waitForFinished(3));
  EXPECT_EQ(outcome.successes.size(), 2u);
  ASSERT_EQ(outcome.errors.size(), 1u);
  EXPECT_EQ(outcome.errors[0].path, dir.file("b.png"));
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"a.png", "c.png"}));
}

TEST_F(DownloaderTest, RefusedConnectionAndUnsupportedAddressesReportErrors) {
  // Three ways to fail without an HTTP answer: nobody listening, a scheme that is not accepted
  // although the file may well exist, and an empty address. Each must still report an error, or
  // the wait below would not reach 3.
  downloader->downloadAsync({{LoopbackHttpServer::refusedAddress("/x.png"), dir.file("x.png")},
                             {"file:///etc/hostname", dir.file("y.png")},
                             {"", dir.file("z.png")}},
                            "promotionLoader");
  ASSERT_TRUE(waitForFinished(3));
  EXPECT_EQ(outcome.errors.size(), 3u);
  EXPECT_TRUE(dir.entries().empty());
}

TEST_F(DownloaderTest, CancelAllDropsTransfersAndTheirCallbacks) {
  download("/hang.png", dir.file("hang.png"));
  download("/exitImage.png", dir.file("done.png"));
  // Both requests must have reached the server before the cancel. The pause then gives the image
  // time to arrive while no frames run, so the cancel meets one transfer still hanging and one
  // probably finished but not yet reported.
  ASSERT_TRUE(server.waitForRequests(2, 10));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  downloader->cancelAll();
  // Callbacks are delivered while frames run, so these frames give one that was wrongly kept the
  // chance to show itself.
  testsupport::runFrames(30);
  EXPECT_EQ(outcome.finished(), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir.file("hang.png")));

  download("/exitImage.png", dir.file("after.png"));  // still usable
  ASSERT_TRUE(waitForFinished(1));
  EXPECT_EQ(outcome.successes.size(), 1u);
}

TEST_F(DownloaderTest, DestroyingTheDownloaderDropsItsCallbacks) {
  download("/exitImage.png", dir.file("a.png"));
  download("/hang.png", dir.file("b.png"));
  ASSERT_TRUE(server.waitForRequests(2, 10));
  // Drops the fixture's only reference while the server is still holding /hang.png open; the
  // frames that follow must not call back into `outcome`.
  downloader.reset();
  testsupport::runFrames(30);
  EXPECT_EQ(outcome.finished(), 0u);
}
