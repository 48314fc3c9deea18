// texture_memory_test.cpp: which textures let their pixels go once uploaded — those read
// from an image file, which can be read again — and that they still draw, hand out their
// pixels and come back in a new context; textures made in memory keep theirs.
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
    stage::FileUtils::getInstance()->setDefaultResourceRootPath(oldRoot_);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  static stage::Texture2D* fromFile() { return stage::Director::getInstance()->getTextureCache()->addImage("orange.png"); }
  Color4B drawnAt100(stage::Texture2D* texture) {
    stage::Sprite* sprite = stage::Sprite::createWithTexture(texture);
    sprite->setPosition(100, 100);
    return frame(sprite).at(100, 100);
  }

  fs::path root_;
  std::string oldRoot_;
};

}  // namespace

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
    EXPECT_TRUE(texture->hasPixelsInMemory());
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
