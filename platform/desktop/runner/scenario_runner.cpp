// scenario_runner.cpp: executing scenario steps.
// Frames, node lookup, touches and keys go through the headless driver; each frame is
// drawn by the GL renderer. Touches are dispatched at once (no frame passes between the
// events of a tap, drag or rub); time passes only with `wait` and `frames`.
// Depends on: scenario_runner.h, node_lookup.h, observations.h, scenario_file.h, interrupt.h, ../game_host.h,
//        stage core (sprite), stage/image.h, stage/file_utils.h, stage/user_default.h,
//        stage/audio.h, stage/host.h, bridge/ndk_helper.h.
#include "scenario_runner.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "../game_host.h"
#include "../photo_folder.h"
#include "bridge/ndk_helper.h"
#include "node_lookup.h"
#include "interrupt.h"
#include "observations.h"
#include "scenario_file.h"
#include "stage/audio.h"
#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/headless.h"
#include "stage/host.h"
#include "stage/image.h"
#include "stage/sprite.h"
#include "stage/user_default.h"

namespace kestrawin::scenario {

namespace {

namespace fs = std::filesystem;

// An empty list gives "nothing", so a failed check with no recorded effects still reads as a
// sentence: "found nothing".
std::string joined(const std::vector<std::string>& items) {
  if (items.empty()) return "nothing";
  std::string text;
  for (const std::string& s : items) text += (text.empty() ? "" : ", ") + s;
  return text;
}

// One decimal per coordinate: 12.34 and 5 give "(12.3, 5.0)".
std::string point(stage::Vec2 p) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)", p.x, p.y);
  return buffer;
}

// Serves both the presets written before the game starts and the `set` steps run while it is
// going.
void writeSetting(const std::string& key, const SettingValue& value) {
  auto* store = stage::UserDefault::getInstance();
  switch (value.type) {
    case SettingValue::Type::Bool: store->setBoolForKey(key.c_str(), value.boolean); break;
    case SettingValue::Type::Integer: store->setIntegerForKey(key.c_str(), value.integer); break;
    case SettingValue::Type::Text: store->setStringForKey(key.c_str(), value.text); break;
  }
}

// The stored value read as the type the scenario expects; nullopt when the key is absent.
std::optional<SettingValue> readSetting(const std::string& key, SettingValue::Type type) {
  auto* store = stage::UserDefault::getInstance();
  // Asked first so that an absent key is told apart from a stored false, 0 or empty text.
  if (!store->hasKey(key.c_str())) return std::nullopt;
  // Only the field that matches `type` is filled; the others keep their defaults. SettingValue's
  // defaulted == compares every field, so a leftover value in an unused one would make equal
  // settings differ.
  SettingValue v;
  v.type = type;
  switch (type) {
    case SettingValue::Type::Bool: v.boolean = store->getBoolForKey(key.c_str()); break;
    case SettingValue::Type::Integer: v.integer = store->getIntegerForKey(key.c_str()); break;
    case SettingValue::Type::Text: v.text = store->getStringForKey(key.c_str()); break;
  }
  return v;
}

// A fresh writable folder for a run that was given none; removed afterwards.
struct DataFolder {
  std::string path;
  // Set only once the folder has been made here, so a folder passed in by the caller is never
  // deleted.
  bool temporary = false;
  ~DataFolder() {
    // The error_code overload keeps remove_all from reporting a filesystem error by exception,
    // which must not leave a destructor.
    std::error_code ec;
    if (temporary) fs::remove_all(path, ec);
  }
};

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // Equal strings settle it without touching the disk; otherwise equivalent() recognises one file
  // under two spellings, and with `ec` a missing file gives false instead of an exception.
  return a == b || fs::equivalent(a, b, ec);
}

// A resolved asset path as the game names it: relative to the package root when inside it.
std::string packageName(const std::string& full) {
  const std::string& root = stage::FileUtils::getInstance()->getDefaultResourceRootPath();
  // rfind with position 0 is a prefix test: with root "/pkg/", "/pkg/img/a.png" becomes
  // "img/a.png". A path outside the root is returned whole.
  if (!root.empty() && full.rfind(root, 0) == 0) return full.substr(root.size());
  return full;
}

// One run of one scenario. execute() prepares storage, audio and the host, then hands each step to
// step(), which acts itself or passes on to touch(), screenshot() or expectation(). Each of these
// returns kPassed or a failure code, and the first code other than kPassed ends the run. Effects
// gather in seen_ while steps execute and are consumed by the expectation for their kind.
// Callbacks installed by execute() capture `this`, so they must be cleared before the object goes.
class Run {
 public:
  Run(const Scenario& scenario, const RunnerOptions& options, std::ostream& out, std::ostream& err)
      : scenario_(scenario), options_(options), out_(out), err_(err) {}

  int execute(const std::function<stage::Application*()>& makeApplication);

 private:
  // A failing step: file, line, the command, what was expected and what was found.
  int fail(const Step& step, const std::string& expected, const std::string& found) {
    // Returns kFailed so a check can report and end its step in one statement.
    err_ << scenario_.file << ":" << step.line << ": " << opName(step.op, step.negated) << ": expected "
         << expected << ", found " << found << "\n";
    return kFailed;
  }
  // For problems that have no expected and found pair, such as a missing node or a touch already
  // down.
  int failed(const Step& step, const std::string& problem) {
    err_ << scenario_.file << ":" << step.line << ": " << opName(step.op, step.negated) << ": " << problem << "\n";
    return kFailed;
  }

  int step(const Step& s);
  int expectation(const Step& s);
  int touch(const Step& s);
  int screenshot(const Step& s);
  int expectImage(const Step& s);
  int expectFile(const Step& s);
  std::string photosDir_;  // where the host keeps photos now; empty: off

  void frames(int n) {
    // Both conditions are tested before every frame, so a long `wait` stops early once the game
    // ends or a signal arrives. The step itself still counts as passed; execute() then notices the
    // signal, or the ended game if another step follows.
    for (int i = 0; i < n && !ended() && !interruptSignal(); ++i) {
      host_->frameWith([this] { driver_->step(); });
      if (options_.afterFrame) options_.afterFrame();
    }
  }
  // The game can end in two ways: through the host's exit handler, which sets exited_, or by the
  // director ending.
  bool ended() const { return exited_ || stage::Director::getInstance()->isEnded(); }
  stage::Scene* running() const { return stage::Director::getInstance()->getRunningScene(); }
  std::string where() const {
    std::string cls = screenClassName(running());
    return cls.empty() ? "the running scene" : "the running scene (" + cls + ")";
  }
  // The node a step names, or null after reporting it missing with the names nearest to it.
  stage::Node* node(const Step& s, const std::string& name) {
    // Null means the failure has already been written, so callers just return kFailed without a
    // second message.
    stage::Node* n = driver_->find(name);
    if (n) return n;
    std::vector<std::string> near = closestNames(running(), name);
    failed(s, "no node '" + name + "' in " + where() + (near.empty() ? "" : "; closest: " + joined(near)));
    return nullptr;
  }

  // Held by reference, as are the options and streams: the caller keeps them alive until execute()
  // returns.
  const Scenario& scenario_;
  const RunnerOptions& options_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<stage::Headless> driver_;
  std::unique_ptr<GameHost> host_;
  // Sounds and music arrive from the audio observer, messages from the host's onMessage, and URLs
  // are copied in only when a URL is checked.
  Observations seen_;
  // How many entries of the host's opened-URL list have been dealt with; the next URL check starts
  // reading there.
  size_t urlsSeen_ = 0;
  bool exited_ = false;
};

// Sets up in the order the game depends on: writable folder, settings store, presets, audio, exit
// handler, then the host. Returns kPassed, kFailed for a failing step, kInvalid when the run could
// not start, or 128 plus the signal number.
int Run::execute(const std::function<stage::Application*()>& makeApplication) {
  // Declared first so it is destroyed last: a temporary folder is removed only after the settings
  // store inside it has been closed at the end of this function.
  DataFolder data;
  std::error_code ec;
  if (options_.dataDir.empty()) {
    std::string pattern = (fs::temp_directory_path(ec) / "kestrawin-scenario-XXXXXX").string();
    // mkdtemp replaces the X's in `pattern` in place, so afterwards the string holds the real
    // folder name.
    if (!mkdtemp(pattern.data())) {
      err_ << scenario_.file << ": cannot make a temporary data folder\n";
      return kInvalid;
    }
    data.path = pattern;
    data.temporary = true;
    // A forced exit does not run DataFolder's destructor, so the path is registered for removal
    // there too. runScenarioFile clears it after the run.
    InterruptWatch::removeOnForcedExit(data.path);
  } else {
    // A given folder is kept after the run, and settings already in it stay unless a preset
    // overwrites them.
    data.path = fs::absolute(options_.dataDir, ec).string();
    fs::create_directories(data.path, ec);
  }
  stage::FileUtils::getInstance()->setWritablePath(data.path);
  stage::UserDefault::openAt(data.path + "/UserDefault.sqlite");
  // Written before the host starts, so the game finds these values from its very first read.
  for (const Step& s : scenario_.presets) writeSetting(s.name, s.value);

  // Headless and on the virtual clock: nothing to hear, so no device is opened.
  stage::AudioEngine::forceSilentOutput(true);
  // Any engine left from before is dropped after silence is forced, so the one created on the next
  // line starts out silent.
  stage::AudioEngine::destroyInstance();
  stage::AudioEngine::getInstance()->setObserver([this](const stage::AudioCall& call) {
    if (call.kind == stage::AudioCall::Kind::PlayEffect) seen_.record(EffectKind::Sound, call.path);
    if (call.kind == stage::AudioCall::Kind::PlayMusic) seen_.record(EffectKind::Music, call.path);
  });
  stage::host::setExitHandler([this] { exited_ = true; });
  // URLs already in the list are skipped, so the first URL check sees only those opened from here
  // on.
  urlsSeen_ = stage::host::openedURLs().size();

  GameHostConfig config;
  config.width = options_.width;
  config.height = options_.height;
  config.headless = true;
  config.assetsDir = options_.assetsDir;
  config.makeApplication = makeApplication;
  config.ads = options_.ads;
  config.gate = options_.gate;
  config.photosDir = photosDir_ = options_.photosDir;
  config.onMessage = [this](const std::string& json) { seen_.record(EffectKind::Message, messageName(json)); };
  std::string error;
  driver_ = std::make_unique<stage::Headless>(stage::Size(float(options_.width), float(options_.height)));
  host_ = GameHost::start(config, &error);

  int result = kPassed;
  // A failed start is not returned at once: the result skips the loop and the teardown below still
  // runs.
  if (!host_) {
    err_ << scenario_.file << ": the game did not start: " << error << "\n";
    result = kInvalid;
  }
  size_t done = 0;
  for (; result == kPassed && done < scenario_.steps.size(); ++done) {
    const Step& s = scenario_.steps[done];
    // Tested before a step, not after it: a step that ends the game passes, and only a further
    // step fails. A scenario may therefore finish with the step that makes the game exit.
    if (ended()) {
      result = failed(s, "not run: the game had already ended");
      break;
    }
    result = step(s);
    if (result == kPassed && options_.afterStep) options_.afterStep(done);
    // A signal overrides whatever the step returned. The code is 128 plus the signal number, so
    // SIGINT (2) gives 130, and being other than kPassed it also ends the loop.
    if (int signal = interruptSignal()) {
      failed(s, std::string("interrupted by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
      result = 128 + signal;
    }
  }
  if (result == kPassed)
    out_ << scenario_.file << ": passed (" << scenario_.steps.size() << " steps, "
         << (driver_ ? driver_->frameCount() : 0) << " frames)\n";

  // The host goes before the driver, the reverse of their creation. The observer and exit handler
  // are then emptied because they capture this Run, which is about to be destroyed.
  host_.reset();
  driver_.reset();
  stage::AudioEngine::getInstance()->setObserver({});
  stage::AudioEngine::destroyInstance();
  stage::host::setExitHandler({});
  stage::UserDefault::destroyInstance();
  return result;
}

int Run::step(const Step& s) {
  switch (s.op) {
    case Op::Wait:
      // Rounded to the nearest frame, so a quotient that falls just short of a whole number does
      // not lose one. At 30 frames per second 0.1 s is 3 frames, and a wait under half a frame
      // runs none.
      frames(int(std::lround(s.seconds / stage::Headless::kFrame)));
      return kPassed;
    case Op::Frames:
      frames(s.count);
      return kPassed;
    case Op::Back:
      driver_->key(stage::KeyCode::Escape);
      return kPassed;
    case Op::Host:
      NDKHelper::HandleIncoming(s.json);
      return kPassed;
    case Op::Set:
      writeSetting(s.name, s.value);
      return kPassed;
    case Op::Ads:
      // A name that adAnswersNamed does not know falls back to Silent.
      host_->setAdAnswers(adAnswersNamed(s.name).value_or(AdAnswers::Silent));
      return kPassed;
    case Op::Gate:
      host_->setParentalGate(s.name == "on");
      return kPassed;
    case Op::Photos:
      // "off" gives an empty path. Anything else uses the folder from the options, or "photos"
      // under the writable path when none was given. The choice is kept in photosDir_ so that
      // `expect photos` counts in the folder the host was told to use.
      photosDir_ = s.name == "off"                ? ""
                   : !options_.photosDir.empty() ? options_.photosDir
                                                 : stage::FileUtils::getInstance()->getWritablePath() + "photos";
      host_->keepPhotosIn(photosDir_);
      return kPassed;
    case Op::Screenshot:
      return screenshot(s);
    case Op::Tree:
      out_ << scenario_.file << ":" << s.line << ": tree of " << where() << ":\n";
      printTree(running(), out_);
      return kPassed;
    case Op::Tap: case Op::TapAt: case Op::Press: case Op::PressAt: case Op::Move: case Op::MoveAt:
    case Op::Release: case Op::Drag: case Op::Rub:
      return touch(s);
    // Every op not listed above is taken for an expectation. A new command that is not one needs
    // its own case here.
    default:
      return expectation(s);
  }
}

// Checks the touch state, resolves both ends of the gesture, and only then sends events, so a
// missing node or target fails the step without leaving a touch down.
int Run::touch(const Step& s) {
  bool pressing = s.op == Op::Tap || s.op == Op::TapAt || s.op == Op::Press || s.op == Op::PressAt ||
                  s.op == Op::Drag || s.op == Op::Rub;
  // Only one touch exists at a time: a starting command needs it up, while `move` and `release`
  // need it down.
  if (pressing && driver_->isPressed()) return failed(s, "a touch is already down (release it first)");
  if (!pressing && !driver_->isPressed()) return failed(s, "no touch is down");

  stage::Vec2 at(float(s.x), float(s.y));
  // These ops name a node and aim at its centre. The others keep the step's x and y, which
  // `release` does not use.
  if (s.op == Op::Tap || s.op == Op::Press || s.op == Op::Move || s.op == Op::Drag || s.op == Op::Rub) {
    stage::Node* n = node(s, s.name);
    if (!n) return kFailed;
    // Pressing where a child sees nothing is not something a child does; moving onto a
    // node (a drag's target too) only names a place.
    if (pressing) {
      std::string why = whyUntouchable(n);
      if (!why.empty()) return failed(s, "cannot touch '" + s.name + "': " + why);
    }
    at = stage::Headless::centreOf(n);
  }
  stage::Vec2 goal;
  if (s.op == Op::Drag || s.op == Op::Rub) {
    stage::Node* t = node(s, s.target);
    if (!t) return kFailed;
    goal = stage::Headless::centreOf(t);
  }

  switch (s.op) {
    case Op::Tap: case Op::TapAt:
      driver_->tapAt(at);
      break;
    case Op::Press: case Op::PressAt:
      driver_->pressAt(at);
      break;
    case Op::Move: case Op::MoveAt:
      driver_->moveAt(at);
      break;
    case Op::Release:
      driver_->release();
      break;
    case Op::Drag:
      driver_->pressAt(at);
      // Evenly spaced moves, the last one landing on the goal: 4 steps from x 0 to x 100 visit 25,
      // 50, 75 and 100.
      for (int i = 1; i <= s.count; ++i) driver_->moveAt(at + (goal - at) * (float(i) / float(s.count)));
      driver_->release();
      break;
    case Op::Rub:
      driver_->pressAt(at);
      driver_->moveAt(goal);
      // The move to the goal counts as the first, so a count of 4 adds three more, at +1, -1 and
      // +1 point beside it. There is no release here: the touch stays down, and a `release` step
      // must come before the next press.
      for (int i = 1; i < s.count; ++i) driver_->moveAt(goal + stage::Vec2(i % 2 ? 1.0f : -1.0f, 0));
      break;
    default:
      break;
  }
  return kPassed;
}

// Two kinds of check live here. The cases in the switch look at the present state and can be
// repeated freely; sound, music, message and URL fall through to the code below, which uses up
// what was recorded.
int Run::expectation(const Step& s) {
  switch (s.op) {
    case Op::ExpectScene: {
      std::string found = screenClassName(running());
      if (sameClass(found, s.name)) return kPassed;
      return fail(s, "screen " + s.name, found.empty() ? "no screen layer" : "screen " + found);
    }
    case Op::ExpectSetting: {
      // Read as the type the scenario wrote, so the comparison is between values of one type.
      std::optional<SettingValue> found = readSetting(s.name, s.value.type);
      if (found && *found == s.value) return kPassed;
      return fail(s, s.name + " = " + s.value.describe(), found ? s.name + " = " + found->describe() : s.name + " not set");
    }
    case Op::ExpectVisible:
    case Op::ExpectHidden: {
      stage::Node* n = node(s, s.name);
      if (!n) return kFailed;
      bool shown = isShown(n);
      // Passes when both sides agree: shown and expected visible, or not shown and expected
      // hidden.
      if (shown == (s.op == Op::ExpectVisible)) return kPassed;
      return fail(s, s.name + (shown ? " hidden" : " visible"), shown ? "it visible" : "it hidden");
    }
    case Op::ExpectOpacity: {
      stage::Node* n = node(s, s.name);
      if (!n) return kFailed;
      if (n->getOpacity() == s.count) return kPassed;
      return fail(s, "opacity " + std::to_string(s.count), "opacity " + std::to_string(n->getOpacity()));
    }
    case Op::ExpectPosition: {
      stage::Node* n = node(s, s.name);
      if (!n) return kFailed;
      stage::Vec2 p = n->getPosition();
      // Half a point of slack on each axis: for an expected 100, 100.5 passes and 101 fails.
      if (std::fabs(p.x - s.x) <= 0.5 && std::fabs(p.y - s.y) <= 0.5) return kPassed;
      return fail(s, "position " + point({float(s.x), float(s.y)}), "position " + point(p));
    }
    case Op::ExpectImage:
      return expectImage(s);
    case Op::ExpectFile:
      return expectFile(s);
    case Op::ExpectPhotos: {
      // With photos off the count is 0, so expecting 0 photos passes then as well.
      size_t kept = photosDir_.empty() ? 0 : PhotoFolder(photosDir_).photos().size();
      if (kept == size_t(s.count)) return kPassed;
      return fail(s, std::to_string(s.count) + " photos kept", std::to_string(kept) + (photosDir_.empty() ? " (photos are off)" : " in " + photosDir_));
    }
    default:
      break;
  }

  // Url is what remains after the three tests, so an op without a case above would be checked as a
  // URL.
  EffectKind kind = s.op == Op::ExpectSound ? EffectKind::Sound
                    : s.op == Op::ExpectMusic ? EffectKind::Music
                    : s.op == Op::ExpectMessage ? EffectKind::Message
                                                : EffectKind::Url;
  if (kind == EffectKind::Url) {
    const auto& urls = stage::host::openedURLs();
    // URLs have no observer, so new entries are moved into seen_ just before the window is taken.
    for (; urlsSeen_ < urls.size(); ++urlsSeen_) seen_.record(EffectKind::Url, urls[urlsSeen_]);
  }
  // Taking the window ends it whether or not the check passes. If sounds a and b both played,
  // `expect sound a` uses up both, and an `expect sound b` right after it sees only what played in
  // between.
  std::vector<std::string> window = seen_.take(kind);
  bool happened = std::find(window.begin(), window.end(), s.name) != window.end();
  // Passes when it happened and was expected, or did not happen and the step is negated. The whole
  // window goes into the failure text, which shows what came instead.
  if (happened != s.negated) return kPassed;
  std::string what = std::string(effectKindName(kind)) + " " + s.name;
  return fail(s, s.negated ? "no " + what : what, joined(window));
}

int Run::expectImage(const Step& s) {
  stage::Node* n = node(s, s.name);
  if (!n) return kFailed;
  auto* sprite = dynamic_cast<stage::Sprite*>(n);
  if (!sprite) return failed(s, "'" + s.name + "' is not a sprite");
  // Resolved first, so a mistyped image name is reported as missing from the package and not as a
  // mismatch.
  std::string wanted = stage::FileUtils::getInstance()->fullPathForFilename(s.target);
  if (wanted.empty()) return failed(s, "no image '" + s.target + "' in the asset package");
  stage::Texture2D* texture = sprite->getTexture();
  std::string shown = texture ? texture->getPath() : "";
  if (!shown.empty() && sameFile(shown, wanted)) return kPassed;
  // Three cases: no texture, a texture without a path, and a different file, shown by its package
  // name so it can be compared with the scenario's text.
  std::string found = !texture ? "no image" : shown.empty() ? "an image made in memory" : "image " + packageName(shown);
  return fail(s, "image " + s.target, found);
}

int Run::expectFile(const Step& s) {
  fs::path path = fs::path(stage::FileUtils::getInstance()->getWritablePath()) / s.name;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return fail(s, "file " + s.name, "no such file in the writable folder");
  // Width 0 means the scenario gave no size, so existence is enough and the file need not be a
  // PNG.
  if (s.width == 0) return kPassed;
  auto size = [](int w, int h) { return std::to_string(w) + "x" + std::to_string(h); };
  std::string expected = s.name + " as a " + size(s.width, s.height) + " PNG";
  std::optional<stage::Image> image = stage::loadPng(path.string());
  if (!image) return fail(s, expected, "a file that is not a readable PNG");
  if (image->width == s.width && image->height == s.height) return kPassed;
  return fail(s, expected, "a " + size(image->width, image->height) + " PNG");
}

int Run::screenshot(const Step& s) {
  fs::path path(s.name);
  // A relative name goes under the shots folder; an absolute one is used as it stands.
  if (path.is_relative()) path = fs::path(options_.shotsDir.empty() ? defaultShotsDir() : options_.shotsDir) / path;
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  // Touches and keys pass no frame, so the picture is drawn again to include what they changed
  // since the last one.
  host_->redraw();
  stage::GLRenderer& r = host_->renderer();
  std::vector<uint8_t> pixels = r.readScreenPixels();
  // Bytes 3, 7, 11 and so on are the alpha of each four-byte pixel. Setting them to 255 makes the
  // PNG opaque whatever alpha the drawing left behind.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  if (pixels.empty() || !stage::writePng(path.string(), r.framebufferWidth(), r.framebufferHeight(), pixels))
    return failed(s, "could not write " + path.string());
  out_ << scenario_.file << ":" << s.line << ": screenshot " << path.string() << "\n";
  return kPassed;
}

}  // namespace

std::string defaultShotsDir() { return KESTRAWIN_SHOTS_DIR; }

int runScenario(const Scenario& scenario, const RunnerOptions& options,
                const std::function<stage::Application*()>& makeApplication, std::ostream& out, std::ostream& err) {
  Run run(scenario, options, out, err);
  return run.execute(makeApplication);
}

// Reads, parses, then runs. An unreadable file or any parse error returns kInvalid before the game
// is started, with all parse errors printed, not just the first.
int runScenarioFile(const std::string& file, const RunnerOptions& options,
                    const std::function<stage::Application*()>& makeApplication, std::ostream& out, std::ostream& err) {
  std::string why;
  std::optional<std::string> text = readScenarioFile(file, why);
  if (!text) {
    err << why << "\n";
    return kInvalid;
  }
  ParseResult parsed = parseScenario(*text, file);
  for (const ParseError& e : parsed.errors) err << e.text() << "\n";
  if (!parsed.ok()) return kInvalid;
  InterruptWatch watch;  // before the game starts any thread
  int result = runScenario(parsed.scenario, options, makeApplication, out, err);
  // By now the run has removed its own temporary folder, so the registered path is cleared and a
  // later forced exit has nothing old to delete.
  InterruptWatch::removeOnForcedExit("");
  return result;
}

}  // namespace kestrawin::scenario
