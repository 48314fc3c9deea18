// json_fields.cpp: parsing asset files with jansson and reading typed values out of them.
// Depends on: json_fields.h, stage/file_utils.h, stage/log.h.
#include "json_fields.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "stage/file_utils.h"
#include "stage/log.h"

namespace stage::json {
namespace {

// Turns parsed JSON into the engine's own types or refuses it with a readable error. A loader gets
// the document from parseJsonAsset, which logs bad content and returns null, then wraps an object
// in Fields and asks for members by key. The typed getters look the member up and pass it to the
// matching reader above them, which throws FormatError through this helper when the value does not
// fit. A fallback covers an absent member; one that is present but wrong, JSON null included, is
// an error. Nothing here catches FormatError, and Fields borrows its object, so the JsonPtr must
// outlive it.
[[noreturn]] void fail(const std::string& what, const char* expected) {
  throw FormatError{what + " must be " + expected};
}

// Finite and within float's range: every value read here ends up in a float.
bool isNumber(const json_t* v) {
  // 1e39 is valid JSON but lies beyond float's limit of about 3.4e38; refusing it here keeps the
  // later casts to float defined.
  return v && json_is_number(v) && std::fabs(json_number_value(v)) <= std::numeric_limits<float>::max();
}

}  // namespace

JsonPtr parseJsonAsset(const std::string& name, const char* kind) {
  std::optional<std::string> text = FileUtils::getInstance()->getStringFromFile(name);
  if (!text) return nullptr;
  json_error_t error;
  // With flags 0 jansson accepts an array or an object at the top level, so the object check
  // further down is what turns arrays away.
  JsonPtr root(json_loadb(text->data(), text->size(), 0, &error));
  if (!root) {
    logWrite(LogLevel::Error, "assets", "%s %s: line %d, column %d: %s", kind, name.c_str(), error.line, error.column,
             error.text);
    return nullptr;
  }
  if (!json_is_object(root.get())) {
    logWrite(LogLevel::Error, "assets", "%s %s: line 1, column 1: the file must hold one JSON object", kind,
             name.c_str());
    return nullptr;
  }
  return root;
}

float asNumber(const json_t* v, const std::string& what) {
  if (!isNumber(v)) fail(what, "a number");
  return float(json_number_value(v));
}

int asInteger(const json_t* v, const std::string& what) {
  if (!isNumber(v)) fail(what, "a whole number");
  double d = json_number_value(v);
  // 3.0 passes and 3.5 does not. The 2e9 limit stays below the largest 32-bit int, 2147483647, so
  // the cast cannot overflow.
  if (d != std::floor(d) || std::fabs(d) > 2e9) fail(what, "a whole number");
  return int(d);
}

bool asBool(const json_t* v, const std::string& what) {
  if (!v || !json_is_boolean(v)) fail(what, "true or false");
  return json_is_true(v);
}

std::string asString(const json_t* v, const std::string& what) {
  if (!v || !json_is_string(v)) fail(what, "a string");
  return std::string(json_string_value(v), json_string_length(v));
}

Vec2 asVec2(const json_t* v, const std::string& what) {
  if (!v || !json_is_array(v) || json_array_size(v) != 2 || !isNumber(json_array_get(v, 0)) ||
      !isNumber(json_array_get(v, 1)))
    fail(what, "[x, y]");
  return {float(json_number_value(json_array_get(v, 0))), float(json_number_value(json_array_get(v, 1)))};
}

Vec2 asScale(const json_t* v, const std::string& what) {
  if (isNumber(v)) {
    float s = float(json_number_value(v));
    return {s, s};
  }
  // Tested here so that a string, say, gets a message naming both accepted forms; an array of the
  // wrong length gets asVec2's message instead.
  if (!v || !json_is_array(v)) fail(what, "a number or [sx, sy]");
  return asVec2(v, what);
}

Color3B asColor3B(const json_t* v, const std::string& what) {
  if (!v || !json_is_array(v) || json_array_size(v) != 3) fail(what, "[r, g, b] with 0..255 each");
  uint8_t c[3];
  for (size_t i = 0; i < 3; ++i) {
    const json_t* e = json_array_get(v, i);
    // The range is checked before rounding: 127.5 becomes 128, while 255.4 is refused, not rounded
    // down to 255. What passes fits a byte.
    if (!isNumber(e) || json_number_value(e) < 0 || json_number_value(e) > 255) fail(what, "[r, g, b] with 0..255 each");
    c[i] = uint8_t(std::lround(json_number_value(e)));
  }
  return {c[0], c[1], c[2]};
}

Color4F asColor4F(const json_t* v, const std::string& what) {
  if (!v || !json_is_array(v) || json_array_size(v) != 4) fail(what, "[r, g, b, a] with 0..1 each");
  float c[4];
  for (size_t i = 0; i < 4; ++i) {
    const json_t* e = json_array_get(v, i);
    if (!isNumber(e) || json_number_value(e) < 0 || json_number_value(e) > 1) fail(what, "[r, g, b, a] with 0..1 each");
    c[i] = float(json_number_value(e));
  }
  return {c[0], c[1], c[2], c[3]};
}

Fields::Fields(const json_t* object, std::string where) : object_(object), where_(std::move(where)) {
  // Uses where_ because the parameter has already been moved from when the body runs.
  if (!object_ || !json_is_object(object_)) throw FormatError{where_ + " must be a JSON object"};
}

// Builds the name readers put in their errors: where_ node "bg" with key pos ends up as: node
// "bg": "pos" must be [x, y].
std::string Fields::what(const char* key) const { return where_ + ": \"" + key + "\""; }

float Fields::number(const char* key, float fallback) const {
  const json_t* v = get(key);
  return v ? asNumber(v, what(key)) : fallback;
}

int Fields::integer(const char* key, int fallback) const {
  const json_t* v = get(key);
  return v ? asInteger(v, what(key)) : fallback;
}

bool Fields::boolean(const char* key, bool fallback) const {
  const json_t* v = get(key);
  return v ? asBool(v, what(key)) : fallback;
}

std::string Fields::string(const char* key, const std::string& fallback) const {
  const json_t* v = get(key);
  return v ? asString(v, what(key)) : fallback;
}

Vec2 Fields::vec2(const char* key, Vec2 fallback) const {
  const json_t* v = get(key);
  return v ? asVec2(v, what(key)) : fallback;
}

Vec2 Fields::scale(const char* key, Vec2 fallback) const {
  const json_t* v = get(key);
  return v ? asScale(v, what(key)) : fallback;
}

Color3B Fields::color3B(const char* key, Color3B fallback) const {
  const json_t* v = get(key);
  return v ? asColor3B(v, what(key)) : fallback;
}

Color4F Fields::color4F(const char* key, Color4F fallback) const {
  const json_t* v = get(key);
  return v ? asColor4F(v, what(key)) : fallback;
}

const json_t* Fields::array(const char* key) const {
  const json_t* v = get(key);
  if (v && !json_is_array(v)) fail(what(key), "an array");
  return v;
}

void Fields::warnUnknown(std::initializer_list<const char*> known, const std::string& file) const {
  const char* key;
  json_t* value;
  // The jansson macro wants a non-const object; the cast is sound as long as the loop body only
  // reads and leaves the members alone.
  json_object_foreach(const_cast<json_t*>(object_), key, value) {
    (void)value;
    bool isKnown = std::any_of(known.begin(), known.end(), [key](const char* k) { return std::strcmp(k, key) == 0; });
    if (!isKnown) logWrite(LogLevel::Warn, "assets", "%s: %s: unknown member \"%s\" ignored", file.c_str(), where_.c_str(), key);
  }
}

}  // namespace stage::json
