// action_timing.h: the time tolerance shared by actions and the transition.
// Depends on: nothing.
#pragma once

namespace stage {
// Float ticks drift: 30 ticks of 1/30 s must reach 1 s. An action within this much of
// its end counts as finished; the (tiny, possibly negative) leftover carries on.
inline constexpr double kActionTimeSlack = 1e-4;
}  // namespace stage
