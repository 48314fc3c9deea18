// png_fuzz.cpp: PNG files, decoded as the texture cache decodes them and sized from their
// header as the promotion downloads are. When an input decodes, the header gives the
// same size and the pixels are whole.
// Depends on: fuzz_support.h, stage/image.h.
#include "fuzz_support.h"
#include "stage/image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<stage::Image> image = stage::decodePng(data, size, "fuzz.png");
  std::optional<stage::PixelSize> header = stage::readPngSize(fuzz::writeInput("fuzz.png", data, size));
  if (image) {
    FUZZ_CHECK(header && header->width == image->width && header->height == image->height);
    FUZZ_CHECK(image->pixels.size() == size_t(image->width) * size_t(image->height) * 4);
  }
  return 0;
}
