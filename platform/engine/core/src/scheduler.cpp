// scheduler.cpp: timers keyed by target and name, and the main-thread queue.
// Holds: Scheduler — timers (interval, repeat count, first delay, pausing by target)
//        stepped in order of scheduling, with leftover time carried so a timer fires
//        on the first tick at or past each due time; removal and rescheduling from inside
//        a call-back; the queue other threads fill for the next tick.
// Depends on: scheduler.h, log.h.
#include <algorithm>
#include <climits>

#include "stage/log.h"
#include "stage/scheduler.h"

namespace stage {
namespace {
// Slack for float time: 30 ticks of 1/30 s reach a due time of 1 s.
constexpr double kTimeSlack = 1e-4;
}  // namespace

struct Scheduler::Timer {
  Func fn;
  void* target = nullptr;
  std::string key;
  float interval = 0;
  unsigned repeat = UINT_MAX;  // further calls after the first; UINT_MAX: forever
  float delay = 0;
  double elapsed = 0;
  unsigned fired = 0;
  bool removed = false;
  bool fresh = false;  // scheduled during the running update

  bool forever() const { return repeat == UINT_MAX; }
  bool exhausted() const { return !forever() && fired > repeat; }
  double nextDue() const { return fired == 0 && delay > 0 ? delay : interval; }
};

Scheduler::~Scheduler() {
  for (Timer* t : timers_) delete t;
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, void* target) const {
  for (Timer* t : timers_)
    if (!t->removed && t->target == target && t->key == key) return t;
  return nullptr;
}

void Scheduler::schedule(Func fn, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
  if (!fn) {
    STAGE_WARN("schedule '%s': empty function ignored", key.c_str());
    return;
  }
  if (Timer* old = findTimer(key, target)) old->removed = true;
  auto* t = new Timer;
  t->fn = std::move(fn);
  t->target = target;
  t->key = key;
  t->interval = std::max(0.0f, interval);
  t->repeat = repeat;
  t->delay = std::max(0.0f, delay);
  t->fresh = updating_;
  timers_.push_back(t);
  if (paused) pausedTargets_.insert(target);
  if (!updating_) compactTimers();
}

void Scheduler::unschedule(const std::string& key, void* target) {
  if (Timer* t = findTimer(key, target)) {
    t->removed = true;
    if (!updating_) compactTimers();
  }
}

void Scheduler::unscheduleAllForTarget(void* target) {
  for (Timer* t : timers_)
    if (t->target == target) t->removed = true;
  pausedTargets_.erase(target);
  if (!updating_) compactTimers();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const { return findTimer(key, target) != nullptr; }

size_t Scheduler::timerCount() const {
  return size_t(std::count_if(timers_.begin(), timers_.end(), [](const Timer* t) { return !t->removed; }));
}

void Scheduler::pauseTarget(void* target) { pausedTargets_.insert(target); }
void Scheduler::resumeTarget(void* target) { pausedTargets_.erase(target); }
bool Scheduler::isTargetPaused(void* target) const { return pausedTargets_.count(target) != 0; }

void Scheduler::update(float dt) {
  const double step = double(dt) * timeScale_;
  updating_ = true;
  // Index loop: call-backs may schedule more timers, which land at the end as fresh.
  for (size_t i = 0; i < timers_.size(); ++i) {
    Timer* t = timers_[i];
    if (t->removed || t->fresh || pausedTargets_.count(t->target)) continue;
    t->elapsed += step;
    while (!t->removed && t->elapsed >= t->nextDue() - kTimeSlack) {
      const double due = t->nextDue();
      const bool everyTick = due == 0;
      t->elapsed = everyTick ? 0 : t->elapsed - due;
      ++t->fired;
      if (t->exhausted()) t->removed = true;
      // The function object lives until compaction, even if the call unschedules it.
      t->fn(everyTick ? float(step) : float(due));
      if (everyTick || pausedTargets_.count(t->target)) break;
    }
  }
  updating_ = false;
  for (Timer* t : timers_) t->fresh = false;
  compactTimers();
}

void Scheduler::compactTimers() {
  auto dead = std::stable_partition(timers_.begin(), timers_.end(), [](Timer* t) { return !t->removed; });
  for (auto it = dead; it != timers_.end(); ++it) delete *it;
  timers_.erase(dead, timers_.end());
}

void Scheduler::unscheduleAll() {
  for (Timer* t : timers_) t->removed = true;
  pausedTargets_.clear();
  if (!updating_) compactTimers();
  std::lock_guard<std::mutex> lock(queueMutex_);
  queue_.clear();
}

void Scheduler::performInMainThread(std::function<void()> fn) { performInMainThread(std::string(), std::move(fn)); }

void Scheduler::performInMainThread(const std::string& group, std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard<std::mutex> lock(queueMutex_);
  queue_.push_back(Queued{nextSequence_++, group, std::move(fn)});
}

void Scheduler::cancelMainThreadGroup(const std::string& group) {
  if (group.empty()) return;
  std::lock_guard<std::mutex> lock(queueMutex_);
  std::erase_if(queue_, [&](const Queued& q) { return q.group == group; });
}

void Scheduler::runMainThreadQueue() {
  unsigned long long limit;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    limit = nextSequence_;
  }
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard<std::mutex> lock(queueMutex_);
      if (queue_.empty() || queue_.front().sequence >= limit) return;
      fn = std::move(queue_.front().fn);
      queue_.pop_front();
    }
    fn();
  }
}

size_t Scheduler::pendingMainThreadCount() const {
  std::lock_guard<std::mutex> lock(queueMutex_);
  return queue_.size();
}

}  // namespace stage
