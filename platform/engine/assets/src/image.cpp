// image.cpp: PNG decoding and atomic PNG writing through libpng's simplified interface.
// Depends on: stage/image.h, stage/log.h, whole_file.h, libpng, POSIX (mkstemp, rename, fsync).
#include "stage/image.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "stage/cost_meter.h"
#include "stage/log.h"
#include "whole_file.h"

namespace stage {
namespace {

constexpr const char* kTag = "assets";

bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    ssize_t n = ::write(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // "a/b.png" gives "a", "b.png" gives ".", and "/b.png" gives "/" because the root's own slash is
  // kept.
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

void premultiplyAlpha(std::vector<uint8_t>& rgba) { premultiplyAlpha(rgba.data(), rgba.size()); }

void premultiplyAlpha(uint8_t* rgba, size_t bytes) {
  // Works in place on whole pixels; up to three stray bytes at the end are left alone.
  for (size_t i = 0; i + 3 < bytes; i += 4) {
    unsigned a = rgba[i + 3];
    if (a == 255) continue;
    // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    for (size_t c = 0; c < 3; ++c) rgba[i + c] = uint8_t((rgba[i + c] * a + 127) / 255);
  }
}

void unpremultiplyAlpha(std::vector<uint8_t>& rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    unsigned a = rgba[i + 3];
    if (a == 255) continue;
    // Alpha 0 has no colour to recover and would divide by zero, so it gives 0. The cap handles
    // colours above their alpha: 200 at alpha 100 works out at 510 and becomes 255. The round trip
    // is not exact: 200 at alpha 128 is stored as 100 and comes back as 199.
    for (size_t c = 0; c < 3; ++c) rgba[i + c] = a == 0 ? 0 : uint8_t(std::min(255u, (rgba[i + c] * 255 + a / 2) / a));
  }
}

std::optional<Image> decodePng(const void* data, size_t size, const std::string& name) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  // This first call reads only the header, which gives the size before any pixels are decoded.
  if (!png_image_begin_read_from_memory(&png, data, size)) {
    logWrite(LogLevel::Error, kTag, "image %s: not a readable PNG (%s)", name.c_str(), png.message);
    png_image_free(&png);
    return std::nullopt;
  }
  // Checked before the buffer is allocated, so a header claiming a huge size cannot cause a huge
  // allocation.
  if (png.width == 0 || png.height == 0 || png.width > unsigned(kMaxImageSide) || png.height > unsigned(kMaxImageSide)) {
    logWrite(LogLevel::Error, kTag, "image %s: size %ux%u is out of range", name.c_str(), png.width, png.height);
    png_image_free(&png);
    return std::nullopt;
  }
  // Asks libpng to convert whatever the file holds to 8-bit RGBA, which is why four bytes per
  // pixel are enough.
  png.format = PNG_FORMAT_RGBA;
  Image out;
  out.width = int(png.width);
  out.height = int(png.height);
  out.pixels.resize(size_t(out.width) * size_t(out.height) * 4);
  if (!png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr)) {
    logWrite(LogLevel::Error, kTag, "image %s: damaged or truncated PNG (%s)", name.c_str(), png.message);
    png_image_free(&png);
    return std::nullopt;
  }
  // PNG stores straight alpha, while Image holds premultiplied colours.
  premultiplyAlpha(out.pixels);
  return out;
}

std::optional<Image> loadPng(const std::string& fullPath) {
  ScopedCost cost(CostKind::Decode);
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) {
    logWrite(LogLevel::Error, kTag, "image %s: cannot be opened", fullPath.c_str());
    return std::nullopt;
  }
  std::vector<char> bytes;
  // A failed read leaves no bytes, and decodePng then rejects and logs the empty input like any
  // other bad file.
  if (!readWholeFile(in, bytes)) bytes.clear();
  return decodePng(bytes.data(), bytes.size(), fullPath);
}

// The signature, then the IHDR chunk, which must come first: length 13, "IHDR", then the
// width and height as big-endian 31-bit numbers.
std::optional<PixelSize> readPngSize(const std::string& fullPath) {
  static const uint8_t kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  uint8_t header[24];
  std::ifstream in(fullPath, std::ios::binary);
  // 24 bytes cover the 16 fixed ones and the two sizes, so no pixel data is read; a shorter file
  // gives nullopt.
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
  if (!std::equal(std::begin(kStart), std::end(kStart), header)) return std::nullopt;
  // The bytes 0, 0, 4, 0 give 1024. The casts come before the shifts so that a high first byte
  // does not overflow a signed int.
  auto bigEndian = [](const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; };
  uint32_t width = bigEndian(header + 16), height = bigEndian(header + 20);
  // Keeps the conversion to int below from overflowing.
  if (width > 0x7fffffffu || height > 0x7fffffffu) return std::nullopt;
  return PixelSize{int(width), int(height)};
}

// The pixels are written as straight alpha, exactly as given, so premultiplied ones need
// unpremultiplyAlpha first.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
      rgba.size() != size_t(width) * size_t(height) * 4) {
    logWrite(LogLevel::Error, kTag, "writing %s: %zu bytes do not make a %dx%d RGBA image", path.c_str(), rgba.size(),
             width, height);
    return false;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(width);
  png.height = png_uint_32(height);
  png.format = PNG_FORMAT_RGBA;
  // Encoded once, quickly (screen photos are taken inside a frame), into a buffer of the
  // largest size such an image can take.
  png.flags = PNG_IMAGE_FLAG_FAST;
  std::vector<uint8_t> encoded(PNG_IMAGE_PNG_SIZE_MAX(png));
  // Goes in as the buffer's capacity and comes back as the number of bytes written, to which the
  // buffer is then cut.
  png_alloc_size_t encodedSize = encoded.size();
  if (!png_image_write_to_memory(&png, encoded.data(), &encodedSize, 0, rgba.data(), 0, nullptr)) {
    logWrite(LogLevel::Error, kTag, "writing %s: encoding failed (%s)", path.c_str(), png.message);
    return false;
  }
  encoded.resize(encodedSize);

  // The temporary file lies in the target's own folder because rename cannot move a file across
  // file systems. mkstemp fills in the X's in place, so temp then holds the real name.
  std::string temp = folderOf(path) + "/.png-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    logWrite(LogLevel::Error, kTag, "writing %s: cannot create a file in its folder", path.c_str());
    return false;
  }
  // mkstemp creates the file for its owner only, hence the wider mode. The sync comes before the
  // rename, so that the final name does not appear ahead of its data after a crash.
  bool ok = writeAll(fd, encoded.data(), encoded.size()) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
  // close stands first in the expression so that it runs even when an earlier step failed;
  // otherwise the descriptor would leak.
  ok = (::close(fd) == 0) && ok;
  // The rename replaces an existing file in one step: readers see the old picture or the new one,
  // and any earlier failure leaves the old one untouched.
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    logWrite(LogLevel::Error, kTag, "writing %s failed", path.c_str());
    return false;
  }
  return true;
}

}  // namespace stage
