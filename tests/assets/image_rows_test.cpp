// image_rows_test.cpp: package images decoded row by row give the pictures a whole decode
// gives, whatever the file's colour type, on both back-ends; the slice back-end spreads one
// picture over several frames and finishes it when its pixels are wanted part-way.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "asset_fixture.h"
#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/image.h"

namespace assets_test {
namespace {

namespace fs = std::filesystem;

// What a texture of `path` must store: the whole decode's texels that are not clear, grown
// by one texel and clipped; the one texel of a picture of one colour (clear included).
stage::StoredTexels expectedTexels(const std::string& path) {
  const stage::Image whole = *stage::loadPng(path);
  if (std::equal(whole.pixels.begin() + 4, whole.pixels.end(), whole.pixels.begin()))
    return {std::vector<uint8_t>(whole.pixels.begin(), whole.pixels.begin() + 4), 0, 0, 1, 1, true, true};
  int x0 = whole.width, y0 = whole.height, x1 = -1, y1 = -1;
  for (int y = 0; y < whole.height; ++y)
    for (int x = 0; x < whole.width; ++x)
      if (whole.pixels[(size_t(y) * size_t(whole.width) + size_t(x)) * 4 + 3] != 0)
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  stage::StoredTexels out{{}, std::max(0, x0 - 1), std::max(0, y0 - 1), 0, 0, true};
  out.width = std::min(whole.width, x1 + 2) - out.x;
  out.height = std::min(whole.height, y1 + 2) - out.y;
  for (int y = out.y; y < out.y + out.height; ++y)
    out.pixels.insert(out.pixels.end(), whole.pixels.begin() + (long(y) * whole.width + out.x) * 4,
                      whole.pixels.begin() + (long(y) * whole.width + out.x + out.width) * 4);
  return out;
}

void expectStoredAsWhole(stage::Texture2D* texture, const std::string& path) {
  const stage::StoredTexels expected = expectedTexels(path);
  const stage::StoredTexels& stored = texture->getStoredRect();
  EXPECT_EQ(std::vector<int>({stored.x, stored.y, stored.width, stored.height}),
            std::vector<int>({expected.x, expected.y, expected.width, expected.height}));
  EXPECT_EQ(stored.oneColour, expected.oneColour);
  EXPECT_TRUE(texture->getPixels() == expected.pixels) << "texels differ";
}

class ImageRows : public OnEachBackEnd<AssetTest> {
 protected:
  stage::TextureCache* cache() { return stage::Director::getInstance()->getTextureCache(); }
};

// How a fixture file is written: libpng's own writer, so that no chunk is added unasked.
struct Form {
  const char* file;
  int colourType, bitDepth;
  bool interlaced = false, gamma = false;
  enum Picture { Mark, OneColour, Clear } picture = Mark;
};

// A 40 x 30 picture in `form`: a soft-edged mark off centre, clear (or, without alpha,
// black) around it; or one colour all over; or wholly clear.
std::string writeInForm(const fs::path& root, const Form& form) {
  const std::string full = (root / form.file).string();
  FILE* out = std::fopen(full.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, out);
  png_set_IHDR(png, info, 40, 30, form.bitDepth, form.colourType,
               form.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (form.colourType == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[256];
    png_byte alpha[256];
    for (int i = 0; i < 256; ++i) palette[i] = {png_byte(i), png_byte(255 - i), png_byte(i / 2)}, alpha[i] = png_byte(i);
    png_set_PLTE(png, info, palette, 256);
    png_set_tRNS(png, info, alpha, 256, nullptr);
  }
  if (form.gamma) png_set_gAMA(png, info, 1.0 / 1.8);
  png_write_info(png, info);
  if (form.bitDepth == 16) png_set_swap(png);  // rows below are in this machine's order
  const int channels = png_get_channels(png, info), sampleBytes = form.bitDepth / 8;
  std::vector<uint8_t> rows(size_t(30 * 40 * channels * sampleBytes), 0);
  const bool all = form.picture == Form::OneColour;
  for (int y = all ? 0 : 6; y < (all ? 30 : 21) && form.picture != Form::Clear; ++y)
    for (int x = all ? 0 : 9; x < (all ? 40 : 33); ++x)
      for (int c = 0; c < channels; ++c) {
        const bool alpha = (form.colourType & PNG_COLOR_MASK_ALPHA) && c == channels - 1;
        const unsigned value = all ? (alpha ? 158u : 40u + unsigned(c) * 30)
                               : alpha ? 255u - unsigned(std::abs(x - 20) * 10)
                                       : unsigned(x * 7 + y * 3 + c * 50) % 256;
        uint8_t* sample = &rows[size_t(((y * 40 + x) * channels + c) * sampleBytes)];
        const uint16_t wide = uint16_t(value * 257);
        if (sampleBytes == 2) std::memcpy(sample, &wide, 2);
        else *sample = uint8_t(value);
      }
  std::vector<png_bytep> pointers;
  for (int y = 0; y < 30; ++y) pointers.push_back(&rows[size_t(y * 40 * channels * sampleBytes)]);
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(out);
  return form.file;
}

TEST_P(ImageRows, EveryColourTypeStoresWhatTheWholeDecodeGives) {
  const Form forms[] = {
      {"rgba.png", PNG_COLOR_TYPE_RGBA, 8},
      {"rgb.png", PNG_COLOR_TYPE_RGB, 8},  // opaque: stored whole
      {"grey.png", PNG_COLOR_TYPE_GRAY, 8},
      {"grey-alpha.png", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
      {"palette.png", PNG_COLOR_TYPE_PALETTE, 8},
      {"sixteen-bit.png", PNG_COLOR_TYPE_RGBA, 16},
      {"interlaced.png", PNG_COLOR_TYPE_RGBA, 8, true},
      {"gamma.png", PNG_COLOR_TYPE_RGBA, 8, false, true},
      {"dim.png", PNG_COLOR_TYPE_RGBA, 8, false, false, Form::OneColour},  // one texel
      {"opaque-colour.png", PNG_COLOR_TYPE_RGB, 8, false, false, Form::OneColour},
      {"clear.png", PNG_COLOR_TYPE_RGBA, 8, false, false, Form::Clear},
      {"grey-one-colour.png", PNG_COLOR_TYPE_GRAY, 8, false, false, Form::OneColour},
  };
  std::vector<stage::Texture2D*> textures;
  for (const Form& form : forms) textures.push_back(cache()->addImage(writeInForm(root_, form)));
  for (size_t i = 0; i < std::size(forms); ++i) {
    SCOPED_TRACE(forms[i].file);
    ASSERT_NE(textures[i], nullptr);
    expectStoredAsWhole(textures[i], (root_ / forms[i].file).string());
  }
  EXPECT_TRUE(logLines().empty());
}

// Every picture of the committed package, as the game loads it, a few dozen at a time.
TEST_P(ImageRows, EveryPackagePictureStoresWhatTheWholeDecodeGives) {
  stage::FileUtils::getInstance()->setDefaultResourceRootPath(KESTRAWIN_ASSETS_DIR);
  std::vector<std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(KESTRAWIN_ASSETS_DIR))
    if (e.path().extension() == ".png") files.push_back(e.path().string());
  ASSERT_GT(files.size(), 100u);
  for (size_t start = 0; start < files.size(); start += 32) {
    std::vector<std::string> batch(files.begin() + long(start), files.begin() + long(std::min(files.size(), start + 32)));
    std::vector<stage::Texture2D*> textures;
    for (const std::string& file : batch) textures.push_back(cache()->addImage(file));
    for (size_t i = 0; i < batch.size(); ++i) {
      SCOPED_TRACE(batch[i]);
      ASSERT_NE(textures[i], nullptr);
      expectStoredAsWhole(textures[i], batch[i]);
    }
    cache()->removeAllTextures();
    stage::AutoreleasePool::current().drain();
  }
  EXPECT_TRUE(logLines().empty());
}

INSTANTIATE_TEST_SUITE_P(BackEnds, ImageRows, kBackEnds, backEndName);

// Without time left in a frame, a tall picture takes a few rows a frame; asked for part-way,
// it is finished there and then, and the next file goes on from its first row.
TEST_F(AssetTest, SlicesSpreadOnePictureOverFramesAndFinishItWhenAskedPartWay) {
  UsingImageDecoding slices(stage::ImageDecoding::Slices);
  stage::setImageSliceDeadline(0);
  writeInForm(root_, {"first.png", PNG_COLOR_TYPE_RGBA, 8});  // 30 rows: two frames' steps
  writeInForm(root_, {"second.png", PNG_COLOR_TYPE_RGBA, 8});
  stage::TextureCache* cache = stage::Director::getInstance()->getTextureCache();
  stage::Texture2D* first = cache->addImage("first.png");
  stage::Texture2D* second = cache->addImage("second.png");
  stage::Director* director = stage::Director::getInstance();
  director->mainLoop(1.0f / 30);
  EXPECT_TRUE(first->hasPendingPixels()) << "one step decodes part of the picture";
  EXPECT_EQ(stage::imageDecodesWaiting(), 1u) << "the first begun, the second waiting";
  expectStoredAsWhole(first, (root_ / "first.png").string());
  director->mainLoop(1.0f / 30);
  EXPECT_EQ(stage::imageDecodesWaiting(), 0u);
  EXPECT_TRUE(second->hasPendingPixels());
  stage::waitForImageDecodes();
  expectStoredAsWhole(second, (root_ / "second.png").string());
  EXPECT_TRUE(logLines().empty());
}

}  // namespace
}  // namespace assets_test
