// stored_value.h: a value as the key-value store keeps it, and its reading as each type.
// Holds: StoredValue (nothing, integer, real or text), Values (a whole store, by key),
//        Changes (keys with their new value, or none for a deleted key), applyChange (a
//        change put into a whole store), storedText / fromStoredText (a value as text), kMaxValueBytes (the longest text a value may be)
//        and the conversions used when a key is read as
//        another type than it was written as.
// Depends on: the standard library only.
#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace stage::detail {

// Booleans and integers are kept as integers, floats and doubles as reals, strings as text.
using StoredValue = std::variant<std::monostate, long long, double, std::string>;
// Ordered by key, looked up by any text (std::less<>), so a read makes no string.
using Values = std::map<std::string, StoredValue, std::less<>>;
// What changed since the last write to the file: a value, or nullopt for a deleted key.
using Changes = std::map<std::string, std::optional<StoredValue>, std::less<>>;

// The longest text (or blob) a stored value may be: the same as UserDefault::kMaxValueBytes.
inline constexpr size_t kMaxValueBytes = 64 * 1024;

// True for a text longer than kMaxValueBytes.
inline bool isOversized(const StoredValue& value) {
  auto* text = std::get_if<std::string>(&value);
  return text && text->size() > kMaxValueBytes;
}

// A value as one line of text, for stores that keep text (the web edition's local storage):
// "i:<integer>", "r:<real>" (its shortest exact form) or "s:<text>"; reading gives nullopt
// for anything else (and for nothing: an empty value has no text).
std::string storedText(const StoredValue& value);
std::optional<StoredValue> fromStoredText(std::string_view text);

// Puts a change into a whole store: the new value, or the key removed (nullopt).
void applyChange(Values& values, std::string_view key, const std::optional<StoredValue>& value);

// Each returns nullopt when the value cannot be read as the asked type; the caller then
// hands back its default.
//   bool:   integer or real, non-zero is true; text "true"/"1" or "false"/"0".
//   int:    integer within int's range; a finite real within range, truncated toward
//           zero; text that is wholly a decimal integer within range.
//   double: integer or real; text that is wholly a decimal number.
//   string: text as is; an integer in decimal; a real in its shortest exact form.
std::optional<bool> readAsBool(const StoredValue& value);
std::optional<int> readAsInt(const StoredValue& value);
std::optional<double> readAsDouble(const StoredValue& value);
std::optional<std::string> readAsString(const StoredValue& value);

}  // namespace stage::detail
