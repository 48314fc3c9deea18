// action_manager.cpp: the actions of every node, stepped once per tick.
// Holds: ActionManager — one entry per target with its actions in order of running, a
//        paused flag (targets off stage wait), and removal that is safe while the
//        actions are being stepped (slots are emptied and compacted after the update).
//        Removal costs what the target's own actions cost: an entry left without
//        actions is forgotten at once and taken out of the list at the next update.
// Depends on: scheduler.h (declaration), action.h, node.h, log.h.
#include <algorithm>

#include "stage/log.h"
#include "stage/scheduler.h"

namespace stage {

struct ActionManager::Entry {
  struct Slot {
    Action* action;  // retained; null once removed
    bool fresh;      // added during the running update: first step on the next one
  };
  Node* target = nullptr;
  std::vector<Slot> slots;
  bool paused = false;
  bool removed = false;  // the target's actions were all dropped during an update

  size_t liveCount() const {
    return size_t(std::count_if(slots.begin(), slots.end(), [](const Slot& s) { return s.action; }));
  }
};

ActionManager::~ActionManager() {
  for (Entry* e : entries_) {
    for (auto& slot : e->slots)
      if (slot.action) slot.action->release();
    delete e;
  }
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : it->second;
}

ActionManager::Entry* ActionManager::findOrAdd(Node* target, bool paused) {
  if (Entry* e = find(target)) return e;
  auto* e = new Entry;
  e->target = target;
  e->paused = paused;
  entries_.push_back(e);
  byTarget_[target] = e;
  return e;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) {
    STAGE_WARN("runAction: null %s ignored", action ? "target" : "action");
    return;
  }
  if (action->getTarget()) {
    STAGE_WARN("runAction: the action is already running; ignored");
    return;
  }
  Entry* e = findOrAdd(target, paused);
  action->retain();
  e->slots.push_back({action, updating_});
  freshAdded_ = freshAdded_ || updating_;
  action->startWithTarget(target);
}

void ActionManager::dropAction(Entry* e, size_t index) {
  Action* action = e->slots[index].action;
  e->slots[index].action = nullptr;
  needsCompact_ = true;
  action->stop();
  action->release();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Entry* e = find(target);
  if (!e) return;
  for (size_t i = 0; i < e->slots.size(); ++i)
    if (e->slots[i].action) dropAction(e, i);
  forget(e);  // now, so a node made at the same address starts afresh
}

void ActionManager::forget(Entry* e) {
  e->removed = true;
  needsCompact_ = true;
  auto mapped = byTarget_.find(e->target);
  if (mapped != byTarget_.end() && mapped->second == e) byTarget_.erase(mapped);
}

// Outside an update an entry drops its emptied slots at once, and is forgotten when none
// is left; the list of entries is compacted by the next update.
void ActionManager::settle(Entry* e) {
  if (updating_) return;
  std::erase_if(e->slots, [](const Entry::Slot& s) { return !s.action; });
  if (e->slots.empty()) forget(e);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  Entry* e = find(action->getTarget());
  if (!e) return;
  for (size_t i = 0; i < e->slots.size(); ++i) {
    if (e->slots[i].action == action) {
      dropAction(e, i);
      break;
    }
  }
  settle(e);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Entry* e = find(target);
  if (!e) return;
  for (size_t i = 0; i < e->slots.size(); ++i) {
    if (e->slots[i].action && e->slots[i].action->getTag() == tag) {
      dropAction(e, i);
      break;
    }
  }
  settle(e);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  Entry* e = find(target);
  if (!e) return;
  for (size_t i = 0; i < e->slots.size(); ++i)
    if (e->slots[i].action && e->slots[i].action->getTag() == tag) dropAction(e, i);
  settle(e);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  if (Entry* e = find(target))
    for (auto& slot : e->slots)
      if (slot.action && slot.action->getTag() == tag) return slot.action;
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  Entry* e = find(target);
  return e ? e->liveCount() : 0;
}

void ActionManager::pauseTarget(Node* target) {
  if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Entry* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
  Entry* e = find(target);
  return e && e->paused;
}

void ActionManager::update(float dt) {
  updating_ = true;
  // Index loops throughout: call-backs may add entries and slots (reallocating the
  // vectors) or empty slots; nothing is erased until compact().
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry* e = entries_[i];
    if (e->removed || e->paused) continue;
    Node* target = e->target;
    target->retain();  // a call-back may remove the node from its parent
    for (size_t j = 0; j < e->slots.size() && !e->removed && !e->paused; ++j) {
      Action* action = e->slots[j].action;
      if (!action || e->slots[j].fresh) continue;
      action->retain();
      action->step(dt);
      if (e->slots[j].action == action && action->isDone()) dropAction(e, j);
      action->release();
    }
    target->release();
  }
  updating_ = false;
  if (freshAdded_) {
    for (Entry* e : entries_)
      for (auto& slot : e->slots) slot.fresh = false;
    freshAdded_ = false;
  }
  compact();
}

void ActionManager::compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  auto keep = [](Entry* e) { return !e->removed && e->liveCount() > 0; };
  auto dead = std::stable_partition(entries_.begin(), entries_.end(), keep);
  for (auto it = dead; it != entries_.end(); ++it) {
    Entry* e = *it;
    auto mapped = byTarget_.find(e->target);
    if (mapped != byTarget_.end() && mapped->second == e) byTarget_.erase(mapped);
    delete e;
  }
  entries_.erase(dead, entries_.end());
  for (Entry* e : entries_) std::erase_if(e->slots, [](const Entry::Slot& s) { return !s.action; });
}

void ActionManager::removeAllActions() {
  for (Entry* e : entries_) {
    for (size_t i = 0; i < e->slots.size(); ++i)
      if (e->slots[i].action) dropAction(e, i);
    e->removed = true;
    needsCompact_ = true;
  }
  byTarget_.clear();
  if (!updating_) compact();
}

}  // namespace stage
