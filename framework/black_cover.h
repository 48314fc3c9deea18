// black_cover.h: the black band a full screen keeps just above the design space.
// Holds: blackcover::place — gives a sprite the cover's placement (anchored at its
//        bottom-left corner, stretched 9.8 × 10, standing on the top edge at (0, 640)), so
//        it fills the strip that comes into view when the layer is squashed vertically to
//        make room for a banner; blackcover::create — "black.png" so placed, or null when
//        the image is missing (the loader has named the file). Each screen attaches it at
//        its own cover z (20).
// Depends on: stage/sprite.h.
#pragma once
#include "stage/sprite.h"

namespace blackcover {

constexpr const char* kImage = "black.png";

// Returns `cover`, placed; null stays null.
inline stage::Sprite* place(stage::Sprite* cover) {
  if (!cover) return nullptr;
  cover->setAnchorPoint(stage::Vec2(0, 0));
  cover->setScale(9.8f, 10.0f);
  cover->setPosition(0, 640);
  return cover;
}

inline stage::Sprite* create() { return place(stage::Sprite::create(kImage)); }

}  // namespace blackcover
