// stored_text_test.cpp: a stored value as one line of text (what the web edition keeps in
// the browser's local storage) reads back as the same value; malformed text reads as none.
// Depends on: stored_value.h (services' own sources), GoogleTest.
#include <gtest/gtest.h>

#include <limits>

#include "../../platform/engine/services/src/stored_value.h"

namespace {

using stage::detail::fromStoredText;
using stage::detail::StoredValue;
using stage::detail::storedText;

TEST(StoredTextTest, EveryKindOfValueReadsBackAsItself) {
  const StoredValue values[] = {0LL, -7LL, std::numeric_limits<long long>::max(), std::numeric_limits<long long>::min(),
                                0.5, -1.0 / 3, 1e300, 100.0, std::string(), std::string("kestrawin"),
                                std::string("a:b\ncolon: and newline"), std::string("caf\xC3\xA9")};
  for (const StoredValue& value : values) {
    std::string text = storedText(value);
    EXPECT_EQ(fromStoredText(text), std::optional<StoredValue>(value)) << text;
  }
  EXPECT_EQ(storedText(12LL), "i:12");
  EXPECT_EQ(storedText(0.25), "r:0.25");
  EXPECT_EQ(storedText(std::string("x")), "s:x");
}

TEST(StoredTextTest, TextThatNoValueWroteReadsAsNone) {
  const char* texts[] = {"", "i", "i:", "i:12x", "i:+3", "i:99999999999999999999", "r:", "r:1.5.2", "r: 2",
                         "x:1", "s", "12", "I:5"};
  for (const char* text : texts) EXPECT_FALSE(fromStoredText(text).has_value()) << "'" << text << "'";
}

}  // namespace
