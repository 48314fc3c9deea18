// game_host.h: what the desktop host and the scenario runner share — starting the game
//        on a GL context and drawing its frames.
// Holds: GameHost — makes the application (nativeStart or a given factory), asks for its
//        context attributes, opens the GL context (window or offscreen), gives the
//        director a view sized to the frame buffer and the GL renderer, installs the
//        receiver of outgoing host messages (logged at debug level, answered at the next
//        frame as the ad answers say), launches the game; frame(dt) runs one director tick drawn into the
//        frame buffer and logs "screen: NAME" at info level when another screen takes
//        over; resize follows the window; enterBackground and enterForeground pass the
//        life-cycle on (the first also writes the stored settings through to their file,
//        as the game may be killed there). The host's settings for the game's parent side
//        go through stage::host: the parents' gate and the guide on or off, a PhotoFolder that
//        keeps a copy of each photo the game writes (and is the parents' album), and where the
//        addresses the game opens go: given a web-page opener, web addresses go to it and
//        store addresses to the maker's web page (webAddressFor), and store buttons show
//        only when that page is known; without one (a scenario) addresses are only recorded.
// Depends on: stage core (Application, Director, GLView), stage_render (GLContext,
//        GLRenderer), the bridge, stage/file_utils.h, stage/user_default.h, ad_host.h,
//        runner/node_lookup.h and runner/observations.h (screen and message names),
//        photo_folder.h and stage/host.h (in the .cpp).
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ad_host.h"
#include "stage/application.h"
#include "stage/gl_context.h"
#include "stage/gl_renderer.h"
#include "stage/glview.h"

namespace kestrawin {

struct GameHostConfig {
  int width = 960, height = 640;
  bool headless = false;
  std::string assetsDir;  // package root; empty keeps the engine's default
  std::string title = "Kestrawin";
  AdAnswers ads = AdAnswers::Silent;  // how ad requests are answered
  bool gate = false;                  // the parents' gate before an address is opened
  bool guide = false;                 // the mini-games' hint after a pause
  std::string photosDir;              // where each photo is copied; empty: nowhere
  std::string makerPage;              // the maker's web page; empty: none known
  // Opens a web address in the user's browser; empty: addresses are only recorded.
  std::function<void(const std::string& address)> openWebPage;
  // Makes the application; empty: nativeStart().
  std::function<stage::Application*()> makeApplication;
  // Receives each outgoing host message after it is logged (the runner records them).
  std::function<void(const std::string& json)> onMessage;
};

// The web address an address the game opens leads to: a web address itself, a store
// address ("market://...") the maker's page, anything else (or a store address with no
// maker's page) nothing ("").
std::string webAddressFor(const std::string& address, const std::string& makerPage);

class GameHost {
 public:
  // Null (with the reason in `error`) when no GL context can be made or launching fails.
  static std::unique_ptr<GameHost> start(const GameHostConfig& config, std::string* error);
  ~GameHost();

  // One director tick of dt seconds drawn into the frame buffer (and shown in a window).
  void frame(float dt);
  // The same around another way of ticking the director once (the headless driver's step).
  void frameWith(const std::function<void()>& tick);
  // Draws the current state again without advancing time.
  void redraw();
  // Follows the frame-buffer size (window resized).
  void resize(int width, int height);
  void setAdAnswers(AdAnswers ads) { ads_ = ads; }
  void setParentalGate(bool on);
  void setGuide(bool on);
  // Copies of each photo the game writes go to `dir` from now on, and the parents' album
  // shows them; "" stops both.
  void keepPhotosIn(const std::string& dir);
  // The game goes to the background (the window is minimised) and comes back.
  void enterBackground();
  void enterForeground();

  stage::GLContext& context() { return *context_; }
  stage::GLRenderer& renderer() { return *renderer_; }
  stage::GLView* view() const { return view_; }
  stage::Application* application() const { return app_; }

 private:
  GameHost() = default;
  void answer(const std::string& json);
  void deliverAnswers();
  void noteScreen();
  void routeAddresses(const GameHostConfig& config);
  std::unique_ptr<stage::GLContext> context_;
  std::unique_ptr<stage::GLRenderer> renderer_;
  stage::GLView* view_ = nullptr;  // retained
  stage::Application* app_ = nullptr;
  std::atomic<AdAnswers> ads_{AdAnswers::Silent};
  std::mutex answersMutex_;
  std::vector<std::string> answers_;  // host calls due at the next frame
  std::string screen_;                // the screen last logged
};

}  // namespace kestrawin
