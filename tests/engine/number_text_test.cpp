// number_text_test.cpp: the portable real conversions (the web edition's) read and write
// exactly what the standard library's do (the desktop's), on a table of cases.
// Depends on: stage/number_text.h, GoogleTest.
#include "stage/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(NumberTextTest, PortableReadingAcceptsAndRefusesWhatTheStandardOneDoes) {
  const char* texts[] = {"0",     "-0",    "1.5",   "-2.25", "1e5",   "1E-3",   ".5",   "5.",    "1e400",
                         "-1e-400", "inf", "-inf",  "nan",   "infinity", "12abc", "+1",  " 1",   "1 ",
                         "0x10",  "",      "-",     "e5",    "1e",    "--1",    "3.14159265358979323846", "5e-324", "1e-310", "2e-324"};
  for (const char* text : texts) {
    std::optional<double> standard = stage::readWholeDouble(text);
    std::optional<double> portable = stage::portable::readWholeDouble(text);
    ASSERT_EQ(standard.has_value(), portable.has_value()) << "'" << text << "'";
    if (standard && !std::isnan(*standard)) EXPECT_EQ(*standard, *portable) << "'" << text << "'";
  }
}

TEST(NumberTextTest, PortableWritingIsTheStandardShortestText) {
  const double values[] = {0.0, -0.0, 1.0, 100.0, 0.1, 1.0 / 3, -2.5, 1e-7, 123456789012.0, 1e20, 1e21, 1.5e300,
                           5e-324, std::numeric_limits<double>::max(), 0.30000000000000004, 1234.5678, 1e15, 1e16,
                           9007199254740993.0, std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (double value : values) {
    EXPECT_EQ(stage::shortestDouble(value), stage::portable::shortestDouble(value)) << value;
  }
}

}  // namespace
