// device.cpp: the recorded sensor switches (see device.h).
#include "stage/device.h"

#include <atomic>

namespace stage {
namespace {
// Atomic, so one thread can set a value while another reads it without a lock; the two are
// independent, so a reader may pair a new flag with an old interval.
std::atomic<bool> accelerometerOn{false};
std::atomic<float> accelerometerInterval{1.0f / 60};
}  // namespace

void Device::setAccelerometerEnabled(bool enabled) { accelerometerOn = enabled; }
bool Device::isAccelerometerEnabled() { return accelerometerOn; }
void Device::setAccelerometerInterval(float seconds) { accelerometerInterval = seconds; }
float Device::getAccelerometerInterval() { return accelerometerInterval; }

}  // namespace stage
