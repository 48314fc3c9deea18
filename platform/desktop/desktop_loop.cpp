// desktop_loop.cpp: the real-time loop of the desktop host; addresses the game opens go to
//        the system's browser (SDL_OpenURL), store addresses to the maker's page.
// Depends on: desktop_loop.h, game_host.h, stage core (director, events), stage/audio.h,
//        stage/host.h, stage/user_default.h, SDL2.
#include "desktop_loop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "game_host.h"
#include "photo_folder.h"
#include "stage/audio.h"
#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/host.h"
#include "stage/log.h"
#include "stage/user_default.h"

namespace kestrawin {

namespace {

// Mouse positions come in window points; the view takes frame-buffer pixels.
void pointerScale(SDL_Window* window, float& sx, float& sy) {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  // A window of zero width or height gives a scale of 1 instead of a division by zero. With a
  // 960-point window on a 1920-pixel drawable the scale is 2, so a click at x 100 reaches the view
  // as 200.
  sx = ww > 0 ? float(dw) / float(ww) : 1.0f;
  sy = wh > 0 ? float(dh) / float(wh) : 1.0f;
}

// The event lives on this stack frame, so a listener must not keep its pointer after the dispatch
// returns.
void backKey(stage::KeyCode key, bool pressed) {
  stage::EventKeyboard event(key, pressed);
  stage::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

// What handleEvent leaves for the loop in runDesktop to act on. touching stays set between a left
// press and its release, so the view sees one touch, id 0, at a time.
struct LoopState {
  bool quit = false;
  bool minimised = false;
  bool touching = false;
  bool resetClock = false;
};

void handleEvent(const SDL_Event& e, GameHost& host, LoopState& state) {
  stage::GLView* view = host.view();
  float sx = 1, sy = 1;
  pointerScale(host.context().window(), sx, sy);
  switch (e.type) {
    case SDL_QUIT:
      state.quit = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        state.quit = true;
      } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !state.minimised) {
        // The flag is tested before and set here, so enterBackground runs once per minimise, and
        // enterForeground only after it, even if SDL reports both SHOWN and RESTORED.
        state.minimised = true;
        STAGE_LOG("window minimised: the game goes to the background");
        host.enterBackground();
      } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                 state.minimised) {
        state.minimised = false;
        state.resetClock = true;  // the time spent minimised is not played through
        STAGE_LOG("window restored: the game comes back to the foreground");
        host.enterForeground();
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        int w = 0, h = 0;
        // The size is read from the context because the event carries window points, while resize
        // wants frame-buffer pixels.
        host.context().drawableSize(&w, &h);
        host.resize(w, h);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && !state.touching) {
        state.touching = true;
        view->handleTouchBegin(0, float(e.button.x) * sx, float(e.button.y) * sy);
      }
      break;
    case SDL_MOUSEMOTION:
      // Motion with no button held is dropped, since a finger has no hover.
      if (state.touching) view->handleTouchMove(0, float(e.motion.x) * sx, float(e.motion.y) * sy);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && state.touching) {
        state.touching = false;
        view->handleTouchEnd(0, float(e.button.x) * sx, float(e.button.y) * sy);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key repeats its down event; dropping the repeats gives the game one press and one
      // release.
      if (e.key.repeat) break;
      SDL_Keycode k = e.key.keysym.sym;
      if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) backKey(stage::KeyCode::Escape, e.type == SDL_KEYDOWN);
      else if (k == SDLK_BACKSPACE) backKey(stage::KeyCode::Backspace, e.type == SDL_KEYDOWN);
      break;
    }
    default:
      break;
  }
}

}  // namespace

int runDesktop(const HostOptions& options, std::function<stage::Application*()> makeApplication) {
  // Taken before any setup, so the first-frame time logged below includes opening the context and
  // launching the game.
  const Uint64 launched = SDL_GetPerformanceCounter();
  GameHostConfig config;
  config.width = options.width;
  config.height = options.height;
  config.headless = options.headless;
  config.assetsDir = options.assetsDir;
  config.makeApplication = std::move(makeApplication);
  // Options not given arrive as nullopt and get their playing defaults here; GameHostConfig's own
  // defaults (Silent, gate and guide off) differ.
  config.ads = options.ads.value_or(AdAnswers::Empty);
  config.gate = options.gate.value_or(true);
  config.guide = options.guide.value_or(true);
  // "--photos off" arrives as an empty string, which is a value, so it is kept and turns photos
  // off; only an absent option gets the default folder.
  config.photosDir = options.photosDir.value_or(defaultPhotosDir());
  config.makerPage = options.makerPage;
  // Behind the gate, a web address opens in the system's browser.
  config.openWebPage = [](const std::string& address) {
    if (SDL_OpenURL(address.c_str()) != 0)
      stage::logWrite(stage::LogLevel::Warn, "host", "the browser did not open %s: %s", address.c_str(), SDL_GetError());
  };
  stage::setLogLevel(options.log.value_or(stage::LogLevel::Info));
  // Set before GameHost::start, which launches the application, so whatever it reads or stores
  // there already uses this folder.
  if (!options.dataDir.empty()) stage::FileUtils::getInstance()->setWritablePath(options.dataDir);

  // The game asking to quit ends the loop, so the host shuts down in order.
  stage::host::setExitHandler([] { stage::Director::getInstance()->end(); });
  std::string error;
  std::unique_ptr<GameHost> host = GameHost::start(config, &error);
  if (!host) {
    std::fprintf(stderr, "kestrawin: %s\n", error.c_str());
    return 1;
  }
  bool offscreen = host->context().isOffscreen();
  std::optional<double> limitSeconds = options.seconds;
  // The context is asked, not the option, so a run that is offscreen for lack of a display is
  // limited too. Giving either --frames or --seconds removes this default.
  if (offscreen && !options.frames && !options.seconds) limitSeconds = kHeadlessDefaultSeconds;

  stage::Director* director = stage::Director::getInstance();
  LoopState state;
  Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 started = SDL_GetPerformanceCounter(), last = started;
  int frames = 0;
  while (!state.quit && !director->isEnded() && !host->view()->isEnded()) {
    SDL_Event e;
    // While minimised the loop sleeps up to 100 ms for an event instead of spinning. Either way
    // the whole queue is drained before a frame is drawn.
    if (state.minimised ? SDL_WaitEventTimeout(&e, 100) : SDL_PollEvent(&e)) {
      do handleEvent(e, *host, state);
      while (SDL_PollEvent(&e));
    }
    if (state.quit) break;
    if (state.minimised) continue;

    Uint64 now = SDL_GetPerformanceCounter();
    if (state.resetClock) {
      // Elapsed time becomes 0, so the next frame comes one interval later with an ordinary step.
      last = now;
      state.resetClock = false;
    }
    double interval = director->getAnimationInterval();
    double elapsed = double(now - last) / double(frequency);
    if (elapsed < interval) {
      // Wakes up to half a millisecond or more early and lets the loop measure again: with an
      // interval of 16.67 ms and 10 ms elapsed it sleeps 6 ms. The 1 ms floor prevents a busy
      // loop.
      SDL_Delay(Uint32(std::max(1.0, (interval - elapsed) * 1000.0 - 0.5)));
      continue;
    }
    last = now;
    host->frame(float(std::min(elapsed, 0.25)));  // a stall is not played through at once
    if (++frames == 1)
      stage::logWrite(stage::LogLevel::Info, "host", "first frame drawn %.1f ms after start",
                      double(SDL_GetPerformanceCounter() - launched) * 1000.0 / double(frequency));

    // Counted from after the host has started, so loading does not use up --seconds.
    double running = double(now - started) / double(frequency);
    if ((options.frames && frames >= *options.frames) || (limitSeconds && running >= *limitSeconds)) {
      const char* where = !offscreen ? "in a window" : options.headless ? "headless" : "headless (no display)";
      std::printf("kestrawin: ran %s for %.1f s (%d frames), stopping\n", where, running, frames);
      break;
    }
  }
  // The host goes first: its destructor resets the director and deletes the application, so
  // anything these still do with sound or settings happens before both singletons are destroyed.
  host.reset();
  stage::AudioEngine::destroyInstance();
  stage::UserDefault::destroyInstance();  // everything written through, the file closed
  return 0;
}

}  // namespace kestrawin
