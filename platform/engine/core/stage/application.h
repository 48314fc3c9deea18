// application.h: the application object a host drives.
// Holds: Application — the life-cycle calls a host makes (context attributes, launch,
//        background, foreground) and the one instance of the process.
// Depends on: nothing else in the core.
#pragma once

namespace stage {

class Application {
 public:
  Application();
  virtual ~Application();
  static Application* getInstance();  // the instance constructed last, or null

  virtual void initGLContextAttrs() {}
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
};

}  // namespace stage
