// screens_check.cpp: the committed screenshots against what the scenarios draw now.
// Reads every `screenshot NAME` of the scenario files (names in a subfolder, such as the
// whole day's, are not kept in docs/screens) and compares, pixel by pixel, docs/screens/NAME
// with the shots folder's NAME that the scenario run just wrote. Fails naming each screen
// that differs, is missing on either side, or is committed without a scenario that takes it.
//     screens_check SCENARIO_DIR COMMITTED_DIR SHOTS_DIR
// Depends on: stage_assets (loadPng).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "stage/image.h"

namespace fs = std::filesystem;

namespace {

// Screenshot file name -> the scenario file that takes it, for every name without a folder.
std::map<std::string, std::string> screenshotsTaken(const fs::path& scenarios) {
  std::map<std::string, std::string> taken;
  for (const fs::directory_entry& e : fs::directory_iterator(scenarios)) {
    if (e.path().extension() != ".scn") continue;
    std::ifstream in(e.path());
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string command, name;
      if (words >> command >> name && command == "screenshot" && name.find('/') == std::string::npos)
        taken.emplace(name, e.path().filename().string());
    }
  }
  return taken;
}

// The number of pixels that differ, or a reason the two cannot be compared.
std::string difference(const fs::path& committed, const fs::path& drawn) {
  std::error_code ec;
  if (!fs::is_regular_file(drawn, ec)) return "was not drawn (did its scenario pass?)";
  std::optional<stage::Image> a = stage::loadPng(committed.string());
  std::optional<stage::Image> b = stage::loadPng(drawn.string());
  if (!a || !b) return "cannot be read as a PNG";
  if (a->width != b->width || a->height != b->height)
    return "is " + std::to_string(a->width) + "x" + std::to_string(a->height) + ", the scenario draws " +
           std::to_string(b->width) + "x" + std::to_string(b->height);
  size_t differing = 0;
  for (size_t i = 0; i + 3 < a->pixels.size(); i += 4)
    differing += !std::equal(a->pixels.begin() + i, a->pixels.begin() + i + 4, b->pixels.begin() + i);
  return differing ? "differs from what its scenario draws in " + std::to_string(differing) + " pixels" : "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: screens_check SCENARIO_DIR COMMITTED_DIR SHOTS_DIR\n");
    return 2;
  }
  const fs::path scenarios = argv[1], committed = argv[2], shots = argv[3];
  std::map<std::string, std::string> taken = screenshotsTaken(scenarios);
  int problems = 0;
  auto report = [&](const std::string& name, const std::string& scenario, const std::string& what) {
    std::printf("%s (%s) %s\n", (committed / name).c_str(), scenario.c_str(), what.c_str());
    ++problems;
  };
  for (const auto& [name, scenario] : taken) {
    std::error_code ec;
    if (!fs::is_regular_file(committed / name, ec)) {
      report(name, scenario, "is not committed");
      continue;
    }
    std::string problem = difference(committed / name, shots / name);
    if (!problem.empty()) report(name, scenario, problem);
  }
  for (const fs::directory_entry& e : fs::directory_iterator(committed)) {
    std::string name = e.path().filename().string();
    if (e.path().extension() == ".png" && name != "contact_sheet.png" && !taken.count(name))
      report(name, "no scenario", "is taken by no scenario");
  }
  if (problems) {
    std::printf("%d screenshot(s) out of date: `make screens` retakes them and the contact sheet\n", problems);
    return 1;
  }
  std::printf("%zu screenshots match what their scenarios draw\n", taken.size());
  return 0;
}
