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

// Checks PNG handling from the bottom up: bytes decoded and written directly, then textures
// fetched from the cache by name, then sprites and menu items made from image names. The tests
// build their files in the fixture's temporary root, so the pixels or the damage in them are
// known, and a failure is judged by both the empty result and the log lines it leaves. ImageLoads
// extends ImageTest to run its tests on both decoding back-ends. Cached package images get their
// size first and their texels later, so the order of addImage, getPixels and mainLoop is part of
// what is tested.
class ImageTest : public AssetTest {
 protected:
  // The Director's cache is shared by all tests; exact counts such as size() == 1 hold because the
  // fixture empties it in SetUp.
  stage::TextureCache* cache() { return stage::Director::getInstance()->getTextureCache(); }

  // A small valid PNG with varied pixels, as bytes.
  std::string validPng() {
    std::vector<uint8_t> px;
    for (int i = 0; i < 16 * 8; ++i) {
      // The casts wrap at 256, so pixel 100 gets red 700 - 512 = 188. Alpha runs from 0 to 254 in
      // steps of two: pixel 0 is the only clear one and none is opaque.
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
  // Each colour is multiplied by alpha / 255 and rounded to the nearest value. In the last pixel,
  // 50 * 64 / 255 = 12.55 gives 13, where cutting off the fraction would give 12; the clear
  // pixel's 10, 20, 30 become zeros.
  std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 0, 0, 50, 25, 13, 64};
  EXPECT_EQ(image->pixels, expected);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(ImageTest, UnpremultiplyUndoesPremultiplyForOpaqueAndHalfAlpha) {
  std::vector<uint8_t> px = {200, 100, 50, 255, 200, 100, 50, 128, 9, 9, 9, 0};
  std::vector<uint8_t> round = px;
  stage::premultiplyAlpha(round);
  stage::unpremultiplyAlpha(round);
  // Eight bits lose precision at half alpha, hence the tolerance of one: 200 at alpha 128 is
  // stored as 100, and 100 * 255 / 128 comes back as about 199. The first eight bytes are the two
  // pixels that are not clear.
  for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(round[i], px[i], 1) << i;
  EXPECT_EQ(round[8], 0);  // fully transparent pixels lose their colour
}

TEST_F(ImageTest, MalformedOrTruncatedPngsAreOneErrorAndNoImage) {
  std::string good = validPng();
  auto withHugeWidth = [&] {
    std::string s = good;
    // IHDR data starts at byte 16: width (4 bytes), height (4 bytes), ...; fix the CRC.
    s[16] = 0x00, s[17] = 0x01, s[18] = 0x86, s[19] = 0xA0;  // 100000
    // The checksum covers the chunk's four type bytes and 13 data bytes, 17 from offset 12, and is
    // stored high byte first at offsets 29 to 32. With a matching one, the header cannot be
    // refused for its checksum before its width is looked at.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(s.data() + 12), 17);
    for (int i = 0; i < 4; ++i) s[29 + i] = char((crc >> (24 - 8 * i)) & 0xFF);
    return s;
  };
  auto corruptedData = [&] {
    std::string s = good;
    // Offset 41 lies past the 8-byte signature, the 25-byte header chunk and the next chunk's
    // length and type. The last 16 bytes, a checksum and the 12-byte end chunk, stay as they were,
    // so the file still begins and ends like a PNG.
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
    // Emptied for each case, so that the one line counted below comes from this decode. It is
    // found by the case's name, which decodePng gets as its third argument.
    clearLog();
    EXPECT_FALSE(stage::decodePng(c.bytes.data(), c.bytes.size(), c.name).has_value()) << c.name;
    EXPECT_EQ(logCount(c.name), 1u) << c.name;
  }
}

// Only the header is read: a file that claims 8192 x 8192 with nothing after it still
// tells its size, and no image data is looked at.
TEST_F(ImageTest, ThePixelSizeComesFromTheHeaderAlone) {
  std::string good = validPng();
  // The first 16 bytes are the signature and the header chunk's length and type; width and height
  // follow, high byte first, and 0x2000 is 8192. The explicit length 8 keeps the zero bytes, at
  // which a plain literal would end.
  std::string claimsHuge = good.substr(0, 16) + std::string("\0\0\x20\0\0\0\x20\0", 8);
  // Width 0x80000001 has its top bit set, while PNG sizes end at 2^31 - 1; held in a signed 32-bit
  // int it would turn negative.
  std::string topBitSet = good.substr(0, 16) + std::string("\x80\0\0\x01\0\0\0\x01", 8);
  std::string otherFirstChunk = good;
  // Only the chunk type changes. The bytes of 16 x 8 are still in their usual place, so a reader
  // that did not check the type would return a size here.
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
    // Every case overwrites this same file, so a size remembered by path would show up as a wrong
    // answer.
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
  // Counts what is left in the folder: a temporary file beside the finished photo would make it
  // two.
  size_t files = 0;
  for (auto& entry : fs::directory_iterator(root_ / "out")) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);
  // A private file, such as mkstemp creates, would fail here: the finished picture must be
  // readable by other users too.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST_F(ImageTest, WritingFailsCleanlyOnBadSizesAndMissingFolders) {
  // These 64 bytes are exactly 4 x 4 pixels, while 4 x 5 would need 80. The last call below passes
  // a fitting size, so only its missing folder can make it fail.
  std::vector<uint8_t> px(4 * 4 * 4, 0);
  EXPECT_FALSE(stage::writePng((root_ / "a.png").string(), 4, 5, px));  // too few bytes
  EXPECT_FALSE(stage::writePng((root_ / "b.png").string(), 0, 0, {}));
  EXPECT_FALSE(stage::writePng((root_ / "no/such/folder/c.png").string(), 4, 4, px));
  EXPECT_EQ(logLines().size(), 3u);
  EXPECT_FALSE(fs::exists(root_ / "a.png"));
}

// One file is asked for in three ways: by a name found through the search path, by its path from
// the root, and by its full path. All must lead to the same texture object, or a picture would be
// held more than once.
TEST_F(ImageTest, TheCacheKeysTexturesByResolvedPath) {
  std::string full = writeImage("misc/home.png", 8, 4);
  stage::FileUtils::getInstance()->addSearchPath("misc");
  stage::Texture2D* first = cache()->addImage("home.png");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getPixelsWide(), 8);
  EXPECT_EQ(first->getPath(), full);
  EXPECT_EQ(cache()->addImage("misc/home.png"), first);
  EXPECT_EQ(cache()->getTextureForKey(full), first);
  EXPECT_EQ(cache()->size(), 1u);
}

TEST_F(ImageTest, SameNamesInDifferentFoldersStayDifferentTextures) {
  writeImage("misc/Adloading/bg.png", 4, 4);
  writeImage("scenes/bg.png", 6, 6);
  // With misc searched first, "bg.png" still resolves to scenes, as misc holds that name only
  // inside Adloading. The widths 4 and 6 tell which file was loaded.
  stage::FileUtils::getInstance()->setSearchPaths({"misc", "scenes"});
  stage::Texture2D* loading = cache()->addImage("Adloading/bg.png");
  stage::Texture2D* scene = cache()->addImage("bg.png");
  ASSERT_NE(loading, nullptr);
  ASSERT_NE(scene, nullptr);
  EXPECT_NE(loading, scene);
  EXPECT_EQ(scene->getPixelsWide(), 6);
}

TEST_F(ImageTest, MissingOrDamagedImagesGiveNullAndOneLogLineNamingTheFile) {
  // The signature is right but no complete header follows, so there is no size to make a texture
  // with, and addImage returns null at once. Damage further into a file is treated differently, as
  // ImageLoads checks.
  writeFile("broken.png", "\x89PNG\r\n\x1a\nnot really");
  EXPECT_EQ(cache()->addImage("missing.png"), nullptr);
  EXPECT_EQ(logCount("missing.png"), 1u);
  EXPECT_EQ(cache()->addImage("broken.png"), nullptr);
  EXPECT_EQ(logCount("broken.png"), 1u);
  EXPECT_EQ(logLines().size(), 2u);
  EXPECT_EQ(cache()->size(), 0u);
}

// Package images with each back-end: the texture has the header's size at once and its
// texels when asked for, trimmed to those that are not clear.
class ImageLoads : public OnEachBackEnd<ImageTest> {
 protected:
  // A w x h image, clear but for a block of `colour` at [x0, x1) x [y0, y1) (rows from the top).
  std::string writeMarked(const std::string& rel, int w, int h, int x0, int y0, int x1, int y1) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 0);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
        // Colours follow the position, so a shifted row or column is noticed, and alpha stays
        // within 128 to 255, so no marked texel is clear. At (100, 50) red is 300 - 256 = 44,
        // green 250 and alpha 128 + 22 = 150.
        p[0] = uint8_t(x * 3), p[1] = uint8_t(y * 5), p[2] = 90, p[3] = uint8_t(128 + (x + y) % 128);
      }
    const std::string full = (root_ / rel).string();
    // writePng fails when the folder is missing, so it is made first.
    fs::create_directories(fs::path(full).parent_path());
    EXPECT_TRUE(stage::writePng(full, w, h, rgba));
    return full;
  }
};

TEST_P(ImageLoads, PackageImagesHaveTheirSizeAtOnceAndTheirNonClearTexelsWhenAskedFor) {
  struct Case {
    const char* what;
    int w, h, x0, y0, x1, y1;  // the mark; an empty one leaves the image clear
    stage::StoredTexels stored;  // where the texels lie (pixels unchecked here)
    stage::Rect visible;
  };
  // The stored rectangle is the mark grown by one texel on each side and clipped to the image.
  // Columns 100 to 119 and rows 50 to 59 give 99, 49, 22 x 12; the corner mark cannot grow left or
  // up, so 5 x 3 becomes 6 x 4. A clear image keeps one texel and an empty visible rectangle.
  const Case cases[] = {
      {"a mark inside", 300, 200, 100, 50, 120, 60, {{}, 99, 49, 22, 12, true}, {99, 49, 22, 12}},
      {"a mark at the corner", 64, 32, 0, 0, 5, 3, {{}, 0, 0, 6, 4, true}, {0, 0, 6, 4}},
      {"opaque all over", 17, 40, 0, 0, 17, 40, {{}, 0, 0, 17, 40, true}, {0, 0, 17, 40}},
      {"wholly clear", 128, 128, 0, 0, 0, 0, {{}, 0, 0, 1, 1, true}, stage::Rect::ZERO},
      {"one texel", 1, 1, 0, 0, 1, 1, {{}, 0, 0, 1, 1, true}, {0, 0, 1, 1}},
  };
  // More images than workers, the last queued asked for first: some are decoded by the
  // back-end, some by the asking thread when it gets there first.
  std::vector<std::pair<stage::Texture2D*, std::string>> loaded;
  for (int i = 0; i < 20; ++i) {
    const Case& c = cases[i % 5];
    const std::string name = "pieces/" + std::to_string(i) + ".png";
    const std::string full = writeMarked(name, c.w, c.h, c.x0, c.y0, c.x1, c.y1);
    stage::Texture2D* texture = cache()->addImage(name);
    ASSERT_NE(texture, nullptr) << name;
    EXPECT_EQ(texture->getContentSize(), stage::Size(float(c.w), float(c.h))) << c.what;
    EXPECT_TRUE(texture->hasPendingPixels()) << c.what;
    loaded.emplace_back(texture, full);
  }
  for (int i = 19; i >= 0; --i) {
    const Case& c = cases[i % 5];
    SCOPED_TRACE(c.what);
    stage::Texture2D* texture = loaded[size_t(i)].first;
    // Where the trimmed rectangle lies depends on the texels, so this answer needs the decoded
    // picture, unlike the content size checked above.
    const stage::StoredTexels& stored = texture->getStoredRect();
    EXPECT_EQ(std::vector<int>({stored.x, stored.y, stored.width, stored.height}),
              std::vector<int>({c.stored.x, c.stored.y, c.stored.width, c.stored.height}));
    ASSERT_NE(texture->getVisibleRect(), nullptr);
    EXPECT_EQ(*texture->getVisibleRect(), c.visible);
    // The stored texels are the decoded picture's, row by row.
    const Image whole = *stage::loadPng(loaded[size_t(i)].second);
    // Cuts the stored rectangle out of a separate full decode, whose rows are c.w pixels long. For
    // the mark inside, the first copied row starts at pixel 49 * 300 + 99 = 14799, and 12 rows of
    // 22 pixels make 1056 bytes.
    std::vector<uint8_t> expected;
    for (int y = stored.y; y < stored.y + stored.height; ++y)
      expected.insert(expected.end(), whole.pixels.begin() + (long(y) * c.w + stored.x) * 4,
                      whole.pixels.begin() + (long(y) * c.w + stored.x + stored.width) * 4);
    EXPECT_EQ(texture->getPixels(), expected);
    EXPECT_FALSE(texture->hasPendingPixels());
  }
  EXPECT_TRUE(logLines().empty());
}

TEST_P(ImageLoads, DamageBehindAGoodHeaderShowsClearAndIsSaidOnceUnlessTheImageIsADownload) {
  std::string damaged = validPng();
  // The header stays readable, so addImage can return a 16 x 8 texture; the damage is met only
  // when the texels are decoded.
  for (size_t i = 41; i < damaged.size() - 16; ++i) damaged[i] = char(damaged[i] ^ 0x5A);
  writeFile("damaged.png", damaged);
  stage::Texture2D* texture = cache()->addImage("damaged.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getContentSize(), stage::Size(16, 8));
  // After a failed decode the texture holds clear texels for its full size, 512 bytes, not the
  // single texel of an intact clear image.
  EXPECT_EQ(texture->getPixels(), std::vector<uint8_t>(16 * 8 * 4, 0));
  EXPECT_EQ(logCount("damaged.png"), 1u);
  EXPECT_EQ(logLines().size(), 1u);

  // In the writable folder (downloads, photos): decoded at once, so the caller learns it.
  const std::string download = writeFile("writable/download.png", damaged);
  // SetUp made root/writable the writable folder, and that alone makes the same bytes fail inside
  // addImage here.
  EXPECT_EQ(cache()->addImage(download), nullptr);
  EXPECT_EQ(logCount("download.png"), 1u);
}

TEST_P(ImageLoads, ATextureDroppedBeforeItsPixelsAreWantedIsNeverDecoded) {
  writeImage("gone-soon.png", 40, 30);
  ASSERT_NE(cache()->addImage("gone-soon.png"), nullptr);
  cache()->removeAllTextures();
  stage::AutoreleasePool::current().drain();  // the texture and its load are gone
  fs::remove(root_ / "gone-soon.png");        // a decode would now say it cannot be opened
  // The wait and the frame after it give both back-ends their chance to run. A load that had
  // outlived its texture would try the removed file and log its name.
  stage::waitForImageDecodes();
  stage::Director::getInstance()->mainLoop(1.0f / 30);
  EXPECT_EQ(logCount("gone-soon.png"), 0u) << "cancelled, not attempted";
}

INSTANTIATE_TEST_SUITE_P(BackEnds, ImageLoads, kBackEnds, backEndName);

TEST_F(ImageTest, WithoutThreadsImagesDecodeAtTheEndOfFramesInTheTimeLeft) {
  UsingImageDecoding slices(stage::ImageDecoding::Slices);
  std::vector<uint8_t> shaded;
  // Red changes from pixel to pixel because a picture of one colour is stored as a single texel,
  // and full alpha prevents trimming. So getPixels must return all 50 * 50 * 4 = 10000 bytes.
  for (int i = 0; i < 50 * 50; ++i) shaded.insert(shaded.end(), {uint8_t(i), 100, 50, 255});
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(stage::writePng((root_ / ("slice" + std::to_string(i) + ".png")).string(), 50, 50, shaded));
  stage::Texture2D* textures[3];
  for (int i = 0; i < 3; ++i) textures[i] = cache()->addImage("slice" + std::to_string(i) + ".png");
  EXPECT_EQ(stage::imageDecodesWaiting(), 3u) << "nothing decoded in the asking frame";
  stage::Director* director = stage::Director::getInstance();
  stage::setImageSliceDeadline(0);  // a frame with no time left still decodes one file
  director->mainLoop(1.0f / 30);
  // A picture already begun no longer counts as waiting: slice0 has left the queue, slice1 and
  // slice2 remain. Asking for slice2 next takes it out of turn and leaves slice1.
  EXPECT_EQ(stage::imageDecodesWaiting(), 2u);
  EXPECT_EQ(textures[2]->getPixels().size(), 50u * 50 * 4) << "asked for before its turn: decoded now";
  EXPECT_EQ(stage::imageDecodesWaiting(), 1u);
  stage::setImageSliceDeadline(10);  // time enough: the rest in one frame
  director->mainLoop(1.0f / 30);
  EXPECT_EQ(stage::imageDecodesWaiting(), 0u);
  for (stage::Texture2D* t : textures) EXPECT_EQ(t->getPixels(), stage::loadPng(t->getPath())->pixels);
}

TEST_F(ImageTest, SpritesAndMenuItemsLoadTheirImagesByName) {
  // writeImage fills the picture with one colour, which a texture stores as one texel; the sizes
  // below must still be those of the files.
  writeImage("a.png", 10, 20);
  writeImage("b.png", 30, 40);
  stage::Sprite* sprite = stage::Sprite::create("a.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), stage::Size(10, 20));
  sprite->setTexture("b.png");
  EXPECT_EQ(sprite->getContentSize(), stage::Size(30, 40));
  sprite->setTexture("gone.png");  // keeps what it shows
  // addImage returns the texture already cached for b.png, so equal pointers show that the failed
  // change left the sprite's texture in place.
  EXPECT_EQ(sprite->getTexture(), cache()->addImage("b.png"));
  EXPECT_EQ(stage::Sprite::create("gone.png"), nullptr);

  auto* item = stage::MenuItemImage::create("a.png", "b.png", [](stage::Ref*) {});
  ASSERT_NE(item, nullptr);
  EXPECT_NE(item->getNormalImage(), nullptr);
  EXPECT_NE(item->getSelectedImage(), nullptr);
  // The selected image exists, so the missing normal image alone is enough for create to return
  // null.
  EXPECT_EQ(stage::MenuItemImage::create("gone.png", "b.png", nullptr), nullptr);
}

}  // namespace
}  // namespace assets_test
