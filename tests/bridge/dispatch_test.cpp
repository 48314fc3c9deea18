// dispatch_test.cpp: incoming host calls — the call-back table in groups, first match in
// registration order, call-backs run on the main thread only while their target lives,
// params handed over or absent, the banner-height report handled on the calling thread,
// and malformed text of every kind dropped safely.
// Depends on: bridge/ndk_helper.h, the core (Director, Node), the key-value store,
//             services test support (TempDir, LogCapture, main loop).
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <thread>

#include "bridge/ndk_helper.h"
#include "stage/director.h"
#include "stage/glview.h"
#include "stage/node.h"
#include "stage/user_default.h"
#include "support/log_capture.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

using testsupport::runFrames;

namespace {

// Plays the host's part: JSON text goes into NDKHelper::HandleIncoming, at times from a second
// thread, and the tests check what comes of it. Call-backs made by recorder append to runs when
// runFrames ticks the main loop, replies to the host gather in sent, and the banner report also
// writes to the key-value store. The selector table and the outgoing receiver outlive a single
// test, so TearDown must clear them. Params are pasted in here as raw JSON, so tests can pass an
// object, an array or null; an empty string leaves the key out.
std::string call(const std::string& name, const std::string& params = "") {
  std::string text = R"({"calling_method_name":")" + name + "\"";
  if (!params.empty()) text += R"(,"calling_method_params":)" + params;
  return text + "}";
}

struct CallbackRun {
  std::string name;
  stage::Node* target;
  // Empty when the call-back got a null pointer, which is not the same as an empty params object.
  std::optional<BridgeParams> params;
  std::thread::id thread;
};

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stage::UserDefault::openAt(dir.file("UserDefault.sqlite"));
    target = stage::Node::create();
    // runFrames drains the autorelease pool, so the fixture holds its own reference until
    // TearDown.
    target->retain();
    NDKHelper::setOutgoingReceiver([this](const std::string& text) {
      std::lock_guard lock(sentMutex);
      sent.push_back(text);
    });
  }
  void TearDown() override {
    // The recorders capture this fixture, so none may stay registered after it is gone. The table
    // is emptied by group name: a test that uses a new group must add it to this list.
    for (const char* group : {"AdSelectors", "bannerSel", "other"}) NDKHelper::RemoveSelectorsInGroup(group);
    NDKHelper::setOutgoingReceiver({});
    if (target) target->release();
    stage::Director::reset();
    stage::UserDefault::destroyInstance();
  }

  // A selector that records its runs under `label`.
  BridgeSelector recorder(const std::string& label) {
    // runs has no lock: it relies on call-backs running on the main thread, and the stored thread
    // id lets a test check that. Params are copied so they can be read after the call.
    return [this, label](stage::Node* node, const BridgeParams* params) {
      runs.push_back({label, node, params ? std::optional(*params) : std::nullopt, std::this_thread::get_id()});
    };
  }
  std::vector<std::string> sentMessages() {
    std::lock_guard lock(sentMutex);
    return sent;
  }

  testsupport::TempDir dir;
  stage::Node* target = nullptr;
  std::vector<CallbackRun> runs;
  std::mutex sentMutex;
  std::vector<std::string> sent;
};

}  // namespace

TEST_F(DispatchTest, CallbackRunsOnTheMainThreadAtTheNextTickWithItsParams) {
  NDKHelper::AddSelector("AdSelectors", "onCloseReturn", recorder("close"), target);
  std::thread host([] { NDKHelper::HandleIncoming(call("onCloseReturn", R"({"reason":"closed","n":"1"})")); });
  host.join();
  // The host thread has finished, yet nothing has run: the call was only queued. The next tick
  // runs it, and three more ticks must not run it again.
  EXPECT_TRUE(runs.empty());
  runFrames(1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].target, target);
  EXPECT_EQ(runs[0].thread, std::this_thread::get_id());
  EXPECT_EQ(runs[0].params, (BridgeParams{{"n", "1"}, {"reason", "closed"}}));
  runFrames(3);
  EXPECT_EQ(runs.size(), 1u);
}

TEST_F(DispatchTest, WithoutParamsTheCallbackGetsNone) {
  NDKHelper::AddSelector("AdSelectors", "returnFromAD", recorder("ad"), target);
  NDKHelper::HandleIncoming(call("returnFromAD"));
  // An empty object still counts as params: the call-back gets a pointer to an empty set, while
  // the call above gives it a null pointer.
  NDKHelper::HandleIncoming(call("returnFromAD", "{}"));
  runFrames(1);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_FALSE(runs[0].params.has_value());
  EXPECT_EQ(runs[1].params, BridgeParams{});
}

TEST_F(DispatchTest, RegisteringAgainInAGroupReplacesItsCallbacks) {
  NDKHelper::AddSelector("AdSelectors", "returnFromAD", recorder("returnFromAD"), target);
  NDKHelper::AddSelector("bannerSel", "returnFromBanner", recorder("banner"), target);
  size_t before = NDKHelper::selectorCount();
  NDKHelper::RemoveSelectorsInGroup("AdSelectors");
  NDKHelper::AddSelector("AdSelectors", "onCloseReturn", recorder("onCloseReturn"), target);
  EXPECT_EQ(NDKHelper::selectorCount(), before);

  for (const char* name : {"returnFromAD", "onCloseReturn", "returnFromBanner"}) NDKHelper::HandleIncoming(call(name));
  runFrames(1);
  ASSERT_EQ(runs.size(), 2u);
  // The runs follow the order of the calls, not of the registrations, where the banner selector
  // now comes first.
  EXPECT_EQ(runs[0].name, "onCloseReturn");
  EXPECT_EQ(runs[1].name, "banner");
}

TEST_F(DispatchTest, FirstRegistrationOfANameWins) {
  // Both groups hold the same name. The earlier registration decides, and the second selector is
  // not run as well.
  NDKHelper::AddSelector("other", "returnFromBanner", recorder("first"), target);
  NDKHelper::AddSelector("bannerSel", "returnFromBanner", recorder("second"), target);
  NDKHelper::HandleIncoming(call("returnFromBanner"));
  runFrames(1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, "first");
}

TEST_F(DispatchTest, UnknownNamesDoNothing) {
  NDKHelper::AddSelector("AdSelectors", "returnFromAD", recorder("ad"), target);
  NDKHelper::HandleIncoming(call("notRegistered", R"({"bundleid":"50"})"));
  runFrames(2);
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(sentMessages().empty());
  EXPECT_FALSE(stage::UserDefault::getInstance()->hasKey("adData"));
}

TEST_F(DispatchTest, CallbackOfATargetThatDiedIsNotRun) {
  stage::Node* doomed = stage::Node::create();
  doomed->retain();
  NDKHelper::AddSelector("AdSelectors", "onCloseReturn", recorder("close"), doomed);
  NDKHelper::HandleIncoming(call("onCloseReturn"));  // queued while alive
  // This tick runs the first call and drops the pool's reference, which leaves the retain above as
  // the last one. Without it the release below would not destroy the node.
  runFrames(1);                                      // autoreleased reference drained
  runs.clear();
  NDKHelper::HandleIncoming(call("onCloseReturn"));
  doomed->release();  // gone before the tick
  runFrames(2);
  EXPECT_TRUE(runs.empty());
}

TEST_F(DispatchTest, BannerHeightReportIsHandledOnTheHostThread) {
  // The view is 1280 pixels high but the design is 640, so the log shows that the device height is
  // used: 1 - 50 / 1280 = 0.9609375, printed as 0.960938.
  auto* view = stage::GLView::createWithRect("test", stage::Rect(0, 0, 1920, 1280));
  view->setDesignResolutionSize(960, 640, stage::ResolutionPolicy::ExactFit);
  stage::Director::getInstance()->setOpenGLView(view);
  NDKHelper::AddSelector("bannerSel", "returnFromBanner", recorder("banner"), target);
  testsupport::LogCapture log;

  std::thread host([] { NDKHelper::HandleIncoming(call("returnFromBanner", R"({"bundleid":"50"})")); });
  host.join();

  // Done before any tick: stored, logged, "hideAd" sent.
  stage::UserDefault* store = stage::UserDefault::getInstance();
  EXPECT_EQ(store->getIntegerForKey("adData", 0), 50);
  EXPECT_TRUE(store->getBoolForKey("scaleY", false));
  EXPECT_EQ(sentMessages(), std::vector<std::string>{R"({"calling_method_name":"hideAd"})"});
  EXPECT_EQ(log.messages(), (std::vector<std::string>{"ad size form java 50.000000", "device scene height 1280",
                                                      "scale of scene 0.960938", "breaked here"}));
  runFrames(3);
  EXPECT_TRUE(runs.empty());  // the report never runs the call-back
}

TEST_F(DispatchTest, BannerHeightWithoutAViewLogsAZeroHeightSafely) {
  NDKHelper::AddSelector("bannerSel", "returnFromBanner", recorder("banner"), target);
  testsupport::LogCapture log;
  NDKHelper::HandleIncoming(call("returnFromBanner", R"({"bundleid":"90"})"));
  EXPECT_EQ(log.matching("device scene height"), std::vector<std::string>{"device scene height 0"});
  // With a height of 0 the scale falls back to 1 instead of dividing 90 by 0, and the reported
  // height is stored all the same.
  EXPECT_EQ(log.matching("scale of scene"), std::vector<std::string>{"scale of scene 1.000000"});
  EXPECT_EQ(stage::UserDefault::getInstance()->getIntegerForKey("adData", 0), 90);
}

struct BannerValue {
  const char* name;
  // Raw JSON, quotes included, so "50" as a string and 50 as a number are different cases.
  std::string json;
  int stored;
};

void PrintTo(const BannerValue& c, std::ostream* out) { *out << c.name; }

class BannerValueTest : public DispatchTest, public ::testing::WithParamInterface<BannerValue> {};

TEST_P(BannerValueTest, IsReadAsLeadingDecimalDigits) {
  NDKHelper::AddSelector("bannerSel", "returnFromBanner", recorder("banner"), target);
  NDKHelper::HandleIncoming(call("returnFromBanner", R"({"bundleid":)" + GetParam().json + "}"));
  // The default of -1 tells a stored 0 from nothing stored.
  EXPECT_EQ(stage::UserDefault::getInstance()->getIntegerForKey("adData", -1), GetParam().stored);
  EXPECT_TRUE(stage::UserDefault::getInstance()->getBoolForKey("scaleY", false));
  EXPECT_EQ(sentMessages().size(), 1u);
}

// Reading skips a leading blank, takes a minus sign and stops at the first character that is no
// digit, so "90px" gives 90. A value above 2147483647 is held at INT_MAX. The bare number 50 and
// null are not JSON strings and count as 0. Case names become test name suffixes, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Values, BannerValueTest,
                         ::testing::Values(BannerValue{"Digits", R"("50")", 50},
                                           BannerValue{"DigitsThenText", R"("90px")", 90},
                                           BannerValue{"NoDigits", R"("loadADMob")", 0},
                                           BannerValue{"Empty", R"("")", 0},
                                           BannerValue{"LeadingBlank", R"(" 7")", 7},
                                           BannerValue{"Negative", R"("-3")", -3},
                                           BannerValue{"BeyondInt", R"("99999999999")", INT_MAX},
                                           BannerValue{"NumberNotString", "50", 0},
                                           BannerValue{"Null", "null", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DispatchTest, UnparsableTextIsReportedOnStandardErrorAndDropped) {
  NDKHelper::AddSelector("AdSelectors", "onCloseReturn", recorder("close"), target);
  struct Case {
    std::string text;
    std::string report;
  };
  for (const Case& c : {Case{"{\"calling_method_name\":", "error: on line 1: "},
                        Case{"{\n\n  oops }", "error: on line 3: "},
                        Case{"", "error: on line 1: "}}) {
    ::testing::internal::CaptureStderr();
    NDKHelper::HandleIncoming(c.text);
    std::string err = ::testing::internal::GetCapturedStderr();
    // rfind with position 0 matches only at the start, so this is a prefix test. The + 1 below
    // allows for the closing line break, so some text must stand between the two.
    EXPECT_EQ(err.rfind(c.report, 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_GT(err.size(), c.report.size() + 1) << "the parser's message follows the line number";
  }
  runFrames(1);
  EXPECT_TRUE(runs.empty());
}

// Text that parses but is not a well-formed call: dropped, or taken as far as it is sound.
struct OddCall {
  const char* name;
  std::string text;
  bool runs;
  std::optional<BridgeParams> params;
};

void PrintTo(const OddCall& c, std::ostream* out) { *out << c.name; }

class OddCallTest : public DispatchTest, public ::testing::WithParamInterface<OddCall> {};

TEST_P(OddCallTest, IsHandledSafely) {
  NDKHelper::AddSelector("AdSelectors", "onCloseReturn", recorder("close"), target);
  NDKHelper::HandleIncoming(GetParam().text);
  runFrames(1);
  ASSERT_EQ(runs.size(), GetParam().runs ? 1u : 0u);
  if (GetParam().runs) {
    EXPECT_EQ(runs[0].params, GetParam().params);
  }
  EXPECT_TRUE(sentMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, OddCallTest,
    ::testing::Values(
        OddCall{"Array", R"(["onCloseReturn"])", false, std::nullopt},
        OddCall{"Number", "42", false, std::nullopt},
        OddCall{"String", R"("onCloseReturn")", false, std::nullopt},
        OddCall{"NoName", R"({"calling_method_params":{"a":"b"}})", false, std::nullopt},
        OddCall{"NameNotString", R"({"calling_method_name":7})", false, std::nullopt},
        OddCall{"NameWithNul", R"({"calling_method_name":"onCloseReturn\u0000x"})", false, std::nullopt},
        OddCall{"ParamsNotObject", call("onCloseReturn", R"(["bundleid","50"])"), true, std::nullopt},
        OddCall{"ParamsNull", call("onCloseReturn", "null"), true, std::nullopt},
        OddCall{"ParamValuesNotStrings", call("onCloseReturn", R"({"a":"x","b":1,"c":{"d":"e"},"f":null})"), true,
                BridgeParams{{"a", "x"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DispatchTest, HostThreadDispatchesWhileTheMainThreadChangesTheTable) {
  std::atomic<bool> done{false};
  std::thread host([&] {
    for (int i = 0; i < 2000; ++i) NDKHelper::HandleIncoming(call("onCloseReturn"));
    done = true;
  });
  int registrations = 0;
  // The host sends 2000 calls while this thread keeps emptying and refilling the group, so lookups
  // and changes to the table overlap.
  while (!done) {
    NDKHelper::RemoveSelectorsInGroup("AdSelectors");
    NDKHelper::AddSelector("AdSelectors", "onCloseReturn", recorder("close"), target);
    // A new name each round makes the table grow during lookups; no call uses these names, so just
    // "close" may show up in runs.
    NDKHelper::AddSelector("other", "filler" + std::to_string(registrations++), recorder("filler"), target);
    runFrames(1);
  }
  host.join();
  runFrames(1);
  NDKHelper::RemoveSelectorsInGroup("other");
  // A call that arrives between the removal and the new registration finds no match, so the count
  // can be lower than 2000, but no call may run twice.
  EXPECT_LE(runs.size(), 2000u);
  for (const CallbackRun& run : runs) EXPECT_EQ(run.name, "close");
}
