// window_placement_test.cpp: where a window opens on a display — kept and centred when it
// fits, else shrunk to the largest size of its aspect ratio that fits, and centred.
// Depends on: stage/gl_context.h (placeWindow; no GL).
#include <gtest/gtest.h>

#include "stage/gl_context.h"

namespace {

struct Case {
  const char* what;
  int width, height;        // asked for
  int ax, ay, aw, ah;       // usable display area
  stage::WindowPlacement expected;
};

TEST(WindowPlacement, FitsTheDisplayKeepingTheAspectRatio) {
  const Case cases[] = {
      {"fits: kept, centred", 960, 640, 0, 0, 1920, 1040, {480, 200, 960, 640, false}},
      {"exactly the area", 1920, 1040, 0, 0, 1920, 1040, {0, 0, 1920, 1040, false}},
      {"too wide and tall, 16:9 on 16:10", 7680, 4320, 0, 0, 1920, 1200, {0, 60, 1920, 1080, true}},
      {"too tall only", 960, 2000, 0, 0, 1920, 1000, {720, 0, 480, 1000, true}},
      {"too wide only, area offset by a panel", 3000, 600, 100, 30, 1500, 900, {100, 330, 1500, 300, true}},
      {"second display to the right", 4000, 2000, 1920, 0, 2560, 1400, {1920, 60, 2560, 1280, true}},
      {"no area known: size kept", 7680, 4320, 0, 0, 0, 0, {0, 0, 7680, 4320, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stage::WindowPlacement p = stage::placeWindow(c.width, c.height, c.ax, c.ay, c.aw, c.ah);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_EQ(p.width, c.expected.width);
    EXPECT_EQ(p.height, c.expected.height);
    EXPECT_EQ(p.fitted, c.expected.fitted);
  }
}

}  // namespace
