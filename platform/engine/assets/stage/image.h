// image.h: PNG files in and out.
// Holds: Image (RGBA8 pixels, rows top-to-bottom), decodePng / loadPng (any PNG colour type
//        to RGBA with premultiplied alpha; malformed, truncated or oversized input is one
//        logged error and nullopt), readPngSize (the header's size, nothing decoded),
//        ImageDecoding (how the texture cache's package images decode behind the frame:
//        worker threads or slices of the main thread's frames) and waitForImageDecodes,
//        writePng (atomic: a temporary file in the same folder, then a rename), and the
//        alpha conversions between the two forms.
// Depends on: libpng (in the implementation only).
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace stage {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes, premultiplied alpha
};

// Images larger than this on either side are refused (no device can show them).
inline constexpr int kMaxImageSide = 8192;

// `name` only labels the log line.
std::optional<Image> decodePng(const void* data, size_t size, const std::string& name);
// Reads and decodes a file by its full path (resolve names through FileUtils first).
std::optional<Image> loadPng(const std::string& fullPath);

// The width and height a PNG file declares, read from its header alone (nothing is
// decoded, so a small file claiming a huge picture costs nothing); nullopt when the file
// does not start like a PNG.
struct PixelSize {
  int width = 0, height = 0;
};
std::optional<PixelSize> readPngSize(const std::string& fullPath);

// Package images given to the texture cache have their texture at once, at the size their
// header gives, and decode behind the frame that asked for them, so a screen built in a
// tap handler costs its parsing and its nodes, and its pictures decode while the outgoing
// screen fades. Two back-ends: worker threads (the default where the platform has
// threads), or slices of the main thread — files decoded at the end of each frame while
// the frame is younger than the slice deadline (the default without threads; a host whose
// threads cannot be had sets it). Either way a texture whose pixels are wanted before they
// are decoded (drawn, read) is decoded there and then. Without threads, Threads means Slices.
// Worker threads run below the main thread: their nice value is this much above that of
// the thread that started them (a phone's background threads are 10 below its display's
// and apps' default), 19 at most; they are named kImageWorkerName.
enum class ImageDecoding { Threads, Slices };
inline constexpr int kImageWorkerNiceBelow = 10;
inline constexpr const char* kImageWorkerName = "image decode";
void setImageDecoding(ImageDecoding how);
ImageDecoding imageDecoding();
// How long after its start a frame's slices may go on, in seconds. By default 26 ms: the
// frame's drawing is done by then (the renderer hands it to the GPU before the slices) and
// input handled before the frame counts as part of it, so a frame with slices ends about
// 7 ms inside the 33.3 ms of 30 frames a second.
inline constexpr double kImageSliceDeadline = 0.026;
void setImageSliceDeadline(double seconds);
// Blocks until every image queued is decoded or skipped (tests, before they remove the files).
void waitForImageDecodes();
// Images queued whose decoding has not begun (tests, benchmarks).
size_t imageDecodesWaiting();

// Writes straight (not premultiplied) RGBA rows top-to-bottom. The file appears whole or
// not at all; false (with one log line) when the size does not match or writing fails.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

void premultiplyAlpha(std::vector<uint8_t>& rgba);
void premultiplyAlpha(uint8_t* rgba, size_t bytes);
void unpremultiplyAlpha(std::vector<uint8_t>& rgba);

}  // namespace stage
