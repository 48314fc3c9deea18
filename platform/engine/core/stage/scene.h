// scene.h: the roots of the running tree.
// Holds: Scene (optionally with a physics world of static edge boxes; no simulation),
//        Layer, PhysicsWorld, PhysicsBody.
// Depends on: node.h.
#pragma once
#include <vector>

#include "stage/node.h"

namespace stage {

// A static body shaped as the edges of a box. Nothing is simulated: contact
// listeners never fire. It exists so screens can set up their physics edge.
class PhysicsBody : public Ref {
 public:
  static PhysicsBody* createEdgeBox(const Size& size, float density = 0, float restitution = 1,
                                    float friction = 0, float border = 1);
  const Size& getBoxSize() const { return size_; }
  float getBorder() const { return border_; }
  Node* getNode() const { return node_; }
  void setNode(Node* n) { node_ = n; }
  void setContactTestBitmask(int mask) { contactMask_ = mask; }
  int getContactTestBitmask() const { return contactMask_; }
  void setDynamic(bool d) { dynamic_ = d; }
  bool isDynamic() const { return dynamic_; }

 private:
  PhysicsBody() = default;
  Size size_;
  float border_ = 1;
  int contactMask_ = 0;
  bool dynamic_ = false;
  Node* node_ = nullptr;
};

class PhysicsWorld {
 public:
  void setGravity(const Vec2& g) { gravity_ = g; }
  const Vec2& getGravity() const { return gravity_; }
  void setDebugDrawMask(int m) { debugMask_ = m; }
  int getDebugDrawMask() const { return debugMask_; }
  void addBody(PhysicsBody* body);
  const std::vector<PhysicsBody*>& getBodies() const { return bodies_; }
  ~PhysicsWorld();

 private:
  Vec2 gravity_{0, -98};
  int debugMask_ = 0;
  std::vector<PhysicsBody*> bodies_;
};

class Scene : public Node {
 public:
  static Scene* create();
  static Scene* createWithPhysics();
  PhysicsWorld* getPhysicsWorld() const { return physics_; }
  ~Scene() override;

 protected:
  Scene();
  PhysicsWorld* physics_ = nullptr;
};

// Attaches a physics body to any node (the node keeps it alive).
void setPhysicsBody(Node* node, PhysicsBody* body);
PhysicsBody* getPhysicsBody(const Node* node);

class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;

 protected:
  Layer();
};

}  // namespace stage
