// scenario_run_test.cpp: scenarios run headless against the demo application — every
// command on the demo scene, failing expectations with their message and exit code,
// malformed scripts that run nothing, and screenshots of what the scene holds.
// Depends on: runner/scenario_runner.h, demo_app.h, stage/image.h.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "demo_app.h"
#include "runner/scenario_runner.h"
#include "stage/director.h"
#include "stage/image.h"

using namespace kestrawin::scenario;
namespace fs = std::filesystem;

namespace {

// Plays short scripts against the demo application without a window and checks the exit code and
// the printed text. A script goes through runText, which parses it, runs it and hands back an
// Outcome; the malformed-script test calls runScenarioFile on a real file instead. Tests that
// change nodes in mid-run do it from the afterStep hook, finding the node with named(). Tests that
// need files on disk get a folder from scratch() and remove it themselves. Expected messages carry
// script line numbers, so adding or removing a line in a script or in kAfterIntro shifts them.
struct Outcome {
  int code = -1;
  std::string out, err;
};

// A script with parse errors is never run: its errors go to err, one to a line, and the code is
// kInvalid. Otherwise the runner gets the factory makeDemoApplication, not a ready application.
// Both streams are captured, so a test can compare the text exactly.
Outcome runText(const std::string& text, RunnerOptions options = {}) {
  // The options come by value, so this leaves the caller's copy alone and one RunnerOptions can
  // serve several runs in a row.
  options.assetsDir = KESTRAWIN_ASSETS_DIR;
  ParseResult parsed = parseScenario(text, "demo.scn");
  Outcome o;
  std::ostringstream out, err;
  for (const ParseError& e : parsed.errors) err << e.text() << "\n";
  o.code = parsed.ok() ? runScenario(parsed.scenario, options, kestrawin::makeDemoApplication, out, err) : kInvalid;
  o.out = out.str();
  o.err = err.str();
  return o;
}

// Gives a path that does not exist yet: leftovers are removed but no folder is made. The process
// id keeps test processes running side by side apart. Within one process the same name gives the
// same path, so a second call with that name deletes what the first one's user wrote there.
fs::path scratch(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("kestrawin-runner-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  return dir;
}

// The demo's intro takes 1 s; then the star has its full size and can be dragged.
const char* kAfterIntro = "frames 1\nwait 1.2\n";

}  // namespace

// The numbers build on each other, so the order of the steps matters. Box taps: tap gives 1,
// press-at with release gives 2, tap-at gives 3; (340, 210) is the box's own touch point. Ground
// opacity: 255 less the 30 moves of the rub is 225. The rub leaves the finger down, so move-at can
// follow without a press, and the one move back onto the ground makes it 224.
TEST(ScenarioRun, TouchCommandsPlayTheDemo) {
  Outcome o = runText(std::string(kAfterIntro) + R"(
expect scene DemoLayer
expect music sounds/bg.mp3
expect visible sparkle
tap table/box
expect sound sounds/selection.mp3
expect setting demoTaps 1
expect hidden sparkle
press-at 340 210
release
tap-at 340 210
expect setting demoTaps 3
drag star table/box 12
expect message demoDropped
wait 0.6
expect position star 800 480
rub sun ground 30
expect opacity ground 225
move-at 10 600
move ground
expect opacity ground 224
release
press sun
move-at 100 500
release
expect position sun 100 500
tap title
expect url market://search?q=pub:Quillfen
)");
  EXPECT_EQ(o.code, kPassed) << o.err;
  EXPECT_NE(o.out.find("demo.scn: passed"), std::string::npos) << o.out;
}

// The counter shows when each set takes effect: 41 is in the store before the demo starts, so one
// tap makes 42, and the later set puts 7 in its place in mid-run, so the next tap makes 8. The
// quotes keep a value with a space in one piece.
TEST(ScenarioRun, LeadingSetsAreWrittenBeforeStartAndLaterOnesWhenReached) {
  Outcome o = runText(R"(set demoTaps 41
set greeting "hello there"
frames 1
expect setting greeting "hello there"
tap table/box
expect setting demoTaps 42
set demoTaps 7
tap table/box
expect setting demoTaps 8
)");
  EXPECT_EQ(o.code, kPassed) << o.err;
}

// The tap counter serves as the probe. Without a folder two identical runs both end at 1, so the
// second did not see the first one's store; with a shared folder the second run counts on to 2.
TEST(ScenarioRun, EveryRunStartsWithAnEmptyStoreUnlessGivenAFolder) {
  EXPECT_EQ(runText("frames 1\ntap table/box\nexpect setting demoTaps 1\n").code, kPassed);
  EXPECT_EQ(runText("frames 1\ntap table/box\nexpect setting demoTaps 1\n").code, kPassed) << "nothing kept";

  RunnerOptions kept;
  // The folder does not exist at this point, so the first of the two runs starts from an empty
  // store and the count of 2 below can come only from the kept file.
  kept.dataDir = scratch("data").string();
  EXPECT_EQ(runText("frames 1\ntap table/box\n", kept).code, kPassed);
  Outcome second = runText("frames 1\ntap table/box\nexpect setting demoTaps 2\n", kept);
  EXPECT_EQ(second.code, kPassed) << second.err;
  EXPECT_TRUE(fs::exists(fs::path(kept.dataDir) / "UserDefault.sqlite"));
  fs::remove_all(kept.dataDir);
}

// The new screen already counts as the running scene three frames into the fade, before the wait
// lets it finish. A screen is matched by its short class name as well as by its fully qualified
// one, which needs quotes because it holds spaces.
TEST(ScenarioRun, BackKeyAndTheScreenDuringAndAfterTheFade) {
  Outcome o = runText(R"(frames 1
expect scene DemoLayer
back
frames 3
expect scene DemoOtherLayer
expect visible bigStar
wait 0.6
expect scene "kestrawin::(anonymous namespace)::DemoOtherLayer"
back
wait 0.6
expect scene DemoLayer
)");
  EXPECT_EQ(o.code, kPassed) << o.err;
}

// The check between the two frames proves the delay: a callback run at once would already have
// sent demoPong and failed the script there.
TEST(ScenarioRun, HostCallReachesItsCallbackOnTheNextFrame) {
  Outcome o = runText(R"(frames 1
host {"calling_method_name":"demoPing"}
expect no message demoPong
frames 1
expect setting demoPinged true
expect message demoPong
)");
  EXPECT_EQ(o.code, kPassed) << o.err;
}

// A check looks at the effects since the last check of the same kind. The first sound check uses
// up the tap's sound, so "no sound" holds right after it. After the second tap the url check opens
// a new window for URLs alone, and the sound is still found. The music has played since the start
// and is found late because no music check came before.
TEST(ScenarioRun, EachEffectCheckStartsANewWindowForItsKind) {
  Outcome o = runText(R"(frames 1
tap table/box
expect sound sounds/selection.mp3
expect no sound sounds/selection.mp3
tap table/box
expect no url market://search?q=pub:Quillfen
expect sound sounds/selection.mp3
expect music sounds/bg.mp3
expect no music sounds/bg.mp3
)");
  EXPECT_EQ(o.code, kPassed) << o.err;
}

TEST(ScenarioRun, FailingStepPrintsFileLineExpectedAndFoundAndStops) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"frames 1\nexpect scene MainMenu\n", "demo.scn:2: expect scene: expected screen MainMenu, found screen kestrawin::(anonymous namespace)::DemoLayer"},
      {"frames 1\ntap table/box\nexpect setting demoTaps 3\n", "demo.scn:3: expect setting: expected demoTaps = 3, found demoTaps = 1"},
      {"frames 1\nexpect setting nothingHere true\n", "demo.scn:2: expect setting: expected nothingHere = true, found nothingHere not set"},
      {"frames 1\nexpect opacity ground 3\n", "demo.scn:2: expect opacity: expected opacity 3, found opacity 255"},
      {"frames 1\nexpect position table 0 0\n", "demo.scn:2: expect position: expected position (0.0, 0.0), found position (240.0, 160.0)"},
      {"frames 1\nexpect hidden girl\n", "demo.scn:2: expect hidden: expected girl hidden, found it visible"},
      {"frames 1\nexpect sound sounds/selection.mp3\n", "demo.scn:2: expect sound: expected sound sounds/selection.mp3, found nothing"},
      {"frames 1\nexpect no music sounds/bg.mp3\n", "demo.scn:2: expect no music: expected no music sounds/bg.mp3, found sounds/bg.mp3"},
      {"frames 1\nexpect message demoPong\n", "demo.scn:2: expect message: expected message demoPong, found nothing"},
      {"frames 1\ntap nowhere\n", "demo.scn:2: tap: no node 'nowhere' in the running scene (kestrawin::(anonymous namespace)::DemoLayer); closest: girl/head, demo, demo/girl"},
      {"frames 1\ntap tabel/box\n", "demo.scn:2: tap: no node 'tabel/box' in the running scene (kestrawin::(anonymous namespace)::DemoLayer); closest: table/box, demo/bg, girl/body"},
      {"frames 1\nexpect visible stra\n", "demo.scn:2: expect visible: no node 'stra' in the running scene (kestrawin::(anonymous namespace)::DemoLayer); closest: demo/star, demo/girl, demo/sun"},
      {"frames 1\nrelease\n", "demo.scn:2: release: no touch is down"},
      {"frames 1\npress sun\npress sun\n", "demo.scn:3: press: a touch is already down (release it first)"},
      {"frames 1\nexpect image table/lamp scenes/demo/lampOff.png\n", "demo.scn:2: expect image: expected image scenes/demo/lampOff.png, found image scenes/demo/lampOn.png"},
      {"frames 1\nexpect image table scenes/demo/lampOn.png\n", "demo.scn:2: expect image: 'table' is not a sprite"},
      {"frames 1\nexpect image table/lamp scenes/demo/none.png\n", "demo.scn:2: expect image: no image 'scenes/demo/none.png' in the asset package"},
      {"frames 1\nexpect file GalleryImageName.png\n", "demo.scn:2: expect file: expected file GalleryImageName.png, found no such file in the writable folder"},
      {"frames 1\nexpect answered\n", "demo.scn:2: expect answered: expected an answered touch, found no touch so far"},
      {"frames 1\ntap-at 900 600\nexpect answered\n", "demo.scn:3: expect answered: expected tap-at 900 600 (line 2) answered, found nothing answered it"},
      {"frames 1\ntap table/box\nexpect not answered\n", "demo.scn:3: expect not answered: expected nothing to answer tap table/box (line 2), found it answered: a sound, music, host message or URL"},
      {"frames 1\nwait 1.2\npress sun\nmove-at 300 300\nexpect not answered\n", "demo.scn:5: expect not answered: expected nothing to answer press sun (line 3), found it answered: 'demo/sun' moved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The added step would fail too if it were reached. It would then put a second message into
    // err and break the exact comparison below, which is how the test proves that the run stops at
    // the first failure.
    Outcome o = runText(std::string(c.script) + "expect scene NeverReached\n");
    EXPECT_EQ(o.code, kFailed);
    EXPECT_EQ(o.err, std::string(c.message) + "\n");
    EXPECT_EQ(o.out.find("passed"), std::string::npos);
  }
}

// The first node named `name` under `node`, depth first.
static stage::Node* named(stage::Node* node, const std::string& name) {
  // A child is compared before its own children are searched, and the starting node itself is not
  // compared. Where a name occurs twice, the first in this order wins. The node passed in must not
  // be null; the result is null when nothing matches.
  for (stage::Node* child : node->getChildren()) {
    if (child->getName() == name) return child;
    if (stage::Node* found = named(child, name)) return found;
  }
  return nullptr;
}

TEST(ScenarioRun, TouchesByNameOnlyWhatAChildCanSee) {
  // After the intro the case changes one node of the demo scene, then one touch runs.
  struct Case {
    const char* node;
    std::function<void(stage::Node*)> change;
    const char* touch;
    const char* message;  // "" when the touch is allowed
  };
  auto hide = [](stage::Node* n) { n->setVisible(false); };
  auto clear = [](stage::Node* n) { n->setOpacity(0); };
  // With cascading on, the zero opacity reaches the children too, so the box cannot be seen
  // although its own opacity is unchanged.
  auto clearForAll = [](stage::Node* n) {
    n->setCascadeOpacityEnabled(true);
    n->setOpacity(0);
  };
  // Cascading is switched off explicitly, so the case does not depend on the node's earlier
  // setting. The table is transparent but the box on it still shows, which is why both remain
  // touchable.
  auto clearItselfOnly = [](stage::Node* n) {
    n->setCascadeOpacityEnabled(false);
    n->setOpacity(0);
  };
  const Case cases[] = {
      {"box", hide, "tap table/box", "demo.scn:3: tap: cannot touch 'table/box': it is hidden (not visible)"},
      {"table", hide, "tap table/box",
       "demo.scn:3: tap: cannot touch 'table/box': it is hidden: its ancestor 'table' is not visible"},
      {"box", clear, "tap table/box", "demo.scn:3: tap: cannot touch 'table/box': it is fully transparent (opacity 0)"},
      {"table", clearForAll, "tap table/box",
       "demo.scn:3: tap: cannot touch 'table/box': it is fully transparent: its ancestor 'table' has opacity 0 and "
       "passes it on"},
      {"star", hide, "drag star table/box 4", "demo.scn:3: drag: cannot touch 'star': it is hidden (not visible)"},
      {"sun", clear, "rub sun ground 4", "demo.scn:3: rub: cannot touch 'sun': it is fully transparent (opacity 0)"},
      {"sun", hide, "press sun", "demo.scn:3: press: cannot touch 'sun': it is hidden (not visible)"},
      // A parent that keeps its opacity to itself leaves its children seen, and a node
      // whose child is seen can be touched.
      {"table", clearItselfOnly, "tap table/box", ""},
      {"table", clearItselfOnly, "tap table", ""},
      // Coordinates and a drag's target name places, whatever is drawn there.
      {"box", hide, "tap-at 340 210", ""},
      {"box", hide, "drag star table/box 4", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.node) + " then " + c.touch);
    RunnerOptions options;
    // The hook is called with the step's index and acts at a single value, so the node is changed
    // once, ahead of the touch. Holding the case by reference is fine because runText returns
    // before the loop moves on.
    options.afterStep = [&c](size_t step) {
      if (step != 1) return;
      stage::Node* n = named(stage::Director::getInstance()->getRunningScene(), c.node);
      // A failed ASSERT leaves just this lambda, not the test. It keeps a misspelt name from
      // passing a null node to the change, and the failure is still recorded.
      ASSERT_NE(n, nullptr);
      c.change(n);
    };
    Outcome o = runText(std::string(kAfterIntro) + c.touch + "\n", options);
    // An empty message starts with the terminating zero, so the test on its first character picks
    // kPassed for the touches that are allowed.
    EXPECT_EQ(o.code, *c.message ? kFailed : kPassed) << o.err;
    if (*c.message) {
      EXPECT_EQ(o.err, std::string(c.message) + "\n");
    }
  }
}

TEST(ScenarioRun, ExpectImageFollowsTheSpriteAsCodeAndTimelineSwapIt) {
  // The lamp starts on; the box switches it off; the idle timeline blinks it from frame 60
  // (on, 1 s) to frame 90 (off, 1.5 s).
  Outcome o = runText(R"(frames 1
expect image table/lamp scenes/demo/lampOn.png
tap table/box
expect image table/lamp scenes/demo/lampOff.png
wait 1.1
expect image table/lamp scenes/demo/lampOn.png
wait 0.5
expect image table/lamp scenes/demo/lampOff.png
)");
  EXPECT_EQ(o.code, kPassed) << o.err;
}

// Without a size the check asks just for a regular file, so the text in notes.png passes; with a
// size the file must also decode as a PNG of that width by height. A folder does not count as a
// file, hence the last case.
TEST(ScenarioRun, ExpectFileLooksInTheWritableFolderAndReadsThePngSize) {
  RunnerOptions options;
  options.dataDir = scratch("files").string();
  fs::create_directories(fs::path(options.dataDir) / "photos");
  // The buffer holds four bytes for each pixel: 4 x 2 x 4 = 32. The photos folder has to be made
  // first for the file to have a place to go.
  ASSERT_TRUE(stage::writePng(options.dataDir + "/photos/small.png", 4, 2, std::vector<uint8_t>(4 * 2 * 4, 200)));
  // The temporary stream is closed at the end of this statement, so the text is on disk before a
  // scenario looks for it.
  std::ofstream(options.dataDir + "/notes.png") << "not a picture";
  struct Case {
    const char* check;
    const char* error;  // "" when it holds
  };
  const Case cases[] = {
      {"expect file photos/small.png", ""},
      {"expect file photos/small.png 4x2", ""},
      {"expect file notes.png", ""},
      {"expect file photos/small.png 2x4", "demo.scn:2: expect file: expected photos/small.png as a 2x4 PNG, found a 4x2 PNG"},
      {"expect file notes.png 4x2", "demo.scn:2: expect file: expected notes.png as a 4x2 PNG, found a file that is not a readable PNG"},
      {"expect file photos", "demo.scn:2: expect file: expected file photos, found no such file in the writable folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.check);
    Outcome o = runText(std::string("frames 1\n") + c.check + "\n", options);
    EXPECT_EQ(o.code, *c.error ? kFailed : kPassed) << o.err;
    if (*c.error) {
      EXPECT_NE(o.err.find(c.error), std::string::npos) << o.err;
    }
  }
  fs::remove_all(options.dataDir);
}

TEST(ScenarioRun, MalformedScriptRunsNothing) {
  RunnerOptions options;
  options.dataDir = scratch("malformed").string();
  fs::path file = scratch("malformed-file");
  fs::create_directories(file);
  file /= "bad.scn";
  std::ofstream(file) << "set demoTaps 5\nframes 1\nhop 3\ntap\n";
  std::ostringstream out, err;
  int code = runScenarioFile(file.string(), options, kestrawin::makeDemoApplication, out, err);
  EXPECT_EQ(code, kInvalid);
  EXPECT_EQ(err.str(), file.string() + ":3: unknown command 'hop'\n" + file.string() + ":4: expected: tap NAME\n");
  EXPECT_FALSE(fs::exists(fs::path(options.dataDir) / "UserDefault.sqlite")) << "not even the leading set was written";

  // A fresh stream, because err still holds the two parse errors and the comparison below is
  // exact.
  std::ostringstream none;
  EXPECT_EQ(runScenarioFile("/no/such/file.scn", options, kestrawin::makeDemoApplication, out, none), kInvalid);
  EXPECT_EQ(none.str(), "/no/such/file.scn: cannot read the scenario\n");
  fs::remove_all(file.parent_path());
}

// The same screen is drawn at two frame sizes, and the image must have the size asked for. Neither
// the shots folder nor its subfolder "other" exists beforehand, so the screenshot step has to
// create them. The wait lets the fade end first; a blend of two screens would spoil the colours.
TEST(ScenarioRun, ScreenshotShowsWhatTheSceneHoldsAtTheFrameSize) {
  struct Case {
    int width, height;
  };
  for (Case c : {Case{960, 640}, Case{480, 320}}) {
    SCOPED_TRACE(c.width);
    RunnerOptions options;
    options.width = c.width;
    options.height = c.height;
    options.shotsDir = scratch("shots").string();
    Outcome o = runText(R"(frames 1
back
wait 0.6
screenshot other/blue.png
)",
                        options);
    ASSERT_EQ(o.code, kPassed) << o.err;
    auto image = stage::loadPng((fs::path(options.shotsDir) / "other/blue.png").string());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    // DemoOtherLayer: a dark blue sky (0.1, 0.2, 0.6) and a big star in the middle.
    const auto& p = image->pixels;
    // The first pixel in the buffer is plain sky: 0.1 x 255 = 25.5, 0.2 x 255 = 51 and 0.6 x 255 =
    // 153. The tolerance of 3 leaves room for rounding.
    EXPECT_NEAR(p[0], 26, 3);
    EXPECT_NEAR(p[1], 51, 3);
    EXPECT_NEAR(p[2], 153, 3);
    // Index of the middle pixel's first byte, with rows stored one after another and four bytes to
    // a pixel. At 480x320 that is (160 x 480 + 240) x 4 = 308160.
    size_t centre = (size_t(c.height / 2) * size_t(c.width) + size_t(c.width / 2)) * 4;
    // Bare sky has red plus green of about 26 + 51 = 77, so a sum above 200 means something
    // brighter covers it.
    EXPECT_GT(int(p[centre]) + p[centre + 1], 200) << "the star is drawn over the sky";
    fs::remove_all(options.shotsDir);
  }
}

// Keeps the documentation true by running its example as it is printed. Renaming the "## An
// example" heading or indenting the block by fewer than four spaces makes this test fail.
TEST(ScenarioRun, TheDocumentedExamplePasses) {
  std::ifstream doc(KESTRAWIN_DOCS_DIR "/scenarios.md");
  ASSERT_TRUE(doc) << "docs/scenarios.md";
  std::string line, example;
  bool inExample = false;
  while (std::getline(doc, line)) {
    // Each second-level heading switches collecting on or off. Within the section the indented
    // lines are gathered without their four spaces, prose ahead of the block is skipped and blank
    // lines are dropped, so line numbers in an error count the gathered lines, not those of the
    // document.
    if (line.rfind("## ", 0) == 0) inExample = line == "## An example";
    else if (inExample && line.rfind("    ", 0) == 0) example += line.substr(4) + "\n";
    else if (inExample && !example.empty() && !line.empty()) break;  // the text after the block
  }
  // Stops here when no block was found, instead of running an empty script that says nothing about
  // the document.
  ASSERT_FALSE(example.empty());
  RunnerOptions options;
  options.shotsDir = scratch("example").string();
  Outcome o = runText(example, options);
  EXPECT_EQ(o.code, kPassed) << o.err;
  EXPECT_TRUE(fs::exists(fs::path(options.shotsDir) / "other.png"));
  fs::remove_all(options.shotsDir);
}

// Positions are relative to the parent while touch points are in scene coordinates: the box at
// (100, 50) in a table at (240, 160) is touched at (340, 210). The table is touched at the middle
// of its area: 240 + 200/2 = 340 and 160 + 140/2 = 230.
TEST(ScenarioRun, TreePrintsTheRunningScenesNodes) {
  // Each node with its class, what hides it, its opacity, place, size and touch point.
  RunnerOptions options;
  options.afterStep = [](size_t step) {
    if (step != 1) return;
    stage::Node* scene = stage::Director::getInstance()->getRunningScene();
    // Hiding the table marks its own line "hidden" and those of its children "(under hidden)". The
    // lamp's changed opacity puts a value on its line, which the untouched box does not have.
    named(scene, "table")->setVisible(false);
    named(scene, "lamp")->setOpacity(100);
  };
  Outcome o = runText(std::string(kAfterIntro) + "tree\n", options);
  ASSERT_EQ(o.code, kPassed) << o.err;
  // The pieces span several lines, so they check order and indentation as well as the text. The
  // second starts with a line break to pin the table's indentation exactly.
  for (const char* line : {
           "demo.scn:3: tree of the running scene (kestrawin::(anonymous namespace)::DemoLayer):\n"
           "  - (Scene) position (0.0, 0.0) size 960x640 touch (480.0, 320.0)\n"
           "    - (DemoLayer) position (0.0, 0.0) size 960x640 touch (480.0, 320.0)\n"
           "      demo (Node) position (0.0, 0.0) size 960x640 touch (480.0, 320.0)\n",
           "\n        table (Node) hidden position (240.0, 160.0) size 200x140 touch (340.0, 230.0)\n"
           "          box (Sprite) (under hidden) position (100.0, 50.0) size 140x100 touch (340.0, 210.0)\n"
           "          lamp (Sprite) (under hidden) position (100.0, 160.0) size 80x120 touch (340.0, 320.0) "
           "opacity 100\n",
       }) {
    EXPECT_NE(o.out.find(line), std::string::npos) << line << "\nnot in:\n" << o.out;
  }
}

TEST(ScenarioRun, ATouchNothingAnsweredGetsALineAtTheCommandThatBeganIt) {
  // Each touch, then `expect answered` or `expect not answered` by whether a line is due.
  struct Case {
    const char* touch;
    const char* line;  // "" when the game answers the touch
  };
  const Case cases[] = {
      {"tap table/box", ""},                                   // the lamp, its sound, the stored count
      {"tap title", ""},                                       // a URL only
      {"drag star table/box 4", ""},
      {"press sun\nmove-at 300 300\nrelease", ""},             // answered by its move
      {"rub sun ground 4\nexpect answered\nrelease", ""},      // the touch so far, finger down
      {"tap-at 900 600", "demo.scn:3: tap-at 900 600: nothing answered it"},  // under nothing
      {"tap ground", "demo.scn:3: tap ground: nothing answered it"},          // a node no listener takes
      // Taken but never moved, the sun shows nothing: the line names the press.
      {"press sun\nwait 0.5\nrelease", "demo.scn:3: press sun: nothing answered it"},
      // During the fade the engine gives touches to no one.
      {"back\nframes 2\ntap-at 340 210", "demo.scn:5: tap-at 340 210: nothing answered it"},
      {"drag ground table/box 3", "demo.scn:3: drag ground table/box: nothing answered it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.touch);
    // The check added to the script must agree with the notice: a case that expects the line also
    // expects "not answered". Each case thus tests the printed text and the script command against
    // each other.
    Outcome o = runText(std::string(kAfterIntro) + c.touch + (*c.line ? "\nexpect not answered\n" : "\nexpect answered\n"));
    EXPECT_EQ(o.code, kPassed) << o.err;
    if (*c.line)
      EXPECT_NE(o.out.find(std::string(c.line) + "\n"), std::string::npos) << o.out;
    else
      EXPECT_EQ(o.out.find("nothing answered"), std::string::npos) << o.out;
  }
}
