// host_test.cpp: the host hooks — opened addresses are recorded and handed to the
// installed opener as they are (no shell ever sees them); the exit can be intercepted.
// Depends on: stage/host.h.
#include <gtest/gtest.h>

#include <filesystem>

#include "stage/host.h"

namespace host = stage::host;

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override { host::clearOpenedURLs(); }
  void TearDown() override {
    host::setURLOpener({});
    host::setExitHandler({});
    host::clearOpenedURLs();
  }
};

TEST_F(HostTest, OpenedAddressesAreRecordedAndPassedOnUnchanged) {
  std::vector<std::string> passed;
  host::setURLOpener([&](const std::string& url) { passed.push_back(url); });
  const std::vector<std::string> urls = {"market://search?q=pub:Quillfen", "market://details?id=a.b; rm -rf ~",
                                         "$(touch /tmp/kestrawin-host-test)"};
  for (const auto& url : urls) host::openURL(url);
  EXPECT_EQ(host::openedURLs(), urls);
  EXPECT_EQ(passed, urls);
  EXPECT_FALSE(std::filesystem::exists("/tmp/kestrawin-host-test"));
  host::clearOpenedURLs();
  EXPECT_TRUE(host::openedURLs().empty());
}

TEST_F(HostTest, ExitGoesToTheInstalledHandler) {
  int exits = 0;
  host::setExitHandler([&] { ++exits; });
  host::exitProcess();
  EXPECT_EQ(exits, 1);
}

TEST_F(HostTest, ExitWithoutAHandlerEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // other tests leave worker threads behind
  EXPECT_EXIT(host::exitProcess(), ::testing::ExitedWithCode(0), "");
}
