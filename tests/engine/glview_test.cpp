// The view: exact-fit scale factors, visible area, and touches converted from view
// pixels (top-left origin) into design points on 960 × 640 and 1920 × 1080 frames.
#include "engine_fixture.h"
#include "support/test_names.h"

namespace stage::test {
namespace {

// Checks how a view fits the 960 × 640 design area into a frame and turns view pixels into design
// points and back. Each test builds its own Headless driver for the frame it needs, instead of
// using the shared fixture, and resets the director when done. The parameterised cases call the
// conversions directly; the later tests send touches through the view to a listener or the log, or
// change frame size and policy. Since view y runs down and design y runs up, each vertical
// conversion also flips.
struct Conversion {
  Size frame;
  Vec2 view, design;
};

// Both frame and view point are printed, as the view point alone is ambiguous: 0x0 occurs with
// each frame.
void PrintTo(const Conversion& c, std::ostream* os) {
  *os << "frame " << c.frame.width << "x" << c.frame.height << " at " << c.view.x << "x" << c.view.y;
}

class ViewConversions : public ::testing::TestWithParam<Conversion> {
 protected:
  void TearDown() override { Director::reset(); }
};

TEST_P(ViewConversions, ExactFitMapsViewPixelsToDesignPoints) {
  Headless driver(GetParam().frame);
  const Vec2 design = driver.view()->viewToDesign(GetParam().view);
  EXPECT_NEAR(design.x, GetParam().design.x, 1e-3);
  EXPECT_NEAR(design.y, GetParam().design.y, 1e-3);
  const Vec2 back = driver.designToView(GetParam().design);
  EXPECT_NEAR(back.x, GetParam().view.x, 1e-3);
  EXPECT_NEAR(back.y, GetParam().view.y, 1e-3);
}

// In the last case the scales are 1920 / 960 = 2 and 1080 / 640 = 1.6875, so (200, 108) becomes x
// = 100 and y = 640 - 108 / 1.6875 = 576.
INSTANTIATE_TEST_SUITE_P(
    Frames, ViewConversions,
    ::testing::Values(Conversion{{960, 640}, {0, 0}, {0, 640}}, Conversion{{960, 640}, {480, 320}, {480, 320}},
                      Conversion{{960, 640}, {960, 640}, {960, 0}}, Conversion{{960, 640}, {100, 40}, {100, 600}},
                      Conversion{{1920, 1080}, {0, 0}, {0, 640}}, Conversion{{1920, 1080}, {960, 540}, {480, 320}},
                      Conversion{{1920, 1080}, {1920, 1080}, {960, 0}},
                      Conversion{{1920, 1080}, {200, 108}, {100, 576}}),
    testnames::Printed());

TEST(View, ExactFitScalesEachAxisOnItsOwn) {
  Headless driver(Size(1920, 1080));
  GLView* view = driver.view();
  EXPECT_FLOAT_EQ(view->getScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(view->getScaleY(), 1.6875f);
  EXPECT_EQ(view->getViewPortRect(), Rect(0, 0, 1920, 1080));
  EXPECT_EQ(view->getVisibleSize(), Size(960, 640));
  EXPECT_EQ(view->getVisibleOrigin(), Vec2::ZERO);
  EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::ExactFit);
  view->setFrameSize(480, 640);  // resizing keeps the policy
  EXPECT_FLOAT_EQ(view->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(view->getScaleY(), 1.0f);
  Director::reset();
}

TEST(View, TouchOnAStretchedFrameArrivesInDesignSpace) {
  Headless driver(Size(1920, 1080));
  Scene* scene = Scene::create();
  Director::getInstance()->runWithScene(scene);
  Vec2 got{-1, -1};
  auto* l = EventListenerTouchOneByOne::create();
  // Returning false leaves the touch unclaimed, which is enough here: only the location at the
  // start matters. If no touch arrived, got would stay at (-1, -1) and fail both checks.
  l->onTouchBegan = [&](Touch* t, Event*) { got = t->getLocation(); return false; };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
  // x = 1440 / 2 = 720; y = 640 - 270 / 1.6875 = 480.
  driver.view()->handleTouchBegin(0, 1440, 270);
  EXPECT_NEAR(got.x, 720, 1e-3);
  EXPECT_NEAR(got.y, 480, 1e-3);
  Director::reset();
}

TEST(View, UnmatchedTouchEventsAreDroppedWithALogLine) {
  Headless driver;
  LogRecorder log;
  GLView* view = driver.view();
  view->handleTouchMove(3, 1, 1);  // never began
  view->handleTouchBegin(1, 1, 1);
  view->handleTouchBegin(1, 1, 1);  // began twice
  view->handleTouchEnd(1, 1, 1);
  view->handleTouchEnd(1, 1, 1);  // already ended
  EXPECT_EQ(log.lines.size(), 3u);
  // Touch 1 has ended, so all slots are free again: ids 0 to 7 fit and id 8 adds the fourth line.
  for (int id = 0; id < 9; ++id) view->handleTouchBegin(id, 1, 1);  // one more than the view tracks
  EXPECT_EQ(log.lines.size(), 4u);
  Director::reset();
}

TEST(View, OtherPoliciesKeepTheAspectRatio) {
  Headless driver(Size(1920, 1080));
  GLView* view = driver.view();
  // ShowAll takes the smaller scale, 1.6875, for both axes. The picture is then 1620 wide, leaving
  // a margin of (1920 - 1620) / 2 = 150 on each side.
  view->setDesignResolutionSize(960, 640, ResolutionPolicy::ShowAll);
  EXPECT_FLOAT_EQ(view->getScaleX(), view->getScaleY());
  EXPECT_NEAR(view->getViewPortRect().origin.x, (1920 - 960 * 1.6875) / 2, 1e-3);
  // NoBorder takes the larger scale, 2, so the height overflows: 1080 / 2 = 540 of 640 points
  // remain visible, cut equally at both ends, which puts the origin at y = 50.
  view->setDesignResolutionSize(960, 640, ResolutionPolicy::NoBorder);
  EXPECT_FLOAT_EQ(view->getScaleX(), 2.0f);
  EXPECT_NEAR(view->getVisibleSize().height, 540, 1e-3);
  EXPECT_NEAR(view->getVisibleOrigin().y, 50, 1e-3);
  Director::reset();
}

}  // namespace
}  // namespace stage::test
