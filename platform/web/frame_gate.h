// frame_gate.h: which of the browser's animation frames draw a game frame, decided from
//        each animation frame's own timestamp (the display's time for it, not the clock
//        read when the callback runs, which a busy main thread makes late). Game frames
//        keep a steady grid of slots one interval apart; an animation frame at or past the
//        next slot draws. One that comes late draws at once and the next display frame
//        catches up one frame, no more: a whole interval behind or more, the grid starts
//        again from the late frame, so a stall is never played through frame by frame.
//        dt is the time since the last game frame, at most 0.25 s.
// Depends on: nothing (plain data; the web loop uses it, the native tests test it).
#pragma once
#include <algorithm>

namespace kestrawin::web {

struct FrameGate {
  double nextSlot = 0;   // ms, in the timestamps' clock
  double lastDrawn = 0;  // the timestamp of the last game frame
  bool fresh = true;     // no frame yet, or the clock was stopped (hidden, paused)
};

struct GateDecision {
  bool draw = false;
  double dt = 0;  // seconds, when it draws
};

// Animation frames are timestamped to the display's frame; one a little before its slot
// (timestamps rounded, a display slightly faster than the grid) is taken as on it.
constexpr double kSlotAllowanceMs = 2;
constexpr double kLongestStepS = 0.25;  // a stall is not played through at once

inline GateDecision decideFrame(FrameGate& gate, double stampMs, double intervalMs) {
  if (gate.fresh) {  // the first frame (or the first after a stop) plays one interval
    gate.fresh = false;
    gate.nextSlot = stampMs + intervalMs;
    gate.lastDrawn = stampMs;
    return {true, intervalMs / 1000.0};
  }
  if (stampMs < gate.nextSlot - kSlotAllowanceMs) return {};
  GateDecision decision{true, std::min((stampMs - gate.lastDrawn) / 1000.0, kLongestStepS)};
  gate.lastDrawn = stampMs;
  gate.nextSlot += intervalMs;
  // A whole interval behind or more: the next display frame catches up one frame, and the
  // grid goes on from there (half an interval on, a 60 Hz display's next frame).
  if (gate.nextSlot <= stampMs) gate.nextSlot = stampMs + intervalMs / 2;
  return decision;
}

}  // namespace kestrawin::web
