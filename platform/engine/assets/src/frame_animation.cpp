// frame_animation.cpp: numbered frame names and the Animation built from them.
// The pattern is expanded here rather than handed to printf, so a pattern with other
// conversions cannot read arguments that are not there.
// Depends on: stage/frame_animation.h, stage/director.h, stage/log.h.
#include "stage/frame_animation.h"

#include <optional>

#include "stage/director.h"
#include "stage/log.h"

namespace stage {
namespace {

// The name for one index, or nullopt when the pattern is not one we expand.
std::optional<std::string> expand(const std::string& pattern, const std::string& prefix, int index) {
  std::string out;
  bool usedPrefix = false, usedIndex = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      out += pattern[i];
      continue;
    }
    char conversion = i + 1 < pattern.size() ? pattern[++i] : '\0';
    if (conversion == '%') {
      out += '%';
    } else if (conversion == 's' && !usedPrefix) {
      out += prefix;
      usedPrefix = true;
    } else if (conversion == 'd' && !usedIndex) {
      out += std::to_string(index);
      usedIndex = true;
    } else {
      return std::nullopt;
    }
  }
  if (!usedIndex) return std::nullopt;
  return out;
}

}  // namespace

std::vector<std::string> FrameAnimation::frameNames(const std::string& prefix, int count, bool reversed,
                                                    const std::string& pattern) {
  std::vector<std::string> names;
  if (!expand(pattern, prefix, 0)) {
    logWrite(LogLevel::Error, "assets", "frame pattern \"%s\" must hold one %%d and at most one %%s", pattern.c_str());
    return names;
  }
  for (int i = 0; i < count; ++i) names.push_back(*expand(pattern, prefix, reversed ? count - 1 - i : i));
  return names;
}

Animation* FrameAnimation::create(const std::string& prefix, int count, float delay, bool reversed,
                                  const std::string& pattern) {
  std::vector<Texture2D*> frames;
  TextureCache* cache = Director::getInstance()->getTextureCache();
  for (const std::string& name : frameNames(prefix, count, reversed, pattern)) {
    if (Texture2D* texture = cache->addImage(name)) frames.push_back(texture);  // missing ones are logged
  }
  if (frames.empty()) {
    logWrite(LogLevel::Error, "assets", "frame animation %s: no frame could be loaded", prefix.c_str());
    return nullptr;
  }
  return Animation::create(std::move(frames), delay, 1);
}

}  // namespace stage
