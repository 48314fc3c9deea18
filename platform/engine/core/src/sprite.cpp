// sprite.cpp: the textured node.
// Holds: Sprite creation from a texture (the image-path forms live in the assets
//        library), texture and texture rectangle, and the world-space quad it draws.
// Depends on: sprite.h, renderer.h, create.h.
#include "create.h"
#include "stage/renderer.h"
#include "stage/sprite.h"

namespace stage {

// Draws a rectangle of a texture as one quad in world space. Setting a texture selects its whole
// area, and setting the rectangle also sets the content size, so the quad's corners and its
// texture coordinates stem from the same rectangle. The sprite holds one reference to its texture
// until it is replaced or the sprite is destroyed.
Sprite::Sprite() { anchor_ = Vec2::ANCHOR_MIDDLE; }

Sprite* Sprite::create() { return finishCreate(new Sprite()); }

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  if (!texture) return nullptr;
  Sprite* s = create();
  if (s) s->setTexture(texture);
  return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rectInPixels) {
  Sprite* s = createWithTexture(texture);
  // Must follow setTexture, which resets the rectangle to the full texture.
  if (s) s->setTextureRect(rectInPixels);
  return s;
}

Sprite::~Sprite() {
  if (texture_) texture_->release();
}

void Sprite::setTexture(Texture2D* texture) {
  // Retaining first keeps the texture alive when the same one is set again and the sprite holds
  // its last reference.
  if (texture) texture->retain();
  if (texture_) texture_->release();
  texture_ = texture;
  setTextureRect(texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO);
}

void Sprite::setTextureRect(const Rect& rectInPixels) {
  textureRect_ = rectInPixels;
  setContentSize(rectInPixels.size);
}

Quad Sprite::makeQuad(const AffineTransform& toWorld) const {
  const float w = size_.width, h = size_.height;
  // The fallback to 1 avoids dividing by zero when there is no texture or it is empty.
  const float tw = texture_ && texture_->getPixelsWide() > 0 ? float(texture_->getPixelsWide()) : 1.0f;
  const float th = texture_ && texture_->getPixelsHigh() > 0 ? float(texture_->getPixelsHigh()) : 1.0f;
  float u0 = textureRect_.getMinX() / tw, u1 = textureRect_.getMaxX() / tw;
  // Texture rows count downwards while node y counts upwards, so the rectangle's minimum y belongs
  // to the top corners. A rectangle from y 32 to 64 in a texture 128 high gives vTop 0.25 and
  // vBottom 0.5.
  float vTop = textureRect_.getMinY() / th, vBottom = textureRect_.getMaxY() / th;
  if (flipX_) std::swap(u0, u1);
  if (flipY_) std::swap(vTop, vBottom);
  const uint8_t a = displayedOpacity_;
  const Color4B colour{uint8_t(displayedColor_.r * a / 255), uint8_t(displayedColor_.g * a / 255),
                       uint8_t(displayedColor_.b * a / 255), a};
  Quad q;
  q.bl = {toWorld.apply({0, 0}), colour, u0, vBottom};
  q.br = {toWorld.apply({w, 0}), colour, u1, vBottom};
  q.tl = {toWorld.apply({0, h}), colour, u0, vTop};
  q.tr = {toWorld.apply({w, h}), colour, u1, vTop};
  return q;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& toWorld) {
  if (!renderer || !texture_) return;
  const Quad q = makeQuad(toWorld);
  renderer->drawQuads(globalZ_, texture_, &q, 1, blend_, program_);
}

}  // namespace stage
