// envelope_test.cpp: outgoing messages — the envelope's exact text (params absent or
// present, non-ASCII escaped, JSON escapes), nothing sent for an empty name or for text
// that is not UTF-8, and dropping when no receiver is set.
// Depends on: bridge/ndk_helper.h.
#include <gtest/gtest.h>

#include <optional>

#include "bridge/ndk_helper.h"

namespace {

// Checks how a message name and optional parameters become one line of JSON, and which messages
// reach the receiver. The table-driven test compares the text from buildEnvelope exactly, with
// empty text standing for a refused message. The second test goes through SendMessageWithParams
// with a receiver installed, then removes the receiver and sends again.
struct EnvelopeCase {
  const char* name;
  std::string message;
  std::optional<BridgeParams> params;
  std::string text;
};

void PrintTo(const EnvelopeCase& c, std::ostream* out) { *out << c.name; }

class EnvelopeTest : public ::testing::TestWithParam<EnvelopeCase> {};

}  // namespace

TEST_P(EnvelopeTest, IsCompactWithNonAsciiEscaped) {
  const EnvelopeCase& c = GetParam();
  // A null pointer leaves out the params key, while a pointer to an empty map writes it as {}, so
  // the optional keeps these two cases apart.
  EXPECT_EQ(NDKHelper::buildEnvelope(c.message, c.params ? &*c.params : nullptr), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, EnvelopeTest,
    ::testing::Values(
        EnvelopeCase{"NoParams", "hideAd", std::nullopt, R"({"calling_method_name":"hideAd"})"},
        EnvelopeCase{"EmptyParams", "showAd", BridgeParams{}, R"({"calling_method_name":"showAd","calling_method_params":{}})"},
        EnvelopeCase{"OneParam", "requestAdMobInterstitial", BridgeParams{{"bundleid", "loadADMob"}},
                     R"({"calling_method_name":"requestAdMobInterstitial","calling_method_params":{"bundleid":"loadADMob"}})"},
        EnvelopeCase{"ParamsInKeyOrder", "m", BridgeParams{{"b", "2"}, {"a", "1"}},
                     R"({"calling_method_name":"m","calling_method_params":{"a":"1","b":"2"}})"},
        EnvelopeCase{"NonAscii", "Zoë", BridgeParams{{"título", "ciné 🎬"}},
                     R"({"calling_method_name":"Zo\u00EB","calling_method_params":{"t\u00EDtulo":"cin\u00E9 \uD83C\uDFAC"}})"},
        EnvelopeCase{"JsonEscapes", "say \"hi\"", BridgeParams{{"path", "a\\b\nc"}},
                     R"({"calling_method_name":"say \"hi\"","calling_method_params":{"path":"a\\b\nc"}})"},
        EnvelopeCase{"EmptyName", "", BridgeParams{{"bundleid", "x"}}, ""},
        EnvelopeCase{"NameNotUtf8", "bad\xff", std::nullopt, ""},
        EnvelopeCase{"ValueNotUtf8", "m", BridgeParams{{"k", "\xc3\x28"}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BridgeSendTest, ReceiverGetsTheEnvelopeAndEmptyNamesSendNothing) {
  std::vector<std::string> sent;
  NDKHelper::setOutgoingReceiver([&](const std::string& text) { sent.push_back(text); });
  BridgeParams params{{"bundleid", "loadADMob"}};
  NDKHelper::SendMessageWithParams("loadAdMobBanner", &params);
  // Parameters do not rescue an empty name: of the four sends here, just the first and last
  // arrive.
  NDKHelper::SendMessageWithParams("", &params);
  NDKHelper::SendMessageWithParams("", nullptr);
  NDKHelper::SendMessageWithParams("hideAd", nullptr);
  EXPECT_EQ(sent, (std::vector<std::string>{
                      R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})",
                      R"({"calling_method_name":"hideAd"})"}));

  // The receiver holds a reference to the local vector, so it must be cleared before this test
  // returns.
  NDKHelper::setOutgoingReceiver({});
  NDKHelper::SendMessageWithParams("hideAd", nullptr);  // dropped silently
  EXPECT_EQ(sent.size(), 2u);
}
