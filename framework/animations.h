// animations.h: the second link of every screen's base chain.
// Holds: Animations (on loadBanner) — the scene-touch flag (stored "touchState"), the
//        hand-over to the next screen (runScene / runWithInterScene: a 0.5 s fade through
//        black), and the animation helpers every screen may use: pulses, shakes, frame
//        animations, blinks, sparkles, random expressions, blur, and small geometry
//        (getQuardent, getAngle, iMover, getChildRect, checkCollosion, randomPoint).
// Construction stores "touchState" = true and takes the PixelCollision singleton, so a
// new screen always starts with touch enabled. Random draws use lrand48.
// Depends on: ads/load_banner.h, framework/music.h, framework/pixel_collision.h,
//        stage core (actions, sprite, director, shader), stage_assets (FileUtils).
#pragma once
#include <string>

#include "ads/load_banner.h"
#include "framework/music.h"
#include "stage/types.h"

namespace stage {
class Scene;
class Sprite;
}  // namespace stage
class PixelCollision;

class Animations : public loadBanner {
 public:
  ~Animations() override;

  // --- scene touch (global, kept in the store) ---------------------------------------
  static void enableSceneTouch();
  static void disableSceneTouch();
  static bool isSceneTouchEnable();  // true when the key is missing

  // --- hand-over: both replace the running scene through a 0.5 s fade ------------------
  void runScene(stage::Scene* next);
  void runWithInterScene(stage::Scene* next);
  static constexpr float kFadeSeconds = 0.5f;

  // --- helpers the screens use -----------------------------------------------------------
  // Forever, eased bounce-in-out as a whole: [wait d; scale to a in d; wait d; scale to b in d].
  void scaleUpDown(stage::Node* node, float duration, float firstScale, float secondScale);
  // Forever, eased exponential-in-out as a whole: [move by (x, y) in d; move back in d].
  void shakeNodeEase(stage::Node* node, float offsetX, float offsetY, float duration = 0.5f);
  // Forever, no easing: [move by (x, y) in d; move back in d].
  void shakeNode(stage::Node* node, float offsetX, float offsetY, float duration);
  // Frames "<prefix><i>.png", i = 0 … n−1 (or n−1 … 0 when reversed), delayPerFrame each,
  // repeated `repeatCount` times taken unsigned (−1: 4294967295 times).
  void playAnimation(stage::Sprite* sprite, int frameCount, const std::string& prefix,
                     float delayPerFrame, int repeatCount, bool reverse);

  // --- further helpers of the base ---------------------------------------------------------
  // Forever: [move by (x, y) in d; move back in d; wait 3].
  void shakeNodeRandom(stage::Node* node, float offsetX, float offsetY, float duration);
  // Stops the node's actions, tints it white at once, scale 1.
  void reSetNode(stage::Node* node);
  // Forever: [fade in 0.05; wait pause; fade out 0.05; wait 5].
  void eyeBlink(stage::Node* node, float pause);
  // Stops the node's actions; [wait delay; move by (500, 0) with a fade out, 0.5 each;
  // jump to (−1000, 960)].
  void removeNodeFromScreen(stage::Node* node, float delay);
  void changeTexture(stage::Sprite* sprite, const std::string& imagePath);
  // Whether the two bounding boxes (in their parents' spaces) intersect.
  bool checkCollosion(stage::Node* a, stage::Node* b);
  // The child's bounding box with its origin mapped through the parent's node-to-parent
  // transform; the size is kept.
  stage::Rect getChildRect(stage::Node* parent, stage::Node* child);
  // 1 … 4 by where p lies from q (1 left-below, 2 right-below, 3 right-above,
  // 4 left-above); 0 when they share an x or a y.
  static int getQuardent(const stage::Vec2& p, const stage::Vec2& q);
  // Moves the node from `base` towards `target` by `factor`. When the quadrant is 0, or the
  // node sits on the right or top edge of the design space (where the step would divide
  // by zero), the node is put at its own world point instead.
  void iMover(float factor, stage::Node* node, const stage::Vec2& base, const stage::Vec2& target);
  // Angle in degrees of p around the window centre; 0 on either axis through the centre.
  static float getAngle(const stage::Vec2& p);
  bool isPixelTransparentAtLocation(const stage::Vec2& point, stage::Sprite* sprite);
  // A random point on an opaque pixel of the sprite (in its parent's space). Sprites of 5
  // points or less in a direction, and sprites with no opaque pixel found within
  // kRandomPointDraws draws, give the centre of the bounding box.
  stage::Vec2 randomPoint(stage::Sprite* sprite);
  static constexpr int kRandomPointDraws = 64;
  // Hops the sparkle to random places of the window, forever.
  void randomSparkle(stage::Sprite* sparkle);
  // Hops the sparkle to random opaque points of the target, forever.
  void randomSparkleOnSprite(stage::Sprite* sparkle, stage::Sprite* target);
  // Runs on `layer`: [wait 0 or 1 s; one time in three play "sounds/ex_<0..3>.mp3"].
  void playRandomExpression(stage::Node* layer);
  // Standard vertex shader with "Shaders/Blur.fsh"; resolution, blurRadius 1, sampleNum 7.
  void initGLProgram(stage::Node* node);
  // initGLProgram, then blurRadius 10 (the radius argument is not used).
  void makeNodeBlur(stage::Node* node, float radius);

  PixelCollision* getPixelCollision() const { return pixelCollision_; }
  static constexpr const char* kBlurShaderFile = "Shaders/Blur.fsh";

 protected:
  Animations();

 private:
  Music expressionMusic_;                     // plays playRandomExpression's sounds only
  PixelCollision* pixelCollision_ = nullptr;  // the singleton
};
