// host_options.h: the desktop host's command line.
// Holds: HostOptions (frame size, assets folder, headless, run limits, scenario options)
//        and parseHostOptions, which reports unknown or malformed options.
// Depends on: the standard library only.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace kestrawin {

struct HostOptions {
  int width = 960, height = 640;    // --size WxH, frame-buffer pixels
  std::string assetsDir;            // --assets DIR; empty: found by findAssetsDir
  bool headless = false;            // --headless: the offscreen driver
  std::optional<int> frames;        // --frames N: stop after N frames
  std::optional<double> seconds;    // --seconds S: stop after S seconds
  std::string script;               // --script FILE: run a scenario
  std::string dataDir;              // --data DIR: the writable folder
  std::string shotsDir;             // --shots DIR: where screenshots go
  bool help = false;                // --help
};

struct ParsedOptions {
  HostOptions options;
  std::string error;  // empty when the command line is fine
};

ParsedOptions parseHostOptions(const std::vector<std::string>& args);
const char* hostUsage();

// The asset package: `requested` when given, else the first of the source tree's assets
// folder (compiled in), ./assets and assets beside the executable that exists.
// Empty when none does.
std::string findAssetsDir(const std::string& requested, const std::string& executablePath);

}  // namespace kestrawin
