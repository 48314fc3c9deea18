// node.h: the scene-graph node.
// Holds: Node — transform (position, anchor, size, scale, rotation), visibility,
//        opacity and colour with cascade, local/global z, name and tag, children kept in
//        local-z then arrival order, the stage life-cycle, actions and scheduling per node,
//        space conversions and the draw traversal.
// Depends on: types.h, ref.h. Actions, scheduler and renderer are forward-declared.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "stage/ref.h"
#include "stage/types.h"

namespace stage {

class Action;
class PhysicsBody;
class Renderer;
class ShaderProgram;

class Node : public Ref {
 public:
  static Node* create();  // autoreleased
  virtual bool init() { return true; }
  ~Node() override;

  // --- transform -------------------------------------------------------------
  virtual void setPosition(const Vec2& p);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  void setNormalizedPosition(const Vec2& p);  // fraction of the parent's content size

  virtual void setAnchorPoint(const Vec2& a);
  const Vec2& getAnchorPoint() const { return anchor_; }
  Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
  // Layers and scenes place their lower-left corner at the position; the anchor
  // then only pivots scaling and rotation.
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

  virtual void setContentSize(const Size& s);
  const Size& getContentSize() const { return size_; }

  virtual void setScale(float s) { setScaleX(s); setScaleY(s); }
  void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
  virtual void setScaleX(float s);
  virtual void setScaleY(float s);
  float getScale() const { return scaleX_; }  // meaningful when x and y agree
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }

  virtual void setRotation(float degrees);  // clockwise, in degrees
  float getRotation() const { return rotation_; }

  // --- look --------------------------------------------------------------------
  virtual void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }

  virtual void setOpacity(uint8_t o);
  uint8_t getOpacity() const { return opacity_; }
  uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
  virtual void setColor(const Color3B& c);
  const Color3B& getColor() const { return color_; }
  const Color3B& getDisplayedColor() const { return displayedColor_; }
  void setCascadeOpacityEnabled(bool on);
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeColorEnabled(bool on);
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  // Recompute displayed values from the parent's displayed value (cascade).
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);
  virtual void updateDisplayedColor(const Color3B& parentColor);

  void setBlendFunc(const BlendFunc& b) { blend_ = b; }
  const BlendFunc& getBlendFunc() const { return blend_; }
  // Custom shader program (retained); null means the renderer's standard program.
  void setShaderProgram(ShaderProgram* program);
  ShaderProgram* getShaderProgram() const { return program_; }

  // --- tree ----------------------------------------------------------------------
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZ);
  virtual void addChild(Node* child, int localZ, int tag);
  virtual void addChild(Node* child, int localZ, const std::string& name);
  void removeFromParent() { removeFromParentAndCleanup(true); }
  virtual void removeFromParentAndCleanup(bool cleanup);
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  Node* getChildByName(const std::string& name) const;  // direct children only
  Node* getChildByTag(int tag) const;
  template <class T> T getChildByName(const std::string& name) const { return dynamic_cast<T>(getChildByName(name)); }
  // Children sorted by local z, then arrival order (sorted lazily).
  const std::vector<Node*>& getChildren() const;
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }

  void setLocalZOrder(int z);
  int getLocalZOrder() const { return localZ_; }
  void setGlobalZOrder(float z) { globalZ_ = z; }
  float getGlobalZOrder() const { return globalZ_; }
  void setName(const std::string& n) { name_ = n; }
  const std::string& getName() const { return name_; }
  void setTag(int t) { tag_ = t; }
  int getTag() const { return tag_; }
  void setUserData(void* d) { userData_ = d; }
  void* getUserData() const { return userData_; }

  // --- life-cycle: notifications, parents before children -----------------------
  bool isRunning() const { return running_; }
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  virtual void cleanup();  // stops actions and schedules, recursively

  // --- transforms and spaces --------------------------------------------------------
  AffineTransform getNodeToParentTransform() const;
  AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
  // (NaN, NaN), inside no rectangle, when the node or an ancestor is scaled to 0.
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;  // relative to the anchor
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  // The content rectangle mapped through the node-to-parent transform.
  Rect getBoundingBox() const;

  // --- actions ----------------------------------------------------------------------
  // An action on a node that is not on stage waits and starts when the node enters.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // --- scheduling (paused while the node is off stage) -------------------------------
  using SchedulerFunc = std::function<void(float dt)>;
  void schedule(const SchedulerFunc& fn, float interval, const std::string& key);
  void schedule(const SchedulerFunc& fn, float interval, unsigned repeat, float delay, const std::string& key);
  void scheduleOnce(const SchedulerFunc& fn, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();
  void scheduleUpdate();  // calls update(dt) every frame
  void unscheduleUpdate();
  virtual void update(float /*dt*/) {}
  void pause();   // pauses actions, schedules and event listeners of this node
  void resume();

  // --- drawing ------------------------------------------------------------------------
  // Visits the subtree: children with local z < 0, this node, then the rest.
  virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity);
  // Draws this node only; `toWorld` is its node-to-world transform.
  virtual void draw(Renderer* /*renderer*/, const AffineTransform& /*toWorld*/) {}

  // Tree-order index assigned at each event dispatch for scene-graph priority.
  unsigned getEventOrder() const { return eventOrder_; }
  void setEventOrder(unsigned o) { eventOrder_ = o; }

 protected:
  Node();
  void insertChild(Node* child, int localZ);
  void markTransformDirty() { transformDirty_ = true; }

  Vec2 position_, anchor_;
  Size size_;
  float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
  bool visible_ = true, ignoreAnchor_ = false;
  uint8_t opacity_ = 255, displayedOpacity_ = 255;
  Color3B color_, displayedColor_;
  bool cascadeOpacity_ = false, cascadeColor_ = false;
  BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
  ShaderProgram* program_ = nullptr;

  Node* parent_ = nullptr;
  mutable std::vector<Node*> children_;
  mutable bool childrenDirty_ = false;
  int localZ_ = 0;
  unsigned arrival_ = 0;
  float globalZ_ = 0;
  std::string name_;
  int tag_ = -1;
  void* userData_ = nullptr;
  bool running_ = false;
  unsigned eventOrder_ = 0;

  mutable AffineTransform transform_;
  mutable bool transformDirty_ = true;
  bool transitionFinished_ = false;  // onEnterTransitionDidFinish seen since onEnter
  PhysicsBody* physicsBody_ = nullptr;  // retained

  friend void setPhysicsBody(Node* node, PhysicsBody* body);
  friend PhysicsBody* getPhysicsBody(const Node* node);
};

}  // namespace stage
