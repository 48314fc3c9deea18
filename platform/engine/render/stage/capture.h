// capture.h: screen capture into a PNG file.
// Holds: captureScreen — the next frame the GL renderer completes is read back at
//        frame-buffer size and written (atomically) as a PNG into the writable folder; the
//        completion runs on the main thread at the start of the following tick. A capture
//        drops any cached texture of that path, so the next load shows the new picture.
// Depends on: stage/gl_renderer.h (the frame), the assets library (writable folder, PNG
//        writer), the director (texture cache, main-thread queue).
#pragma once
#include <functional>
#include <string>

namespace stage {

using CaptureCallback = std::function<void(bool ok, const std::string& fullPath)>;

// `fileName` is relative to FileUtils' writable path (an absolute path is used as it is).
// On failure (no GL renderer, unreadable frame, unwritable file) `done` gets false and no
// file is left half-written; an earlier file of that name stays as it was.
void captureScreen(CaptureCallback done, const std::string& fileName);

}  // namespace stage
