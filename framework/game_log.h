// game_log.h: the game's own log lines.
// Holds: gameLog — one debug line under the tag "game" through the engine's log; the
//        native start alone writes under "main". kGameLogTag names the tag for tests.
// Depends on: stage/log.h.
#pragma once
#include "stage/log.h"

inline constexpr const char* kGameLogTag = "game";

#define gameLog(...) ::stage::logWrite(::stage::LogLevel::Debug, kGameLogTag, __VA_ARGS__)
