// frame_animation.h: frame animations from numbered image files.
// Holds: FrameAnimation — the frame file names for a printf-style pattern ("%s%d.png" by
//        default: prefix "price/" gives price/0.png, price/1.png, ...), forward or
//        reversed, and an Animation of those images with a delay per frame, which the
//        core's Animate action plays on a sprite.
// Depends on: stage/texture.h (Animation, TextureCache), stage/director.h.
#pragma once
#include <string>
#include <vector>

#include "stage/texture.h"

namespace stage {

class FrameAnimation {
 public:
  static constexpr const char* kDefaultPattern = "%s%d.png";

  // Names for indices 0..count-1 (count-1..0 when reversed). The pattern may hold one
  // "%s" (the prefix), one "%d" (the index) and "%%"; any other pattern gives no names
  // and one log line.
  static std::vector<std::string> frameNames(const std::string& prefix, int count, bool reversed,
                                             const std::string& pattern = kDefaultPattern);
  // The frames through the texture cache, `delay` seconds each, played once. Missing
  // images are logged and left out; null when no frame could be loaded.
  static Animation* create(const std::string& prefix, int count, float delay, bool reversed,
                           const std::string& pattern = kDefaultPattern);
};

}  // namespace stage
