// frame_animation_test.cpp: frame names from a pattern, forward and reversed, and the
// Animation built from the images.
#include "asset_fixture.h"
#include "stage/action.h"
#include "stage/frame_animation.h"
#include "stage/sprite.h"

namespace assets_test {
namespace {

using stage::FrameAnimation;
using Names = std::vector<std::string>;

// Covers the two steps of FrameAnimation: frameNames expands a pattern into file names, and create
// loads those images into an Animation. The tests give each image its own width, so a texture's
// width tells which frame it is. The last steps go through Animate and a sprite, and through
// folders with missing frames.
class FrameAnimationTest : public AssetTest {};

// Numbers run from 0 to count - 1 without padding, so 11 frames end in 10.png, and reversing three
// gives 2, 1, 0. A doubled percent sign yields one literal percent, and a count of zero yields an
// empty list without a log line.
TEST_F(FrameAnimationTest, NamesFollowThePatternForwardOrReversed) {
  struct Case {
    const char* prefix;
    int count;
    bool reversed;
    const char* pattern;
    Names expected;
  } cases[] = {
      {"price/", 4, false, "%s%d.png", {"price/0.png", "price/1.png", "price/2.png", "price/3.png"}},
      {"man1/", 3, true, "%s%d.png", {"man1/2.png", "man1/1.png", "man1/0.png"}},
      {"x", 2, false, "%s_%d.png", {"x_0.png", "x_1.png"}},
      {"", 11, false, "%d.png", {"0.png", "1.png", "2.png", "3.png", "4.png", "5.png", "6.png", "7.png", "8.png",
                                 "9.png", "10.png"}},
      {"p", 1, false, "100%%/%s%d.png", {"100%/p0.png"}},
      {"p", 0, false, "%s%d.png", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FrameAnimation::frameNames(c.prefix, c.count, c.reversed, c.pattern), c.expected) << c.pattern;
  }
  EXPECT_TRUE(logLines().empty());
}

// A pattern needs exactly one %d, with at most one %s before it. The rejected ones lack the
// number, repeat a conversion, use another one or stop after the percent sign. The pattern is
// refused once per call, so two requested frames still give one line.
TEST_F(FrameAnimationTest, PatternsWithOtherConversionsGiveNoNames) {
  for (const char* pattern : {"%s.png", "%s%d%d.png", "%x%d.png", "%s%s%d", "%d%n", "%"}) {
    clearLog();
    EXPECT_TRUE(FrameAnimation::frameNames("a", 2, false, pattern).empty()) << pattern;
    EXPECT_EQ(logLines().size(), 1u) << pattern;
  }
}

TEST_F(FrameAnimationTest, BuildsAnAnimationOfTheImagesInOrder) {
  for (int i = 0; i < 3; ++i) writeImage("price/" + std::to_string(i) + ".png", 10 + i, 10);
  stage::Animation* forward = FrameAnimation::create("price/", 3, 0.5f, false);
  ASSERT_NE(forward, nullptr);
  ASSERT_EQ(forward->getFrames().size(), 3u);
  EXPECT_EQ(forward->getFrames()[0]->getPixelsWide(), 10);
  EXPECT_EQ(forward->getFrames()[2]->getPixelsWide(), 12);
  EXPECT_FLOAT_EQ(forward->getDelayPerUnit(), 0.5f);
  EXPECT_EQ(forward->getLoops(), 1u);
  EXPECT_FLOAT_EQ(forward->getDuration(), 1.5f);

  stage::Animation* reversed = FrameAnimation::create("price/", 3, 0.5f, true);
  ASSERT_NE(reversed, nullptr);
  // Comparing pointers works because both animations get their textures from the shared cache, so
  // the same file is the same object.
  EXPECT_EQ(reversed->getFrames()[0], forward->getFrames()[2]);
  EXPECT_EQ(reversed->getFrames()[2], forward->getFrames()[0]);
}

TEST_F(FrameAnimationTest, TheCoreAnimatePlaysItOnASprite) {
  for (int i = 0; i < 3; ++i) writeImage("m/" + std::to_string(i) + ".png", 10 + i, 10);
  stage::Animation* animation = FrameAnimation::create("m/", 3, 0.1f, true);
  ASSERT_NE(animation, nullptr);
  stage::Sprite* sprite = stage::Sprite::create("m/0.png");
  stage::Animate* animate = stage::Animate::create(animation);
  animate->startWithTarget(sprite);
  // Steps land in the middle of frames to stay clear of rounding at the edges: 0.05 s is inside
  // the first 0.1 s frame, and 0.15 s in total is inside the second.
  animate->step(0.05f);
  EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 12);  // reversed: 2, 1, 0
  animate->step(0.1f);
  EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 11);
}

TEST_F(FrameAnimationTest, MissingFramesAreLoggedAndLeftOut) {
  writeImage("walk/0.png", 4, 4);
  writeImage("walk/2.png", 4, 4);
  stage::Animation* animation = FrameAnimation::create("walk/", 3, 0.2f, false);
  ASSERT_NE(animation, nullptr);
  // The gap closes up: frames 0 and 2 become neighbours, with no placeholder between them.
  EXPECT_EQ(animation->getFrames().size(), 2u);
  EXPECT_EQ(logCount("walk/1.png"), 1u);

  clearLog();
  EXPECT_EQ(FrameAnimation::create("none/", 3, 0.2f, false), nullptr);
  EXPECT_EQ(logCount("none/"), 4u);  // each frame, then the empty animation
}

}  // namespace
}  // namespace assets_test
