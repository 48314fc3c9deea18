// host_options.cpp: parsing the desktop host's command line, its help, and finding the
//        asset package.
// Depends on: host_options.h, stage/number_text.h.
#include "host_options.h"

#include "photo_folder.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>

#include "stage/number_text.h"

namespace kestrawin {

namespace {

namespace fs = std::filesystem;

// Succeeds only when the entire text is one number that fits the type: "960" passes, while "",
// "960px", " 960", "+960" and an overflowing value fail. On a parse failure or overflow, out keeps
// its old value.
template <typename Number>
bool whole(const std::string& text, Number& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Like the two functions after it, returns "" on success and otherwise the message for the user,
// writing its outputs only on success. The text splits at the first 'x', so "1920x1080x2" fails
// because "1080x2" is not a whole number.
std::string sizeError(const std::string& text, int& width, int& height) {
  size_t x = text.find('x');
  int w = 0, h = 0;
  if (x == std::string::npos || !whole(text.substr(0, x), w) || !whole(text.substr(x + 1), h))
    return "--size takes WIDTHxHEIGHT in pixels, e.g. 1920x1080: '" + text + "'";
  if (w < kMinWidth || h < kMinHeight || w > kMaxWidth || h > kMaxHeight)
    return "--size " + text + " is out of range: from " + std::to_string(kMinWidth) + "x" + std::to_string(kMinHeight) +
           " to " + std::to_string(kMaxWidth) + "x" + std::to_string(kMaxHeight) + " pixels";
  width = w;
  height = h;
  return "";
}

std::string framesError(const std::string& text, int& frames) {
  // Read wider than the int it ends up in, so that 3000000000 gets the range message and not the
  // one for text that is no number. The bound checked below makes the narrowing fit.
  long long n = 0;
  if (!whole(text, n)) return "--frames takes a whole number of frames: '" + text + "'";
  if (n < 1 || n > kMaxFrames)
    return "--frames " + text + " is out of range: from 1 to " + std::to_string(kMaxFrames) +
           " (one day at 30 frames a second)";
  frames = int(n);
  return "";
}

std::string secondsError(const std::string& text, double& seconds) {
  std::optional<double> read = stage::readWholeDouble(text);
  double s = read.value_or(0);
  // Must come before the range test: every comparison with NaN is false, so NaN would pass as
  // being within range.
  if (!read || !std::isfinite(s)) return "--seconds takes a number of seconds, e.g. 2.5: '" + text + "'";
  if (s <= 0 || s > kMaxSeconds) return "--seconds " + text + " is out of range: more than 0, up to 86400 (one day)";
  seconds = s;
  return "";
}

bool isPackage(const fs::path& dir) {
  // With an error code, a missing or unreadable folder simply counts as no package instead of
  // throwing.
  std::error_code ec;
  return fs::is_regular_file(dir / kPackageMarker, ec);
}

}  // namespace

// Names match exactly, in lower case; nullopt is what the parser turns into its error message.
std::optional<stage::LogLevel> logLevelNamed(const std::string& name) {
  if (name == "debug") return stage::LogLevel::Debug;
  if (name == "info") return stage::LogLevel::Info;
  if (name == "warn") return stage::LogLevel::Warn;
  if (name == "error") return stage::LogLevel::Error;
  return std::nullopt;
}

bool isWebAddress(const std::string& address) {
  for (std::string scheme : {"http://", "https://"}) {
    if (address.size() <= scheme.size()) continue;
    bool same = true;
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // may hold for non-ASCII bytes.
    for (size_t i = 0; i < scheme.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(address[i])) == scheme[i];
    if (same) return true;
  }
  return false;
}

static_assert(kPhotosKept == 50, "the help text names the bound");

const char* hostUsage() { return "usage: kestrawin [--script FILE] [options]; kestrawin --help lists them\n"; }

// KESTRAWIN_SHOTS_DIR has to be defined as a string literal, since the compiler joins it to its
// neighbours. The sizes, limits and defaults are written out here, so a change to them elsewhere
// needs the same change in this text.
std::string hostHelp() {
  return "kestrawin: a working day at the cinema, ten mini-games for children, on the desktop.\n"
         "\n"
         "usage: kestrawin [options]                 play in a window (headless when there is no display)\n"
         "       kestrawin --script FILE [options]   run a scenario headless on a virtual clock\n"
         "\n"
         "  --size WxH      frame size in pixels, 320x200 to 7680x4320 (default 960x640); a window\n"
         "                  larger than the display is fitted to it, keeping its shape\n"
         "  --assets DIR    the asset package, a folder holding kestrawin-package.txt (default: the\n"
         "                  source tree's assets/, else ./assets, else assets beside the program)\n"
         "  --data DIR      the writable folder: stored settings and the photo (default: playing,\n"
         "                  $XDG_DATA_HOME/kestrawin or ~/.local/share/kestrawin; a scenario, a fresh\n"
         "                  temporary folder removed afterwards)\n"
         "  --headless      no window, the offscreen driver (default: a window when there is a display)\n"
         "  --frames N      stop playing after N frames, 1 to 2592000 (default: no limit; headless, 10 s)\n"
         "  --seconds S     stop playing after S seconds, up to 86400 (default: no limit; headless, 10)\n"
         "  --script FILE   run the scenario FILE (docs/scenarios.md); exit 0 passed, 1 failed, 2 invalid\n"
         "  --shots DIR     where a scenario's screenshots go, with --script (default: " KESTRAWIN_SHOTS_DIR ")\n"
         "  --log LEVEL     the lowest level logged: debug, info, warn or error (default: info;\n"
         "                  debug for a scenario)\n"
         "  --ads KIND      how ad requests are answered: empty, as a host with no ads to show (the\n"
         "                  loading screen goes as soon as the game asks for an ad), or silent, never\n"
         "                  (default: empty; silent for a scenario)\n"
         "  --gate on|off   the parents' gate: a grown-up holds a button for 3 seconds before the game\n"
         "                  opens a store or web page (default: on; off for a scenario)\n"
         "  --guide on|off  the mini-games' guide: after 5 s without a touch a hand shows what to touch\n"
         "                  next, and a voice says it (default: on; off for a scenario)\n"
         "  --photos DIR    keep a copy of each photo the game takes in DIR, the newest 50, named by\n"
         "                  date and time; off keeps none (default: the pictures folder's Kestrawin\n"
         "                  folder, $XDG_PICTURES_DIR or ~/Pictures; off for a scenario)\n"
         "  --maker-page ADDRESS  the maker's web page (http or https): \"more games\" and the store\n"
         "                  links open it in the browser, behind the gate (default: none, and those\n"
         "                  buttons are not shown; a scenario only records the addresses)\n"
         "  --help, -h      this text\n"
         "A value may also follow an equals sign: --size=1920x1080.\n"
         "\n"
         "Playing: the left mouse button is the finger; Escape or Backspace is the back key.\n"
         "Closing the window or Ctrl+C quits.\n";
}

// Reads left to right and stops at the first error; a repeated option overwrites the earlier one.
// Options read before an error stay set, so a caller has to look at error before using them.
ParsedOptions parseHostOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  HostOptions& o = parsed.options;
  std::string& error = parsed.error;
  for (size_t i = 0; i < args.size() && error.empty(); ++i) {
    // "--size=1920x1080" is "--size 1920x1080", for every option taking a value.
    const std::string& arg = args[i];
    const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string a = arg.substr(0, equals);
    std::optional<std::string> attached;
    if (equals != std::string::npos) attached = arg.substr(equals + 1);
    // Fetches the option's value, either attached or the next argument, which is consumed by
    // advancing i and taken as it stands even if it begins with dashes. Clearing attached marks it
    // as used, which the check at the end of the loop depends on.
    auto value = [&](std::string& out) {
      if (attached) {
        out = *attached;
        attached.reset();
        return true;
      }
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--size") {
      if (value(v)) error = sizeError(v, o.width, o.height);
    } else if (a == "--frames") {
      int n = 0;
      // The assignment inside the condition records any message, and o.frames is set only when
      // there is none. It otherwise stays nullopt, which means no limit.
      if (value(v) && (error = framesError(v, n)).empty()) o.frames = n;
    } else if (a == "--seconds") {
      double s = 0;
      if (value(v) && (error = secondsError(v, s)).empty()) o.seconds = s;
    } else if (a == "--log") {
      // The lookup result is stored and tested in one step: nullopt here means an unknown name,
      // not an option left out.
      if (value(v) && !(o.log = logLevelNamed(v))) error = "--log takes debug, info, warn or error: '" + v + "'";
    } else if (a == "--ads") {
      if (value(v) && !(o.ads = adAnswersNamed(v))) error = "--ads takes empty or silent: '" + v + "'";
    } else if (a == "--gate") {
      if (value(v)) {
        if (v == "on" || v == "off") o.gate = v == "on";
        else error = "--gate takes on or off: '" + v + "'";
      }
    } else if (a == "--guide") {
      if (value(v)) {
        if (v == "on" || v == "off") o.guide = v == "on";
        else error = "--guide takes on or off: '" + v + "'";
      }
    } else if (a == "--photos") {
      if (value(v)) {
        // "off" is stored as an empty string, distinct from nullopt for an option not given, which
        // gets the default folder when playing. An empty value typed by the user is refused so it
        // cannot pass for "off"; a folder really named off can be given as ./off.
        if (v.empty()) error = "--photos takes a folder, or off";
        else o.photosDir = v == "off" ? "" : v;
      }
    } else if (a == "--maker-page") {
      if (value(v)) {
        if (isWebAddress(v)) o.makerPage = v;
        else error = "--maker-page takes an http:// or https:// address: '" + v + "'";
      }
    } else if (a == "--assets") {
      // The result can be ignored here and for the three options below, because a missing value
      // sets error, which ends the loop. An empty value, as in "--assets=", counts as not given.
      value(o.assetsDir);
    } else if (a == "--script") {
      value(o.script);
    } else if (a == "--data") {
      value(o.dataDir);
    } else if (a == "--shots") {
      value(o.shotsDir);
    } else {
      error = "unknown option '" + a + "'";
    }
    // A value still attached was never asked for, so "--headless=1" is reported here. Testing
    // error first keeps an earlier message, such as the one for an unknown option.
    if (error.empty() && attached) error = a + " takes no value: '" + arg + "'";
  }
  // Rules between options are checked after the loop, so the order in which they were typed makes
  // no difference.
  if (error.empty() && !o.script.empty() && (o.frames || o.seconds))
    error = "--frames and --seconds limit playing; a scenario runs as long as its steps say";
  if (error.empty() && !o.shotsDir.empty() && o.script.empty())
    error = "--shots says where a scenario's screenshots go; it needs --script FILE";
  return parsed;
}

// Exactly one of the two results is filled: the folder as an absolute path, or the reason there is
// none.
AssetsFound findAssetsDir(const std::string& requested, const std::string& executablePath) {
  std::error_code ec;
  // A folder asked for by name is used or refused; it never falls back to the search below, which
  // could start the game with a different package than the one requested.
  if (!requested.empty()) {
    fs::path dir = fs::absolute(requested, ec).lexically_normal();
    if (!fs::is_directory(dir, ec)) return {"", "no folder " + requested + " for --assets"};
    if (!isPackage(dir))
      return {"", requested + " is not an asset package (it holds no " + kPackageMarker +
                      "); --assets takes the game's assets folder"};
    return {dir.string(), ""};
  }
  // The order is the priority, as the first candidate holding the marker wins.
  std::vector<fs::path> candidates;
#ifdef KESTRAWIN_ASSETS_DIR
  candidates.emplace_back(KESTRAWIN_ASSETS_DIR);
#endif
  candidates.emplace_back(fs::current_path(ec) / "assets");
  if (!executablePath.empty()) {
    // For /opt/game/bin/kestrawin this tries /opt/game/bin/assets and then /opt/game/assets. A
    // relative program path is resolved against the current folder.
    fs::path exe = fs::absolute(executablePath, ec).parent_path();
    candidates.push_back(exe / "assets");
    candidates.push_back(exe.parent_path() / "assets");
  }
  for (const fs::path& c : candidates)
    if (isPackage(c)) return {fs::absolute(c, ec).lexically_normal().string(), ""};
  return {"", "no asset package found (a folder holding " + std::string(kPackageMarker) + "); pass --assets DIR"};
}

// Returns "" when the path can serve as a folder, including one that does not exist yet; nothing
// is created here.
std::string dataDirError(const std::string& requested) {
  if (requested.empty()) return "";
  std::error_code ec;
  fs::path wanted = fs::absolute(requested, ec).lexically_normal();
  // A trailing slash leaves an empty last component; removing it lets the loop start at the named
  // entry itself and keeps the comparison with wanted below meaningful.
  if (!wanted.has_filename()) wanted = wanted.parent_path();  // "data/"
  // The nearest part of the path that exists must be a folder.
  for (fs::path p = wanted; !p.empty(); p = p.parent_path()) {
    // Climbs until something exists. For /home/notes.txt/data, where notes.txt is a file, the full
    // path is not found, then notes.txt is, and the message names it as the obstacle.
    fs::file_status status = fs::status(p, ec);
    if (fs::exists(status)) {
      if (fs::is_directory(status)) return "";
      if (p == wanted) return "--data takes the writable folder; " + requested + " is a file";
      return "--data takes the writable folder; " + p.string() + " is a file (on the way to " + requested + ")";
    }
    // The root is its own parent, so without this the loop would never end when not even the root
    // can be found.
    if (p == p.parent_path()) break;
  }
  return "";
}

}  // namespace kestrawin
