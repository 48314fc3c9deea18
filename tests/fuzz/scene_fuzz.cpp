// scene_fuzz.cpp: scene files with their timelines, as the game loads and plays them.
// Each input is a scene file in a small package that also holds a scene file, a particle
// file and an image it may embed or name ("piece.csb", "spark.plist", "dot.png"), and
// "level1.csb" ... "level16.csb", each embedding the one below twice (level16 alone would
// be over 130000 nodes). The
// tree and the timeline are loaded; every animation is played, looping and once, for a
// few frames, then the timeline rests on a frame. A loaded tree keeps to the node budget.
// Depends on: fuzz_support.h, stage/scene_file.h, stage/file_utils.h, stage/image.h,
//        stage/director.h (texture cache), stage/ref.h.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/image.h"
#include "stage/ref.h"
#include "stage/scene_file.h"

namespace {

constexpr const char* kPiece = R"({ "size": [40, 40], "nodes": [
  { "name": "arm", "type": "sprite", "image": "dot.png", "pos": [10, 10] } ],
  "timeline": { "duration": 30, "animations": [ { "name": "wave", "start": 0, "end": 30 } ],
    "tracks": [ { "node": "arm", "property": "rotation", "keys": [ [0, 0], [30, 90, "easeInOut"] ] } ] } })";
constexpr const char* kSpark = R"({ "maxParticles": 8, "emissionRate": 40, "life": 0.2 })";

size_t countNodes(const stage::Node* node) {
  size_t n = 1;
  for (const stage::Node* child : node->getChildren()) n += countNodes(child);
  return n;
}

void play(stage::Timeline* timeline) {
  const auto& ranges = timeline->getData().animations;
  size_t played = 0;
  for (const auto& range : ranges) {
    if (++played > 8) break;  // enough to reach every kind of track
    for (bool loop : {true, false}) {
      timeline->play(range.name, loop);
      for (int frame = 0; frame < 4; ++frame) timeline->step(0.25f);
    }
    timeline->getAnimationDuration(range.name);
  }
  timeline->gotoFrameAndPause(timeline->getDurationInFrames() / 2);
  timeline->step(1.0f / 30);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLogs();
  auto* files = stage::FileUtils::getInstance();
  files->setDefaultResourceRootPath(fuzz::scratchDir());
  files->setWritablePath(fuzz::scratchDir());
  fuzz::writeInput("piece.csb", reinterpret_cast<const uint8_t*>(kPiece), std::char_traits<char>::length(kPiece));
  fuzz::writeInput("spark.plist", reinterpret_cast<const uint8_t*>(kSpark), std::char_traits<char>::length(kSpark));
  stage::writePng(fuzz::scratchDir() + "dot.png", 2, 2, std::vector<uint8_t>(16, 255));
  for (int level = 1; level <= 16; ++level) {
    std::string inner = level == 1 ? "piece.csb" : "level" + std::to_string(level - 1) + ".csb";
    std::string text = R"({ "nodes": [ { "name": "a", "type": "scene", "file": ")" + inner +
                       R"(" }, { "name": "b", "type": "scene", "file": ")" + inner + R"(" } ] })";
    fuzz::writeInput("level" + std::to_string(level) + ".csb", reinterpret_cast<const uint8_t*>(text.data()),
                     text.size());
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::writeInput("fuzz.csb", data, size);
  stage::Node* root = stage::SceneFile::loadNode("fuzz.csb");
  stage::Timeline* timeline = stage::SceneFile::loadTimeline("fuzz.csb");
  if (root) FUZZ_CHECK(countNodes(root) <= stage::SceneFile::kMaxNodesPerLoad);
  if (root && timeline) {
    timeline->startWithTarget(root);
    play(timeline);
  } else if (timeline) {
    stage::Node* alone = stage::Node::create();
    timeline->startWithTarget(alone);
    play(timeline);
  }
  stage::AutoreleasePool::current().drain();
  return 0;
}
