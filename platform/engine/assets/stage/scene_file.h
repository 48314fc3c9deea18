// scene_file.h: loading scene files (".csb": JSON text holding a node tree and a timeline).
// Holds: SceneFile::loadNode (the tree: plain nodes, sprites, particle systems and embedded
//        scene files with their transform and look) and SceneFile::loadTimeline (the
//        Timeline to run on that tree). The format is described in docs/assets.md.
// Every load parses the file anew and gives independent objects. A malformed file is one
// error line with the file and the line and column (or the node or track at fault) and a
// null result; a missing image, particle file or embedded file keeps an empty stand-in.
// One load parses each file once, however often the tree embeds it.
// Depends on: stage/timeline.h, stage/node.h, stage/sprite.h, stage/particles.h,
//        stage/file_utils.h, jansson (in the implementation).
#pragma once
#include <cstddef>
#include <string>

#include "stage/node.h"
#include "stage/timeline.h"

namespace stage {

class SceneFile {
 public:
  // The most nodes one loadNode builds, embedded files included (the game's largest tree
  // has under 200). Past it the rest is left out with one log line; the tree built so far
  // is returned and usable.
  static constexpr size_t kMaxNodesPerLoad = 10000;

  static Node* loadNode(const std::string& file);          // autoreleased; null on error
  static Timeline* loadTimeline(const std::string& file);  // autoreleased; null on error
};

}  // namespace stage
