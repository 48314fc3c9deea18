// java_text_test.cpp: Java's UTF-16 text turned into UTF-8 for the bridge, including
// characters outside the basic plane and lone surrogates.
// Depends on: platform/bridge/src/java_text.h.
#include <gtest/gtest.h>

#include "java_text.h"

// Converts UTF-16 rows to UTF-8 and compares the bytes, with each lone surrogate expected to
// become U+FFFD (EF BF BD) while its neighbours survive.
struct Utf16Case {
  const char* name;
  std::u16string in;
  std::string out;
};

void PrintTo(const Utf16Case& c, std::ostream* out) { *out << c.name; }

class JavaTextTest : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(JavaTextTest, BecomesUtf8) {
  const auto& c = GetParam();
  // The length is passed separately, so a NUL inside the text does not end it: a, NUL, b stays
  // three bytes.
  EXPECT_EQ(bridge::utf16ToUtf8(c.in.data(), c.in.size()), c.out);
}

// The pair D83C DFAC combines to U+1F3AC, four bytes in UTF-8. An explicit length of 3 keeps the
// literal with the NUL from being cut short.
INSTANTIATE_TEST_SUITE_P(
    Texts, JavaTextTest,
    ::testing::Values(Utf16Case{"Ascii", u"{\"a\":\"b\"}", "{\"a\":\"b\"}"},
                      Utf16Case{"TwoAndThreeBytes", u"Zoë €", "Zo\xc3\xab \xe2\x82\xac"},
                      Utf16Case{"SurrogatePair", u"🎬", "\xf0\x9f\x8e\xac"},
                      Utf16Case{"EmbeddedNul", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
                      Utf16Case{"LoneHighSurrogate", std::u16string{u'x', char16_t(0xD83C), u'y'}, "x\xef\xbf\xbdy"},
                      Utf16Case{"LoneLowSurrogateAtEnd", std::u16string{u'x', char16_t(0xDFAC)}, "x\xef\xbf\xbd"},
                      Utf16Case{"Empty", u"", ""}),
    [](const auto& info) { return std::string(info.param.name); });
