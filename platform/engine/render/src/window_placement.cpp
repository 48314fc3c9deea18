// window_placement.cpp: placeWindow — where a window goes on a display (both editions).
// Depends on: stage/gl_context.h.
#include <algorithm>
#include <cmath>

#include "stage/gl_context.h"

namespace stage {

WindowPlacement placeWindow(int width, int height, int areaX, int areaY, int areaWidth, int areaHeight) {
  WindowPlacement p;
  p.width = width;
  p.height = height;
  if (areaWidth <= 0 || areaHeight <= 0 || width <= 0 || height <= 0) return p;
  if (width > areaWidth || height > areaHeight) {
    double scale = std::min(double(areaWidth) / width, double(areaHeight) / height);
    p.width = std::clamp(int(std::floor(width * scale)), 1, areaWidth);
    p.height = std::clamp(int(std::floor(height * scale)), 1, areaHeight);
    p.fitted = true;
  }
  p.x = areaX + (areaWidth - p.width) / 2;
  p.y = areaY + (areaHeight - p.height) / 2;
  return p;
}

}  // namespace stage
