// json_fields.h: reading our JSON asset files with jansson.
// Holds: JsonPtr (owning handle), parseJsonAsset (whole file through FileUtils; syntax
//        errors logged with file, line and column), FormatError (thrown by the readers
//        inside a loader and caught at its entry), value readers for numbers, points,
//        colours and strings, and Fields — typed, defaulted access to an object's members
//        with unknown members reported as warnings.
// Depends on: jansson, stage/types.h.
#pragma once
#include <jansson.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "stage/types.h"

namespace stage::json {

struct Decref {
  void operator()(json_t* v) const { json_decref(v); }
};
using JsonPtr = std::unique_ptr<json_t, Decref>;

// Reads and parses `name`; null (one log line saying which `kind` of file, where and why)
// when the file is missing or not valid JSON.
JsonPtr parseJsonAsset(const std::string& name, const char* kind);

struct FormatError {
  std::string message;
};

// Value readers; `what` names the value in the error.
float asNumber(const json_t* v, const std::string& what);
int asInteger(const json_t* v, const std::string& what);
bool asBool(const json_t* v, const std::string& what);
std::string asString(const json_t* v, const std::string& what);
Vec2 asVec2(const json_t* v, const std::string& what);
// A number s gives (s, s); an array gives (sx, sy).
Vec2 asScale(const json_t* v, const std::string& what);
Color3B asColor3B(const json_t* v, const std::string& what);
Color4F asColor4F(const json_t* v, const std::string& what);

// Members of one object; `where` prefixes every error ("node 'bg'").
class Fields {
 public:
  Fields(const json_t* object, std::string where);
  const std::string& where() const { return where_; }
  bool has(const char* key) const { return json_object_get(object_, key) != nullptr; }
  const json_t* get(const char* key) const { return json_object_get(object_, key); }
  float number(const char* key, float fallback) const;
  int integer(const char* key, int fallback) const;
  bool boolean(const char* key, bool fallback) const;
  std::string string(const char* key, const std::string& fallback) const;
  Vec2 vec2(const char* key, Vec2 fallback) const;
  Vec2 scale(const char* key, Vec2 fallback) const;
  Color3B color3B(const char* key, Color3B fallback) const;
  Color4F color4F(const char* key, Color4F fallback) const;
  // The array member, or null when absent; an error when present but not an array.
  const json_t* array(const char* key) const;
  // One warning line per member not in `known` (typos would otherwise pass silently).
  void warnUnknown(std::initializer_list<const char*> known, const std::string& file) const;

 private:
  std::string what(const char* key) const;
  const json_t* object_;
  std::string where_;
};

}  // namespace stage::json
