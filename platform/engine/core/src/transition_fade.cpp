// transition_fade.cpp: the fade through a colour between two scenes.
// Holds: TransitionFade — progress and cover opacity, the start and finish notifications
//        of both scenes, drawing (the outgoing scene for the first half, the incoming one
//        for the second, under a full-screen quad of the cover colour), and the outgoing
//        scene's pictures let go at the middle, before the incoming one is first drawn,
//        and the hold there, black, while the director's end-of-frame work is left (the
//        incoming scene's pictures decoded, then uploaded in the frames' time left).
// Depends on: director.h, renderer.h, action_timing.h, create.h, log.h.
#include <algorithm>
#include <cmath>
#include <set>

#include "action_timing.h"
#include "create.h"
#include "stage/director.h"
#include "stage/log.h"
#include "stage/draw.h"
#include "stage/renderer.h"
#include "stage/sprite.h"

namespace stage {
namespace {

// Above anything a scene draws.
constexpr float kCoverGlobalZ = 1e30f;

Texture2D* whitePixel() {
  static Texture2D* white = [] {
    Texture2D* t = Texture2D::createSolid(1, 1, Color4B{255, 255, 255, 255});
    t->retain();
    return t;
  }();
  return white;
}

// The textures a tree's sprites show (progress timers' included).
void collectTextures(const Node* node, std::set<Texture2D*>& into) {
  const Sprite* sprite = dynamic_cast<const Sprite*>(node);
  if (const auto* timer = dynamic_cast<const ProgressTimer*>(node)) sprite = timer->getSprite();
  if (sprite && sprite->getTexture()) into.insert(sprite->getTexture());
  for (const Node* child : node->getChildren()) collectTextures(child, into);
}

// Past the middle the outgoing scene is not drawn again: the GPU copies of the pictures it
// alone shows (those that can be read again) go before the incoming scene's are uploaded,
// so the two screens' pictures are never held at once.
void letOutgoingPicturesGo(const Scene* out, const Scene* in) {
  std::set<Texture2D*> going, staying;
  collectTextures(out, going);
  collectTextures(in, staying);
  for (Texture2D* texture : going)
    if (!staying.count(texture)) texture->releaseReloadableCopies();
}

}  // namespace

TransitionFade* TransitionFade::create(float duration, Scene* incoming, const Color3B& colour) {
  if (!incoming) {
    STAGE_WARN("TransitionFade: no incoming scene");
    return nullptr;
  }
  auto* t = new TransitionFade();
  incoming->retain();
  t->in_ = incoming;
  t->duration_ = std::max(0.0f, duration);
  t->colour_ = colour;
  return finishCreate(t);
}

TransitionFade::~TransitionFade() {
  if (in_) in_->release();
  if (out_) out_->release();
}

float TransitionFade::getProgress() const {
  if (duration_ <= 0) return 1;
  return std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
}

uint8_t TransitionFade::getCoverOpacity() const {
  if (held_) return 255;
  const float p = getProgress();
  const float cover = p < 0.5f ? p * 2 : (1 - p) * 2;
  return uint8_t(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255));
}

void TransitionFade::start(Scene* outgoing) {
  elapsed_ = 0;
  if (outgoing) outgoing->retain();
  if (out_) out_->release();
  out_ = outgoing;
  if (out_) out_->onExitTransitionDidStart();
  in_->onEnter();
}

bool TransitionFade::advance(float dt) {
  const Director* director = Director::getInstance();
  if (held_) {
    // Black at the middle, neither scene drawn, while the director's end-of-frame work
    // (the incoming scene's pictures) is left; then time goes on from where it stopped.
    heldFor_ += dt;
    if (director->handOverWaitsForEndOfFrameWork() && heldFor_ < kMaxHold - kActionTimeSlack) return false;
    held_ = false;
  }
  const bool firstHalf = getProgress() < 0.5f;
  elapsed_ += dt;
  if (firstHalf && getProgress() >= 0.5f) {
    if (out_) letOutgoingPicturesGo(out_, in_);
    held_ = director->handOverWaits();  // this frame's end uploads what is decoded
    heldFor_ = 0;
  }
  return double(elapsed_) >= double(duration_) - kActionTimeSlack;
}

bool TransitionFade::prepareIncoming(Renderer& renderer, double until) {
  if (!held_) return false;
  std::set<Texture2D*> textures;
  collectTextures(in_, textures);
  size_t bytes = 0;
  for (Texture2D* texture : textures) {
    const double now = steadySeconds();
    if (now >= until || bytes >= kUploadBytesPerFrame) return true;
    bytes += renderer.prepareTexture(*texture);  // nothing to do once uploaded
  }
  return false;
}

void TransitionFade::finish() {
  if (Scene* out = out_) {
    out_ = nullptr;
    out->onExit();
    out->cleanup();
    out->release();
  }
  in_->onEnterTransitionDidFinish();
}

void TransitionFade::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
  if (!renderer) return;
  Scene* shown = held_ ? nullptr : getProgress() < 0.5f ? out_ : in_;
  if (shown) shown->visit(renderer, parentToWorld, parentOpacity);
  const uint8_t a = getCoverOpacity();
  if (a == 0) return;
  const Size win = Director::getInstance()->getWinSize();
  const Color4B c{uint8_t(colour_.r * a / 255), uint8_t(colour_.g * a / 255), uint8_t(colour_.b * a / 255), a};
  Quad q;
  q.bl = {parentToWorld.apply({0, 0}), c, 0, 1};
  q.br = {parentToWorld.apply({win.width, 0}), c, 1, 1};
  q.tl = {parentToWorld.apply({0, win.height}), c, 0, 0};
  q.tr = {parentToWorld.apply({win.width, win.height}), c, 1, 0};
  renderer->drawQuads(kCoverGlobalZ, whitePixel(), &q, 1, BlendFunc::ALPHA_PREMULTIPLIED, nullptr);
}

}  // namespace stage
