// desktop_loop.h: playing the game in real time, in a window or headless.
// Holds: runDesktop — the event loop: left mouse button as the touch, Escape and
//        Backspace as the back key, minimise/restore as background/foreground, closing the
//        window (or Ctrl+C) ends the game; frames paced at the director's frame interval.
//        Headless (asked for, or no display) it stops after --frames / --seconds, or 10 s.
//        Logs at --log (default info), answers ad requests as --ads says (default: a host
//        with no ads to show), keeps the stored settings in --data when given.
// Depends on: host_options.h, game_host.h, SDL2.
#pragma once
#include <functional>

#include "host_options.h"
#include "stage/application.h"

namespace kestrawin {

int runDesktop(const HostOptions& options, std::function<stage::Application*()> makeApplication);

}  // namespace kestrawin
