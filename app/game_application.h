// game_application.h: the application object the host drives.
// Holds: GameApplication — asks for 8/8/8/8 colour, 24 depth and 8 stencil bits, and on
//        launch creates the view "thisGame" if there is none, switches statistics off,
//        sets 1/30 s, 960 × 640 exact fit and the six search paths, builds the policy
//        scene (which writes the start-up defaults), stores "isAdLoaded" = false and runs
//        the policy scene without a transition. Background / foreground stop and start
//        the frame loop and nothing else.
// Depends on: stage core (application, director, glview), stage_assets (FileUtils),
//        menus/policy.h, framework/settings_keys.h.
#pragma once
#include "stage/application.h"
#include "stage/types.h"

// The design space every position and layout is given in.
inline constexpr stage::Size kDesignSize{960, 640};
// Appended, in this order, after the package root.
inline constexpr const char* kSearchPaths[] = {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"};
inline constexpr const char* kViewName = "thisGame";
inline constexpr double kFrameInterval = 1.0 / 30;

class GameApplication : public stage::Application {
 public:
  GameApplication() = default;
  ~GameApplication() override;

  void initGLContextAttrs() override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};
