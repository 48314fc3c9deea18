// cost_meter.cpp: per-thread totals of CPU time by kind, and of time spent waiting.
// Depends on: cost_meter.h, <time.h> (CLOCK_THREAD_CPUTIME_ID, CLOCK_MONOTONIC).
#include "stage/cost_meter.h"

#include <time.h>

namespace stage {

namespace {

double clockSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Meter {
  Costs totals;
  int current = -1;  // the kind being charged, -1: none
  double since = 0;  // CPU time when it began to be charged

  // Charges the time since `since` to the current kind and restarts the count.
  double settle() {
    const double now = threadCpuSeconds();
    if (current >= 0) totals.cpu[current] += now - since;
    since = now;
    return now;
  }
};

thread_local Meter meter;

}  // namespace

double threadCpuSeconds() { return clockSeconds(CLOCK_THREAD_CPUTIME_ID); }

ScopedCost::ScopedCost(CostKind kind) : outer_(meter.current) {
  meter.settle();
  meter.current = int(kind);
}

ScopedCost::~ScopedCost() {
  meter.settle();
  meter.current = outer_;
}

ScopedWait::ScopedWait(CostKind kind) : kind_(kind), start_(clockSeconds(CLOCK_MONOTONIC)) {}

ScopedWait::~ScopedWait() { meter.totals.waited[int(kind_)] += clockSeconds(CLOCK_MONOTONIC) - start_; }

Costs takeCosts() {
  meter.settle();
  Costs taken = meter.totals;
  meter.totals = Costs{};
  return taken;
}

}  // namespace stage
