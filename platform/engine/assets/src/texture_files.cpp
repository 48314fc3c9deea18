// texture_files.cpp: the core's operations that need files — TextureCache::addImage and
// the image-path forms of Sprite::create, Sprite::setTexture and MenuItemImage::create.
// Depends on: decode_workers.h, stage/file_utils.h, stage/image.h, stage/texture.h,
//        stage/sprite.h, stage/menu.h, stage/log.h.
#include "decode_workers.h"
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
// them go. A package image starts with a decode queued for the workers, whose result
// the first read takes (decoding it here if no worker has reached it yet).
struct PngFileSource : PixelSource {
  PngFileSource(std::string fullPath, std::shared_ptr<DecodeJob> job) : path(std::move(fullPath)), first(std::move(job)) {}
  ~PngFileSource() override {
    if (first) first->cancel();  // the texture went before its pixels were needed
  }
  std::vector<uint8_t> read() override {
    std::optional<Image> image = first && !first->taken() ? first->take() : loadPng(path);
    first.reset();
    return image ? std::move(image->pixels) : std::vector<uint8_t>();
  }
  std::string path;
  std::shared_ptr<DecodeJob> first;
};

// Under the package root and not in the writable folder (which may lie inside it).
bool insidePackage(const std::string& fullPath) {
  const FileUtils* files = FileUtils::getInstance();
  const std::string& root = files->getDefaultResourceRootPath();
  const std::string writable = files->getWritablePath();
  return !root.empty() && fullPath.starts_with(root) && (writable.empty() || !fullPath.starts_with(writable));
}

// A package image whose header gives a drawable size: the texture has that size at once
// and its pixels follow from the workers. Null when the header says otherwise, so the
// caller decodes here and reports what is wrong.
Texture2D* textureDecodedBehind(const std::string& full) {
  if (!insidePackage(full)) return nullptr;
  std::optional<PixelSize> size = readPngSize(full);
  if (!size || size->width <= 0 || size->height <= 0 || size->width > kMaxImageSide || size->height > kMaxImageSide)
    return nullptr;
  Texture2D* texture = Texture2D::createPending(size->width, size->height);
  texture->setPixelSource(std::make_shared<PngFileSource>(full, queueDecode(full)));
  return texture;
}

Texture2D* textureDecodedNow(const std::string& full) {
  std::optional<Image> image = loadPng(full);
  if (!image) return nullptr;
  Texture2D* texture = Texture2D::create(image->width, image->height, std::move(image->pixels));
  texture->setPixelSource(std::make_shared<PngFileSource>(full, nullptr));
  return texture;
}

}  // namespace

// Images of the package (checked by the asset tools) decode on the workers; others —
// downloads, photos — decode at once, so whether they decode is known on return.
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
