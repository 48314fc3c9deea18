// host_options.cpp: parsing the desktop host's command line and finding the assets.
// Depends on: host_options.h.
#include "host_options.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace kestrawin {

namespace {

bool parseSize(const std::string& text, int& w, int& h) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  auto whole = [](const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size() && out > 0 && out <= 8192;
  };
  return whole(text.substr(0, x), w) && whole(text.substr(x + 1), h);
}

}  // namespace

const char* hostUsage() {
  return "usage: kestrawin [--size WxH] [--assets DIR] [--headless] [--frames N] [--seconds S]\n"
         "       kestrawin --script FILE [--size WxH] [--assets DIR] [--data DIR] [--shots DIR]\n";
}

ParsedOptions parseHostOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  HostOptions& o = parsed.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        parsed.error = a + " needs a value";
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
      if (!value(v)) break;
      if (!parseSize(v, o.width, o.height)) parsed.error = "--size takes WIDTHxHEIGHT in pixels, e.g. 1920x1080: '" + v + "'";
    } else if (a == "--frames") {
      if (!value(v)) break;
      int n = 0;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (ec != std::errc() || end != v.data() + v.size() || n < 0) parsed.error = "--frames takes a whole number: '" + v + "'";
      o.frames = n;
    } else if (a == "--seconds") {
      if (!value(v)) break;
      char* end = nullptr;
      double s = std::strtod(v.c_str(), &end);
      if (v.empty() || end != v.c_str() + v.size() || !(s >= 0)) parsed.error = "--seconds takes a number: '" + v + "'";
      o.seconds = s;
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) break;
    } else if (a == "--script") {
      if (!value(o.script)) break;
    } else if (a == "--data") {
      if (!value(o.dataDir)) break;
    } else if (a == "--shots") {
      if (!value(o.shotsDir)) break;
    } else {
      parsed.error = "unknown option '" + a + "'";
    }
    if (!parsed.error.empty()) break;
  }
  return parsed;
}

std::string findAssetsDir(const std::string& requested, const std::string& executablePath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!requested.empty()) return fs::is_directory(requested, ec) ? fs::absolute(requested, ec).string() : "";
  std::vector<fs::path> candidates;
#ifdef KESTRAWIN_ASSETS_DIR
  candidates.emplace_back(KESTRAWIN_ASSETS_DIR);
#endif
  candidates.emplace_back(fs::current_path(ec) / "assets");
  if (!executablePath.empty()) {
    fs::path exe = fs::absolute(executablePath, ec).parent_path();
    candidates.push_back(exe / "assets");
    candidates.push_back(exe.parent_path() / "assets");
  }
  for (const fs::path& c : candidates)
    if (fs::is_directory(c, ec)) return fs::absolute(c, ec).lexically_normal().string();
  return "";
}

}  // namespace kestrawin
