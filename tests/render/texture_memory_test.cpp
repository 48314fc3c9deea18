// texture_memory_test.cpp: which textures let their pixels go once uploaded — those read
// from an image file, which can be read again — and that they still draw, hand out their
// pixels and come back in a new context; textures made in memory keep theirs. Image files
// are kept as their texels that are not clear and draw exactly as the whole picture does.
// Depends on: render_fixture.h, stage_assets (writePng, TextureCache::addImage, FileUtils).
#include <unistd.h>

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

TEST_F(TextureMemory, ImageFilesAreStoredAsTheirNonClearTexelsAndDrawAsTheWholePicture) {
  ASSERT_TRUE(stage::writePng((root_ / "padded.png").string(), 64, 48, paddedPixels()));
  struct Placement {
    float x, y, scale, rotation;
    bool flipX;
  };
  const Placement placements[] = {{150, 150, 1, 0, false}, {420, 300, 3.3f, 0, false}, {700, 200, 2, 33, true},
                                  {300, 480, 1.7f, -71, false}, {820, 520, 0.6f, 180, true}};
  // The placements, and with `neighbours` one more drawn by a program that samples around
  // its texel.
  auto scene = [&](stage::Texture2D* texture, bool neighbours) {
    stage::Node* root = stage::Node::create();
    root->addChild(background(Color4B{40, 60, 80, 255}));
    for (const Placement& p : placements) {
      stage::Sprite* s = stage::Sprite::createWithTexture(texture);
      s->setPosition(p.x, p.y);
      s->setScale(p.scale);
      s->setRotation(p.rotation);
      s->setFlippedX(p.flipX);
      root->addChild(s);
    }
    if (neighbours) {
      stage::Sprite* s = stage::Sprite::createWithTexture(texture);
      s->setPosition(600, 450);
      s->setScale(2.5f);
      s->setShaderProgram(stage::ShaderProgram::create(stage::ShaderProgram::standardVertexSource(), kNeighbourProgram));
      root->addChild(s);
    }
    return root;
  };
  stage::Texture2D* inMemory = stage::Texture2D::create(64, 48, paddedPixels());
  frame(scene(inMemory, false));  // measured at its first upload: its quads are cut from now on
  const Pixels whole = frame(scene(inMemory, false));
  const Pixels wholeWithNeighbours = frame(scene(inMemory, true));

  stage::Texture2D* file = fromFile("padded.png");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->getContentSize(), stage::Size(64, 48)) << "the picture's size, for sprites and hit boxes";
  frame(scene(file, false));  // its pixels arrive while this frame is drawn
  const Pixels trimmed = frame(scene(file, false));
  const stage::StoredTexels& stored = file->getStoredRect();
  EXPECT_EQ(std::vector<int>({stored.x, stored.y, stored.width, stored.height}), std::vector<int>({19, 9, 18, 18}));
  EXPECT_TRUE(trimmed.rgba == whole.rgba) << "every pixel as the whole picture draws";
  EXPECT_TRUE(frame(scene(file, true)).rgba == wholeWithNeighbours.rgba) << "a program sampling around its texel too";
  EXPECT_FALSE(file->isStoredWhole());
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
