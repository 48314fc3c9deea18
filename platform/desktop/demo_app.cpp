// demo_app.cpp: the demo application and its two screens (see demo_app.h).
// Depends on: demo_app.h, stage core, stage/scene_file.h, stage/audio.h,
//        stage/user_default.h, stage/host.h, bridge/ndk_helper.h.
#include "demo_app.h"

#include "bridge/ndk_helper.h"
#include "stage/audio.h"
#include "stage/director.h"
#include "stage/draw.h"
#include "stage/event.h"
#include "stage/host.h"
#include "stage/log.h"
#include "stage/scene_file.h"
#include "stage/sprite.h"
#include "stage/stage.h"
#include "stage/user_default.h"

namespace kestrawin {

namespace {

using stage::Node;
using stage::Vec2;

// A layer with one swallowing touch listener and a back-key listener, both removed
// when it leaves the stage.
class DemoScreen : public stage::Layer {
 public:
  void onEnter() override {
    Layer::onEnter();
    auto* touch = stage::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    // The result of touchBegan decides whether this screen claims the touch; the move and end
    // handlers are for a claimed touch.
    touch->onTouchBegan = [this](stage::Touch* t, stage::Event*) { return touchBegan(t->getLocation()); };
    touch->onTouchMoved = [this](stage::Touch* t, stage::Event*) { touchMoved(t->getLocation()); };
    touch->onTouchEnded = [this](stage::Touch* t, stage::Event*) { touchEnded(t->getLocation()); };
    auto* keys = stage::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](stage::KeyCode key, stage::Event*) {
      if (key == stage::KeyCode::Escape || key == stage::KeyCode::Backspace) back();
    };
    auto* dispatcher = stage::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touch, this);
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
  }
  void onExit() override {
    stage::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    Layer::onExit();
  }

 protected:
  virtual bool touchBegan(Vec2) { return false; }
  virtual void touchMoved(Vec2) {}
  virtual void touchEnded(Vec2) {}
  virtual void back() = 0;
};

// A null node counts as not hit, so callers can pass scene nodes that were not found. The bounding
// box is in the parent's space, which is why the world point is converted by the parent and not by
// the node itself.
bool hit(Node* node, Vec2 world) {
  if (!node || !node->isVisible()) return false;
  Node* parent = node->getParent();
  return node->getBoundingBox().containsPoint(parent ? parent->convertToNodeSpace(world) : world);
}

// Brings boxes of nodes with different parents into one space, so that the star under the root can
// be compared with the box under the table. The node must not be null.
stage::Rect worldBox(Node* node) {
  Node* parent = node->getParent();
  return parent ? parent->getNodeToWorldTransform().applyRect(node->getBoundingBox()) : node->getBoundingBox();
}

// A null layer gives a null scene, so a failed create() reaches applicationDidFinishLaunching as a
// launch error.
stage::Scene* sceneWith(stage::Layer* layer) {
  if (!layer) return nullptr;
  stage::Scene* scene = stage::Scene::create();
  scene->addChild(layer);
  return scene;
}

class DemoOtherLayer : public DemoScreen {
 public:
  static DemoOtherLayer* create() { return created(new DemoOtherLayer()); }
  bool init() override {
    if (!Layer::init()) return false;
    auto* sky = stage::DrawNode::create();
    sky->drawSolidRect({0, 0}, {960, 640}, {0.1f, 0.2f, 0.6f, 1});
    addChild(sky, -1, "sky");
    // The star is optional: without its picture the screen still opens with the plain sky.
    if (auto* star = stage::Sprite::create("scenes/demo/star.png")) {
      star->setPosition(480, 320);
      star->setScale(3);
      addChild(star, 1, "bigStar");
    }
    return true;
  }

 protected:
  void back() override;

 private:
  // Calls init after construction and hands back an autoreleased layer, which the caller must
  // attach to a parent to keep. A failed init deletes the layer and gives null.
  template <class T> static T* created(T* layer) {
    if (layer->init()) {
      layer->autorelease();
      return layer;
    }
    delete layer;
    return nullptr;
  }
};

// The interactive screen: init finds its nodes by name in the loaded scene file, and the touch
// handlers drag, toggle or open a link depending on which node was hit. Only the root is required
// to build it; the named nodes may be absent.
class DemoLayer : public DemoScreen {
 public:
  static DemoLayer* create() {
    auto* layer = new DemoLayer();
    if (layer->init()) {
      layer->autorelease();
      return layer;
    }
    delete layer;
    return nullptr;
  }

  bool init() override {
    if (!Layer::init()) return false;
    // Emptied before the scene file is loaded, so the textures this screen needs enter the cache
    // afterwards and stay there.
    stage::Director::getInstance()->getTextureCache()->removeAllTextures();
    root_ = stage::SceneFile::loadNode("scenes/demo.csb");
    if (!root_) return false;
    addChild(root_, 0, "demo");
    if (auto* timeline = stage::SceneFile::loadTimeline("scenes/demo.csb")) {
      root_->runAction(timeline);
      timeline->play("intro", false);
      timeline_ = timeline;
      // The looping part is started by a one-shot timer set to the length of "intro", so it takes
      // over just as the intro ends.
      scheduleOnce([this](float) { timeline_->play("idle", true); }, timeline->getAnimationDuration("intro"), "idle");
    }
    Node* girl = root_->getChildByName("girl");
    // The figure has a timeline of its own, run on its own node, so it waves while the root's
    // timeline plays.
    if (auto* wave = girl ? stage::SceneFile::loadTimeline("scenes/demoFigure.csb") : nullptr) {
      girl->runAction(wave);
      wave->play("wave", true);
    }
    Node* table = root_->getChildByName("table");
    box_ = table ? table->getChildByName("box") : nullptr;
    // The lamp is a child of the table, not of the root. A node that is no sprite gives null here,
    // and toggleLamp then leaves the picture alone.
    lamp_ = table ? dynamic_cast<stage::Sprite*>(table->getChildByName("lamp")) : nullptr;
    star_ = root_->getChildByName("star");
    sun_ = root_->getChildByName("sun");
    ground_ = root_->getChildByName("ground");
    title_ = root_->getChildByName("title");
    // Taken before any drag can move the star; touchEnded sends it back to this point.
    if (star_) starHome_ = star_->getPosition();
    return true;
  }

  void onEnter() override {
    DemoScreen::onEnter();
    stage::AudioEngine::getInstance()->playBackgroundMusic("sounds/bg.mp3", true);
    // HandleIncoming queues this for the main thread. A demoPing whose params contain "bundleid"
    // is taken there as a banner height report and does not reach this lambda.
    NDKHelper::AddSelector("DemoSelectors", "demoPing",
                           [](Node*, const BridgeParams*) {
                             stage::UserDefault::getInstance()->setBoolForKey("demoPinged", true);
                             NDKHelper::SendMessageWithParams("demoPong", nullptr);
                           },
                           this);
  }
  // Balances the AddSelector in onEnter; without it, each return to the stage would add another
  // entry to the bridge's table.
  void onExit() override {
    NDKHelper::RemoveSelectorsInGroup("DemoSelectors");
    DemoScreen::onExit();
  }

 protected:
  // The order of the tests is the priority where nodes overlap: star, sun, box, title. Just the
  // first two start a drag; box and title act at once and still claim the touch.
  bool touchBegan(Vec2 p) override {
    if (hit(star_, p)) {
      held_ = star_;
    } else if (hit(sun_, p)) {
      held_ = sun_;
    } else if (hit(box_, p)) {
      toggleLamp();
    } else if (hit(title_, p)) {
      stage::host::openURL("market://search?q=pub:Quillfen");
    } else {
      return false;
    }
    return true;
  }
  void touchMoved(Vec2 p) override {
    if (!held_) return;
    // The node's position jumps to the finger, with no offset kept from where it was grabbed.
    held_->setPosition(held_->getParent()->convertToNodeSpace(p));
    // Each move event with the sun over the ground takes one step of opacity, so fading from 255
    // to 0 needs 255 of them. The test for > 0 keeps the byte from wrapping round to 255.
    if (held_ == sun_ && ground_ && worldBox(sun_).intersectsRect(worldBox(ground_)) && ground_->getOpacity() > 0)
      ground_->setOpacity(uint8_t(ground_->getOpacity() - 1));
  }
  // A star dropped on the box is reported to the host and glides home in half a second; dropped
  // elsewhere it stays where it was released. Clearing held_ ends the drag in both cases.
  void touchEnded(Vec2) override {
    if (held_ == star_ && box_ && worldBox(star_).intersectsRect(worldBox(box_))) {
      BridgeParams params{{"on", "box"}};
      NDKHelper::SendMessageWithParams("demoDropped", &params);
      star_->runAction(stage::MoveTo::create(0.5f, starHome_));
    }
    held_ = nullptr;
  }
  void back() override {
    stage::Director::getInstance()->replaceScene(sceneWith(DemoOtherLayer::create()));
  }

 private:
  // lampOn_ starts true, so the first tap makes it false, shows lampOff.png, hides the sparkle and
  // raises a demoTaps count of 0 to 1. The count is kept in the store, so it outlives this layer,
  // while lampOn_ starts over with each new one.
  void toggleLamp() {
    lampOn_ = !lampOn_;
    if (lamp_) lamp_->setTexture(lampOn_ ? "scenes/demo/lampOn.png" : "scenes/demo/lampOff.png");
    if (Node* sparkle = root_->getChildByName("sparkle")) sparkle->setVisible(lampOn_);
    stage::AudioEngine::getInstance()->playEffect("sounds/selection.mp3");
    auto* store = stage::UserDefault::getInstance();
    store->setIntegerForKey("demoTaps", store->getIntegerForKey("demoTaps", 0) + 1);
  }

  Node* root_ = nullptr;
  stage::Timeline* timeline_ = nullptr;
  Node *box_ = nullptr, *star_ = nullptr, *sun_ = nullptr, *ground_ = nullptr, *title_ = nullptr;
  stage::Sprite* lamp_ = nullptr;
  Node* held_ = nullptr;
  Vec2 starHome_;
  bool lampOn_ = true;
};

// Defined down here because it needs the complete DemoLayer, which in turn creates DemoOtherLayer.
void DemoOtherLayer::back() { stage::Director::getInstance()->replaceScene(sceneWith(DemoLayer::create())); }

class DemoApplication : public stage::Application {
 public:
  void initGLContextAttrs() override { stage::GLView::setGLContextAttrs({8, 8, 8, 8, 24, 8}); }
  bool applicationDidFinishLaunching() override {
    stage::Director* director = stage::Director::getInstance();
    // A view that is already set is kept; one is created only when there is none.
    if (!director->getOpenGLView()) director->setOpenGLView(stage::GLView::create("demo"));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 30);
    // Set before the first layer is built, whose coordinates assume 960 x 640 with its centre at
    // (480, 320). ExactFit scales the axes separately: a 1920 x 1080 window gives 2 in x and
    // 1.6875 in y.
    director->getOpenGLView()->setDesignResolutionSize(960, 640, stage::ResolutionPolicy::ExactFit);
    stage::Scene* first = sceneWith(DemoLayer::create());
    if (!first) {
      STAGE_ERROR("the demo scene could not be built");
      return false;
    }
    director->runWithScene(first);
    return true;
  }
  void applicationDidEnterBackground() override { stage::Director::getInstance()->stopAnimation(); }
  void applicationWillEnterForeground() override { stage::Director::getInstance()->startAnimation(); }
};

}  // namespace

// The application class is local to this file, so this function is how other code obtains one.
stage::Application* makeDemoApplication() { return new DemoApplication(); }

}  // namespace kestrawin
