// web_package_figures.cpp: what the web edition ships that no screen opens.
// Reads platform/web/packages.txt (tools/web_packages.py: package, path, "opened" by a
// scenario or kept "beside" opened ones) and the asset files' sizes; prints the bytes
// shipped in the web packages that no scenario opens (the choices the scenarios do not
// make), with today's target, and what is not shipped at all ("unread"). The guide's
// voices count as opened: the frame speaks each after a pause at its step, which the
// scenarios make at a few steps only.
// Depends on: scenes/frame/step_guide.h (the voices), the standard library;
//        KESTRAWIN_WEB_PACKAGES and KESTRAWIN_ASSETS_DIR.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "scenes/frame/step_guide.h"

namespace {

std::set<std::string> guideVoices() {
  std::set<std::string> voices;
  for (int scene = 1; scene <= 10; ++scene)
    for (const GuideStep& step : guideSteps(scene)) voices.insert(promptVoice(step.prompt));
  return voices;
}

}  // namespace

void printWebPackageFigures() {
  constexpr double kMB = 1e6;
  constexpr double kTargetMB = 1.85 * 0.75;  // the 1.85 MB never opened before, down by a quarter at least
  std::ifstream list(KESTRAWIN_WEB_PACKAGES);
  if (!list) {
    std::printf("web packages: %s cannot be read\n", KESTRAWIN_WEB_PACKAGES);
    return;
  }
  const std::set<std::string> voices = guideVoices();
  double shipped = 0, unopened = 0, unread = 0;
  int unopenedFiles = 0, unreadFiles = 0;
  std::string line;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string package, path, how;
    std::getline(fields, package, '\t');
    std::getline(fields, path, '\t');
    std::getline(fields, how, '\t');
    std::error_code ec;
    const double bytes = double(std::filesystem::file_size(std::string(KESTRAWIN_ASSETS_DIR) + "/" + path, ec));
    if (ec) continue;
    if (package == "unread") {
      unread += bytes;
      ++unreadFiles;
      continue;
    }
    shipped += bytes;
    if (how != "opened" && !voices.count(path)) {
      unopened += bytes;
      ++unopenedFiles;
    }
  }
  std::printf("web packages: %.2f MB shipped; not shipped (nothing reads them): %.2f MB in %d files\n",
              shipped / kMB, unread / kMB, unreadFiles);
  std::printf("web packages: bytes shipped that no screen opens, %d files kept for choices: %.2f MB "
              "(target <= %.2f MB): %s\n",
              unopenedFiles, unopened / kMB, kTargetMB, unopened / kMB <= kTargetMB ? "met" : "MISSED");
}
