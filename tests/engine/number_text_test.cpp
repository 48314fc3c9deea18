// number_text_test.cpp: the portable real conversions (the web edition's) read and write
// exactly what the standard library's do (the desktop's), on a table of cases.
// Depends on: stage/number_text.h, GoogleTest.
#include "stage/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

TEST(NumberTextTest, PortableReadingAcceptsAndRefusesWhatTheStandardOneDoes) {
  const char* texts[] = {"0",     "-0",    "1.5",   "-2.25", "1e5",   "1E-3",   ".5",   "5.",    "1e400",
                         "-1e-400", "inf", "-inf",  "nan",   "infinity", "12abc", "+1",  " 1",   "1 ",
                         "0x10",  "",      "-",     "e5",    "1e",    "--1",    "3.14159265358979323846", "5e-324", "1e-310", "2e-324"};
  for (const char* text : texts) {
    std::optional<double> standard = stage::readWholeDouble(text);
    std::optional<double> portable = stage::portable::readWholeDouble(text);
    ASSERT_EQ(standard.has_value(), portable.has_value()) << "'" << text << "'";
    if (standard && !std::isnan(*standard)) {
      EXPECT_EQ(*standard, *portable) << "'" << text << "'";
    }
  }
}

TEST(NumberTextTest, PortableWritingIsTheStandardShortestText) {
  const double values[] = {0.0, -0.0, 1.0, 100.0, 0.1, 1.0 / 3, -2.5, 1e-7, 123456789012.0, 1e20, 1e21, 1.5e300,
                           5e-324, std::numeric_limits<double>::max(), 0.30000000000000004, 1234.5678, 1e15, 1e16,
                           9007199254740993.0, 1.2345678901234567e-3, -0.000123, 0.5e-10, std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (double value : values) {
    EXPECT_EQ(stage::shortestDouble(value), stage::portable::shortestDouble(value)) << value;
  }
}

// Reals of every size: random bit patterns, and random short decimals (where fixed and
// scientific texts compete), written and read back both ways.
TEST(NumberTextTest, PortableConversionsMatchOnManyReals) {
  std::mt19937_64 bits(20270103);
  for (int i = 0; i < 20000; ++i) {
    uint64_t pattern = bits();
    double value = 0;
    std::memcpy(&value, &pattern, sizeof value);
    if (i % 2) value = double(pattern % 100000) * std::pow(10.0, int(pattern % 41) - 20);
    if (!std::isfinite(value)) continue;
    std::string text = stage::shortestDouble(value);
    ASSERT_EQ(text, stage::portable::shortestDouble(value)) << "bits " << pattern;
    ASSERT_EQ(stage::portable::readWholeDouble(text), std::optional<double>(value)) << text;
  }
}

}  // namespace
