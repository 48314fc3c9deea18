// image_loads.h: package images decoded away from the frame that asked for them.
// Holds: ImageLoad (one file's texels that are not clear, through PngRows: decoded by the
//        back-end, or by the thread that needs its pixels first — which decodes it too when
//        a worker keeps it waiting, the first result standing; cancelled when its texture
//        goes first; the slice back-end decodes it a few rows at a time)
//        and queueImageLoad, which hands a file to the chosen back-end: worker threads,
//        or slices of the main thread's frames (stage/image.h chooses).
// Depends on: png_rows.h, stage/image.h, stage/texture.h (StoredTexels), the standard
//        library's threads where the platform has them (KESTRAWIN_IMAGE_THREADS).
#pragma once
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "png_rows.h"
#include "stage/image.h"
#include "stage/texture.h"

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define KESTRAWIN_IMAGE_THREADS 1
#include <condition_variable>
#include <mutex>
#else
#define KESTRAWIN_IMAGE_THREADS 0
#endif

namespace stage {

// How long a picture wanted now waits for the worker decoding it: a few milliseconds, about
// what decoding a screen-sized picture takes.
inline constexpr std::chrono::milliseconds kWorkerGrace{5};

class ImageLoad {
 public:
  explicit ImageLoad(std::string fullPath) : path_(std::move(fullPath)) {}
  // Decodes the file on the calling thread unless it was claimed (begun or cancelled)
  // first; true when this call did the work.
  bool runIfUnclaimed();
  // The slice back-end's step, on the main thread: claims the load at its first call, then
  // decodes up to `rows` more rows; true once nothing is left to do here (done, failed,
  // cancelled, or claimed by another).
  bool decodeRows(int rows);
  // Nobody wants the pixels any more: a back-end that has not begun skips the file, and
  // one part-way through lets it go.
  void cancel() {
    cancelled_ = true;
    claimed_.exchange(true);
  }
  // The decoded texels (decoding them here when nobody began; when another thread is on
  // them, waiting up to kWorkerGrace, then decoding them here too, the first result
  // standing); nullopt when the file did not decode (logged). Only once.
  std::optional<StoredTexels> take();
  bool taken() const { return taken_; }
  bool claimed() const { return claimed_.load(); }
  bool cancelled() const { return cancelled_.load(); }

 private:
  std::string path_;
  std::optional<StoredTexels> decode() const;
  void finish(std::optional<StoredTexels> texels);

  std::atomic<bool> claimed_{false}, cancelled_{false};
  bool done_ = false, taken_ = false;
  std::unique_ptr<PngRows> rows_;  // the slice back-end's decoding in progress
  std::optional<StoredTexels> result_;
#if KESTRAWIN_IMAGE_THREADS
  std::mutex mutex_;
  std::condition_variable finished_;
#endif
};

// Queues the file for the back-end; the load is also what waits for it.
std::shared_ptr<ImageLoad> queueImageLoad(const std::string& fullPath);

}  // namespace stage
