// texture.cpp: texture objects, the texture cache (all but file loading) and frame
// animations.
// Holds: Texture2D (RGBA pixels, size checked; pixels that arrive later from their source,
//        maybe trimmed to the texels that are not clear), TextureCache keyed by path,
//        Animation.
// Depends on: texture.h, create.h, log.h. TextureCache::addImage is in the assets library.
#include <algorithm>

#include "create.h"
#include "stage/log.h"
#include "stage/texture.h"

namespace stage {
namespace {

// Pixels that do not match the size are padded with transparent black or cut, so the
// renderer never reads past the end.
std::vector<uint8_t> fitPixels(int& width, int& height, std::vector<uint8_t> pixels) {
  if (width < 0 || height < 0) {
    STAGE_WARN("texture of negative size %dx%d made empty", width, height);
    // Both sizes are references, so the caller sees the zeros too and its dimensions stay in step
    // with the empty buffer.
    width = height = 0;
  }
  // Four bytes per pixel, so 2x3 needs 24. Widening before multiplying keeps the product out of
  // int arithmetic.
  const size_t expected = size_t(width) * size_t(height) * 4;
  if (pixels.size() != expected) {
    STAGE_WARN("texture %dx%d given %zu bytes instead of %zu", width, height, pixels.size(), expected);
    pixels.resize(expected, 0);
  }
  return pixels;
}

}  // namespace

Texture2D* Texture2D::create(int width, int height, std::vector<uint8_t> rgbaPremultiplied) {
  auto* t = new Texture2D();
  t->pixels_ = fitPixels(width, height, std::move(rgbaPremultiplied));
  t->width_ = width;
  t->height_ = height;
  t->stored_ = StoredTexels{{}, 0, 0, width, height, false};
  return autoreleased(t);
}

Texture2D* Texture2D::createPending(int width, int height) {
  auto* t = new Texture2D();
  t->width_ = std::max(0, width);
  t->height_ = std::max(0, height);
  t->stored_ = StoredTexels{{}, 0, 0, t->width_, t->height_, false};
  t->arrived_ = false;
  return autoreleased(t);
}

Texture2D* Texture2D::createSolid(int width, int height, Color4B c) {
  width = std::max(0, width);
  height = std::max(0, height);
  std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
  // Colour is scaled by alpha with integer division: 200 at alpha 128 becomes 100.
  const uint8_t premultiplied[4] = {uint8_t(c.r * c.a / 255), uint8_t(c.g * c.a / 255), uint8_t(c.b * c.a / 255), c.a};
  for (size_t i = 0; i < pixels.size(); i += 4) std::copy(premultiplied, premultiplied + 4, pixels.begin() + long(i));
  return create(width, height, std::move(pixels));
}

void Texture2D::setPixels(int width, int height, std::vector<uint8_t> rgbaPremultiplied) {
  pixels_ = fitPixels(width, height, std::move(rgbaPremultiplied));
  width_ = width;
  height_ = height;
  stored_ = StoredTexels{{}, 0, 0, width, height, false};
  arrived_ = true;
  source_.reset();
  ++version_;
}

// A rectangle that does not lie within the picture, or pixels that do not fill it, are
// taken as the whole picture, padded or cut.
void Texture2D::takeFromSource() const {
  StoredTexels read = source_->read();
  const bool inside = read.x >= 0 && read.y >= 0 && read.width > 0 && read.height > 0 &&
                      read.x + read.width <= width_ && read.y + read.height <= height_;
  if (!inside || read.pixels.size() != size_t(read.width) * size_t(read.height) * 4) {
    // Nothing read (the source has said why): clear texels stand in.
    if (read.pixels.empty()) read.pixels.assign(size_t(width_) * size_t(height_) * 4, 0);
    read = StoredTexels{std::move(read.pixels), 0, 0, width_, height_, false};
  }
  int w = read.width, h = read.height;
  pixels_ = fitPixels(w, h, std::move(read.pixels));
  stored_ = StoredTexels{{}, read.x, read.y, w, h, read.trimmed, read.oneColour && w == 1 && h == 1};
  if (stored_.oneColour) {
    const bool clear = std::all_of(pixels_.begin(), pixels_.end(), [](uint8_t b) { return b == 0; });
    visible_ = clear ? Rect::ZERO : Rect(0, 0, float(width_), float(height_));
    visibleVersion_ = version_ + 1;
  } else if (read.trimmed) {
    // The rectangle is the non-clear texels grown by one, clipped to the picture.
    visible_ = Rect(float(read.x), float(read.y), float(w), float(h));
    visibleVersion_ = version_ + 1;
  }
  arrived_ = true;
}

const std::vector<uint8_t>& Texture2D::getPixels() const {
  if ((pixels_.empty() || !arrived_) && source_ && width_ > 0 && height_ > 0) takeFromSource();
  return pixels_;
}

const StoredTexels& Texture2D::getStoredRect() const {
  if (!arrived_) getPixels();
  return stored_;
}

Rect Texture2D::getGpuRect() const {
  const StoredTexels& s = getStoredRect();
  const bool mostlyClear = !wholeOnGpu_ && s.trimmed && !s.oneColour && size_t(s.width) * size_t(s.height) * 4 <= size_t(width_) * size_t(height_);
  return mostlyClear ? Rect(float(s.x), float(s.y), float(s.width), float(s.height))
                     : Rect(0, 0, float(width_), float(height_));
}

void Texture2D::measureVisibleRect() {
  const std::vector<uint8_t>& px = getPixels();
  const int sw = stored_.width, sh = stored_.height;
  if (px.size() != size_t(sw) * size_t(sh) * 4) return;
  if (visibleVersion_ == version_ + 1) return;  // the source trimmed it: measured then
  int x0 = sw, y0 = sh, x1 = -1, y1 = -1;
  for (int y = 0; y < sh; ++y) {
    const uint8_t* row = px.data() + size_t(y) * size_t(sw) * 4;
    for (int x = 0; x < sw; ++x) {
      const uint8_t* p = row + size_t(x) * 4;
      if ((p[0] | p[1] | p[2] | p[3]) == 0) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) {
    visible_ = Rect::ZERO;
  } else {
    x0 += stored_.x, x1 += stored_.x, y0 += stored_.y, y1 += stored_.y;
    const int left = std::max(0, x0 - 1), top = std::max(0, y0 - 1);
    const int right = std::min(width_, x1 + 2), bottom = std::min(height_, y1 + 2);
    visible_ = Rect(float(left), float(top), float(right - left), float(bottom - top));
  }
  visibleVersion_ = version_ + 1;
}

void Texture2D::releaseReloadablePixels() {
  // Swapping with a temporary gives the memory back, where clear() could keep the capacity. Pixels
  // without a source stay, as they could not be read again.
  if (source_) std::vector<uint8_t>().swap(pixels_);
}

void Texture2D::releaseReloadableCopies() {
  if (!source_ || !arrived_) return;
  releaseReloadablePixels();
  gpu.reset();
}

// --- cache -------------------------------------------------------------------------------

TextureCache::~TextureCache() { removeAllTextures(); }

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
  if (!texture) {
    removeTextureForKey(key);
    return;
  }
  // Retained before the old entry is released, so adding the same texture again under its key
  // cannot destroy it.
  texture->retain();
  if (texture->getPath().empty()) texture->setPath(key);
  auto it = textures_.find(key);
  if (it != textures_.end()) {
    it->second->release();
    it->second = texture;
  } else {
    textures_.emplace(key, texture);
  }
}

// A key may be given as cached (a resolved path) or as the relative name it was
// resolved from: "a.png" finds "/assets/misc/a.png".
Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
  if (key.empty()) return nullptr;
  auto it = textures_.find(key);
  if (it != textures_.end()) return it->second;
  // The slash limits matches to whole path parts: "a.png" does not find "/misc/ba.png". If several
  // paths match, the first in key order wins.
  const std::string suffix = "/" + key;
  for (const auto& [cached, texture] : textures_)
    if (cached.size() > suffix.size() && cached.ends_with(suffix)) return texture;
  return nullptr;
}

void TextureCache::removeTextureForKey(const std::string& key) {
  auto it = textures_.find(key);
  if (it == textures_.end()) return;
  it->second->release();
  textures_.erase(it);
}

void TextureCache::removeAllTextures() {
  // The map is emptied before anything is released, so code run by a destructor finds no entry
  // that is about to go.
  std::map<std::string, Texture2D*> old;
  old.swap(textures_);
  for (auto& entry : old) entry.second->release();
}

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A count of 1 means only the cache holds the texture. One still waiting in the autorelease
    // pool counts higher and stays until a later call.
    if (it->second->getReferenceCount() == 1) {
      it->second->release();
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// --- animation -----------------------------------------------------------------------------

Animation* Animation::create(std::vector<Texture2D*> frames, float delay, unsigned loops) {
  auto* a = new Animation();
  for (Texture2D* frame : frames) {
    if (!frame) {
      STAGE_WARN("Animation: missing frame skipped");
      continue;
    }
    // One reference per entry, so a frame listed twice is retained twice and the destructor
    // releases it twice.
    frame->retain();
    a->frames_.push_back(frame);
  }
  a->delay_ = std::max(0.0f, delay);
  a->loops_ = loops;
  return autoreleased(a);
}

Animation::~Animation() {
  for (Texture2D* frame : frames_) frame->release();
}

}  // namespace stage

