// interrupt_none.cpp: InterruptWatch where there are no signals to watch (the web edition:
//        a page is stopped by closing it), so a run is never interrupted.
// Depends on: interrupt.h.
#include "interrupt.h"

namespace kestrawin::scenario {

InterruptWatch::InterruptWatch() = default;
InterruptWatch::~InterruptWatch() = default;
void InterruptWatch::removeOnForcedExit(const std::string&) {}
int interruptSignal() { return 0; }

}  // namespace kestrawin::scenario
