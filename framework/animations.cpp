// animations.cpp: scene touch, hand-over and the animation helpers of the base chain.
// Depends on: framework/animations.h, framework/pixel_collision.h, framework/settings_keys.h,
//        framework/game_log.h, stage core (actions, director, sprite, shader, texture),
//        stage_assets (FileUtils, FrameAnimation).
#include "framework/animations.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

#include "framework/game_log.h"
#include "framework/pixel_collision.h"
#include "framework/settings_keys.h"
#include "stage/action.h"
#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/frame_animation.h"
#include "stage/shader.h"
#include "stage/sprite.h"
#include "stage/texture.h"

using stage::Vec2;

namespace {

// The window in design points, truncated to integers.
int windowWidth() { return static_cast<int>(stage::Director::getInstance()->getWinSize().width); }
int windowHeight() { return static_cast<int>(stage::Director::getInstance()->getWinSize().height); }

Vec2 centreOf(const stage::Rect& r) { return {r.getMidX(), r.getMidY()}; }

// The hop every sparkle makes before it moves on: grow and turn, shrink, rest.
stage::Sequence* sparkleHop(std::function<void()> next) {
  // One hop lasts 0.6 s: three steps of 0.2 s, then `next`. By then the sparkle is at scale 0, so
  // the callers can move it without a visible jump, and the absolute ScaleTo grows it again from
  // there.
  return stage::Sequence::create(
      stage::Spawn::create(stage::ScaleTo::create(0.2f, 1.1f), stage::RotateBy::create(0.2f, 180.0f)),
      stage::ScaleTo::create(0.2f, 0.0f), stage::DelayTime::create(0.2f), stage::CallFunc::create(std::move(next)));
}

// The blur program for a node, or null (logged) when the shader file is missing.
stage::ShaderProgram* makeBlurProgram(stage::Node* node) {
  std::optional<std::string> fragment = stage::FileUtils::getInstance()->getStringFromFile(Animations::kBlurShaderFile);
  if (!fragment) {
    gameLog("blur shader %s missing: node left as it is", Animations::kBlurShaderFile);
    return nullptr;
  }
  stage::ShaderProgram* program = stage::ShaderProgram::create(stage::ShaderProgram::standardVertexSource(), *fragment);
  const stage::Size& size = node->getContentSize();
  // The size is read once, here; a node resized later needs its resolution set again.
  program->setUniform("resolution", Vec2(size.width, size.height));
  program->setUniform("blurRadius", 1.0f);
  program->setUniform("sampleNum", 7.0f);
  node->setShaderProgram(program);
  return program;
}

}  // namespace

Animations::Animations() {
  // The flag is global, so building a screen also turns touch back on for one that is still
  // showing.
  settings::touchState.set(true);
  pixelCollision_ = PixelCollision::getInstance();
}

Animations::~Animations() = default;

// --- scene touch -----------------------------------------------------------------------

void Animations::enableSceneTouch() { settings::touchState.set(true); }
void Animations::disableSceneTouch() { settings::touchState.set(false); }
bool Animations::isSceneTouchEnable() { return settings::touchState.get(); }

// --- hand-over ---------------------------------------------------------------------------

void Animations::runScene(stage::Scene* next) {
  // With a null `next` the running screen simply stays on stage.
  if (!next) {
    gameLog("hand-over skipped: the next screen could not be built");
    return;
  }
  stage::Director::getInstance()->replaceScene(stage::TransitionFade::create(kFadeSeconds, next));
}

void Animations::runWithInterScene(stage::Scene* next) { runScene(next); }

// --- helpers the screens use ----------------------------------------------------------------

void Animations::scaleUpDown(stage::Node* node, float duration, float firstScale, float secondScale) {
  // The cycle is 4 x duration, so 0.5 gives 2 s. The easing bends time across the whole cycle, so
  // the single waits and scalings do not each last exactly `duration`.
  auto* pulse = stage::Sequence::create(stage::DelayTime::create(duration), stage::ScaleTo::create(duration, firstScale),
                                        stage::DelayTime::create(duration), stage::ScaleTo::create(duration, secondScale));
  node->runAction(stage::RepeatForever::create(stage::EaseBounceInOut(pulse)));
}

void Animations::shakeNodeEase(stage::Node* node, float offsetX, float offsetY, float duration) {
  // The two moves cancel out, so the node does not drift from loop to loop. Stopping the action
  // halfway leaves it displaced, and reSetNode does not restore the position.
  auto* shake = stage::Sequence::create(stage::MoveBy::create(duration, Vec2(offsetX, offsetY)),
                                        stage::MoveBy::create(duration, Vec2(-offsetX, -offsetY)));
  node->runAction(stage::RepeatForever::create(stage::EaseExponentialInOut(shake)));
}

void Animations::shakeNode(stage::Node* node, float offsetX, float offsetY, float duration) {
  auto* shake = stage::Sequence::create(stage::MoveBy::create(duration, Vec2(offsetX, offsetY)),
                                        stage::MoveBy::create(duration, Vec2(-offsetX, -offsetY)));
  node->runAction(stage::RepeatForever::create(shake));
}

void Animations::playAnimation(stage::Sprite* sprite, int frameCount, const std::string& prefix, float delayPerFrame,
                               int repeatCount, bool reverse) {
  stage::Animation* animation = stage::FrameAnimation::create(prefix, frameCount, delayPerFrame, reverse);
  if (!animation) return;  // every frame is missing; the loader has named them
  // With 10 frames present, 0.05 s each and a repeatCount of 3, this runs for 1.5 s.
  sprite->runAction(stage::Repeat::create(stage::Animate::create(animation), static_cast<unsigned>(repeatCount)));
}

// --- further helpers -------------------------------------------------------------------------

void Animations::shakeNodeRandom(stage::Node* node, float offsetX, float offsetY, float duration) {
  // One loop takes 2 x duration + 3 s, with the same offset each time.
  node->runAction(stage::RepeatForever::create(
      stage::Sequence::create(stage::MoveBy::create(duration, Vec2(offsetX, offsetY)),
                              stage::MoveBy::create(duration, Vec2(-offsetX, -offsetY)), stage::DelayTime::create(3.0f))));
}

void Animations::reSetNode(stage::Node* node) {
  // Must come before the tint, which is itself an action and would be stopped too. Position,
  // rotation and opacity are left as they were.
  node->stopAllActions();
  node->runAction(stage::TintTo::create(0.0f, 255, 255, 255));
  node->setScale(1.0f);
}

void Animations::eyeBlink(stage::Node* node, float pause) {
  node->runAction(stage::RepeatForever::create(stage::Sequence::create(stage::FadeIn::create(0.05f), stage::DelayTime::create(pause),
                                                                       stage::FadeOut::create(0.05f), stage::DelayTime::create(5.0f))));
}

void Animations::removeNodeFromScreen(stage::Node* node, float delay) {
  node->stopAllActions();
  // The node is not detached from its parent: it ends up parked off the screen at zero opacity.
  // Showing it again takes both a new position and a new opacity.
  node->runAction(stage::Sequence::create(
      stage::DelayTime::create(delay),
      stage::Spawn::create(stage::MoveBy::create(0.5f, Vec2(500, 0)), stage::FadeOut::create(0.5f)),
      stage::Place::create(Vec2(-1000, 960))));
}

void Animations::changeTexture(stage::Sprite* sprite, const std::string& imagePath) { sprite->setTexture(imagePath); }

bool Animations::checkCollosion(stage::Node* a, stage::Node* b) {
  // Nothing is mapped between the parents' spaces, so the answer is meaningful for nodes whose
  // parents share one coordinate space.
  return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

stage::Rect Animations::getChildRect(stage::Node* parent, stage::Node* child) {
  stage::Rect box = child->getBoundingBox();
  // If the parent's transform is a plain shift of (100, 50), a child box at (10, 20) comes back at
  // (110, 70).
  box.origin = parent->getNodeToParentTransform().apply(box.origin);
  return box;
}

int Animations::getQuardent(const Vec2& p, const Vec2& q) {
  if (p.x < q.x && p.y < q.y) return 1;
  if (p.x > q.x && p.y < q.y) return 2;
  if (p.x > q.x && p.y > q.y) return 3;
  if (p.x < q.x && p.y > q.y) return 4;
  return 0;
}

void Animations::iMover(float factor, stage::Node* node, const Vec2& base, const Vec2& target) {
  // A move still running would overwrite the position set below.
  node->stopAllActions();
  const Vec2 w = node->convertToWorldSpace(node->getPosition());
  const int quadrant = getQuardent(w, target);
  const float spanX = 960.0f - w.x, spanY = 640.0f - w.y;
  if (quadrant != 0 && spanX != 0 && spanY != 0) {
    // The step is the distance to the target as a share of the distance to the right or top edge.
    // With factor 10, w (480, 320) and target (720, 480), x gains 10 * 240 / 480 = 5 and y gains
    // 10 * 160 / 320 = 5.
    node->setPosition(base.x + factor * (target.x - w.x) / spanX, base.y + factor * (target.y - w.y) / spanY);
  } else {
    node->setPosition(w);  // on the same axis as the target, or on the right or top edge
  }
  gameLog("%d", quadrant);
}

float Animations::getAngle(const Vec2& p) {
  // The halves are integer divisions, so a width of 961 gives a centre x of 480.
  const float cx = static_cast<float>(windowWidth() / 2), cy = static_cast<float>(windowHeight() / 2);
  if (p.x == cx || p.y == cy) return 0.0f;  // on an axis through the centre: no direction
  // `a` lies between 90 and 180. The cases below turn it into an angle counter-clockwise from
  // straight up, not reduced to 0..360: around a centre of (480, 320), (580, 420) gives 315, (380,
  // 420) gives 405 (that is, 45), (380, 220) gives 135 and (580, 220) gives -135 (that is, 225).
  const float a = std::fabs(std::atan((p.y - cy) / (p.x - cx))) * 180.0f / std::numbers::pi_v<float> + 90.0f;
  if (p.x > cx && p.y > cy) return a + 180.0f;
  if (p.x < cx && p.y > cy) return (360.0f - a) + 180.0f;
  if (p.x < cx && p.y < cy) return a;
  return -a;  // right of and below the centre
}

bool Animations::isPixelTransparentAtLocation(const Vec2& point, stage::Sprite* sprite) {
  return !PixelCollision::getInstance()->collidesWithPoint(sprite, point);
}

Vec2 Animations::randomPoint(stage::Sprite* sprite) {
  const int w = static_cast<int>(sprite->getContentSize().width);
  const int h = static_cast<int>(sprite->getContentSize().height);
  const stage::Rect box = sprite->getBoundingBox();
  // Keeps the divisors w - 5 and h - 5 below positive; at exactly 5 the remainder would divide by
  // zero.
  if (w <= 5 || h <= 5) {
    gameLog("randomPoint: sprite of %d x %d is too small to pick from; using its centre", w, h);
    return centreOf(box);
  }
  // The limit keeps a sprite with few or no opaque pixels from looping forever inside a frame.
  for (int draw = 0; draw < kRandomPointDraws; ++draw) {
    // Separate statements fix the order of the two draws; as arguments of one call their order
    // could vary.
    const long r1 = lrand48();
    const long r2 = lrand48();
    // For an unscaled sprite 100 wide, r1 % 95 is 0..94, so x lies 3..97 from the left edge.
    const Vec2 p(box.origin.x + 3 + static_cast<float>(r1 % (w - 5)), box.origin.y + 3 + static_cast<float>(r2 % (h - 5)));
    if (!isPixelTransparentAtLocation(p, sprite)) return p;
  }
  gameLog("randomPoint: no opaque pixel found in %d draws; using the sprite's centre", kRandomPointDraws);
  return centreOf(box);
}

void Animations::randomSparkle(stage::Sprite* sparkle) {
  const long r1 = lrand48();
  const long r2 = lrand48();
  // In a 960 x 640 window x falls in 50..909 and y in 75..614. Both window sides must be larger
  // than 100 for the remainders to work.
  sparkle->setPosition(static_cast<float>(r1 % (windowWidth() - 100) + 50), static_cast<float>(r2 % (windowHeight() - 100) + 75));
  // Each hop starts the next one, because a repeated action would keep the same position. Stopping
  // the sparkle's actions ends the chain. The callback uses `this`, so the screen must outlive
  // those actions.
  sparkle->runAction(sparkleHop([this, sparkle] { randomSparkle(sparkle); }));
}

void Animations::randomSparkleOnSprite(stage::Sprite* sparkle, stage::Sprite* target) {
  sparkle->setPosition(randomPoint(target));
  // The target may go away while the sparkle is still hopping. The chain then ends and the sparkle
  // stays at scale 0.
  stage::WeakRef<stage::Sprite> weakTarget(target);
  sparkle->runAction(sparkleHop([this, sparkle, weakTarget] {
    if (stage::Sprite* alive = weakTarget.get()) randomSparkleOnSprite(sparkle, alive);
  }));
}

void Animations::playRandomExpression(stage::Node* layer) {
  const float wait = static_cast<float>(lrand48() % 2);
  layer->runAction(stage::Sequence::create(stage::DelayTime::create(wait), stage::CallFunc::create([this] {
    // The file is picked before the one-in-three test, so a full run takes three random numbers
    // whether or not a sound plays.
    const std::string path = "sounds/ex_" + std::to_string(lrand48() % 4) + ".mp3";
    if (lrand48() % 3 == 0) expressionMusic_.playEffect(path, false);
  })));
}

void Animations::initGLProgram(stage::Node* node) { makeBlurProgram(node); }

void Animations::makeNodeBlur(stage::Node* node, float /*radius*/) {
  // Replaces the radius of 1 that makeBlurProgram has just set; without the shader file the node
  // stays unblurred.
  if (stage::ShaderProgram* program = makeBlurProgram(node)) program->setUniform("blurRadius", 10.0f);
}
