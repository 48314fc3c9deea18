// timeline_parse.cpp: the timeline part of a scene file — frame ranges, tracks and keys,
// with curve names mapped to the core's ease curves.
// Depends on: timeline_parse.h, json_fields.h, stage/log.h.
#include "timeline_parse.h"

#include <algorithm>
#include <map>

#include "stage/log.h"

namespace stage {
namespace {

using json::FormatError;

// Turns the parsed JSON of a timeline into TimelineData. parseTimelineData reads the duration and
// the named ranges itself and hands each track entry to readTrack, which looks up the property and
// then has readValue unpack each key to suit it. Bad content throws FormatError with a label for
// the entry at fault, so the caller gets no partly filled result; a repeated animation name is
// only logged. The two name tables are built on first use and then just looked up.
const std::map<std::string, TimelineProperty>& propertyNames() {
  static const std::map<std::string, TimelineProperty> names{
      {"position", TimelineProperty::Position}, {"scale", TimelineProperty::Scale},
      {"rotation", TimelineProperty::Rotation}, {"opacity", TimelineProperty::Opacity},
      {"visible", TimelineProperty::Visible},   {"color", TimelineProperty::Color},
      {"image", TimelineProperty::Image},       {"z", TimelineProperty::Z}};
  return names;
}

// The plain easeIn, easeOut and easeInOut names give the same curves as quadIn, quadOut and
// quadInOut. "linear" and "constant" both hold Ease::Linear and differ only in Kind, so the ease
// alone cannot tell them apart.
const std::map<std::string, TimelineCurve>& curveNames() {
  using K = TimelineCurve::Kind;
  static const std::map<std::string, TimelineCurve> names{
      {"linear", {K::Linear, Ease::Linear}},         {"constant", {K::Constant, Ease::Linear}},
      {"easeIn", {K::Eased, Ease::QuadIn}},          {"easeOut", {K::Eased, Ease::QuadOut}},
      {"easeInOut", {K::Eased, Ease::QuadInOut}},    {"sineIn", {K::Eased, Ease::SineIn}},
      {"sineOut", {K::Eased, Ease::SineOut}},        {"sineInOut", {K::Eased, Ease::SineInOut}},
      {"quadIn", {K::Eased, Ease::QuadIn}},          {"quadOut", {K::Eased, Ease::QuadOut}},
      {"quadInOut", {K::Eased, Ease::QuadInOut}},    {"cubicIn", {K::Eased, Ease::CubicIn}},
      {"cubicOut", {K::Eased, Ease::CubicOut}},      {"cubicInOut", {K::Eased, Ease::CubicInOut}},
      {"expoIn", {K::Eased, Ease::ExponentialIn}},   {"expoOut", {K::Eased, Ease::ExponentialOut}},
      {"expoInOut", {K::Eased, Ease::ExponentialInOut}}, {"backIn", {K::Eased, Ease::BackIn}},
      {"backOut", {K::Eased, Ease::BackOut}},        {"backInOut", {K::Eased, Ease::BackInOut}},
      {"bounceIn", {K::Eased, Ease::BounceIn}},      {"bounceOut", {K::Eased, Ease::BounceOut}},
      {"bounceInOut", {K::Eased, Ease::BounceInOut}}, {"elasticIn", {K::Eased, Ease::ElasticIn}},
      {"elasticOut", {K::Eased, Ease::ElasticOut}},  {"elasticInOut", {K::Eased, Ease::ElasticInOut}}};
  return names;
}

// Fills only the slots the property uses and leaves the rest of the key at its defaults: a
// rotation of 90 gives value {90, 0, 0}, and an image sets just the name. `what` is the label for
// error messages.
void readValue(TimelineProperty property, const json_t* v, const std::string& what, TimelineKey& key) {
  switch (property) {
    case TimelineProperty::Position: {
      Vec2 p = json::asVec2(v, what);
      key.value[0] = p.x, key.value[1] = p.y;
      break;
    }
    case TimelineProperty::Scale: {
      Vec2 s = json::asScale(v, what);
      key.value[0] = s.x, key.value[1] = s.y;
      break;
    }
    case TimelineProperty::Rotation: key.value[0] = json::asNumber(v, what); break;
    case TimelineProperty::Opacity: {
      float o = json::asNumber(v, what);
      // Both ends are allowed and fractions are kept, so 127.5 passes while 255.5 throws.
      if (o < 0 || o > 255) throw FormatError{what + " must be 0..255"};
      key.value[0] = o;
      break;
    }
    case TimelineProperty::Visible: key.value[0] = json::asBool(v, what) ? 1.0f : 0.0f; break;
    case TimelineProperty::Color: {
      Color3B c = json::asColor3B(v, what);
      key.value[0] = c.r, key.value[1] = c.g, key.value[2] = c.b;
      break;
    }
    case TimelineProperty::Image: key.image = json::asString(v, what); break;
    case TimelineProperty::Z: key.value[0] = float(json::asInteger(v, what)); break;
  }
}

TimelineTrack readTrack(const json_t* entry, size_t index, const std::string& file) {
  json::Fields f(entry, "timeline track " + std::to_string(index));
  f.warnUnknown({"node", "property", "keys"}, file);
  TimelineTrack track;
  track.nodePath = f.string("node", "");
  // From here on errors name the node path as well as the index, which makes the track easier to
  // find in the file.
  std::string where = f.where() + " (\"" + track.nodePath + "\")";
  std::string property = f.string("property", "");
  // A missing property has become an empty string, which is not in the table, so it ends in the
  // same error as a misspelt one.
  auto p = propertyNames().find(property);
  if (p == propertyNames().end())
    throw FormatError{where + ": \"property\" must be one of position, scale, rotation, opacity, visible, color, image, z"};
  track.property = p->second;
  const json_t* keys = f.array("keys");
  if (!keys || json_array_size(keys) == 0) throw FormatError{where + ": \"keys\" must be a non-empty array"};
  size_t i;
  const json_t* k;
  json_array_foreach(keys, i, k) {
    std::string what = where + " key " + std::to_string(i);
    // A key that is not an array counts as length 0 and so falls into the same error as one of the
    // wrong length.
    size_t n = json_is_array(k) ? json_array_size(k) : 0;
    if (n != 2 && n != 3) throw FormatError{what + " must be [frame, value] or [frame, value, \"curve\"]"};
    TimelineKey key;
    key.frame = json::asNumber(json_array_get(k, 0), what + " frame");
    if (key.frame < 0) throw FormatError{what + " frame must not be negative"};
    readValue(track.property, json_array_get(k, 1), what + " value", key);
    if (n == 3) {
      std::string curve = json::asString(json_array_get(k, 2), what + " curve");
      auto c = curveNames().find(curve);
      if (c == curveNames().end()) throw FormatError{what + ": unknown curve \"" + curve + "\""};
      key.curve = c->second;
    }
    track.keys.push_back(std::move(key));
  }
  // Keys may come in any order in the file. The stable sort keeps keys on the same frame in file
  // order: frames 10 (a), 0 (b), 10 (c) become b, a, c.
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
  return track;
}

}  // namespace

TimelineData parseTimelineData(const json_t* timeline, const std::string& file) {
  TimelineData data;
  if (!timeline) return data;
  json::Fields f(timeline, "timeline");
  f.warnUnknown({"duration", "animations", "tracks"}, file);
  data.duration = f.integer("duration", 0);
  if (data.duration < 0) throw FormatError{"timeline: \"duration\" must not be negative"};
  size_t i;
  const json_t* entry;
  if (const json_t* animations = f.array("animations")) {
    json_array_foreach(animations, i, entry) {
      json::Fields a(entry, "timeline animation " + std::to_string(i));
      a.warnUnknown({"name", "start", "end"}, file);
      TimelineRange range{a.string("name", ""), a.integer("start", 0), a.integer("end", 0)};
      if (range.name.empty()) throw FormatError{a.where() + ": \"name\" must be a non-empty string"};
      // A single-frame range, with start equal to end, is valid, and leaving out both gives 0 to
      // 0. The end needs no sign check of its own, because it may not be below a start that is at
      // least 0.
      if (range.start < 0 || range.start > range.end)
        throw FormatError{a.where() + " (\"" + range.name + "\"): needs 0 <= start <= end"};
      // Compared only after the range has been checked, so a duplicate with bad frames still
      // throws instead of being skipped.
      bool duplicate = std::any_of(data.animations.begin(), data.animations.end(),
                                   [&](const TimelineRange& r) { return r.name == range.name; });
      if (duplicate) {
        logWrite(LogLevel::Warn, "assets", "%s: animation \"%s\" is defined twice; the first one is kept", file.c_str(),
                 range.name.c_str());
        continue;
      }
      data.animations.push_back(std::move(range));
    }
  }
  if (const json_t* tracks = f.array("tracks")) {
    json_array_foreach(tracks, i, entry) data.tracks.push_back(readTrack(entry, i, file));
  }
  return data;
}

}  // namespace stage
