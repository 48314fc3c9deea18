// texture_memory_test.cpp: which textures let their pixels go once uploaded — those read
// from an image file, which can be read again — and that they still draw, hand out their
// pixels and come back in a new context; textures made in memory keep theirs. Image files
// are kept as their texels that are not clear, on the GPU too when mostly clear, and draw
// as the whole picture does; a picture of one colour is one texel on the GPU.
// Depends on: render_fixture.h, stage_assets (writePng, TextureCache::addImage, FileUtils).
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "render_fixture.h"
#include "stage/file_utils.h"
#include "stage/image.h"

using namespace render_test;
using stage::Color4B;

namespace {

namespace fs = std::filesystem;

constexpr Color4B kOrange{250, 120, 10, 255};

class TextureMemory : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "kestrawin-textures-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    root_ = pattern;
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16 * 16; ++i) rgba.insert(rgba.end(), {kOrange.r, kOrange.g, kOrange.b, kOrange.a});
    rgba[0] = kOrange.r - 1;  // not one colour, so stored whole
    ASSERT_TRUE(stage::writePng((root_ / "orange.png").string(), 16, 16, rgba));
    oldRoot_ = stage::FileUtils::getInstance()->getDefaultResourceRootPath();
    stage::FileUtils::getInstance()->setDefaultResourceRootPath(root_.string() + "/");
  }
  void TearDown() override {
    RenderTest::TearDown();
    stage::waitForImageDecodes();  // no load reads this test's files after it
    stage::FileUtils::getInstance()->setDefaultResourceRootPath(oldRoot_);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  static stage::Texture2D* fromFile(const std::string& name = "orange.png") {
    return stage::Director::getInstance()->getTextureCache()->addImage(name);
  }
  Color4B drawnAt100(stage::Texture2D* texture) {
    stage::Sprite* sprite = stage::Sprite::createWithTexture(texture);
    sprite->setPosition(100, 100);
    return frame(sprite).at(100, 100);
  }

  fs::path root_;
  std::string oldRoot_;
};

// A 64 x 48 picture, clear but for an orange-to-blue block at texels [20, 36) x [10, 26),
// in memory and as a file of the package.
std::vector<uint8_t> paddedPixels() {
  std::vector<uint8_t> rgba(64 * 48 * 4, 0);
  for (int y = 10; y < 26; ++y)
    for (int x = 20; x < 36; ++x) {
      uint8_t* p = &rgba[(size_t(y) * 64 + size_t(x)) * 4];
      p[0] = uint8_t(250 - 10 * (x - 20)), p[1] = 120, p[2] = uint8_t(12 * (y - 10)), p[3] = 255;
    }
  return rgba;
}

// Samples its texel's neighbours a texel apart: it needs the whole picture.
const char* const kNeighbourProgram = R"(precision mediump float;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main() {
  vec2 texel = vec2(1.0 / 64.0, 1.0 / 48.0);
  gl_FragColor = v_fragmentColor * 0.5 * (texture2D(CC_Texture0, v_texCoord - texel) + texture2D(CC_Texture0, v_texCoord + texel));
}
)";

}  // namespace

// The largest difference of any channel between two frames, and how many channels differ.
std::pair<int, size_t> difference(const Pixels& a, const Pixels& b) {
  int most = 0;
  size_t count = 0;
  for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) {
    const int d = std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    most = std::max(most, d);
    count += d != 0;
  }
  return {most, count};
}

// A mostly clear picture's GPU copy holds only its stored texels. Placed texel to pixel,
// it draws exactly as the whole picture; scaled or turned, the software rasteriser's
// linear filter may round a channel of a rare pixel the other way (one level at most).
// A program of its own gets the whole picture again, and draws exactly.
TEST_F(TextureMemory, ImageFilesAreStoredAsTheirNonClearTexelsAndDrawAsTheWholePicture) {
  ASSERT_TRUE(stage::writePng((root_ / "padded.png").string(), 64, 48, paddedPixels()));
  struct Placement {
    float x, y, scale, rotation;
    bool flipX;
  };
  const Placement texelToPixel{150, 150, 1, 0, false};
  const Placement transformed[] = {{420, 300, 3.3f, 0, false}, {700, 200, 2, 33, true},
                                   {300, 480, 1.7f, -71, false}, {820, 520, 0.6f, 180, true}};
  auto scene = [&](stage::Texture2D* texture, const std::vector<Placement>& placements, bool ownProgram) {
    stage::Node* root = stage::Node::create();
    root->addChild(background(Color4B{40, 60, 80, 255}));
    for (const Placement& p : placements) {
      stage::Sprite* s = stage::Sprite::createWithTexture(texture);
      s->setPosition(p.x, p.y);
      s->setScale(p.scale);
      s->setRotation(p.rotation);
      s->setFlippedX(p.flipX);
      if (ownProgram)
        s->setShaderProgram(stage::ShaderProgram::create(stage::ShaderProgram::standardVertexSource(), kNeighbourProgram));
      root->addChild(s);
    }
    return root;
  };
  const std::vector<Placement> all = {texelToPixel, transformed[0], transformed[1], transformed[2], transformed[3]};
  stage::Texture2D* inMemory = stage::Texture2D::create(64, 48, paddedPixels());
  frame(scene(inMemory, all, false));  // measured at its first upload: its quads are cut from now on
  const Pixels wholeOne = frame(scene(inMemory, {texelToPixel}, false));
  const Pixels wholeAll = frame(scene(inMemory, all, false));

  stage::Texture2D* file = fromFile("padded.png");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->getContentSize(), stage::Size(64, 48)) << "the picture's size, for sprites and hit boxes";
  frame(scene(file, {texelToPixel}, false));  // its pixels arrive while this frame is drawn
  const stage::StoredTexels& stored = file->getStoredRect();
  EXPECT_EQ(std::vector<int>({stored.x, stored.y, stored.width, stored.height}), std::vector<int>({19, 9, 18, 18}));
  EXPECT_EQ(file->getGpuRect(), stage::Rect(19, 9, 18, 18)) << "the GPU copy holds the stored texels alone";
  EXPECT_TRUE(frame(scene(file, {texelToPixel}, false)).rgba == wholeOne.rgba) << "texel to pixel: every pixel";
  const auto [most, count] = difference(frame(scene(file, all, false)), wholeAll);
  EXPECT_LE(most, 1) << "scaled and turned: within a level";
  EXPECT_LE(count, 64u) << "on rare pixels (of about 40,000 drawn)";

  const Pixels wholeOwn = frame(scene(inMemory, all, true));
  EXPECT_TRUE(frame(scene(file, all, true)).rgba == wholeOwn.rgba) << "a program sampling around its texel";
  EXPECT_EQ(file->getGpuRect(), stage::Rect(0, 0, 64, 48)) << "whole again for it";
  EXPECT_FALSE(file->isStoredWhole());
}

// Every texel alike: one texel on the GPU, drawn as the whole picture is. The reference is
// the same picture with one corner texel changed, so it is uploaded whole; the pixels
// compared sample texels far from that corner.
TEST_F(TextureMemory, APictureOfOneColourDrawsFromOneTexel) {
  std::vector<uint8_t> dim;
  for (int i = 0; i < 96 * 64; ++i) dim.insert(dim.end(), {36, 26, 37, 158});
  ASSERT_TRUE(stage::writePng((root_ / "dim.png").string(), 96, 64, dim));
  std::vector<uint8_t> reference = stage::loadPng((root_ / "dim.png").string())->pixels;
  reference[0] = uint8_t(reference[0] + 1);
  stage::Texture2D* whole = stage::Texture2D::create(96, 64, reference);
  stage::Texture2D* file = fromFile("dim.png");
  for (float scale : {1.0f, 2.7f}) {
    auto drawn = [&](stage::Texture2D* texture) {
      stage::Node* root = stage::Node::create();
      root->addChild(background(Color4B{40, 60, 80, 255}));
      stage::Sprite* s = stage::Sprite::createWithTexture(texture);
      s->setPosition(300.5f, 200);
      s->setScale(scale);
      s->setRotation(scale == 1 ? 0 : 20);
      root->addChild(s);
      return frame(root);
    };
    const Pixels expected = drawn(whole), got = drawn(file);
    for (int y = 180; y < 220; ++y)
      for (int x = 280; x < 320; ++x) ASSERT_EQ(got.at(x, y), expected.at(x, y)) << x << ", " << y << " at scale " << scale;
  }
}

// A picture drawn wholly off the screen waits for its turn to decode; one that shows is
// decoded for the frame that draws it.
TEST_F(TextureMemory, APictureDrawnOffTheScreenIsNotDecodedForIt) {
  const stage::ImageDecoding old = stage::imageDecoding();
  stage::setImageDecoding(stage::ImageDecoding::Slices);
  stage::setImageSliceDeadline(0);  // the frame's slices barely begin
  struct Case {
    const char* what;
    float x, y;
    bool decoded;
  } cases[] = {{"on the screen", 300, 200, true}, {"beyond the right edge", 2000, 200, false},
               {"below the bottom", 300, -500, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stage::Director::getInstance()->getTextureCache()->removeAllTextures();
    ASSERT_TRUE(stage::writePng((root_ / "padded.png").string(), 64, 48, paddedPixels()));
    stage::Texture2D* texture = fromFile("padded.png");
    stage::Sprite* sprite = stage::Sprite::createWithTexture(texture);
    sprite->setPosition(c.x, c.y);
    frame(sprite);
    EXPECT_EQ(!texture->hasPendingPixels(), c.decoded);
  }
  stage::setImageSliceDeadline(stage::kImageSliceDeadline);
  stage::setImageDecoding(old);
}

TEST_F(TextureMemory, OnlyTexturesThatCanBeReadAgainLetTheirPixelsGoOnceUploaded) {
  struct Case {
    const char* what;
    std::function<stage::Texture2D*()> make;
    bool keptAfterUpload;
  };
  const Case cases[] = {
      {"read from a file", [] { return fromFile(); }, false},
      {"made in memory", [] { return stage::Texture2D::createSolid(16, 16, kOrange); }, true},
      {"read from a file, then given new pixels",
       [] {
         stage::Texture2D* t = fromFile();
         t->setPixels(16, 16, std::vector<uint8_t>(t->getPixels()));
         return t;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stage::Director::getInstance()->getTextureCache()->removeAllTextures();
    stage::Texture2D* texture = c.make();
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(near(drawnAt100(texture), kOrange));
    EXPECT_EQ(texture->hasPixelsInMemory(), c.keptAfterUpload);
  }
}

TEST_F(TextureMemory, PixelsLetGoAreReadAgainWhenAskedForOrWhenANewContextUploads) {
  stage::Texture2D* texture = fromFile();
  ASSERT_NE(texture, nullptr);
  texture->retain();  // outlives the director reset between the contexts
  const std::vector<uint8_t> decoded = texture->getPixels();
  EXPECT_TRUE(near(drawnAt100(texture), kOrange));
  ASSERT_FALSE(texture->hasPixelsInMemory());
  EXPECT_EQ(texture->getPixels(), decoded);

  open(960, 640);
  EXPECT_TRUE(near(drawnAt100(texture), kOrange));
  EXPECT_FALSE(texture->hasPixelsInMemory());

  fs::remove(root_ / "orange.png");  // gone from disk: nothing to read, drawn as nothing, no crash
  EXPECT_EQ(texture->getPixels(), std::vector<uint8_t>(decoded.size(), 0)) << "transparent";
  texture->release();
}

// A browser's context lost and given back: the same frame again, the renderer's own buffers
// made anew and every texture uploaded again, a file's from the file.
TEST_F(TextureMemory, ARenewedContextDrawsTheSameFrameFromTexturesUploadedAgain) {
  stage::Texture2D* file = fromFile();
  ASSERT_NE(file, nullptr);
  stage::Node* root = stage::Node::create();
  root->retain();
  stage::Sprite* fromFileSprite = stage::Sprite::createWithTexture(file);
  fromFileSprite->setPosition(100, 100);
  root->addChild(fromFileSprite);
  stage::Sprite* inMemory = solid(40, 30, {20, 200, 90, 255});
  inMemory->setPosition(300, 200);
  root->addChild(inMemory);
  const Pixels before = frame(root);
  ASSERT_FALSE(file->hasPixelsInMemory());

  context_->renew();
  const Pixels after = frame(root);
  EXPECT_EQ(difference(before, after), std::make_pair(0, size_t(0)));
  EXPECT_TRUE(near(after.at(100, 100), kOrange));
  EXPECT_TRUE(near(after.at(300, 200), {20, 200, 90, 255}));
  EXPECT_FALSE(file->hasPixelsInMemory()) << "read from its file again, and let go once uploaded";
  root->release();
}
