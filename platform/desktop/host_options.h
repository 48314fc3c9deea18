// host_options.h: the desktop host's command line.
// Holds: HostOptions (frame size, assets folder, writable folder, headless, run limits,
//        scenario options, log level, how ad requests are answered, the parents' gate, the guide,
//        where the photos are kept, the maker's web page), their bounds,
//        parseHostOptions (reports unknown, malformed and out-of-range options), the help
//        text, findAssetsDir (the asset package, recognised by its marker file) and
//        dataDirError (a --data that names a file).
// Depends on: stage/log.h (the levels), ad_host.h (the answer kinds).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "ad_host.h"
#include "stage/log.h"

namespace kestrawin {

// Frame sizes a window or a scenario may ask for, in pixels.
inline constexpr int kMinWidth = 320, kMinHeight = 200;
inline constexpr int kMaxWidth = 7680, kMaxHeight = 4320;
// Run limits: one day of frames at 30 frames a second, or one day of seconds.
inline constexpr int kMaxFrames = 30 * 86400;
inline constexpr double kMaxSeconds = 86400;
// A headless run given no limit stops after this long.
inline constexpr double kHeadlessDefaultSeconds = 10.0;

struct HostOptions {
  int width = 960, height = 640;         // --size WxH, frame-buffer pixels
  std::string assetsDir;                 // --assets DIR; empty: found by findAssetsDir
  bool headless = false;                 // --headless: the offscreen driver
  std::optional<int> frames;             // --frames N: stop after N frames
  std::optional<double> seconds;         // --seconds S: stop after S seconds
  std::string script;                    // --script FILE: run a scenario
  std::string dataDir;                   // --data DIR: the writable folder
  std::string shotsDir;                  // --shots DIR: where screenshots go
  std::optional<stage::LogLevel> log;    // --log LEVEL; default: info playing, debug for a scenario
  std::optional<AdAnswers> ads;          // --ads KIND; default: empty playing, silent for a scenario
  std::optional<bool> gate;              // --gate on|off; default: on playing, off for a scenario
  std::optional<bool> guide;             // --guide on|off; default: on playing, off for a scenario
  std::optional<std::string> photosDir;  // --photos DIR|off ("" for off); default: defaultPhotosDir()
                                         // playing, off for a scenario
  std::string makerPage;                 // --maker-page ADDRESS: the maker's web page (http or https)
  bool help = false;                     // --help
};

struct ParsedOptions {
  HostOptions options;
  std::string error;  // empty when the command line is fine
};

ParsedOptions parseHostOptions(const std::vector<std::string>& args);
// One line: how to call the host (after an error).
const char* hostUsage();
// Every option with its default, the keys, how to quit (--help).
std::string hostHelp();

std::optional<stage::LogLevel> logLevelNamed(const std::string& name);
// Whether `address` is a web address a browser opens: "http://" or "https://" (any case)
// followed by something.
bool isWebAddress(const std::string& address);

// The file at the root of every asset package; a folder without it is not one.
inline constexpr const char* kPackageMarker = "kestrawin-package.txt";

struct AssetsFound {
  std::string dir;    // absolute; empty when none was found
  std::string error;  // why, when dir is empty
};
// The asset package: `requested` when given (refused when it is no package), else the
// first package among the source tree's assets folder (compiled in), ./assets and assets
// beside the executable or its parent folder.
AssetsFound findAssetsDir(const std::string& requested, const std::string& executablePath);

// Why `requested` (--data) cannot be the writable folder — it, or a folder on the way to
// it, is a file — or "" when it is a folder or can be made one.
std::string dataDirError(const std::string& requested);

}  // namespace kestrawin
