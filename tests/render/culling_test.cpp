// culling_test.cpp: what cannot show is not drawn, and the picture stays the same — sprites
// at displayed opacity 0 and sprites wholly outside the view leave the plan, while the
// look-alikes that do show (partly outside, barely opaque, under a clear parent that does
// not cascade) are drawn as before.
// Depends on: render_fixture.h, stage core.
#include "render_fixture.h"

using namespace render_test;
using stage::Color4B;

namespace {

constexpr Color4B kGreen{0, 200, 0, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

// Four colour bands, so a full-screen sprite drawn wrongly would show anywhere.
stage::Sprite* bandedBackground() {
  std::vector<uint8_t> rgba;
  for (Color4B c : {Color4B{40, 40, 40, 255}, Color4B{90, 20, 120, 255}, Color4B{10, 120, 90, 255}, Color4B{200, 150, 50, 255}})
    rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
  stage::Sprite* s = stage::Sprite::createWithTexture(stage::Texture2D::create(4, 1, rgba));
  s->setAnchorPoint({0, 0});
  s->setScale(240, 640);
  return s;
}

stage::Sprite* placed(stage::Node* parent, int w, int h, Color4B colour, float x, float y) {
  stage::Sprite* s = stage::Sprite::createWithTexture(stage::Texture2D::createSolid(w, h, colour));
  s->setPosition(x, y);
  parent->addChild(s);
  return s;
}

}  // namespace

class Culling : public RenderTest {
 protected:
  // The sprites that show: partly beyond the left edge, turned over the top-right corner,
  // at opacity 1, and under a clear parent that does not cascade its opacity.
  void addShowing(stage::Node* root) {
    placed(root, 100, 100, kRed, 10, 320);
    placed(root, 200, 200, kBlue, 1000, 680)->setRotation(45);
    placed(root, 100, 100, kRed, 480, 320)->setOpacity(1);
    stage::Node* clearParent = stage::Node::create();
    clearParent->setOpacity(0);
    root->addChild(clearParent);
    placed(clearParent, 60, 60, kGreen, 700, 200);
  }
  // The sprites that cannot: a full-screen dim at opacity 0, one under a parent that
  // cascades opacity 0, and one beyond each edge.
  void addHidden(stage::Node* root) {
    placed(root, 960, 640, {0, 0, 0, 255}, 480, 320)->setOpacity(0);
    stage::Node* fadedOut = stage::Node::create();
    fadedOut->setCascadeOpacityEnabled(true);
    fadedOut->setOpacity(0);
    root->addChild(fadedOut);
    placed(fadedOut, 300, 300, kBlue, 300, 300);
    placed(root, 100, 100, kRed, -60, 320);
    placed(root, 100, 100, kRed, 1020, 320);
    placed(root, 100, 100, kRed, 480, -60);
    placed(root, 100, 100, kRed, 480, 700);
  }
};

TEST_F(Culling, WhatCannotShowIsNotDrawnAndThePictureIsTheSame) {
  stage::Node* showing = stage::Node::create();
  showing->addChild(bandedBackground());
  addShowing(showing);
  Pixels expected = frame(showing);
  const size_t shownVertices = renderer_->lastFlushStats().vertices;
  EXPECT_EQ(shownVertices, 5u * 4) << "background and four showing sprites";

  stage::Node* everything = stage::Node::create();
  everything->addChild(bandedBackground());
  addShowing(everything);
  addHidden(everything);
  Pixels found = frame(everything);
  EXPECT_EQ(renderer_->lastFlushStats().vertices, shownVertices) << "the hidden sprites are left out";
  ASSERT_EQ(found.rgba.size(), expected.rgba.size());
  EXPECT_TRUE(found.rgba == expected.rgba) << "every pixel as without the hidden sprites";

  // And the showing ones are really there.
  EXPECT_TRUE(near(found.at(20, 320), kRed));
  EXPECT_TRUE(near(found.at(955, 635), kBlue));
  EXPECT_TRUE(near(found.at(700, 200), kGreen));
}

// A 64 x 48 image, clear but for an orange-to-blue block at texels [20, 36) x [10, 26).
stage::Texture2D* paddedImage() {
  std::vector<uint8_t> rgba(64 * 48 * 4, 0);
  for (int y = 10; y < 26; ++y)
    for (int x = 20; x < 36; ++x) {
      uint8_t* p = &rgba[(size_t(y) * 64 + size_t(x)) * 4];
      p[0] = uint8_t(250 - 10 * (x - 20)), p[1] = 120, p[2] = uint8_t(12 * (y - 10)), p[3] = 255;
    }
  return stage::Texture2D::create(64, 48, rgba);
}

TEST_F(Culling, QuadsAreCutToTheirVisibleTexelsWithoutChangingAPixel) {
  stage::Texture2D* image = paddedImage();
  stage::Node* root = stage::Node::create();
  root->addChild(bandedBackground());
  struct Placement {
    float x, y, scale, rotation;
    bool flipX;
  };
  for (Placement p : {Placement{150, 150, 1, 0, false}, Placement{420, 300, 3.3f, 0, false}, Placement{700, 200, 2, 33, true},
                      Placement{300, 480, 1.7f, -71, false}, Placement{820, 520, 0.6f, 180, true}}) {
    stage::Sprite* s = stage::Sprite::createWithTexture(image);
    s->setPosition(p.x, p.y);
    s->setScale(p.scale);
    s->setRotation(p.rotation);
    s->setFlippedX(p.flipX);
    root->addChild(s);
  }
  ASSERT_EQ(image->getVisibleRect(), nullptr) << "measured when first uploaded";
  Pixels whole = frame(root);
  ASSERT_NE(image->getVisibleRect(), nullptr);
  EXPECT_EQ(*image->getVisibleRect(), stage::Rect(19, 9, 18, 18));
  Pixels cut = frame(root);
  ASSERT_EQ(cut.rgba.size(), whole.rgba.size());
  size_t differing = 0;
  for (size_t i = 0; i < cut.rgba.size(); ++i) differing += std::abs(int(cut.rgba[i]) - int(whole.rgba[i])) > 1;
  EXPECT_EQ(differing, 0u) << "no channel moves by more than the rasteriser's rounding";
}
