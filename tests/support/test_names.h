// test_names.h: readable, stable names for the cases of parameterised suites, so every
// CTest name says what its case is (no index, no printed bytes of the parameter).
// Holds: identifier (any text as a test name) and Printed (a name generator naming each
//        case by what PrintTo or operator<< prints of it).
// Depends on: GoogleTest.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace testnames {

// Letters and digits kept, each word capitalised and joined: "a loop's new round" ->
// "ALoopsNewRound"; a decimal point, and a break between two numbers, become '_'
// ("every 0.25 s" -> "Every0_25S", "(5, 6)" -> "5_6"); a minus before a digit "Minus".
inline std::string identifier(const std::string& text) {
  std::string name;
  bool wordStart = true, broken = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool nextIsDigit = i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
    if (std::isalnum(c)) {
      if (broken && std::isdigit(c) && !name.empty() && std::isdigit(static_cast<unsigned char>(name.back())))
        name += '_';
      name += wordStart ? char(std::toupper(c)) : char(c);
      wordStart = broken = false;
    } else if (c == '.' && nextIsDigit && !name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) {
      name += '_';
    } else if (c == '-' && nextIsDigit) {
      name += "Minus";
      broken = false;
    } else if (c != '\'') {
      wordStart = broken = true;
    }
  }
  return name.empty() ? "Unnamed" : name;
}

// INSTANTIATE_TEST_SUITE_P(..., testnames::Printed()): each case named by its printed form.
struct Printed {
  template <typename Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return identifier(::testing::PrintToString(info.param));
  }
};

}  // namespace testnames
