// device.h: the device's sensors as the game switches them.
// Holds: Device — the accelerometer switch and its interval. The desktop has no sensor,
//        so switching it on only records the wish; acceleration events then come only
//        from a host that has one.
// Depends on: nothing else in the core.
#pragma once

namespace stage {

class Device {
 public:
  static void setAccelerometerEnabled(bool enabled);
  static bool isAccelerometerEnabled();
  static void setAccelerometerInterval(float seconds);
  static float getAccelerometerInterval();
};

}  // namespace stage
