// scene_load_bench.cpp: what a screen pays to load its scene file.
// Writes, into a temporary package root, a 960 x 640 scene file of about 200 nodes and
// 50 animations naming 24 images of screen-art sizes, then measures (a) parsing the file
// and building the node tree and the bound timeline with the images already cached and
// (b) decoding those images. Prints both and the parse share; the target is that (a) is
// at most a fifth of (b).
// Depends on: stage_assets (SceneFile, Timeline, writePng, loadPng, FileUtils), Google Benchmark.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/image.h"
#include "stage/log.h"
#include "stage/scene_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kImages = 24;
constexpr int kGroups = 20;
constexpr int kSpritesPerGroup = 9;  // 20 groups x (1 + 9) = 200 nodes
constexpr int kAnimations = 50;

struct Package {
  fs::path root;
  std::vector<std::string> images;  // names
  std::vector<std::string> fullPaths;
};

// Art-like pixels: smooth gradients with shapes and a little grain, so the PNG filter
// and inflate do real work (flat placeholder colours would decode unrealistically fast).
std::vector<uint8_t> artPixels(int w, int h, unsigned seed) {
  std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
  unsigned noise = seed * 2654435761u + 1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      noise = noise * 1103515245u + 12345u;
      int grain = int((noise >> 16) & 15) - 8;
      float dx = (x - w / 2.0f) / (w / 2.0f), dy = (y - h / 2.0f) / (h / 2.0f);
      bool inside = dx * dx + dy * dy < 1.0f;
      uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
      p[0] = uint8_t(std::clamp(int(255.0f * x / w) + grain, 0, 255));
      p[1] = uint8_t(std::clamp(int(255.0f * y / h) + grain, 0, 255));
      p[2] = uint8_t(std::clamp(int(seed * 37 % 255) + grain, 0, 255));
      p[3] = inside ? 255 : 0;
    }
  }
  return px;
}

std::string sceneText(const Package& pkg) {
  std::string s = "{ \"size\": [960, 640], \"nodes\": [\n";
  for (int g = 0; g < kGroups; ++g) {
    s += "  { \"name\": \"group" + std::to_string(g) + "\", \"type\": \"node\", \"pos\": [" +
         std::to_string(40 * g) + ", 300], \"size\": [200, 200], \"children\": [\n";
    for (int i = 0; i < kSpritesPerGroup; ++i) {
      const std::string& image = pkg.images[size_t(g * kSpritesPerGroup + i) % pkg.images.size()];
      s += "    { \"name\": \"item" + std::to_string(i) + "\", \"type\": \"sprite\", \"image\": \"" + image +
           "\", \"pos\": [" + std::to_string(20 * i) + ", " + std::to_string(10 * i) +
           "], \"scale\": 0.8, \"rotation\": 5, \"opacity\": 230, \"z\": " + std::to_string(i % 3) + " }";
      s += i + 1 < kSpritesPerGroup ? ",\n" : "\n";
    }
    s += g + 1 < kGroups ? "  ] },\n" : "  ] }\n";
  }
  s += "], \"timeline\": { \"duration\": " + std::to_string(kAnimations * 60) + ", \"animations\": [\n";
  for (int a = 0; a < kAnimations; ++a) {
    s += "  { \"name\": \"ani" + std::to_string(a) + "\", \"start\": " + std::to_string(a * 60) +
         ", \"end\": " + std::to_string(a * 60 + 59) + " }";
    s += a + 1 < kAnimations ? ",\n" : "\n";
  }
  s += "], \"tracks\": [\n";
  const char* kinds[] = {"position", "rotation", "opacity", "scale"};
  for (int a = 0; a < kAnimations; ++a) {
    for (int t = 0; t < 3; ++t) {
      int g = (a + t) % kGroups, i = (a * 3 + t) % kSpritesPerGroup;
      std::string kind = kinds[(a + t) % 4];
      auto value = [&](int k) -> std::string {
        if (kind == "position") return "[" + std::to_string(20 * i + k * 5) + ", " + std::to_string(10 * i) + "]";
        if (kind == "rotation") return std::to_string(k * 15);
        if (kind == "opacity") return std::to_string(255 - k * 40);
        return std::to_string(1.0 + k * 0.1);
      };
      s += "  { \"node\": \"group" + std::to_string(g) + "/item" + std::to_string(i) + "\", \"property\": \"" + kind +
           "\", \"keys\": [";
      for (int k = 0; k < 4; ++k) {
        s += "[" + std::to_string(a * 60 + k * 20) + ", " + value(k) + ", \"easeInOut\"]";
        s += k < 3 ? ", " : "";
      }
      bool last = a + 1 == kAnimations && t == 2;
      s += last ? "] }\n" : "] },\n";
    }
  }
  s += "] } }\n";
  return s;
}

Package& package() {
  static Package pkg = [] {
    Package p;
    std::string pattern = (fs::temp_directory_path() / "bench_assets_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    p.root = pattern;
    fs::create_directories(p.root / "scenes/bench");
    const int sizes[][2] = {{960, 640}, {480, 320}, {256, 256}, {200, 300}, {160, 160}, {128, 128}};
    for (int i = 0; i < kImages; ++i) {
      int w = sizes[i % 6][0], h = sizes[i % 6][1];
      if (i >= 6) w /= 2, h /= 2;  // most pieces of a screen are small
      std::string name = "bench/art" + std::to_string(i) + ".png";
      std::string full = (p.root / "scenes" / name).string();
      if (!stage::writePng(full, w, h, artPixels(w, h, unsigned(i)))) std::abort();
      p.images.push_back(name);
      p.fullPaths.push_back(full);
    }
    std::ofstream(p.root / "scenes/bench.csb") << sceneText(p);
    auto* files = stage::FileUtils::getInstance();
    files->setDefaultResourceRootPath(p.root.string());
    files->setSearchPaths({"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"});
    return p;
  }();
  return pkg;
}

void BM_ParseAndBuildScene(benchmark::State& state) {
  package();
  auto* cache = stage::Director::getInstance()->getTextureCache();
  for (const std::string& image : package().images) cache->addImage(image);  // decoding is measured apart
  size_t nodes = 0;
  for (auto _ : state) {
    stage::Node* root = stage::SceneFile::loadNode("bench.csb");
    stage::Timeline* timeline = stage::SceneFile::loadTimeline("bench.csb");
    if (!root || !timeline) state.SkipWithError("scene file did not load");
    timeline->startWithTarget(root);  // binds every track to its node
    timeline->gotoFrameAndPause(0);
    nodes = root->getChildrenCount() * (1 + kSpritesPerGroup);
    timeline->stop();
    stage::AutoreleasePool::current().drain();
  }
  state.counters["nodes"] = double(nodes);
  state.counters["animations"] = kAnimations;
}
BENCHMARK(BM_ParseAndBuildScene)->Unit(benchmark::kMillisecond);

void BM_DecodeSceneImages(benchmark::State& state) {
  package();
  for (auto _ : state) {
    for (const std::string& full : package().fullPaths) {
      std::optional<stage::Image> image = stage::loadPng(full);
      if (!image) state.SkipWithError("image did not decode");
      benchmark::DoNotOptimize(image);
    }
  }
  state.counters["images"] = kImages;
}
BENCHMARK(BM_DecodeSceneImages)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the two times side by side and the parse share.
class ShareReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        perIteration_[run.run_name.function_name] = run.GetAdjustedRealTime();  // in the run's unit
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto parse = perIteration_.find("BM_ParseAndBuildScene"), decode = perIteration_.find("BM_DecodeSceneImages");
    if (parse == perIteration_.end() || decode == perIteration_.end() || decode->second <= 0) return;
    double share = parse->second / decode->second;
    std::printf("scene file load: parse + build %.3f ms, image decoding %.3f ms, parse share %.1f%% of decoding "
                "(target <= 20%%): %s\n",
                parse->second, decode->second, 100 * share, share <= 0.2 ? "met" : "MISSED");
  }

 private:
  std::map<std::string, double> perIteration_;
};

}  // namespace

void printWebPackageFigures();  // web_package_figures.cpp

int main(int argc, char** argv) {
  stage::setLogSink([](stage::LogLevel level, const std::string& tag, const std::string& message) {
    if (level >= stage::LogLevel::Warn) std::fprintf(stderr, "[%s] %s\n", tag.c_str(), message.c_str());
  });
  benchmark::Initialize(&argc, argv);
  ShareReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(package().root, ec);
  printWebPackageFigures();
  return 0;
}
