// native_start.cpp: the native entry — one log line under "main", then the one
// GameApplication of the process.
// Depends on: app/native_start.h, app/game_application.h, stage/log.h.
#include "app/native_start.h"

#include "app/game_application.h"
#include "stage/log.h"

stage::Application* nativeStart() {
  stage::logWrite(stage::LogLevel::Debug, "main", "native start: creating the game application");
  return new GameApplication();
}
