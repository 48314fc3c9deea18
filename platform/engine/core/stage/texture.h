// texture.h: images held for drawing, and the cache that shares them by path.
// Holds: Texture2D (RGBA pixels, premultiplied alpha, plus an opaque GPU handle that the
//        renderer fills; pixels with a PixelSource may be let go and read again, may
//        arrive after the texture is made, and may be stored as the part of the picture
//        that is not clear), StoredTexels,
//        TextureCache (keyed by resolved path), Animation (frames + delay).
// Depends on: ref.h, types.h. PNG decoding and file lookup live in the assets library,
//        which defines TextureCache::addImage; the core never touches files.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "stage/ref.h"
#include "stage/types.h"

namespace stage {

// What a renderer keeps per texture (a GL name, say); destroyed with the texture.
struct GpuResource {
  virtual ~GpuResource() = default;
};

// The texels a texture keeps in memory: premultiplied RGBA rows top-to-bottom of the
// rectangle (x, y, width, height) of the whole picture, in pixels from its top-left. Every
// texel of the picture outside it is clear (0, 0, 0, 0); the renderer's copy holds the whole
// picture or, when it is mostly clear, these texels alone (Texture2D::getGpuRect).
struct StoredTexels {
  std::vector<uint8_t> pixels;
  int x = 0, y = 0, width = 0, height = 0;
  bool trimmed = false;  // the rectangle is the picture's non-clear texels grown by one
  // Every texel of the picture is alike (clear, or a dimming layer's one colour): it is
  // stored as that one texel, at (0, 0).
  bool oneColour = false;
};

// Where the pixels of a texture made from a file come from, and can be read again, so
// they need not stay in memory once the renderer holds its copy (the assets library reads
// image files). A source may give the picture trimmed to its texels that are not clear.
struct PixelSource {
  virtual ~PixelSource() = default;
  // The texels; no pixels when they cannot be read (logged), and the texture then shows
  // clear texels.
  virtual StoredTexels read() = 0;
};

class Texture2D : public Ref {
 public:
  // Pixels are RGBA8, rows top-to-bottom as in the image file,
  // alpha premultiplied into the colour channels.
  static Texture2D* create(int width, int height, std::vector<uint8_t> rgbaPremultiplied);  // autoreleased
  static Texture2D* createSolid(int width, int height, Color4B colour);                      // autoreleased
  // A texture of a known size whose pixels its source gives when they are first asked for.
  static Texture2D* createPending(int width, int height);                                    // autoreleased
  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  Size getContentSize() const { return Size(float(width_), float(height_)); }
  // The stored texels (getStoredRect() says which), read from the source when they have
  // not arrived yet or were let go.
  const std::vector<uint8_t>& getPixels() const;
  // The part of the picture the pixels hold (the whole size unless the source trimmed
  // it), in pixels from the top-left; asking settles a texture whose pixels are pending.
  const StoredTexels& getStoredRect() const;
  bool isStoredWhole() const { return stored_.x == 0 && stored_.y == 0 && stored_.width == width_ && stored_.height == height_; }
  // The part of the picture the renderer's copy holds, in texels from the top-left: the
  // stored texels of a mostly clear picture (a quarter of it or less), else the whole
  // (a picture of one colour too, whose copy is its one texel). Texture coordinates over
  // the whole picture are moved onto it when drawing.
  Rect getGpuRect() const;
  // Drawn by a program of its own, which may sample around its texel: from now on the
  // renderer's copy is the whole picture.
  void keepWholeOnGpu() { wholeOnGpu_ = true; }
  // Replaces the pixels (same or new size) and forgets the source; the renderer re-uploads.
  void setPixels(int width, int height, std::vector<uint8_t> rgbaPremultiplied);
  // Where the pixels can be read again (null: nowhere, they stay in memory).
  void setPixelSource(std::shared_ptr<PixelSource> source) { source_ = std::move(source); }
  bool hasPixelSource() const { return source_ != nullptr; }
  // Lets the pixels go when the source can give them again (the renderer, once uploaded).
  void releaseReloadablePixels();
  // Lets the GPU copy go too when the source can give the pixels again (a screen no longer
  // drawn); drawn again, the texture is read and uploaded again.
  void releaseReloadableCopies();
  bool hasPixelsInMemory() const { return !pixels_.empty(); }
  bool hasPendingPixels() const { return source_ && !arrived_; }
  // The texels that can show: the smallest rectangle holding every texel that is not
  // (0, 0, 0, 0), grown by a texel on each side (as far as linear sampling reaches), in
  // pixels from the top-left; empty when every texel is clear. Null until measured for
  // the current pixels — the renderer measures when it uploads them.
  const Rect* getVisibleRect() const { return visibleVersion_ == version_ + 1 ? &visible_ : nullptr; }
  void measureVisibleRect();
  unsigned getVersion() const { return version_; }  // bumps on every setPixels
  const std::string& getPath() const { return path_; }
  void setPath(const std::string& p) { path_ = p; }

  std::unique_ptr<GpuResource> gpu;  // owned by the renderer's upload

 private:
  Texture2D() = default;
  int width_ = 0, height_ = 0;
  void takeFromSource() const;
  mutable std::vector<uint8_t> pixels_;
  // Where pixels_ lies in the picture (pixels_ itself is not used from here).
  mutable StoredTexels stored_;
  mutable bool arrived_ = true;  // false until a pending texture's source first gave them
  bool wholeOnGpu_ = false;
  std::shared_ptr<PixelSource> source_;
  unsigned version_ = 0;
  mutable Rect visible_;
  mutable unsigned visibleVersion_ = 0;  // version_ + 1 when visible_ is measured
  std::string path_;
};

class TextureCache {
 public:
  // Resolves `path` through the search paths, decodes and caches it; null (with one
  // log line naming the file) when it is missing or cannot be decoded.
  // Defined in the assets library.
  Texture2D* addImage(const std::string& path);
  // Caches a texture under a key (a resolved path), replacing any earlier one.
  void addTexture(const std::string& key, Texture2D* texture);
  Texture2D* getTextureForKey(const std::string& key) const;  // key as given or resolved
  void removeTextureForKey(const std::string& key);
  void removeAllTextures();
  void removeUnusedTextures();  // drops textures that only the cache holds
  size_t size() const { return textures_.size(); }
  ~TextureCache();

 private:
  std::map<std::string, Texture2D*> textures_;
};

// A frame animation: textures shown in turn, `delay` seconds each, played `loops` times.
class Animation : public Ref {
 public:
  static Animation* create(std::vector<Texture2D*> frames, float delay, unsigned loops = 1);
  ~Animation() override;
  const std::vector<Texture2D*>& getFrames() const { return frames_; }
  float getDelayPerUnit() const { return delay_; }
  unsigned getLoops() const { return loops_; }
  float getDuration() const { return delay_ * float(frames_.size()) * float(loops_); }

 private:
  Animation() = default;
  std::vector<Texture2D*> frames_;
  float delay_ = 0;
  unsigned loops_ = 1;
};

}  // namespace stage
