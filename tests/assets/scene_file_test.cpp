// scene_file_test.cpp: building node trees from scene files — every field, the defaults
// of each node type, embedded files, stand-ins for missing pieces, malformed files and
// the independence of two loads.
#include "asset_fixture.h"
#include "stage/file_utils.h"
#include "stage/particles.h"
#include "stage/scene_file.h"
#include "stage/sprite.h"

namespace assets_test {
namespace {

using stage::Node;
using stage::SceneFile;
using stage::Size;
using stage::Sprite;
using stage::Vec2;

class SceneFileTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    writeImage("art/bg.png", 40, 30);
    writeImage("art/arm.png", 10, 20);
    writeFile("particles/p.plist", R"({ "maxParticles": 5 })");
  }
};

// Follows the names downwards, one level each. A missing link turns the result into null and the
// remaining names are skipped, so callers can check the end of a long path once. An empty path
// returns root.
Node* child(Node* root, std::initializer_list<const char*> path) {
  Node* n = root;
  for (const char* name : path) n = n ? n->getChildByName(name) : nullptr;
  return n;
}

// The box sets each field to something other than its default, so a key that is ignored shows up
// as a mismatch. Scale takes two forms: a pair sets the axes separately, and a single number sets
// both.
TEST_F(SceneFileTest, EveryNodeFieldIsRead) {
  writeFile("full.csb", R"({
    "size": [960, 640],
    "nodes": [ { "name": "box", "type": "node", "pos": [10, 20], "anchor": [0.25, 0.75], "size": [100, 50],
                 "scale": [2, 3], "rotation": 45, "visible": false, "opacity": 128, "color": [10, 20, 30],
                 "z": 4, "tag": 7, "cascadeOpacity": false, "cascadeColor": false },
               { "name": "uniform", "type": "sprite", "image": "art/bg.png", "scale": 0.5, "flipX": true } ] })");
  // The root node stands for the file itself: its size comes from the top-level "size" and its
  // anchor is the lower left corner.
  Node* root = SceneFile::loadNode("full.csb");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getContentSize(), Size(960, 640));
  EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));
  Node* box = root->getChildByName("box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getPosition(), Vec2(10, 20));
  EXPECT_EQ(box->getAnchorPoint(), Vec2(0.25f, 0.75f));
  EXPECT_EQ(box->getContentSize(), Size(100, 50));
  EXPECT_EQ(box->getScaleX(), 2);
  EXPECT_EQ(box->getScaleY(), 3);
  EXPECT_EQ(box->getRotation(), 45);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(box->getOpacity(), 128);
  EXPECT_EQ(box->getColor(), (stage::Color3B{10, 20, 30}));
  EXPECT_EQ(box->getLocalZOrder(), 4);
  EXPECT_EQ(box->getTag(), 7);
  EXPECT_FALSE(box->isCascadeOpacityEnabled());
  EXPECT_FALSE(box->isCascadeColorEnabled());
  auto* uniform = root->getChildByName<Sprite*>("uniform");
  ASSERT_NE(uniform, nullptr);
  EXPECT_EQ(uniform->getScaleX(), 0.5f);
  EXPECT_EQ(uniform->getScaleY(), 0.5f);
  EXPECT_TRUE(uniform->isFlippedX());
  EXPECT_TRUE(logLines().empty());
}

// Only the required keys are given, so all else comes from the type. Plain and embedded nodes are
// anchored at (0, 0), sprites and particles at their centre. A sprite takes its size from the
// image, 40 x 30, and an embedded scene from the "size" of its own file, 160 x 300.
TEST_F(SceneFileTest, EachTypeHasItsDefaults) {
  writeFile("types.csb", R"({ "nodes": [
    { "name": "n", "type": "node" },
    { "name": "s", "type": "sprite", "image": "art/bg.png" },
    { "name": "p", "type": "particle", "file": "particles/p.plist" },
    { "name": "e", "type": "scene", "file": "inner.csb" } ] })");
  writeFile("inner.csb", R"({ "size": [160, 300] })");
  Node* root = SceneFile::loadNode("types.csb");
  ASSERT_NE(root, nullptr);
  struct Case {
    const char* name;
    Vec2 anchor;
    Size size;
  } cases[] = {
      {"n", {0, 0}, {0, 0}}, {"s", {0.5f, 0.5f}, {40, 30}}, {"p", {0.5f, 0.5f}, {0, 0}}, {"e", {0, 0}, {160, 300}}};
  for (const Case& c : cases) {
    Node* n = root->getChildByName(c.name);
    ASSERT_NE(n, nullptr) << c.name;
    EXPECT_EQ(n->getAnchorPoint(), c.anchor) << c.name;
    EXPECT_EQ(n->getContentSize(), c.size) << c.name;
    EXPECT_EQ(n->getPosition(), Vec2(0, 0)) << c.name;
    EXPECT_EQ(n->getScaleX(), 1) << c.name;
    EXPECT_TRUE(n->isVisible()) << c.name;
    EXPECT_EQ(n->getOpacity(), 255) << c.name;
    EXPECT_EQ(n->getColor(), stage::Color3B::WHITE) << c.name;
    EXPECT_EQ(n->getLocalZOrder(), 0) << c.name;
    EXPECT_TRUE(n->isCascadeOpacityEnabled()) << c.name;
  }
  EXPECT_NE(dynamic_cast<Sprite*>(root->getChildByName("s")), nullptr);
  EXPECT_NE(dynamic_cast<stage::ParticleSystem*>(root->getChildByName("p")), nullptr);
}

TEST_F(SceneFileTest, ChildrenNestAndAreOrderedByZThenFileOrder) {
  writeFile("tree.csb", R"({ "nodes": [
    { "name": "a", "type": "node", "z": 2 },
    { "name": "b", "type": "node", "children": [ { "name": "c", "type": "node", "children": [
        { "name": "d", "type": "sprite", "image": "art/arm.png", "pos": [1, 2] } ] } ] },
    { "name": "e", "type": "node", "z": -1 },
    { "name": "f", "type": "node" } ] })");
  Node* root = SceneFile::loadNode("tree.csb");
  ASSERT_NE(root, nullptr);
  std::vector<std::string> order;
  for (Node* n : root->getChildren()) order.push_back(n->getName());
  // Sorted by z: e at -1, then b and f, both at the default 0 and kept in file order, then a at 2.
  EXPECT_EQ(order, (std::vector<std::string>{"e", "b", "f", "a"}));
  Node* d = child(root, {"b", "c", "d"});
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->getPosition(), Vec2(1, 2));
}

// The entry in the outer file names and places the root of the embedded tree, and its keys win
// over the file's own: twin gets 10 x 10 where girl keeps 160 x 300. Embedding also works inside
// an embedded file, as the hat shows.
TEST_F(SceneFileTest, EmbeddedFilesBecomeNamedSubtreesPlacedByTheEntry) {
  writeFile("scenes/girl.csb", R"({ "size": [160, 300], "nodes": [
    { "name": "body", "type": "node", "children": [ { "name": "arm", "type": "sprite", "image": "art/arm.png" } ] },
    { "name": "hat", "type": "scene", "file": "hat.csb" } ] })");
  writeFile("scenes/hat.csb", R"({ "nodes": [ { "name": "brim", "type": "node" } ] })");
  writeFile("scenes/room.csb", R"({ "nodes": [
    { "name": "girl", "type": "scene", "file": "girl.csb", "pos": [300, 200], "z": 2, "scale": 0.5 },
    { "name": "twin", "type": "scene", "file": "girl.csb", "size": [10, 10] } ] })");
  // The scenes name each other without a folder, so they are found only through this search path.
  stage::FileUtils::getInstance()->addSearchPath("scenes");
  Node* root = SceneFile::loadNode("room.csb");
  ASSERT_NE(root, nullptr);
  Node* girl = root->getChildByName("girl");
  ASSERT_NE(girl, nullptr);
  EXPECT_EQ(girl->getPosition(), Vec2(300, 200));
  EXPECT_EQ(girl->getLocalZOrder(), 2);
  EXPECT_EQ(girl->getScale(), 0.5f);
  EXPECT_EQ(girl->getContentSize(), Size(160, 300));
  EXPECT_NE(dynamic_cast<Sprite*>(child(root, {"girl", "body", "arm"})), nullptr);
  EXPECT_NE(child(root, {"girl", "hat", "brim"}), nullptr);
  Node* twin = root->getChildByName("twin");
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->getContentSize(), Size(10, 10));
  // The same file embedded twice must give separate nodes, or moving one girl's arm would move the
  // other's.
  EXPECT_NE(child(root, {"twin", "body", "arm"}), child(root, {"girl", "body", "arm"}));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(SceneFileTest, MissingPiecesLeaveUsableStandInsWithOneLogLineEach) {
  writeFile("holes.csb", R"({ "nodes": [
    { "name": "pic", "type": "sprite", "image": "art/none.png", "size": [70, 80], "pos": [5, 5] },
    { "name": "fx", "type": "particle", "file": "particles/none.plist" },
    { "name": "sub", "type": "scene", "file": "none.csb" },
    { "name": "blank", "type": "sprite" } ] })");
  Node* root = SceneFile::loadNode("holes.csb");
  ASSERT_NE(root, nullptr);
  auto* pic = root->getChildByName<Sprite*>("pic");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->getTexture(), nullptr);
  EXPECT_EQ(pic->getContentSize(), Size(70, 80));
  EXPECT_EQ(pic->getPosition(), Vec2(5, 5));
  auto* fx = root->getChildByName<stage::ParticleSystem*>("fx");
  ASSERT_NE(fx, nullptr);
  fx->resetSystem();
  fx->update(1.0f);
  EXPECT_EQ(fx->getParticleCount(), 0u);
  EXPECT_NE(root->getChildByName("sub"), nullptr);
  EXPECT_NE(root->getChildByName<Sprite*>("blank"), nullptr);
  EXPECT_EQ(logCount("art/none.png"), 1u);
  EXPECT_EQ(logCount("particles/none.plist"), 1u);
  EXPECT_EQ(logCount("none.csb"), 1u);
  // Four entries but three lines: a sprite without an "image" key is allowed and counts as an
  // intended blank.
  EXPECT_EQ(logLines().size(), 3u);
}

// The load goes loop_a, loop_b, then loop_a again, which is already open. That second loop_a
// becomes an empty node and ends the recursion, and the result is still a tree, not null.
TEST_F(SceneFileTest, AFileThatEmbedsItselfEndsWithAnEmptyNode) {
  writeFile("loop_a.csb", R"({ "nodes": [ { "name": "b", "type": "scene", "file": "loop_b.csb" } ] })");
  writeFile("loop_b.csb", R"({ "nodes": [ { "name": "a", "type": "scene", "file": "loop_a.csb" } ] })");
  Node* root = SceneFile::loadNode("loop_a.csb");
  ASSERT_NE(root, nullptr);
  Node* again = child(root, {"b", "a"});
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getChildrenCount(), 0u);
  EXPECT_EQ(logCount("embeds itself"), 1u);
}

// Counts the node itself plus everything below it, so a leaf is 1 and the root is part of the
// total.
size_t countNodes(const Node* node) {
  size_t n = 1;
  for (const Node* c : node->getChildren()) n += countNodes(c);
  return n;
}

// Twenty levels of two embeds each would be about two million nodes.
TEST_F(SceneFileTest, ALoadBuildsAtMostItsNodeBudgetAndKeepsTheTreeBuiltSoFar) {
  writeFile("level0.csb", R"({ "nodes": [ { "name": "leaf", "type": "node" } ] })");
  // Each level embeds the one below twice, so the full tree would double at every step, although
  // only 21 small files exist.
  for (int level = 1; level <= 20; ++level) {
    std::string inner = "level" + std::to_string(level - 1) + ".csb";
    writeFile("level" + std::to_string(level) + ".csb",
              R"({ "nodes": [ { "name": "a", "type": "scene", "file": ")" + inner +
                  R"(" }, { "name": "b", "type": "scene", "file": ")" + inner + R"(" } ] })");
  }
  Node* root = SceneFile::loadNode("level20.csb");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(countNodes(root), SceneFile::kMaxNodesPerLoad);
  // The number in the text goes with kMaxNodesPerLoad, so changing the limit means changing this
  // string too.
  EXPECT_EQ(logCount("more than 10000 nodes in one load"), 1u);
  EXPECT_EQ(logCount("level20.csb"), 1u);
  // The first branch is whole, down to the leaf.
  Node* deepest = root;
  // Entries are built depth first in file order, so following "a" twenty times stays in the branch
  // that was finished before the budget ran out.
  for (int level = 20; level >= 1; --level) deepest = deepest ? deepest->getChildByName("a") : nullptr;
  ASSERT_NE(deepest, nullptr);
  EXPECT_NE(deepest->getChildByName("leaf"), nullptr);
}

TEST_F(SceneFileTest, AFileEmbeddedManyTimesIsReadOncePerLoad) {
  writeFile("piece.csb", R"({ "nodes": [ { "name": "p", "type": "node" } ] })");
  std::string many = R"({ "nodes": [)";
  // The comma goes before every entry but the first, since JSON allows none at the end. All fifty
  // share the name "e", which the loader accepts.
  for (int i = 0; i < 50; ++i) many += std::string(i ? "," : "") + R"({ "name": "e", "type": "scene", "file": "piece.csb" })";
  writeFile("many.csb", many + "] }");
  Node* root = SceneFile::loadNode("many.csb");
  ASSERT_NE(root, nullptr);
  // One root, plus fifty embedded roots with one child each, makes 101.
  EXPECT_EQ(countNodes(root), 1u + 50 * 2);
  // Damaged after the first load: the next load reads it anew, once.
  writeFile("piece.csb", "{ broken");
  clearLog();
  root = SceneFile::loadNode("many.csb");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(countNodes(root), 1u + 50);
  EXPECT_EQ(logCount("piece.csb"), 1u);
}

// Each case names a fragment that the message must contain, so an author can find the fault: a
// line or column for broken syntax, the node or key for a wrong value. A node without a name is
// given by its index, so the first child of "a" is a/#0. A particle needs its "file", whereas a
// sprite may lack its image.
TEST_F(SceneFileTest, MalformedFilesAreOneErrorWithTheFileAndPositionAndNoTree) {
  struct Case {
    const char* content;
    const char* mustMention;
  } cases[] = {
      {"{ \"nodes\": [ { \"name\": \"a\", \"type\": \"node\" }\n  ", "line 2"},
      {"{ \"nodes\": [ { \"name\": \"a\" \"type\": \"node\" } ] }", "column"},
      {"", "line"},
      {"[1, 2]", "JSON object"},
      {R"({ "nodes": [ { "name": "a", "type": "blob" } ] })", "node \"a\""},
      {R"({ "nodes": [ { "name": "a" } ] })", "\"type\""},
      {R"({ "nodes": [ { "name": "a", "type": "node", "pos": [1] } ] })", "\"pos\""},
      {R"({ "nodes": [ { "name": "a", "type": "node", "opacity": 300 } ] })", "\"opacity\""},
      {R"({ "nodes": [ { "name": "a", "type": "node", "color": [1, 2] } ] })", "\"color\""},
      {R"({ "nodes": [ { "name": "a", "type": "node", "children": [ { "type": "node", "z": 1.5 } ] } ] })", "a/#0"},
      {R"({ "nodes": [ { "name": "a", "type": "node", "visible": "yes" } ] })", "\"visible\""},
      {R"({ "nodes": { "name": "a" } })", "\"nodes\""},
      {R"({ "nodes": [ { "name": "a", "type": "particle" } ] })", "\"file\""},
  };
  int i = 0;
  for (const Case& c : cases) {
    std::string name = "bad" + std::to_string(i++) + ".csb";
    writeFile(name, c.content);
    clearLog();
    EXPECT_EQ(SceneFile::loadNode(name), nullptr) << c.content;
    ASSERT_EQ(logLines().size(), 1u) << c.content;
    EXPECT_NE(logLines()[0].find(name), std::string::npos) << logLines()[0];
    EXPECT_NE(logLines()[0].find(c.mustMention), std::string::npos) << logLines()[0];
  }
}

TEST_F(SceneFileTest, AMissingFileIsNullWithOneLogLine) {
  EXPECT_EQ(SceneFile::loadNode("absent.csb"), nullptr);
  EXPECT_EQ(SceneFile::loadTimeline("absent.csb"), nullptr);
  // Each loader reports the missing file for itself, hence two lines for the two calls.
  EXPECT_EQ(logCount("absent.csb"), 2u);
}

// The misspelt key is deliberate. It costs a warning, not the scene, whereas a known key with a
// wrong value rejects the file.
TEST_F(SceneFileTest, UnknownMembersAreWarnedAboutButDoNotStopTheLoad) {
  writeFile("typo.csb", R"({ "nodes": [ { "name": "a", "type": "node", "postion": [1, 2] } ] })");
  Node* root = SceneFile::loadNode("typo.csb");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(logCount("postion"), 1u);
}

TEST_F(SceneFileTest, TwoLoadsGiveIndependentTrees) {
  writeFile("twice.csb", R"({ "nodes": [ { "name": "bg", "type": "sprite", "image": "art/bg.png", "pos": [1, 1] } ] })");
  Node* first = SceneFile::loadNode("twice.csb");
  Node* second = SceneFile::loadNode("twice.csb");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  first->getChildByName("bg")->setPosition(Vec2(9, 9));
  EXPECT_EQ(second->getChildByName("bg")->getPosition(), Vec2(1, 1));
  // The image itself is shared through the texture cache.
  EXPECT_EQ(first->getChildByName<Sprite*>("bg")->getTexture(), second->getChildByName<Sprite*>("bg")->getTexture());
}

}  // namespace
}  // namespace assets_test
