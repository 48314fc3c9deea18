// number_text.cpp: readWholeDouble and shortestDouble (see stage/number_text.h).
// Depends on: stage/number_text.h, <charconv> (desktop), <cstdlib> and <cstdio>.
#include "stage/number_text.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace stage {

namespace portable {

std::optional<double> readWholeDouble(std::string_view text) {
  if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
  for (char c : text)
    if (c == 'x' || c == 'X') return std::nullopt;
  std::string copy(text);
  char* end = nullptr;
  errno = 0;
  double number = std::strtod(copy.c_str(), &end);
  // Out of range (too large, or too small to be anything but zero) is no number, as for from_chars.
  if (end != copy.c_str() + copy.size() || (errno == ERANGE && (std::isinf(number) || number == 0))) return std::nullopt;
  return number;
}

namespace {

// The text of `format` with the fewest digits (0 to maxDigits) that reads back as `value`;
// empty when none does (a fixed text of a real too small for that many decimals).
std::string fewestDigits(const char* format, double value, int maxDigits) {
  char buffer[400];
  for (int digits = 0; digits <= maxDigits; ++digits) {
    std::snprintf(buffer, sizeof buffer, format, digits, value);
    if (std::strtod(buffer, nullptr) == value) return buffer;
  }
  return "";
}

}  // namespace

std::string shortestDouble(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  std::string scientific = fewestDigits("%.*e", value, 17);
  // printf keeps the zeros after the digits; to_chars writes none ("1.5e+20", not "1.50e+20").
  size_t e = scientific.find('e');
  size_t last = scientific.find_last_not_of('0', e - 1);
  if (scientific[last] == '.') --last;
  scientific.erase(last + 1, e - last - 1);
  // Beyond 40 decimals a fixed text is longer than the longest scientific one.
  std::string fixed = fewestDigits("%.*f", value, 40);
  return !fixed.empty() && fixed.size() <= scientific.size() ? fixed : scientific;
}

}  // namespace portable

#ifndef __EMSCRIPTEN__

std::optional<double> readWholeDouble(std::string_view text) {
  double number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

std::string shortestDouble(double value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

#else

std::optional<double> readWholeDouble(std::string_view text) { return portable::readWholeDouble(text); }
std::string shortestDouble(double value) { return portable::shortestDouble(value); }

#endif

}  // namespace stage
