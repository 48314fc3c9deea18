// stored_value.cpp: conversions of stored values to the asked type (see stored_value.h).
// Depends on: stored_value.h, stage/number_text.h (reals), <charconv>.
#include "stored_value.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

#include "stage/number_text.h"

namespace stage::detail {
namespace {

// Cuts only spaces, tabs, carriage returns and newlines. The result is a view into the argument,
// so it must not outlive that text; blank text gives an empty view.
std::string_view trimmed(std::string_view text) {
  const char* space = " \t\r\n";
  size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

// Succeeds only when the digits fill the trimmed text: " +42 " gives 42, while "42x" stops early
// and gives nullopt. The plus sign is dropped first because std::from_chars does not accept one.
template <class Number>
std::optional<Number> parseWhole(const std::string& raw) {
  std::string_view text = trimmed(raw);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  Number number{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

std::optional<int> intInRange(long long number) {
  if (number < INT_MIN || number > INT_MAX) return std::nullopt;
  return static_cast<int>(number);
}

}  // namespace

std::string storedText(const StoredValue& value) {
  if (auto* integer = std::get_if<long long>(&value)) return "i:" + std::to_string(*integer);
  if (auto* real = std::get_if<double>(&value)) return "r:" + shortestDouble(*real);
  if (auto* text = std::get_if<std::string>(&value)) return "s:" + *text;
  return "";
}

// The tag and colon take two characters, so "s:" is a valid empty string, while "i:" has no digits
// and gives nullopt.
std::optional<StoredValue> fromStoredText(std::string_view text) {
  if (text.size() < 2 || text[1] != ':') return std::nullopt;
  std::string_view body = text.substr(2);
  switch (text[0]) {
    case 'i': {
      long long integer = 0;
      auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), integer);
      if (body.empty() || error != std::errc() || end != body.data() + body.size()) return std::nullopt;
      return StoredValue(integer);
    }
    case 'r':
      if (std::optional<double> real = readWholeDouble(body)) return StoredValue(*real);
      return std::nullopt;
    case 's':
      // The body is kept untrimmed, and later colons belong to it: "s:a:b" gives "a:b".
      return StoredValue(std::string(body));
    default:
      return std::nullopt;
  }
}

// Removing an absent key does nothing. The key is copied into a string only when a new entry is
// made.
void applyChange(Values& values, std::string_view key, const std::optional<StoredValue>& value) {
  auto known = values.find(key);
  if (!value) {
    if (known != values.end()) values.erase(known);
  } else if (known != values.end()) {
    known->second = *value;
  } else {
    values.emplace(std::string(key), *value);
  }
}

std::optional<bool> readAsBool(const StoredValue& value) {
  if (auto* integer = std::get_if<long long>(&value)) return *integer != 0;
  if (auto* real = std::get_if<double>(&value)) return *real != 0;
  if (auto* text = std::get_if<std::string>(&value)) {
    // The comparison is case-sensitive, so " true " reads as true but "TRUE" falls through to
    // nullopt.
    std::string_view word = trimmed(*text);
    if (word == "true" || word == "1") return true;
    if (word == "false" || word == "0") return false;
  }
  return std::nullopt;
}

std::optional<int> readAsInt(const StoredValue& value) {
  if (auto* integer = std::get_if<long long>(&value)) return intInRange(*integer);
  if (auto* real = std::get_if<double>(&value)) {
    // The limits sit one beyond int's range because the cast truncates: with a 32-bit int,
    // 2147483647.5 still gives 2147483647, but 2147483648.0 is refused. Casting a value outside
    // the range would be undefined, and NaN needs isfinite because it passes both comparisons.
    if (!std::isfinite(*real) || *real <= INT_MIN - 1.0 || *real >= INT_MAX + 1.0) return std::nullopt;
    return static_cast<int>(*real);
  }
  if (auto* text = std::get_if<std::string>(&value)) {
    // Parsing as long long first lets intInRange refuse "3000000000" instead of wrapping it. The
    // text "2.5" is refused too, although a stored real 2.5 reads as 2.
    if (auto number = parseWhole<long long>(*text)) return intInRange(*number);
  }
  return std::nullopt;
}

std::optional<double> readAsDouble(const StoredValue& value) {
  // Integers beyond 2^53 in magnitude may be rounded here, as a double cannot hold each of them.
  if (auto* integer = std::get_if<long long>(&value)) return static_cast<double>(*integer);
  if (auto* real = std::get_if<double>(&value)) return *real;
  if (auto* text = std::get_if<std::string>(&value)) {
    std::string_view number = trimmed(*text);
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    return readWholeDouble(number);
  }
  return std::nullopt;
}

std::optional<std::string> readAsString(const StoredValue& value) {
  if (auto* text = std::get_if<std::string>(&value)) return *text;
  if (auto* integer = std::get_if<long long>(&value)) return std::to_string(*integer);
  if (auto* real = std::get_if<double>(&value)) {
    std::string text = shortestDouble(*real);
    // An empty result from shortestDouble counts as unreadable, so the caller falls back to its
    // default instead of receiving an empty string.
    if (!text.empty()) return text;
  }
  return std::nullopt;
}

}  // namespace stage::detail
