// http_client_test.cpp: the HTTP client against a server this test starts on 127.0.0.1:
// answers 200 and 404, a server that never answers, a refused connection, a large body,
// addresses that are refused before any traffic, shutting the client down with a request
// in flight (its completion never arrives; the next client works), and hostile answers —
// cut off, trickling past the time-out, never ending, a small gzip body that decodes to a
// huge one — which fail with an empty body, while an answer of exactly its limit passes.
// Depends on: stage/http.h, support (LoopbackHttpServer, main loop).
#include <gtest/gtest.h>

#include <optional>

#include "stage/director.h"
#include "stage/http.h"
#include "support/loopback_http_server.h"
#include "support/main_loop.h"

using stage::HttpClient;
using stage::HttpRequest;
using stage::HttpResponse;
using testsupport::LoopbackHttpServer;
using testsupport::Reply;

namespace {

// 3 MiB of the letters a to w in turn. The period of 23 shares no factor with power-of-two buffer
// sizes, so a block of such a size that is lost, doubled or misplaced breaks the sequence.
std::string largeBody() {
  std::string body(3 * 1024 * 1024, '\0');
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 23);
  return body;
}

constexpr size_t kLimit = 64 * 1024;

// 64 KB on the wire, 64 MB decoded. Compressed once: on a loaded machine under the
// sanitizers compressing it takes longer than the read time-out the test sets.
const std::string& gzipBomb() {
  static const std::string bomb = testsupport::gzipped(std::string(64 << 20, 'a'));
  return bomb;
}

Reply hostile(Reply::Mode mode, std::string body, std::string encoding = "") {
  Reply reply{200, std::move(body), mode};
  reply.encoding = std::move(encoding);
  reply.pause = std::chrono::milliseconds(300);
  return reply;
}

Reply answer(const std::string& path) {
  using Mode = Reply::Mode;
  if (path == "/rules.txt") return {200, "a=on|b=on|c=3"};
  if (path == "/large") return {200, largeBody()};
  if (path == "/hang") return {200, "", Mode::NeverAnswer};
  if (path == "/exact") return {200, std::string(kLimit, 'e')};
  if (path == "/one-over") return {200, std::string(kLimit + 1, 'o')};
  if (path == "/gzip-small") return hostile(Mode::Answer, testsupport::gzipped("a=on|b=on|c=3"), "gzip");
  if (path == "/gzip-bomb") return hostile(Mode::Answer, gzipBomb(), "gzip");
  if (path == "/endless") return hostile(Mode::Endless, std::string(16 * 1024, 'x'));
  if (path == "/cut") return {200, "a=on|b=on|c=3", Mode::CutBody, 4};
  if (path == "/cut-chunked") return hostile(Mode::CutChunked, "a=on|b=on|c=3");
  if (path == "/trickle") return hostile(Mode::Trickle, "a=on|b=on|c=3");
  return {404, "not here"};
}

class HttpClientTest : public ::testing::Test {
 protected:
  // The client is destroyed after each test, so changed time-outs and unfinished requests do not
  // reach the next one; getInstance is called again when that test sends.
  void TearDown() override {
    HttpClient::destroyInstance();
    stage::Director::reset();
  }

  // Sends a GET and runs frames until its completion arrives.
  std::optional<HttpResponse> get(const std::string& url, double seconds = 10,
                                  size_t maxBytes = HttpRequest::kDefaultMaxBytes) {
    std::optional<HttpResponse> result;
    send(url, [&](const HttpResponse& response) { result = response; }, maxBytes);
    testsupport::runFramesUntil([&] { return result.has_value(); }, seconds);
    return result;
  }
  void send(const std::string& url, std::function<void(const HttpResponse&)> callback,
            size_t maxBytes = HttpRequest::kDefaultMaxBytes) {
    HttpRequest request;
    request.url = url;
    request.tag = "Get Response";
    request.maxBytes = maxBytes;
    request.callback = std::move(callback);
    HttpClient::getInstance()->send(request);
  }

  LoopbackHttpServer server{answer};
};

}  // namespace

TEST_F(HttpClientTest, AnswerArrivesOnTheMainThreadDuringATick) {
  bool arrived = false;
  std::thread::id where;
  send(server.url("/rules.txt"), [&](const HttpResponse& response) {
    arrived = true;
    where = std::this_thread::get_id();
    // These checks run only if the callback does, which is why the test also asserts `arrived`
    // further down.
    EXPECT_EQ(response.getTag(), "Get Response");
    EXPECT_TRUE(response.isSucceed());
    EXPECT_EQ(response.getResponseCode(), 200);
    EXPECT_EQ(response.getResponseText(), "a=on|b=on|c=3");
  });
  // Once the server has the request, 50 ms is ample for a short local answer. The check that
  // follows therefore tests that a ready answer waits for a tick, not that the network is slow.
  ASSERT_TRUE(server.waitForRequests(1, 10));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(arrived);  // nothing arrives between ticks
  ASSERT_TRUE(testsupport::runFramesUntil([&] { return arrived; }));
  EXPECT_EQ(where, std::this_thread::get_id());
}

TEST_F(HttpClientTest, StatusOtherThan200IsACompletedTransfer) {
  auto response = get(server.url("/nothing-here"));
  ASSERT_TRUE(response);
  // isSucceed tells whether the transfer completed, not whether the status was good; callers have
  // to look at the response code for a 404.
  EXPECT_TRUE(response->isSucceed());
  EXPECT_EQ(response->getResponseCode(), 404);
  EXPECT_EQ(response->getResponseText(), "not here");
}

TEST_F(HttpClientTest, LargeBodyWithinItsLimitArrivesWhole) {
  auto response = get(server.url("/large"), 30, 4 * 1024 * 1024);
  ASSERT_TRUE(response);
  EXPECT_EQ(response->getResponseCode(), 200);
  EXPECT_EQ(response->getResponseText(), largeBody());
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithCodeZero) {
  auto response = get(LoopbackHttpServer::refusedAddress("/rules.txt"));
  ASSERT_TRUE(response);
  EXPECT_FALSE(response->isSucceed());
  // No status line was ever received, so the code is 0 and the reason is found in the error
  // buffer.
  EXPECT_EQ(response->getResponseCode(), 0);
  EXPECT_FALSE(response->getErrorBuffer().empty());
}

TEST_F(HttpClientTest, ServerThatNeverAnswersFailsAtTheTimeOut) {
  // Both time-outs are cut to one second, well under the 20 seconds get waits. A response that
  // arrives thus comes from the client giving up, not from the test running out of patience.
  HttpClient::getInstance()->setTimeoutForConnect(1);
  HttpClient::getInstance()->setTimeoutForRead(1);
  EXPECT_EQ(HttpClient::getInstance()->getTimeoutForConnect(), 1);
  auto response = get(server.url("/hang"), 20);
  ASSERT_TRUE(response);
  EXPECT_FALSE(response->isSucceed());
  EXPECT_EQ(response->getResponseCode(), 0);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAddressesAreFetched) {
  // Besides foreign schemes, the list has an empty address, one without a scheme and one with a
  // scheme but no host.
  for (std::string url : {"", "ftp://127.0.0.1/x", "file:///etc/passwd", "127.0.0.1/rules.txt", "http://",
                          "gopher://127.0.0.1:70/"}) {
    SCOPED_TRACE(url);
    // Declared inside the loop so that each address starts without a result; an old one would hide
    // a missing completion.
    std::optional<HttpResponse> result;
    send(url, [&](const HttpResponse& response) { result = response; });
    EXPECT_FALSE(result);  // never during send itself
    // A single frame has to be enough: the refusal is delivered like any other completion, but
    // there is no transfer to wait for.
    testsupport::runFrames(1);
    ASSERT_TRUE(result);  // on the next tick
    EXPECT_FALSE(result->isSucceed());
    EXPECT_EQ(result->getResponseCode(), 0);
  }
  EXPECT_EQ(server.requestCount(), 0);
  // Replaces the first four characters, "http", with capitals: schemes are case-insensitive, so
  // this address must be fetched and not refused.
  std::string upperCaseScheme = server.url("/rules.txt").replace(0, 4, "HTTP");
  auto upperCase = get(upperCaseScheme);
  ASSERT_TRUE(upperCase);
  EXPECT_EQ(upperCase->getResponseCode(), 200);
}

TEST_F(HttpClientTest, ShutdownDropsCompletionsInFlightAndTheNextClientWorks) {
  int stale = 0;
  // One request is still open at shutdown and the other has most likely been answered without
  // being delivered, so both kinds of pending completion are covered.
  send(server.url("/hang"), [&](const HttpResponse&) { ++stale; });
  send(server.url("/rules.txt"), [&](const HttpResponse&) { ++stale; });
  ASSERT_TRUE(server.waitForRequests(2, 10));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the answer is queued by now
  HttpClient::destroyInstance();
  testsupport::runFrames(30);
  EXPECT_EQ(stale, 0);

  // Sending goes through getInstance, which has to provide a working client after the destroy. The
  // frames run here are also a further chance for an old completion to appear, hence the second
  // check of `stale`.
  auto response = get(server.url("/rules.txt"));
  ASSERT_TRUE(response);
  EXPECT_EQ(response->getResponseCode(), 200);
  EXPECT_EQ(stale, 0);
}

// Only a whole answer within its limit counts: the transfer of anything else fails, keeps
// no body, and says why. The limit counts decoded bytes, so a small gzip body that
// unpacks to 64 MB fails as soon as it passes the limit, as does a body that never ends.
TEST_F(HttpClientTest, AnswersThatAreNotWholeOrPassTheirLimitFail) {
  struct Case {
    const char* path;
    bool whole;
    std::string body;  // whole: the body delivered
    const char* why;   // not whole: part of the error text
  };
  const std::string limitText = "larger than " + std::to_string(kLimit) + " bytes";
  const Case cases[] = {
      {"/exact", true, std::string(kLimit, 'e'), ""},
      {"/gzip-small", true, "a=on|b=on|c=3", ""},
      {"/one-over", false, "", limitText.c_str()},
      {"/gzip-bomb", false, "", limitText.c_str()},
      {"/endless", false, "", limitText.c_str()},
      {"/cut", false, "", ""},
      {"/cut-chunked", false, "", ""},
      {"/trickle", false, "", ""},  // 13 bytes at 0.3 s each, past the 1 s time-out
  };
  gzipBomb();  // made before the clock of any case starts
  HttpClient::getInstance()->setTimeoutForRead(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto started = std::chrono::steady_clock::now();
    auto response = get(server.url(c.path), 10, kLimit);
    ASSERT_TRUE(response);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(response->isSucceed(), c.whole);
    EXPECT_EQ(response->getResponseCode(), 200);
    EXPECT_EQ(response->getResponseText(), c.body);
    if (!c.whole) {
      EXPECT_NE(response->getErrorBuffer().find(c.why), std::string::npos) << response->getErrorBuffer();
    }
  }
}

TEST_F(HttpClientTest, EveryRequestIsBoundedByDefault) {
  auto response = get(server.url("/large"), 30);  // 3 MB against the default 1 MB
  ASSERT_TRUE(response);
  EXPECT_FALSE(response->isSucceed());
  EXPECT_TRUE(response->getResponseData().empty());
  EXPECT_EQ(response->getErrorBuffer(), "larger than 1048576 bytes");
}
