// png_rows.cpp: PngRows — package PNGs decoded row by row with libpng's sequential reader,
//        each row premultiplied and kept only from the first row that is not wholly clear.
// Depends on: png_rows.h, stage/image.h, stage/log.h, whole_file.h, libpng.
#include "png_rows.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "stage/image.h"
#include "stage/log.h"
#include "whole_file.h"

namespace stage {

struct PngRows::Decoder {
  std::vector<uint8_t> file;
  size_t offset = 0;
  png_structp png = nullptr;
  png_infop info = nullptr;
  bool simplified = false;  // the simplified reader decodes the file whole
  std::vector<uint8_t> row;
  std::string error;
  ~Decoder() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

namespace {

constexpr const char* kTag = "assets";

bool allAlike(const std::vector<uint8_t>& rgba) {
  return rgba.size() >= 4 && std::equal(rgba.begin() + 4, rgba.end(), rgba.begin());
}

// The stored form of a picture of one colour: that texel (clear when null).
StoredTexels oneColourTexel(const uint8_t* texel) {
  StoredTexels out{std::vector<uint8_t>(4, 0), 0, 0, 1, 1, true, true};
  if (texel) std::copy_n(texel, 4, out.pixels.begin());
  return out;
}

void readFromMemory(png_structp png, png_bytep out, size_t size) {
  auto* d = static_cast<PngRows::Decoder*>(png_get_io_ptr(png));
  if (d->file.size() - d->offset < size) png_error(png, "the file ends early");
  std::memcpy(out, d->file.data() + d->offset, size);
  d->offset += size;
}

void onError(png_structp png, png_const_charp message) {
  static_cast<PngRows::Decoder*>(png_get_error_ptr(png))->error = message;
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}  // as the simplified reader: warnings pass silently

// Whether the sequential reader gives exactly the simplified reader's RGBA: 8-bit RGB or
// RGBA, not interlaced, with no chunk that asks for a conversion.
bool copiedAsIs(png_structp png, png_infop info) {
  const int type = png_get_color_type(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  return png_get_bit_depth(png, info) == 8 && (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGBA) &&
         png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
         !png_get_valid(png, info, PNG_INFO_tRNS | PNG_INFO_gAMA | PNG_INFO_sRGB | PNG_INFO_iCCP | PNG_INFO_cHRM) &&
         w > 0 && h > 0 && w <= png_uint_32(kMaxImageSide) && h <= png_uint_32(kMaxImageSide);
}

// Reads the header up to the pixels; false when the file is not one the sequential reader
// copies as is (or its header is damaged), which the simplified reader then decodes.
bool startRows(PngRows::Decoder& d, int& width, int& height) {
  if (d.file.size() < 8 || png_sig_cmp(d.file.data(), 0, 8) != 0) return false;
  d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, onError, onWarning);
  if (!d.png) return false;
  d.info = png_create_info_struct(d.png);
  if (!d.info) return false;
  if (setjmp(png_jmpbuf(d.png))) return false;
  png_set_read_fn(d.png, &d, readFromMemory);
  png_read_info(d.png, d.info);
  if (!copiedAsIs(d.png, d.info)) return false;
  if (png_get_color_type(d.png, d.info) == PNG_COLOR_TYPE_RGB) png_set_filler(d.png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(d.png, d.info);
  width = int(png_get_image_width(d.png, d.info));
  height = int(png_get_image_height(d.png, d.info));
  return true;
}

// Rows [from, to) into `row` one at a time, each handed to `keep`; false on damage.
template <typename Keep>
bool readRows(PngRows::Decoder& d, int from, int to, bool last, Keep keep) {
  if (setjmp(png_jmpbuf(d.png))) return false;
  for (int y = from; y < to; ++y) {
    png_read_row(d.png, d.row.data(), nullptr);
    keep(y, d.row.data());
  }
  if (last) png_read_end(d.png, nullptr);  // the chunks after the pixels, checked as the simplified reader does
  return true;
}

}  // namespace

std::unique_ptr<PngRows> PngRows::open(const std::string& fullPath) {
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) {
    logWrite(LogLevel::Error, kTag, "image %s: cannot be opened", fullPath.c_str());
    return nullptr;
  }
  std::unique_ptr<PngRows> rows(new PngRows);
  rows->path_ = fullPath;
  rows->decoder_ = std::make_unique<Decoder>();
  Decoder& d = *rows->decoder_;
  if (!readWholeFile(in, d.file)) d.file.clear();
  if (startRows(d, rows->width_, rows->height_)) {
    d.row.resize(size_t(rows->width_) * 4);
    rows->minX_ = rows->width_;
  } else {
    d.simplified = true;
  }
  return rows;
}

PngRows::~PngRows() = default;

bool PngRows::finished() const { return !decoder_; }

bool PngRows::decode(int rows) {
  if (!decoder_) return !failed_;
  Decoder& d = *decoder_;
  if (d.simplified) {
    std::optional<Image> image = decodePng(d.file.data(), d.file.size(), path_);
    decoder_.reset();
    failed_ = !image;
    if (image) {
      width_ = image->width, height_ = image->height, minX_ = width_;
      const size_t rowBytes = size_t(width_) * 4;
      for (int y = 0; y < height_; ++y) keepRow(y, image->pixels.data() + size_t(y) * rowBytes);
    }
    return !failed_;
  }
  const int to = next_ + std::clamp(rows, 1, height_ - next_);
  const size_t rowBytes = size_t(width_) * 4;
  if (!readRows(d, next_, to, to == height_, [&](int y, uint8_t* row) {
        premultiplyAlpha(row, rowBytes);
        keepRow(y, row);
      })) {
    logWrite(LogLevel::Error, kTag, "image %s: damaged or truncated PNG (%s)", path_.c_str(), d.error.c_str());
    failed_ = true;
    band_ = {};
    decoder_.reset();
    return false;
  }
  next_ = to;
  if (next_ == height_) decoder_.reset();
  return true;
}

void PngRows::keepRow(int y, const uint8_t* row) {
  const uint32_t* texels = reinterpret_cast<const uint32_t*>(row);
  int first = 0;
  while (first < width_ && texels[first] == 0) ++first;
  if (first == width_) {
    if (first_ >= 0) ++clearAfter_;
    return;
  }
  int last = width_ - 1;
  while (texels[last] == 0) --last;
  const size_t rowBytes = size_t(width_) * 4;
  if (first_ < 0) {
    first_ = y;
    band_.reserve(size_t(height_ - y) * rowBytes);
  }
  band_.resize(band_.size() + size_t(clearAfter_) * rowBytes, 0);
  clearAfter_ = 0;
  band_.insert(band_.end(), row, row + rowBytes);
  last_ = y;
  minX_ = std::min(minX_, first);
  maxX_ = std::max(maxX_, last);
}

std::optional<StoredTexels> PngRows::take() {
  while (decoder_ && decode(64)) {
  }
  if (failed_) return std::nullopt;
  return trimmedBand();
}

// The band's texels that are not clear, grown by a texel (as far as linear sampling
// reaches) and clipped to the picture: what a texture needs to store.
std::optional<StoredTexels> PngRows::trimmedBand() {
  if (last_ < 0) return oneColourTexel(nullptr);
  const int left = std::max(0, minX_ - 1), top = std::max(0, first_ - 1);
  const int right = std::min(width_, maxX_ + 2), bottom = std::min(height_, last_ + 2);
  StoredTexels out{{}, left, top, right - left, bottom - top, true};
  const size_t rowBytes = size_t(width_) * 4, outRow = size_t(out.width) * 4;
  if (first_ == 0 && last_ == height_ - 1 && left == 0 && right == width_) {
    if (allAlike(band_)) return oneColourTexel(band_.data());
    out.pixels = std::move(band_);
    return out;
  }
  out.pixels.assign(outRow * size_t(out.height), 0);
  for (int y = first_; y <= last_; ++y)
    std::copy_n(band_.data() + size_t(y - first_) * rowBytes + size_t(left) * 4, outRow,
                out.pixels.data() + size_t(y - top) * outRow);
  band_ = {};
  return out;
}

}  // namespace stage
