// cost_meter.h: where a thread's time goes, for benchmarks of frames and hand-overs.
// Holds: CostKind (decoding images, parsing and building scene files, uploading textures),
//        ScopedCost (charges the calling thread's CPU time inside it to a kind; a scope
//        nested in another charges its own part only), ScopedWait (wall time the thread
//        spends blocked on another thread's work, charged to a kind), takeCosts (the
//        calling thread's totals since its last take, then zeroed) and threadCpuSeconds.
// Depends on: the standard library and POSIX clocks.
#pragma once

namespace stage {

enum class CostKind : int { Decode, Parse, Upload };
inline constexpr int kCostKinds = 3;

struct Costs {
  double cpu[kCostKinds] = {};     // seconds of this thread's CPU time
  double waited[kCostKinds] = {};  // seconds blocked, wall clock
};

class ScopedCost {
 public:
  explicit ScopedCost(CostKind kind);
  ~ScopedCost();
  ScopedCost(const ScopedCost&) = delete;
  ScopedCost& operator=(const ScopedCost&) = delete;

 private:
  int outer_;
};

class ScopedWait {
 public:
  explicit ScopedWait(CostKind kind);
  ~ScopedWait();
  ScopedWait(const ScopedWait&) = delete;
  ScopedWait& operator=(const ScopedWait&) = delete;

 private:
  CostKind kind_;
  double start_;
};

Costs takeCosts();
double threadCpuSeconds();

}  // namespace stage
