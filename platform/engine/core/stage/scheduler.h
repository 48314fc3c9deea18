// scheduler.h: time-driven call-backs and the per-node action manager.
// Holds: Scheduler (timers keyed by target and name, update call-backs, pausing by
//        target, and a thread-safe queue of functions run on the main thread at the start
//        of the next tick) and ActionManager (actions per target; actions of a target that
//        is not running wait).
// Depends on: node.h, action.h.
#pragma once
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "stage/action.h"

namespace stage {

class Scheduler {
 public:
  using Func = std::function<void(float dt)>;
  // Calls fn every `interval` seconds (0 = every tick), `repeat` + 1 times in all
  // (repeat = UINT_MAX: forever), first after `delay`. Replaces a timer of the same key.
  void schedule(Func fn, void* target, float interval, unsigned repeat, float delay, bool paused,
                const std::string& key);
  void unschedule(const std::string& key, void* target);
  void unscheduleAllForTarget(void* target);
  bool isScheduled(const std::string& key, void* target) const;
  // Timers scheduled and not yet removed, of every target.
  size_t timerCount() const;
  void pauseTarget(void* target);
  void resumeTarget(void* target);
  bool isTargetPaused(void* target) const;

  // Any thread: fn runs on the main thread at the start of the next tick.
  void performInMainThread(std::function<void()> fn);
  // Drops every queued main-thread function of a group (see performInMainThread(group,..)).
  void performInMainThread(const std::string& group, std::function<void()> fn);
  void cancelMainThreadGroup(const std::string& group);
  // Runs the functions queued before this call, in order (the director calls it at the
  // start of every tick; functions queued meanwhile wait for the next call).
  void runMainThreadQueue();
  size_t pendingMainThreadCount() const;

  // Advances every timer by dt (main thread only). Timers scheduled during the update
  // first run on the next one.
  void update(float dt);
  float getTimeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s; }
  // Drops every timer and queued main-thread function (the director's reset).
  void unscheduleAll();
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

 private:
  struct Timer;
  struct Queued {
    unsigned long long sequence;
    std::string group;
    std::function<void()> fn;
  };
  Timer* findTimer(const std::string& key, void* target) const;
  void compactTimers();
  std::vector<Timer*> timers_;
  std::unordered_set<void*> pausedTargets_;
  bool updating_ = false;
  float timeScale_ = 1;
  mutable std::mutex queueMutex_;
  std::deque<Queued> queue_;
  unsigned long long nextSequence_ = 0;
};

class ActionManager {
 public:
  void addAction(Action* action, Node* target, bool paused);
  void removeAllActionsFromTarget(Node* target);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsByTag(int tag, Node* target);
  Action* getActionByTag(int tag, const Node* target) const;
  size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(const Node* target) const;
  // Steps every unpaused action; safe against actions added or removed by call-backs.
  // Actions added during the update take their first step on the next one.
  void update(float dt);
  // Stops and drops every action of every target (the director's reset).
  void removeAllActions();
  ActionManager() = default;
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;
  ~ActionManager();

 private:
  struct Entry;
  std::vector<Entry*> entries_;
  std::unordered_map<const Node*, Entry*> byTarget_;
  Entry* find(const Node* target) const;
  Entry* findOrAdd(Node* target, bool paused);
  void dropAction(Entry* entry, size_t index);
  void forget(Entry* entry);
  void settle(Entry* entry);
  void compact();
  bool updating_ = false;
  bool needsCompact_ = false;  // a slot was emptied or an entry dropped
  bool freshAdded_ = false;    // actions were added during the running update
};

}  // namespace stage
