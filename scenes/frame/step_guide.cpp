// step_guide.cpp: the ten mini-games' step tables, in play order, and the prompts' voices.
// Each table names its scene's class; each row names what a child touches by the scenario runner's names; a scene's openStep
// says which row waits. The seconds are those from the step's last touch event until the
// next row opens (for the last row: until the level-complete popup shows).
// Depends on: scenes/frame/step_guide.h.
#include "scenes/frame/step_guide.h"

#include <cctype>
#include <map>

namespace {

// Stands in the sound column of rows that name no sound file of their own. It is a null pointer,
// not an empty string, so whoever reads that column must test it before building a path or a
// std::string from it.
constexpr const char* kClick = nullptr;

// Row order is part of the contract: a scene's openStep returns an index into its table, and
// firstOpen yields the first set flag in table order, so adding, removing or moving a row means
// changing the scene's flag list alike. One node may fill several rows: "knife" at indices 7 and 8
// is two taps with different waits, 8.8 and 5.633 seconds, and "brush" is tapped at index 2 but
// dragged to "dummy" at index 4.
const GuideTable kGetUp = {"GamePlaySceneGetUp", {
    {"blanket", nullptr, 0, "Tap the blanket!", kClick, 4.333f},
    {"btns/button0", nullptr, 0, "Tap the toothbrush button!", kClick, 0},
    {"brush", nullptr, 0, "Tap the toothbrush!", kClick, 1},
    {"paste", nullptr, 0, "Tap the toothpaste!", kClick, 3.666f},
    {"brush", "dummy", 141, "Brush her teeth!", kClick, 2.8f},
    {"cup", nullptr, 0, "Tap the cup!", kClick, 7.666f},
    {"btns/button1", "dummy_0", 236, "Comb her hair!", kClick, 5.533f},
    {"knife", nullptr, 0, "Tap the knife!", kClick, 8.8f},
    {"knife", nullptr, 0, "Tap the knife!", kClick, 5.633f},
    {"btns/button2", nullptr, 0, "Tap the salad button!", kClick, 1.3f},
    {"spoon", nullptr, 0, "Tap the spoon!", kClick, 6.066f},
    {"spoon", nullptr, 0, "Tap the spoon!", kClick, 9.5f},
    {"btns/button3", nullptr, 0, "Tap the perfume!", kClick, 9.466f},
    {"btns/button4", nullptr, 0, "Tap the juice button!", kClick, 1.3f},
    {"spoon1", nullptr, 0, "Tap the sugar spoon!", kClick, 3.5f},
    {"glass_0", nullptr, 0, "Tap the glass!", kClick, 8.5f},
}};

// A choice takes two rows, the pick and then "tickBtn", and the pick's wait is just 0.1 seconds
// because the tick follows almost at once. "tickBtn" stands at indices 5, 10 and 16 and "pump" at
// 12, 13 and 14, so a node name does not identify a step here; only the index does.
const GuideTable kClose = {"GamePlaySceneClose", {
    {"door", nullptr, 0, "Close the door!", kClick, 3.5f},
    {"btns/button0", nullptr, 0, "Tap the key button!", kClick, 1},
    {"key", nullptr, 0, "Tap the key!", kClick, 5.166f},
    {"btns/button1", nullptr, 0, "Tap the paint button!", kClick, 0},
    {"door3", nullptr, 0, "Pick a colour!", kClick, 0.1f},
    {"tickBtn", nullptr, 0, "Tap the tick!", kClick, 0.8f},
    {"brush", "dummy", 241, "Paint the door!", kClick, 4.033f},
    {"btns/button2", nullptr, 0, "Tap the pen button!", kClick, 1},
    {"pen", nullptr, 0, "Tap the pen!", kClick, 5.5f},
    {"brd2", nullptr, 0, "Pick a picture!", kClick, 0.1f},
    {"tickBtn", nullptr, 0, "Tap the tick!", kClick, 4.133f},
    {"shower", nullptr, 0, "Wash the car!", kClick, 7.5f},
    {"pump", nullptr, 0, "Tap the pump!", kClick, 1},
    {"pump", nullptr, 0, "Tap the pump!", kClick, 3.333f},
    {"pump", nullptr, 0, "Tap the pump!", kClick, 6.333f},
    {"car4", nullptr, 0, "Pick a colour!", kClick, 0.1f},
    {"tickBtn", nullptr, 0, "Tap the tick!", kClick, 3.7f},
}};

// Each row names its own sound, so kClick does not appear. The "Give" rows have no second node,
// which makes them taps and not drags, unlike the "Give the snack!" rows of kEating. Node names
// and sound paths are plain strings: the compiler will not notice a spelling that differs from the
// name used elsewhere.
const GuideTable kCooking = {"GamePlaySceneCooking", {
    {"boxRect", nullptr, 0, "Tap the popcorn box!", "sounds/cinema-cooking/pouring-sounds (1).mp3", 3.5f},
    {"rect1", nullptr, 0, "Tap the popcorn machine!", "sounds/cinema-cooking/speaking/popcorns.mp3", 5},
    {"candyBoxRect", nullptr, 0, "Tap the sugar box!", "sounds/cinema-cooking/pouring-sounds (2).wav", 5.5f},
    {"rect2", nullptr, 0, "Tap the candy stick!", "sounds/cinema-cooking/spoon-mixing.mp3", 6.17f},
    {"cutomerCandyRect", nullptr, 0, "Give her the cotton candy!", "sounds/cinema-cooking/speaking/cotton-candy-done.mp3", 1.5f},
    {"cutomerBurgerRect", nullptr, 0, "Give her the burger!", "sounds/cinema-cooking/put-items-on-table.mp3", 1.5f},
    {"cutomerJuiceRect", nullptr, 0, "Give her the juice!", "sounds/Oskeld/Gildermoor/speaking/clean-plane.mp3", 2.5f},
    {"scannerRect", nullptr, 0, "Tap the scanner!", "sounds/cinema-cooking/speaking/do-paymenr.mp3", 5.33f},
    {"cardRect", nullptr, 0, "Tap the card!", "sounds/cinema-cooking/while-payment.mp3", 5},
    {"gola2", nullptr, 0, "Give him the popcorn!", "sounds/cinema-cooking/speaking/cotton-candy-done.mp3", 2.5f},
    {"burger2", nullptr, 0, "Give him the burger!", "sounds/cinema-cooking/put-items-on-table.mp3", 2},
    {"juice2", nullptr, 0, "Give him the juice!", "sounds/cinema-cooking/put-items-on-table.mp3", 2},
    {"scannerRect", nullptr, 0, "Tap the scanner!", "sounds/cinema-cooking/speaking/do-paymenr.mp3", 3},
    {"cardRect", nullptr, 0, "Tap the card!", "sounds/cinema-cooking/while-payment.mp3", 5.1f},
    {"cookingCash/cash0", nullptr, 0, "Tap the money!", "sounds/cinema-cooking/while-payment.mp3", 2.33f},
    {"cookingCash/cash1", nullptr, 0, "Tap the money!", "sounds/cinema-cooking/while-payment.mp3", 2.33f},
    {"cookingCash/cash2", nullptr, 0, "Tap the money!", "sounds/cinema-cooking/while-payment.mp3", 2.33f},
}};

// A second node with a count of 0 is a drag without a number of moves, as for "shampooBtn"; with
// 236 it is a full rub. That figure agrees with MiniGameFrame::rubMovesToDone(255) = 255 - 21 + 2:
// 235 moves bring the opacity from 255 to 20, and move 236 finds it below 21 and completes.
// Picking a hairstyle and confirming it share the single "tick" row, so the hint goes to the tick
// while the prompt speaks of both. The last wait is 0: the popup follows without a pause.
const GuideTable kHairStyle = {"GamePlaySceneHairStyle", {
    {"towelCloth", nullptr, 0, "Tap the towel!", "sounds/popup-come.mp3", 2.33f},
    {"shampooBtn", "rect", 0, "Put shampoo on her hair!", "sounds/hair-styling/speaking/shampoo.mp3", 10.7f},
    {"showerBtn", nullptr, 0, "Tap the shower!", "sounds/hair-styling/shower.mp3", 5},
    {"towelBtn", "rect", 236, "Dry her hair with the towel!", kClick, 0.5f},
    {"combBtn", "rect", 0, "Comb her hair!", "sounds/hair-styling/speaking/comb-hairs.mp3", 2.83f},
    {"scissorBtn", "rect", 0, "Cut her hair!", "sounds/hair-styling/speaking/cutting-time.mp3", 3.83f},
    {"dryerBtn", nullptr, 0, "Tap the hair dryer!", "sounds/Oskeld/Gildermoor/shower.mp3", 6},
    {"hairBtn", nullptr, 0, "Tap the hairstyle button!", "sounds/popup-come.mp3", 0.3f},
    {"tick", nullptr, 0, "Pick a hairstyle, then tap the tick!", "sounds/hair-styling/speaking/colouring-time.mp3", 1},
    {"colorBtn", nullptr, 0, "Tap the colour button!", kClick, 1},
    {"colorMaking/btn0", nullptr, 0, "Tap the bottle!", kClick, 2.1f},
    {"colorMaking/btn1", nullptr, 0, "Tap the bottle!", kClick, 2.5f},
    {"colorMaking/btn2", nullptr, 0, "Tap the bottle!", kClick, 2.67f},
    {"colorMaking/spoon", nullptr, 0, "Stir the colour!", kClick, 3.33f},
    {"colorBrushBtn", "rect", 236, "Paint her hair!", kClick, 0},
}};

// The counts 241 and 419 are larger than the 236 moves that one rub from full opacity takes, so
// they cannot be replaced by rubMovesToDone(255). The paired "tuzor" and "pRemover" rows are
// separate steps on the same node, and the second "pRemover" wait is shorter, 2.667 seconds
// against 6.
const GuideTable kSpa = {"GamePlaySceneSpa", {
    {"tuzor", nullptr, 0, "Tap the tweezers!", kClick, 9},
    {"tuzor", nullptr, 0, "Tap the tweezers!", kClick, 9},
    {"pRemover", nullptr, 0, "Tap the cream!", kClick, 6},
    {"pRemover", nullptr, 0, "Tap the cream!", kClick, 2.667f},
    {"brush1", "dummy", 241, "Brush on the wax!", kClick, 4.333f},
    {"strip", nullptr, 0, "Pull the strip!", kClick, 5},
    {"brush2", "dummy_0", 419, "Paint on the mask!", kClick, 3.333f},
    {"lipStick", nullptr, 0, "Tap the lipstick button!", kClick, 0},
    {"lips3", nullptr, 0, "Pick a lipstick!", kClick, 0.4f},
    {"tickBtn", nullptr, 0, "Tap the tick!", kClick, 0.9f},
    {"earringBtn", nullptr, 0, "Tap the earring button!", kClick, 0},
    {"earRing4", nullptr, 0, "Pick the earrings!", kClick, 0.4f},
    {"tickBtn", nullptr, 0, "Tap the tick!", kClick, 1.9f},
}};

const GuideTable kCleaning = {"GamePlaySceneCleaning", {
    {"btns/button0", nullptr, 0, "Tap the bin button!", kClick, 1.3f},
    {"item1", "basket", 0, "Put it in the bin!", kClick, 0},
    {"item2", "basket", 0, "Put it in the bin!", kClick, 0},
    {"item3", "basket", 0, "Put it in the bin!", kClick, 0},
    {"item4", "basket", 0, "Put it in the bin!", kClick, 2.7f},
    {"sponge", "dust", 236, "Wipe off the dust!", kClick, 4.533f},
    {"brush", "spider", 236, "Sweep away the web!", kClick, 3.533f},
    {"btns/button2", nullptr, 0, "Tap the chair button!", kClick, 1.3f},
    {"tuzorBtn", nullptr, 0, "Tap the pliers!", kClick, 4.333f},
    {"patchBtn", nullptr, 0, "Tap the patch button!", kClick, 0},
    {"patch3", nullptr, 0, "Pick a patch!", kClick, 0.4f},
    {"tickBtn", nullptr, 0, "Tap the tick!", kClick, 0.033f},
    {"needleBtn", nullptr, 0, "Tap the needle button!", kClick, 0.9f},
    {"thread2", nullptr, 0, "Pick a thread!", kClick, 0.4f},
    {"tickBtn", nullptr, 0, "Tap the tick!", kClick, 0.033f},
    {"needle", nullptr, 0, "Tap the needle!", kClick, 5.733f},
    {"btns/button3", nullptr, 0, "Tap the picture button!", kClick, 1},
    {"pencil1", "dummy", 241, "Colour the picture!", kClick, 1.5f},
    {"pencil2", "dummy", 241, "Colour the picture!", kClick, 1.5f},
    {"pencil3", "dummy", 241, "Colour the picture!", kClick, 1.5f},
    {"pencil4", "dummy", 241, "Colour the picture!", kClick, 3.5f},
    {"btns/button4", nullptr, 0, "Tap the pillow button!", kClick, 1.2f},
    {"pillow1", nullptr, 0, "Tap the pillow!", kClick, 2},
    {"pillow2", nullptr, 0, "Tap the pillow!", kClick, 2},
    {"pillow3", nullptr, 0, "Tap the pillow!", kClick, 2},
    {"pillow4", nullptr, 0, "Tap the pillow!", kClick, 4},
}};

// The calculator takes four rows, one per tap; the first names a voice file and the other three
// use kClick, so the sound belongs to the row and not to the node. Its waits are 1, 1, 1 and then
// 3.7 seconds before the money can be taken.
const GuideTable kTickets = {"GamePlaySceneTickets", {
    {"doorDummy", nullptr, 0, "Open the window!", kClick, 5.166f},
    {"dummyNext", nullptr, 0, "Tap the arrow!", kClick, 0},
    {"dummyBack", nullptr, 0, "Tap the arrow!", kClick, 0},
    {"tick1", nullptr, 0, "Tap the tick!", "sounds/tickets/choose-film.mp3", 2.8f},
    {"ticket3", nullptr, 0, "Pick a ticket!", kClick, 10.1f},
    {"ticketSelec1", nullptr, 0, "Give her the ticket!", kClick, 2},
    {"ticketSelec2", nullptr, 0, "Give her the ticket!", kClick, 3},
    {"dummyChair2", nullptr, 0, "Pick a seat!", kClick, 1},
    {"dummyChair2", nullptr, 0, "Pick a seat!", kClick, 3},
    {"calculatorDummy", nullptr, 0, "Tap the calculator!", "sounds/tickets/calculator-use.mp3", 1},
    {"calculatorDummy", nullptr, 0, "Tap the calculator!", kClick, 1},
    {"calculatorDummy", nullptr, 0, "Tap the calculator!", kClick, 1},
    {"calculatorDummy", nullptr, 0, "Tap the calculator!", kClick, 3.7f},
    {"money1", nullptr, 0, "Take the money!", kClick, 2},
    {"money2", nullptr, 0, "Take the money!", kClick, 2},
    {"machine1", nullptr, 0, "Tap the cash machine!", kClick, 4},
}};

// Repeated taps are again written out row by row: three for "machine" and two for "screwDriver",
// the last of each group having the longer wait. The four items are drags to the one node
// "glasses", while the later parts, sheet and screws are taps with no second node.
const GuideTable kGlasses = {"GamePlaySceneGlasses", {
    {"item1", "glasses", 0, "Put it on the glasses!", kClick, 1.5f},
    {"item2", "glasses", 0, "Put it on the glasses!", kClick, 1.5f},
    {"item3", "glasses", 0, "Put it on the glasses!", kClick, 1.5f},
    {"item4", "glasses", 0, "Put it on the glasses!", kClick, 1.5f},
    {"btns/button1", nullptr, 0, "Tap the frames button!", kClick, 0},
    {"glass3", nullptr, 0, "Pick a frame!", kClick, 0.4f},
    {"tickBtn", nullptr, 0, "Tap the tick!", kClick, 2},
    {"card", nullptr, 0, "Tap the card!", kClick, 2.166f},
    {"machine", nullptr, 0, "Tap the machine!", kClick, 1.167f},
    {"machine", nullptr, 0, "Tap the machine!", kClick, 1.167f},
    {"machine", nullptr, 0, "Tap the machine!", kClick, 5.667f},
    {"part1", nullptr, 0, "Tap the part!", kClick, 1.9f},
    {"part2", nullptr, 0, "Tap the part!", kClick, 1.9f},
    {"part3", nullptr, 0, "Tap the part!", kClick, 1.9f},
    {"part4", nullptr, 0, "Tap the part!", kClick, 2.9f},
    {"sheet", nullptr, 0, "Tap the sheet!", kClick, 2.9f},
    {"screw1", nullptr, 0, "Tap the screw!", kClick, 2.9f},
    {"screw2", nullptr, 0, "Tap the screw!", kClick, 3},
    {"screwDriver", nullptr, 0, "Tap the screwdriver!", kClick, 4.867f},
    {"screwDriver", nullptr, 0, "Tap the screwdriver!", kClick, 5.867f},
}};

// Items count from 1 and their places from 0, so item n goes to dummy n - 1: "item10" ends at
// "dummy9". As "tab" holds index 0, item n also sits at index n.
const GuideTable kEating = {"GamePlaySceneEating", {
    {"tab", nullptr, 0, "Tap the tablet!", kClick, 2.667f},
    {"item1", "dummy0", 0, "Give the snack!", kClick, 6.5f},
    {"item2", "dummy1", 0, "Give the snack!", kClick, 6.5f},
    {"item3", "dummy2", 0, "Give the snack!", kClick, 6.5f},
    {"item4", "dummy3", 0, "Give the snack!", kClick, 6.5f},
    {"item5", "dummy4", 0, "Give the snack!", kClick, 6.5f},
    {"item6", "dummy5", 0, "Give the snack!", kClick, 6.5f},
    {"item7", "dummy6", 0, "Give the snack!", kClick, 6.5f},
    {"item8", "dummy7", 0, "Give the snack!", kClick, 6.5f},
    {"item9", "dummy8", 0, "Give the snack!", kClick, 6.5f},
    {"item10", "dummy9", 0, "Give the snack!", kClick, 6},
}};

// Connects scene numbers with the tables above. A new table has no effect until it is entered
// here, and number 2 has no entry, so guideTable(2) takes the empty fallback.
const std::map<int, const GuideTable*>& tables() {
  // Built on the first call and kept until the program ends. It stores addresses, so no rows are
  // copied; the tables are namespace-scope objects and must not be moved into a function without
  // static storage.
  static const std::map<int, const GuideTable*> byScene = {
      {1, &kGetUp},
      {3, &kSpa},
      {4, &kHairStyle},
      {5, &kCleaning},
      {6, &kCooking},
      {7, &kTickets},
      {8, &kGlasses},
      {9, &kEating},
      {10, &kClose},
  };
  return byScene;
}

}  // namespace

// Looks up a scene's table and never fails: a number without an entry, such as 0 or 2, gives a
// table with no steps, so callers can loop over the result without a special case.
const GuideTable& guideTable(int sceneNumber) {
  // Static because a reference to it is returned; an ordinary local would be gone by the time the
  // caller reads it. All unknown numbers share this one object.
  static const GuideTable none;
  // A plain find keeps an unknown number an ordinary outcome, where at() would throw.
  const auto found = tables().find(sceneNumber);
  // Both branches are lvalues of the same const type, so the expression binds to the existing
  // table and makes no temporary copy.
  return found == tables().end() ? none : *found->second;
}

// The vector openStep's index refers to. Check for -1, and for an empty vector, before indexing;
// the reference stays valid while the program runs.
const std::vector<GuideStep>& guideSteps(int sceneNumber) { return guideTable(sceneNumber).steps; }

// Derives the voice file's path from the prompt's own words, so rewording a prompt also changes
// the file it asks for, while changing only its case or closing punctuation does not. Rows with
// the same prompt share one file. "Put it in the bin!" becomes
// "sounds/guide/put-it-in-the-bin.mp3".
std::string promptVoice(const char* prompt) {
  std::string slug;
  // Reads up to the terminating zero, so the prompt must not be null; an empty one skips the loop.
  for (const char* c = prompt; *c; ++c) {
    // The cast matters where char is signed: a byte above 127 would arrive as a negative number,
    // for which isalnum is undefined.
    if (std::isalnum(static_cast<unsigned char>(*c))) {
      slug += char(std::tolower(static_cast<unsigned char>(*c)));
    } else if (!slug.empty() && slug.back() != '-') {
      // Written only after a letter or digit, so a run of other characters gives one hyphen and
      // leading ones give none: the comma and space in "hairstyle, then" become "hairstyle-then".
      // The hyphen left by a final "!" is stripped after the loop.
      slug += '-';
    }
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  // A prompt without any letter or digit leaves the slug empty and yields "sounds/guide/.mp3", so
  // each prompt needs at least one.
  return "sounds/guide/" + slug + ".mp3";
}
