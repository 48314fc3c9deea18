// frame_setup.cpp: the set-up hook of the three frame variants, the physics edge, the
// listeners, and the node look-ups every scene uses.
// Depends on: scenes/frame/mini_game_frame.h, menus/exit_menu.h, framework/settings_keys.h,
//        framework/black_cover.h, framework/game_log.h, framework/node_path.h,
//        framework/screen_listeners.h,
//        stage core (director, events, scene, sprite), stage_assets (scene files,
//        timelines, particles).

#include "framework/black_cover.h"
#include "framework/game_log.h"
#include "framework/node_path.h"
#include "framework/screen_listeners.h"
#include "framework/settings_keys.h"
#include "menus/exit_menu.h"
#include "scenes/frame/mini_game_frame.h"
#include "stage/director.h"
#include "stage/event.h"
#include "stage/particles.h"
#include "stage/scene.h"
#include "stage/scene_file.h"
#include "stage/sprite.h"
#include "stage/timeline.h"

namespace {

constexpr const char* kCameraImage = "camera.png";
constexpr const char* kCaptureImage = "capture.png";
constexpr const char* kPhotoFrameImage = "frame.png";
constexpr const char* kHandImage = "hand-XS.png";
constexpr const char* kArrowImage = "arrow.png";
constexpr const char* kHomeImage = "home.png";
constexpr const char* kNextImage = "next.png";
// A node name that setUpCodeBuiltFrame looks up in the scene file, not an image file like the
// names above.
constexpr const char* kCodeBuiltHand = "handNew1";
// The scene-file frame's hand pointer, named so that scenarios and tests find it.
constexpr const char* kHandPointerName = "handPointer";

stage::Director* director() { return stage::Director::getInstance(); }

// A sprite of the image, or an empty sprite when the image is missing (the loader has
// already named the file), so the frame never holds null.
stage::Sprite* spriteOf(const char* image) {
  stage::Sprite* sprite = stage::Sprite::create(image);
  return sprite ? sprite : stage::Sprite::create();
}

// A sprite built in code with a name, so that scenarios and tests find it (the code-built
// buttons are named like the scene files' "home" and "next").
stage::Sprite* namedSpriteOf(const char* image, const char* name) {
  stage::Sprite* button = spriteOf(image);
  button->setName(name);
  return button;
}

// A missing file gives an empty system instead of null, so attachStopped and restartStarBurst can
// use the result without a check.
stage::ParticleSystem* particlesOf(const char* file) {
  stage::ParticleSystem* particles = stage::ParticleSystem::create(file);
  return particles ? particles : stage::ParticleSystem::createEmpty();
}

// What a look-up gives for a missing name: `standIn`, named by the path, hidden, in `root`.
template <class T>
T* addStandIn(stage::Node* root, T* standIn, const std::string& path) {
  standIn->setName(path);
  standIn->setVisible(false);
  root->addChild(standIn);
  return standIn;
}

}  // namespace

MiniGameFrame::~MiniGameFrame() = default;

bool MiniGameFrame::init(stage::PhysicsWorld* world) { return setUp(world); }

// With no world, setPhyWorld still builds the edge node and its body but adds the body to no
// world.
bool MiniGameFrame::init() { return setUp(nullptr); }

// Everything a scene needs before it enters the stage is built here. The steps are reset before
// the variant's set-up, so setUpScene finds them in their starting state and may change them. A
// false result from the base class or the variant makes init fail.
bool MiniGameFrame::setUp(stage::PhysicsWorld* world) {
  if (!loadAd::init()) return false;
  // Emptied before this scene loads its own images; done later, it would drop them from the cache
  // again.
  director()->getTextureCache()->removeAllTextures();
  resetSteps();
  switch (row().frame) {
    case FrameVariant::SceneFile: return setUpSceneFileFrame(world);
    case FrameVariant::CodeBuilt: return setUpCodeBuiltFrame(world);
    case FrameVariant::DressUp: return setUpDressUpFrame();
  }
  return false;
}

// Builds the nodes but leaves root_, the particles and the hand unattached; enterSceneFileFrame
// adds them. setUpScene therefore works on a root_ that is not yet a child of the layer.
bool MiniGameFrame::setUpSceneFileFrame(stage::PhysicsWorld* world) {
  const MiniGameRow& r = row();
  addChild(buildBlackCover(), kCoverZ);
  setPhyWorld(world);
  registerListeners(true);
  addSoundButton(r.soundButton, this);
  starBurst_.reset(particlesOf("particles/explosion.plist"));
  sparkle_.reset(particlesOf("particles/tinyExp.plist"));
  loadSceneFile();
  // sceneNode searches root_, so loadSceneFile has to come first.
  home_.reset(sceneNode("home"));
  // Without a next scene next_ stays empty, which is why finale tests it before scaling.
  if (r.nextScene) next_.reset(sceneNode("next"));
  // Runs before the camera, the photo frame, the indication, the hand and the arrow exist. A
  // scene's setUpScene must not use them; onIntro, which comes after the transition, may.
  setUpScene();
  buildCameraAndPhotoFrame();
  loadIndication();
  hand_.reset(namedSpriteOf(kHandImage, kHandPointerName));
  arrow_.reset(spriteOf(kArrowImage));
  return true;
}

bool MiniGameFrame::setUpCodeBuiltFrame(stage::PhysicsWorld* world) {
  const MiniGameRow& r = row();
  settings::colorVal.set(0);
  setPhyWorld(world);
  registerListeners(true);
  addSoundButton(r.soundButton, this);
  starBurst_.reset(particlesOf("particles/explosion.plist"));
  sparkle_.reset(particlesOf("particles/tinyExp.plist"));
  home_.reset(namedSpriteOf(kHomeImage, "home"));
  next_.reset(namedSpriteOf(kNextImage, "next"));
  loadSceneFile();
  hand_.reset(sceneNode(kCodeBuiltHand));
  // The hand and both buttons are ready for the scene's set-up, but moveParticle_ and the exit
  // menu are made only afterwards.
  setUpScene();
  setSceneScale(this);
  moveParticle_.reset(particlesOf("particles/moveParticle.plist"));
  createExitMenu();
  return true;
}

// This variant has no physics: it takes no world, builds no edge and listens for no contacts.
// Unlike the other two it attaches root_ during set-up, so enterDressUpFrame adds only what lies
// around it.
bool MiniGameFrame::setUpDressUpFrame() {
  const MiniGameRow& r = row();
  settings::handOnScene.set(2);
  registerListeners(false);
  addChild(buildBlackCover(), kCoverZ);
  starBurst_.reset(particlesOf("particles/explosion_1.plist"));
  sparkle_.reset(particlesOf("particles/tinyExp2.plist"));
  moveParticle_.reset(particlesOf("particles/moveParticle.plist"));
  pieceBurst_.reset(particlesOf("particles/explosionNew.plist"));
  loadSceneFile();
  root_->setPosition(0, 0);
  addChild(root_.get(), kRootZ);
  home_.reset(namedSpriteOf(kHomeImage, "home"));
  next_.reset(namedSpriteOf(kNextImage, "next"));
  cameraSprite_.reset(namedSpriteOf(kCaptureImage, "capture"));
  // Set before setUpScene, so a dress-up scene can already reach camera_ there, which a scene-file
  // scene cannot.
  camera_ = cameraSprite_.get();
  camera_->setPosition(r.cameraPosition);
  setUpScene();
  setSceneScale(this);
  loadInterAd(this, nullptr);
  return true;
}

void MiniGameFrame::setPhyWorld(stage::PhysicsWorld* world) {
  world_ = world;
  const stage::Size visible = director()->getVisibleSize();
  stage::PhysicsBody* body = stage::PhysicsBody::createEdgeBox(visible, 0.1f, 0.5f, 0.5f, 3.0f);
  edgeNode_ = stage::Node::create();
  // The edge box is centred on its node, so the node goes to the middle of the visible area. With
  // 960 x 640 visible it sits at (480, 320) and the edges run along 0 to 960 and 0 to 640.
  edgeNode_->setPosition(visible.width * 0.5f, visible.height * 0.5f);
  stage::setPhysicsBody(edgeNode_, body);
  // The layer is not in its scene yet, so the body joins the world by hand.
  if (world_) world_->addBody(body);
  addChild(edgeNode_);
}

// Also called from onScreenShot, which removes all listeners before building the snapshot screen
// and needs them back if that screen cannot be made.
void MiniGameFrame::registerListeners(bool withContacts) {
  if (withContacts) {
    auto* contacts = stage::EventListenerPhysicsContact::create();
    contacts->onContactBegin = [this](stage::PhysicsContact& contact) { return onContactBegin(contact); };
    // Scene-graph priority ties the listener to this layer, whose pointer the callback captures.
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(contacts, this);
  }
  touchListener_ = screenlisteners::listenToTouchesAndAcceleration(this);
}

// Leaves root_ and rootTimeline_ filled even when the file cannot be loaded, so later look-ups and
// timeline calls have an object to work on.
void MiniGameFrame::loadSceneFile() {
  const char* file = row().sceneFile;
  stage::Node* root = stage::SceneFile::loadNode(file);
  if (!root) {
    gameLog("%s: no scene file, the scene stays empty", file);
    root = stage::Node::create();
    // The size matters to code that anchors the root by its middle: enterCodeBuiltFrame puts it at
    // (480, 320), and 480 - 0.5 * 960 = 0 keeps its left edge at the layer's origin. An unsized
    // node would have its origin at the centre.
    root->setContentSize(stage::Size(960, 640));
  }
  root_.reset(root);
  stage::Timeline* timeline = stage::SceneFile::loadTimeline(file);
  rootTimeline_.reset(timeline ? timeline : stage::Timeline::create(nullptr));
  // The timeline is an action, so it has to run on the root before play or gotoFrameAndPause can
  // move the nodes.
  root_->runAction(rootTimeline_.get());
}

// blackCover_ holds the cover and the caller adds it to the layer: two variants do so in set-up,
// the code-built one on entering.
stage::Sprite* MiniGameFrame::buildBlackCover() {
  blackCover_.reset(blackcover::place(spriteOf(blackcover::kImage)));
  return blackCover_.get();
}

void MiniGameFrame::buildCameraAndPhotoFrame() {
  const MiniGameRow& r = row();
  cameraSprite_.reset(namedSpriteOf(kCameraImage, "camera"));
  // camera_ is a plain pointer beside the owning cameraSprite_, because finaleWithCapture may
  // point it at the popup's capture button instead.
  camera_ = cameraSprite_.get();
  photoFrame_.reset(spriteOf(kPhotoFrameImage));
  addChild(camera_, kCameraZ);
  addChild(photoFrame_.get(), kCameraZ);
  camera_->setPosition(r.cameraPosition);
  photoFrame_->setPosition(r.photoFramePosition);
  // For the other camera uses the sprite stays hidden until something shows it later. takePhoto
  // shows the photo frame and restoreAfterPhoto hides it again.
  camera_->setVisible(r.camera == CameraUse::ShownFromStart);
  photoFrame_->setVisible(false);
}

void MiniGameFrame::loadIndication() {
  stage::Node* node = stage::SceneFile::loadNode(kIndicationFile);
  indication_.reset(node ? node : stage::Node::create());
  stage::Timeline* timeline = stage::SceneFile::loadTimeline(kIndicationFile);
  indicationTimeline_.reset(timeline ? timeline : stage::Timeline::create(nullptr));
  indication_->runAction(indicationTimeline_.get());
  // The counterpart of the test in enterSceneFileFrame, which adds the indication for the
  // remaining rows.
  if (row().indicationAtSetUp) addChild(indication_.get(), row().indicationZ);
}

void MiniGameFrame::createExitMenu() {
  exitMenu_ = exitMenu::createExitMenu(nullptr, this);
  // exitMenu_ may stay null, so its users have to test it, as hintableStep does.
  if (!exitMenu_) return;
  exitMenu_->setGlobalZOrder(kExitMenuGlobalZ);
  addChild(exitMenu_, kExitMenuZ);
}

// --- look-ups ------------------------------------------------------------------------------

stage::Node* MiniGameFrame::sceneNode(const std::string& path) {
  if (stage::Node* node = nodeAtPath(root_.get(), path)) return node;
  gameLog("%s: no node \"%s\"", row().sceneFile, path.c_str());
  return addStandIn(root_.get(), stage::Node::create(), path);
}

stage::ParticleSystem* MiniGameFrame::sceneParticles(const std::string& path) {
  if (auto* particles = dynamic_cast<stage::ParticleSystem*>(nodeAtPath(root_.get(), path))) return particles;
  gameLog("%s: no particle system \"%s\"", row().sceneFile, path.c_str());
  stage::ParticleSystem* standIn = stage::ParticleSystem::createEmpty();
  root_->addChild(standIn);
  return standIn;
}

// Like sceneNode, but the node must be a sprite; one of another type is logged and replaced by an
// empty, hidden sprite.
stage::Sprite* MiniGameFrame::sceneSprite(const std::string& path) {
  if (auto* sprite = dynamic_cast<stage::Sprite*>(nodeAtPath(root_.get(), path))) return sprite;
  gameLog("%s: no sprite \"%s\"", row().sceneFile, path.c_str());
  return addStandIn(root_.get(), stage::Sprite::create(), path);
}

stage::Timeline* MiniGameFrame::runTimelineOn(stage::Node* node, const std::string& file) {
  stage::Timeline* timeline = stage::SceneFile::loadTimeline(file);
  if (!timeline) timeline = stage::Timeline::create(nullptr);
  // Stored before the null test on the node, so the returned plain pointer stays valid with the
  // frame even when the timeline runs on nothing. Scenes such as GamePlaySceneEating keep these
  // pointers as members.
  sceneTimelines_.emplace_back(timeline);
  if (node) node->runAction(timeline);
  return timeline;
}

// The bounding box is in the space of the node's parent, so the point must be given in that space.
// Visibility is not tested: a hidden node can still be hit.
bool MiniGameFrame::hits(const stage::Node* node, const stage::Vec2& point) {
  return node && node->getBoundingBox().containsPoint(point);
}

// A hit closes the flag, so a second tap on the same node returns false and plays no sound. A miss
// leaves the flag open for another try.
bool MiniGameFrame::tapped(bool& flag, const stage::Node* node, const stage::Vec2& point) {
  if (!flag || !hits(node, point)) return false;
  playEffect(kSelectionSound, false);
  flag = false;
  return true;
}

// Compares the upright bounding boxes, not the drawn shapes. The two nodes need parents that share
// one space, or the result means nothing.
bool MiniGameFrame::overlaps(const stage::Node* a, const stage::Node* b) {
  return a && b && a->getBoundingBox().intersectsRect(b->getBoundingBox());
}
