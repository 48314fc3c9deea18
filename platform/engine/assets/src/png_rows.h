// png_rows.h: a package PNG decoded a few rows at a time, kept as its texels that are not
//        clear.
// Holds: PngRows — the file read whole (it is compressed and small), then its rows decoded
//        on demand, so one large picture can be spread over several frames; of the rows it
//        keeps only the band from the first to the last that is not wholly clear, so a
//        mostly clear layer never holds its whole picture in memory, and a picture of one
//        colour is kept as that one texel. Files libpng's simplified reader would convert
//        rather than copy (palette, grey, transparency chunks, 16-bit samples, interlacing,
//        colour-space chunks) are decoded whole by that reader at the first call and kept
//        the same way, row by row, so every picture stays the same.
// Depends on: stage/image.h (decodePng, premultiplyAlpha), stage/texture.h (StoredTexels),
//        libpng (in the implementation only).
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "stage/texture.h"

namespace stage {

class PngRows {
 public:
  // Null when the file cannot be read or is not a PNG of a drawable size (logged).
  static std::unique_ptr<PngRows> open(const std::string& fullPath);
  ~PngRows();
  PngRows(const PngRows&) = delete;
  PngRows& operator=(const PngRows&) = delete;

  // Decodes up to `rows` more rows; false once the data has proved damaged (logged).
  bool decode(int rows);
  bool finished() const;
  // Decodes what is left, then gives the texels that are not clear grown by one texel
  // (one clear texel for a wholly clear picture); nullopt when the file is damaged.
  std::optional<StoredTexels> take();

  struct Decoder;  // libpng's side

 private:
  PngRows() = default;
  void keepRow(int y, const uint8_t* row);  // a premultiplied row
  std::optional<StoredTexels> trimmedBand();

  std::string path_;
  std::unique_ptr<Decoder> decoder_;
  bool failed_ = false;
  int width_ = 0, height_ = 0, next_ = 0;  // next_: the next row to decode
  // Rows first_..last_ of the picture, full width; the wholly clear rows since last_ are
  // only counted until a row that is not clear follows them.
  std::vector<uint8_t> band_;
  int first_ = -1, last_ = -1, clearAfter_ = 0;
  int minX_ = 0, maxX_ = -1;
};

}  // namespace stage
