// texture_files.cpp: the core's operations that need files — TextureCache::addImage and
// the image-path forms of Sprite::create, Sprite::setTexture and MenuItemImage::create.
// Depends on: image_loads.h, stage/file_utils.h, stage/image.h, stage/texture.h,
//        stage/sprite.h, stage/menu.h, stage/log.h.
#include "image_loads.h"
#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/image.h"
#include "stage/log.h"
#include "stage/menu.h"
#include "stage/sprite.h"
#include "stage/texture.h"

namespace stage {

namespace {

// An image file, decoded again whenever its pixels are asked for after the renderer let
// them go. A package image starts with a load queued, whose result the first read takes,
// and is kept as its texels that are not clear; a download or photo is kept whole.
struct PngFileSource : PixelSource {
  PngFileSource(std::string fullPath, std::shared_ptr<ImageLoad> load)
      : path(std::move(fullPath)), first(std::move(load)), trimmed(first != nullptr) {}
  ~PngFileSource() override {
    if (first) first->cancel();  // the texture went before its pixels were needed
  }
  StoredTexels read() override {
    if (std::shared_ptr<ImageLoad> load = std::move(first)) {
      std::optional<StoredTexels> texels = load->take();
      return texels ? std::move(*texels) : StoredTexels{};
    }
    if (trimmed) {
      std::unique_ptr<PngRows> rows = PngRows::open(path);
      std::optional<StoredTexels> texels = rows ? rows->take() : std::nullopt;
      return texels ? std::move(*texels) : StoredTexels{};
    }
    std::optional<Image> image = loadPng(path);
    if (!image) return {};
    return StoredTexels{std::move(image->pixels), 0, 0, image->width, image->height, false};
  }
  std::string path;
  std::shared_ptr<ImageLoad> first;
  bool trimmed;
};

// Under the package root and not in the writable folder (which may lie inside it).
bool insidePackage(const std::string& fullPath) {
  const FileUtils* files = FileUtils::getInstance();
  const std::string& root = files->getDefaultResourceRootPath();
  const std::string writable = files->getWritablePath();
  return !root.empty() && fullPath.starts_with(root) && (writable.empty() || !fullPath.starts_with(writable));
}

// A package image whose header gives a drawable size: the texture has that size at once
// and its pixels follow from the load. Null when the header says otherwise, so the caller
// decodes here and reports what is wrong.
Texture2D* textureDecodedBehind(const std::string& full) {
  if (!insidePackage(full)) return nullptr;
  std::optional<PixelSize> size = readPngSize(full);
  if (!size || size->width <= 0 || size->height <= 0 || size->width > kMaxImageSide || size->height > kMaxImageSide)
    return nullptr;
  Texture2D* texture = Texture2D::createPending(size->width, size->height);
  texture->setPixelSource(std::make_shared<PngFileSource>(full, queueImageLoad(full)));
  return texture;
}

// Decoded at once and kept whole until the renderer lets the pixels go.
Texture2D* textureDecodedNow(const std::string& full) {
  std::optional<Image> image = loadPng(full);
  if (!image) return nullptr;
  Texture2D* texture = Texture2D::create(image->width, image->height, std::move(image->pixels));
  texture->setPixelSource(std::make_shared<PngFileSource>(full, nullptr));
  return texture;
}

}  // namespace

// Images of the package (checked by the asset tools) decode behind; others — downloads,
// photos — decode at once, so whether they decode is known on return.

Texture2D* TextureCache::addImage(const std::string& path) {
  // A resolved path is its own key. A short name is resolved first: looking it up
  // directly could match another folder's file of the same name.
  if (!path.empty() && path.front() == '/') {
    if (Texture2D* cached = getTextureForKey(path)) return cached;
  }
  std::string full = FileUtils::getInstance()->fullPathForFilename(path);
  if (full.empty()) {
    logWrite(LogLevel::Error, "assets", "image not found: %s", path.c_str());
    return nullptr;
  }
  if (Texture2D* cached = getTextureForKey(full)) return cached;
  Texture2D* texture = textureDecodedBehind(full);
  if (!texture) texture = textureDecodedNow(full);
  if (!texture) return nullptr;
  texture->setPath(full);
  addTexture(full, texture);
  return texture;
}

Sprite* Sprite::create(const std::string& imagePath) {
  Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(imagePath);
  return texture ? createWithTexture(texture) : nullptr;
}

void Sprite::setTexture(const std::string& imagePath) {
  // A missing image keeps the current one (addImage has logged it).
  if (Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(imagePath)) setTexture(texture);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage, Callback cb) {
  Sprite* normal = Sprite::create(normalImage);
  if (!normal) return nullptr;
  Sprite* selected = selectedImage.empty() ? nullptr : Sprite::create(selectedImage);
  return create(normal, selected, std::move(cb));
}

}  // namespace stage
