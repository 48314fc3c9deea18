// image_test.cpp: PNG decoding and writing, the texture cache's file side, and the
// image-path factories of sprites and menu items.
#include <zlib.h>

#include <filesystem>

#include "asset_fixture.h"
#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/image.h"
#include "stage/menu.h"
#include "stage/sprite.h"

namespace assets_test {
namespace {

namespace fs = std::filesystem;
using stage::Image;

// Follows image data from bytes on disk to what nodes show: writePng and loadPng, the header-only
// readPngSize, the texture cache and the factories that take an image name. Most malformed inputs
// are made by cutting or patching the bytes of one valid PNG. Tests of the cache and nodes rely on
// AssetTest having emptied the texture cache, since they check its size and compare texture
// pointers.
class ImageTest : public AssetTest {
 protected:
  stage::TextureCache* cache() { return stage::Director::getInstance()->getTextureCache(); }

  // A small valid PNG with varied pixels, as bytes.
  std::string validPng() {
    std::vector<uint8_t> px;
    // The casts wrap at 256, so pixel 10 is 70, 130, 34 (290 - 256) and alpha 20. Varied pixels
    // keep the compressed data from shrinking to almost nothing, which leaves bytes to cut and
    // damage.
    for (int i = 0; i < 16 * 8; ++i) {
      px.insert(px.end(), {uint8_t(i * 7), uint8_t(i * 13), uint8_t(i * 29), uint8_t(i * 2)});
    }
    std::string path = (root_ / "valid.png").string();
    EXPECT_TRUE(stage::writePng(path, 16, 8, px));
    return readFile(path);
  }
};

TEST_F(ImageTest, WrittenImagesDecodeToThePremultipliedPixels) {
  std::vector<uint8_t> straight = {255, 0, 0, 255, 0, 255, 0, 128, 10, 20, 30, 0, 200, 100, 50, 64};
  std::string path = (root_ / "pixels.png").string();
  ASSERT_TRUE(stage::writePng(path, 2, 2, straight));
  std::optional<Image> image = stage::loadPng(path);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->height, 2);
  // Each channel becomes channel * alpha / 255, rounded to nearest: in the last pixel 50 * 64 /
  // 255 is 12.55 and gives 13, while 200 * 64 / 255 is 50.2 and gives 50. Alpha 0 clears the
  // colour.
  std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 0, 0, 50, 25, 13, 64};
  EXPECT_EQ(image->pixels, expected);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(ImageTest, UnpremultiplyUndoesPremultiplyForOpaqueAndHalfAlpha) {
  std::vector<uint8_t> px = {200, 100, 50, 255, 200, 100, 50, 128, 9, 9, 9, 0};
  std::vector<uint8_t> round = px;
  stage::premultiplyAlpha(round);
  stage::unpremultiplyAlpha(round);
  // Rounding twice can cost one step: 200 at alpha 128 is stored as 100 and comes back as 199. The
  // first eight bytes are the opaque and the half-transparent pixel.
  for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(round[i], px[i], 1) << i;
  EXPECT_EQ(round[8], 0);  // fully transparent pixels lose their colour
}

TEST_F(ImageTest, MalformedOrTruncatedPngsAreOneErrorAndNoImage) {
  std::string good = validPng();
  auto withHugeWidth = [&] {
    std::string s = good;
    // IHDR data starts at byte 16: width (4 bytes), height (4 bytes), ...; fix the CRC.
    s[16] = 0x00, s[17] = 0x01, s[18] = 0x86, s[19] = 0xA0;  // 100000
    // The CRC covers the four type bytes at 12 and the 13 data bytes after them, 17 in all, and is
    // stored big-endian at byte 29. With a matching CRC the decoder has to reject the width
    // itself, not a bad checksum.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(s.data() + 12), 17);
    for (int i = 0; i < 4; ++i) s[29 + i] = char((crc >> (24 - 8 * i)) & 0xFF);
    return s;
  };
  auto corruptedData = [&] {
    std::string s = good;
    // Signature (8), IHDR chunk (25) and the next chunk's length and type (8) make 41, so the
    // damage starts in that chunk's data. The 16 bytes spared at the end are the last data chunk's
    // CRC and the 12-byte IEND chunk.
    for (size_t i = 41; i < s.size() - 16; ++i) s[i] = char(s[i] ^ 0x5A);
    return s;
  };
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text", "this is not an image"},
      {"signature only", good.substr(0, 8)},
      {"cut in the header", good.substr(0, 20)},
      {"cut in the data", good.substr(0, good.size() / 2)},
      {"cut before the end", good.substr(0, good.size() - 20)},
      {"huge width", withHugeWidth()},
      {"corrupted data", corruptedData()},
  };
  for (const Case& c : cases) {
    clearLog();
    EXPECT_FALSE(stage::decodePng(c.bytes.data(), c.bytes.size(), c.name).has_value()) << c.name;
    EXPECT_EQ(logCount(c.name), 1u) << c.name;
  }
}

// Only the header is read: a file that claims 8192 x 8192 with nothing after it still
// tells its size, and no image data is looked at.
TEST_F(ImageTest, ThePixelSizeComesFromTheHeaderAlone) {
  std::string good = validPng();
  // The first 16 bytes are the signature plus the IHDR length and type; width and height follow as
  // big-endian 32-bit values, here 0x2000 = 8192 each. The length 8 is passed because the literal
  // contains zero bytes.
  std::string claimsHuge = good.substr(0, 16) + std::string("\0\0\x20\0\0\0\x20\0", 8);
  // Width 0x80000001 does not fit in the 31 bits that PNG allows, and would turn negative in an
  // int.
  std::string topBitSet = good.substr(0, 16) + std::string("\x80\0\0\x01\0\0\0\x01", 8);
  std::string otherFirstChunk = good;
  // The size bytes stay intact, so only the check of the chunk type can reject this one.
  otherFirstChunk.replace(12, 4, "tEXt");
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::pair<int, int>> size;
  } cases[] = {
      {"valid", good, std::pair{16, 8}},
      {"claims 8192 x 8192", claimsHuge, std::pair{8192, 8192}},
      {"empty", "", std::nullopt},
      {"text", "this is not an image, but long enough", std::nullopt},
      {"cut in the header", good.substr(0, 20), std::nullopt},
      {"IHDR not first", otherFirstChunk, std::nullopt},
      {"past 31 bits", topBitSet, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = (root_ / "peek.png").string();
    writeFile("peek.png", c.bytes);
    std::optional<stage::PixelSize> size = stage::readPngSize(path);
    ASSERT_EQ(size.has_value(), c.size.has_value());
    if (size) {
      EXPECT_EQ(std::pair(size->width, size->height), *c.size);
    }
  }
  EXPECT_FALSE(stage::readPngSize((root_ / "absent.png").string()).has_value());
}

TEST_F(ImageTest, WritingReplacesAFileWholeAndLeavesNoTemporaryFile) {
  std::string path = writeFile("out/photo.png", "old contents");
  std::vector<uint8_t> px(4 * 3 * 4, 255);
  ASSERT_TRUE(stage::writePng(path, 4, 3, px));
  ASSERT_TRUE(stage::loadPng(path).has_value());
  size_t files = 0;
  // Adds 1 for each regular file, so a temporary file left beside the photo would make the count
  // 2.
  for (auto& entry : fs::directory_iterator(root_ / "out")) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);
  // A file replaced through a temporary one keeps the temporary's permissions, which are often
  // owner-only, so read access for others is checked separately.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST_F(ImageTest, WritingFailsCleanlyOnBadSizesAndMissingFolders) {
  // 64 bytes are enough for 4 x 4 pixels, but 4 x 5 needs 80.
  std::vector<uint8_t> px(4 * 4 * 4, 0);
  EXPECT_FALSE(stage::writePng((root_ / "a.png").string(), 4, 5, px));  // too few bytes
  EXPECT_FALSE(stage::writePng((root_ / "b.png").string(), 0, 0, {}));
  EXPECT_FALSE(stage::writePng((root_ / "no/such/folder/c.png").string(), 4, 4, px));
  EXPECT_EQ(logLines().size(), 3u);
  EXPECT_FALSE(fs::exists(root_ / "a.png"));
}

TEST_F(ImageTest, TheCacheKeysTexturesByResolvedPath) {
  std::string full = writeImage("misc/home.png", 8, 4);
  stage::FileUtils::getInstance()->addSearchPath("misc");
  stage::Texture2D* first = cache()->addImage("home.png");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getPixelsWide(), 8);
  EXPECT_EQ(first->getPath(), full);
  // One name is found through the search path and the other straight from the root, yet both
  // resolve to the same full path and so to one texture.
  EXPECT_EQ(cache()->addImage("misc/home.png"), first);
  EXPECT_EQ(cache()->getTextureForKey(full), first);
  EXPECT_EQ(cache()->size(), 1u);
}

TEST_F(ImageTest, SameNamesInDifferentFoldersStayDifferentTextures) {
  writeImage("misc/Adloading/bg.png", 4, 4);
  writeImage("scenes/bg.png", 6, 6);
  stage::FileUtils::getInstance()->setSearchPaths({"misc", "scenes"});
  stage::Texture2D* loading = cache()->addImage("Adloading/bg.png");
  stage::Texture2D* scene = cache()->addImage("bg.png");
  ASSERT_NE(loading, nullptr);
  ASSERT_NE(scene, nullptr);
  EXPECT_NE(loading, scene);
  EXPECT_EQ(scene->getPixelsWide(), 6);
}

TEST_F(ImageTest, MissingOrDamagedImagesGiveNullAndOneLogLineNamingTheFile) {
  // The signature is valid, so decoding gets past the first check and fails on what follows.
  writeFile("broken.png", "\x89PNG\r\n\x1a\nnot really");
  EXPECT_EQ(cache()->addImage("missing.png"), nullptr);
  EXPECT_EQ(logCount("missing.png"), 1u);
  EXPECT_EQ(cache()->addImage("broken.png"), nullptr);
  EXPECT_EQ(logCount("broken.png"), 1u);
  EXPECT_EQ(logLines().size(), 2u);
  // Failed loads leave no entry behind, so a bad name does not occupy the cache.
  EXPECT_EQ(cache()->size(), 0u);
}

TEST_F(ImageTest, SpritesAndMenuItemsLoadTheirImagesByName) {
  writeImage("a.png", 10, 20);
  writeImage("b.png", 30, 40);
  stage::Sprite* sprite = stage::Sprite::create("a.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), stage::Size(10, 20));
  sprite->setTexture("b.png");
  EXPECT_EQ(sprite->getContentSize(), stage::Size(30, 40));
  sprite->setTexture("gone.png");  // keeps what it shows
  // addImage returns the cached texture here, so equal pointers prove that the sprite still holds
  // b.png after the failed change.
  EXPECT_EQ(sprite->getTexture(), cache()->addImage("b.png"));
  EXPECT_EQ(stage::Sprite::create("gone.png"), nullptr);

  auto* item = stage::MenuItemImage::create("a.png", "b.png", [](stage::Ref*) {});
  ASSERT_NE(item, nullptr);
  EXPECT_NE(item->getNormalImage(), nullptr);
  EXPECT_NE(item->getSelectedImage(), nullptr);
  // One missing image is enough to refuse the item, even though b.png exists.
  EXPECT_EQ(stage::MenuItemImage::create("gone.png", "b.png", nullptr), nullptr);
}

}  // namespace
}  // namespace assets_test
