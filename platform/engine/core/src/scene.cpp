// scene.cpp: scenes, layers and the static physics world.
// Holds: Scene and Layer (window-sized, lower-left corner at their position, the anchor
//        only pivots scaling), PhysicsWorld and PhysicsBody (edge boxes; nothing moves),
//        and the physics-body attachment of any node.
// Depends on: scene.h, director.h (window size), create.h.
#include "create.h"
#include "stage/director.h"
#include "stage/scene.h"

namespace stage {
namespace {

void makeScreenSized(Node* node) {
  node->setIgnoreAnchorPointForPosition(true);
  node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  node->setContentSize(Director::getInstance()->getWinSize());
}

}  // namespace

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, float /*density*/, float /*restitution*/,
                                        float /*friction*/, float border) {
  auto* b = new PhysicsBody();
  b->size_ = size;
  b->border_ = border;
  return autoreleased(b);
}

void PhysicsWorld::addBody(PhysicsBody* body) {
  if (!body) return;
  body->retain();
  bodies_.push_back(body);
}

PhysicsWorld::~PhysicsWorld() {
  for (PhysicsBody* b : bodies_) b->release();
}

Scene::Scene() { makeScreenSized(this); }

Scene::~Scene() { delete physics_; }

Scene* Scene::create() { return finishCreate(new Scene()); }

Scene* Scene::createWithPhysics() {
  Scene* s = create();
  if (s) s->physics_ = new PhysicsWorld();
  return s;
}

// The body joins the physics world of the scene the node belongs to when it has one.
void setPhysicsBody(Node* node, PhysicsBody* body) {
  if (!node) return;
  if (body) body->retain();
  if (node->physicsBody_) {
    node->physicsBody_->setNode(nullptr);
    node->physicsBody_->release();
  }
  node->physicsBody_ = body;
  if (!body) return;
  body->setNode(node);
  for (Node* n = node; n; n = n->getParent()) {
    if (auto* scene = dynamic_cast<Scene*>(n); scene && scene->getPhysicsWorld()) {
      scene->getPhysicsWorld()->addBody(body);
      break;
    }
  }
}

PhysicsBody* getPhysicsBody(const Node* node) { return node ? node->physicsBody_ : nullptr; }

Layer::Layer() { makeScreenSized(this); }

Layer* Layer::create() { return finishCreate(new Layer()); }

bool Layer::init() {
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

}  // namespace stage
