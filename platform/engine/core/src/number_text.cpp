// number_text.cpp: readWholeDouble and shortestDouble (see stage/number_text.h).
// Depends on: stage/number_text.h, <charconv> (desktop) or <cstdlib>/<cstdio> (web).
#include "stage/number_text.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace stage {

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

std::optional<double> readWholeDouble(std::string_view text) {
  if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
  for (char c : text)
    if (c == 'x' || c == 'X') return std::nullopt;
  std::string copy(text);
  char* end = nullptr;
  double number = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  return number;
}

std::string shortestDouble(double value) {
  char buffer[64];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  return buffer;
}

#endif

}  // namespace stage
