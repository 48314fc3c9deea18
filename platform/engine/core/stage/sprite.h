// sprite.h: a node that draws a texture (or a rectangle of one).
// Holds: Sprite — texture, texture rectangle in pixels, content size from the texture,
//        tint (colour) and opacity, flips.
// Depends on: node.h, texture.h, renderer.h.
#pragma once
#include <string>

#include "stage/node.h"
#include "stage/renderer.h"
#include "stage/texture.h"

namespace stage {

class Sprite : public Node {
 public:
  static Sprite* create();                               // empty, no texture
  static Sprite* create(const std::string& imagePath);   // null when the image is missing; defined in assets
  static Sprite* createWithTexture(Texture2D* texture);  // null when texture is null
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rectInPixels);
  ~Sprite() override;

  // Replaces the texture; the texture rectangle becomes the whole texture and the
  // content size follows it.
  virtual void setTexture(Texture2D* texture);
  void setTexture(const std::string& imagePath);  // defined in assets
  Texture2D* getTexture() const { return texture_; }
  // The part of the texture shown, in pixels (origin at the image's top-left);
  // the content size becomes the rectangle's size.
  void setTextureRect(const Rect& rectInPixels);
  const Rect& getTextureRect() const { return textureRect_; }
  void setFlippedX(bool f) { flipX_ = f; }
  void setFlippedY(bool f) { flipY_ = f; }
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }

  // The quad of this sprite in world space with its displayed colour and opacity.
  Quad makeQuad(const AffineTransform& toWorld) const;
  void draw(Renderer* renderer, const AffineTransform& toWorld) override;

 protected:
  Sprite();
  Texture2D* texture_ = nullptr;
  Rect textureRect_;
  bool flipX_ = false, flipY_ = false;
};

}  // namespace stage
