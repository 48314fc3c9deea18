// main_loop.h: driving the engine's main thread from a test.
// Holds: runFrames (ticks of 1/30 s on the virtual frame clock) and runFramesUntil
//        (ticks until a condition holds, giving network transfers real time to finish).
// Depends on: the core director.
#pragma once
#include <functional>

namespace testsupport {

void runFrames(int frames);
// True when `done` became true before `seconds` of real time passed.
bool runFramesUntil(const std::function<bool()>& done, double seconds = 10);

}  // namespace testsupport
