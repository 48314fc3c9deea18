// texture_files.cpp: the core's operations that need files — TextureCache::addImage and
// the image-path forms of Sprite::create, Sprite::setTexture and MenuItemImage::create.
// Depends on: stage/file_utils.h, stage/image.h, stage/texture.h, stage/sprite.h,
//        stage/menu.h, stage/log.h.
#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/image.h"
#include "stage/log.h"
#include "stage/menu.h"
#include "stage/sprite.h"
#include "stage/texture.h"

namespace stage {

namespace {

// A package or downloaded image file, decoded again whenever its pixels are asked for
// after the renderer let them go.
struct PngFileSource : PixelSource {
  explicit PngFileSource(std::string fullPath) : path(std::move(fullPath)) {}
  std::vector<uint8_t> read() override {
    std::optional<Image> image = loadPng(path);
    return image ? std::move(image->pixels) : std::vector<uint8_t>();
  }
  std::string path;
};

}  // namespace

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
  std::optional<Image> image = loadPng(full);
  if (!image) return nullptr;
  Texture2D* texture = Texture2D::create(image->width, image->height, std::move(image->pixels));
  texture->setPath(full);
  texture->setPixelSource(std::make_shared<PngFileSource>(full));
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
