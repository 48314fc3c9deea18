// dressup_test.cpp: mini-game 2, getting dressed — the intro, the category buttons and the
// page kept across them, the arrows at either end, a piece's two sounds and its flight,
// the textures each category swaps, the girl's reaction, the photo hiding and giving back
// the grid and the buttons, which touches are claimed, the buttons in a squashed layer,
// the one exit menu, and the contract between the code and its scene files and art.
// Depends on: game_fixture.h, stand_in_games.h, scenes/dressup, menus/exit_menu.h,
//        stage (headless, timelines, file utils).
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "menus/exit_menu.h"
#include "scenes/dressup/game_play_scene_dress_up.h"
#include "stage/file_utils.h"
#include "stage/headless.h"
#include "stage/particles.h"
#include "stage/scene_file.h"
#include "stage/sprite.h"
#include "stage/timeline.h"
#include "stage/user_default.h"
#include "stand_in_games.h"

namespace {

using stage::Vec2;
using Scene = GamePlaySceneDressUp;

// The full path of an image of the package, as the texture cache keys it.
std::string fullPath(const std::string& image) { return stage::FileUtils::getInstance()->fullPathForFilename(image); }

// Compares full paths, because that is the form the texture reports. A null sprite or one without
// a texture counts as not showing the image, so a failed lookup ends in a failed check and not in
// a crash.
bool shows(const stage::Sprite* sprite, const std::string& image) {
  return sprite && sprite->getTexture() && sprite->getTexture()->getPath() == fullPath(image);
}

// The frame range of a named animation; {0, -1} when there is none.
std::pair<int, int> range(const stage::Timeline* timeline, const std::string& name) {
  for (const stage::TimelineRange& r : timeline->getData().animations)
    if (r.name == name) return {r.start, r.end};
  // No frame is both at least 0 and at most -1, so a test that asks whether a frame lies in a
  // missing animation fails.
  return {0, -1};
}

std::string fileBytes(const std::string& image) {
  // Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives
  // an empty string and no error, so callers check beforehand that the image exists.
  std::ifstream in(fullPath(image), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

// Plays the scene through taps and simulated time. scene_ is the layer entered last; a test may
// call start() again for a fresh scene, and then nodes fetched from the earlier one must no longer
// be used.
class DressUpTest : public GameWorld {
 protected:
  // Mini-game 2 entered, the buttons in and touch allowed again (the exit menu's 3 s).
  Scene* start() {
    runScreen(Scene::createScene());
    scene_ = runningLayerAs<Scene>();
    advance(3.2f);
    return scene_;
  }

  void tapNode(const stage::Node* node) { tap(stage::Headless::centreOf(node)); }
  // A category opened and its grid slid in.
  void open(int category) {
    // The icons travel with the grid, so a tap on one aims at the right place only after the
    // slide. The category test confirms that the grid stands at x 855 after these 0.6 s.
    tapNode(scene_->categoryButton(category));
    advance(0.6f);
  }
  void tapArrow(const char* arrow) {
    // The arrow is found by its name in the grid, so "up" and "down" in the tables below serve as
    // node names too. One frame is enough because changing the page involves no slide.
    tapNode(scene_->grid()->getChildByName(arrow));
    frames(1);
  }
  // A piece of the open page picked and landed on the girl.
  void pick(int column) {
    // Takes category and page from the scene, so a category must be open and the wanted page
    // turned to first; `column` runs from 0 to 2. The 0.8 s are just more than the 0.7 s flight,
    // so the piece is on the girl afterwards.
    tapNode(scene_->icon(scene_->currentCategory(), scene_->currentPage(), column));
    advance(0.8f);
  }

  std::vector<stage::Sprite*> visibleIcons() const {
    std::vector<stage::Sprite*> shown;
    // Collects in the order category, page, column. The category test compares the result with a
    // list built in the same order, so the loops must keep this nesting.
    for (int k = 0; k < Scene::kCategories; ++k)
      for (int page = 0; page < Scene::kPages; ++page)
        for (int column = 0; column < Scene::kItemsPerPage; ++column)
          if (scene_->icon(k, page, column)->isVisible()) shown.push_back(scene_->icon(k, page, column));
    return shown;
  }

  size_t timesPlayed(const std::string& path) const {
    size_t n = 0;
    for (const stage::AudioCall& call : audioCallsOf(stage::AudioCall::Kind::PlayEffect)) n += call.path == path;
    return n;
  }
  size_t voicesPlayed() const {
    size_t n = 0;
    // The voice is drawn at random, so all the numbered files are added up. The opening
    // "start.mp3" in the same folder is not numbered and does not count.
    for (int m = 0; m < Scene::kVoices; ++m) n += timesPlayed("sounds/dressup/speaking/" + std::to_string(m) + ".mp3");
    return n;
  }

  // Sprites attached to the layer at the flying piece's z.
  size_t flyingPieces() const {
    size_t n = 0;
    // Looks at direct children of the layer only, and requires both the z order and the sprite
    // type, so another kind of node at the same z is not taken for a piece.
    for (stage::Node* child : scene_->getChildren())
      n += child->getLocalZOrder() == Scene::kFlyingZ && dynamic_cast<stage::Sprite*>(child) != nullptr;
    return n;
  }

  // The nodes a photo hides besides the bottom row.
  std::vector<stage::Node*> photoUi() const {
    // Built anew on each call from the present scene, so the same nodes can be checked as hidden
    // and, a little later, as visible.
    std::vector<stage::Node*> nodes{scene_->getSceneRoot()->getChildByName("buttonGrid"), scene_->grid()};
    for (int k = 0; k < Scene::kCategories; ++k) nodes.push_back(scene_->categoryButton(k));
    return nodes;
  }

  Scene* scene_ = nullptr;
};

// --- set-up and intro ---------------------------------------------------------------------

TEST_F(DressUpTest, EveryIconIsBuiltHiddenInTheGridInItsColumnTaggedWithItsItem) {
  // No start() here: the icons must exist, hidden and in place, before any time has passed.
  runScreen(Scene::createScene());
  scene_ = runningLayerAs<Scene>();
  ASSERT_NE(scene_, nullptr);
  // Places in the grid's own space. x stays the same while y falls by about 120 each time, so what
  // the code calls a column is a place in a vertical row, counted from the top.
  const Vec2 columns[] = {{78.33f, 359.59f}, {78.33f, 241.06f}, {78.33f, 119.53f}};
  for (int k = 0; k < Scene::kCategories; ++k) {
    for (int page = 0; page < Scene::kPages; ++page) {
      for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(std::to_string(k) + "/" + std::to_string(page) + "/" + std::to_string(column));
        stage::Sprite* icon = scene_->icon(k, page, column);
        // The item number runs on across the pages: page 1, column 2 is item 1 * 3 + 2 = 5. Tag,
        // name and image path are all derived from it, so a slip in one of them shows up against
        // the others.
        const int item = page * 3 + column;
        EXPECT_EQ(icon->getParent(), scene_->grid());
        EXPECT_EQ(icon->getLocalZOrder(), 3);
        EXPECT_EQ(icon->getTag(), item);
        EXPECT_EQ(icon->getName(), "icon" + std::to_string(k) + "_" + std::to_string(item));
        EXPECT_LT(icon->getPosition().distance(columns[column]), 0.01f);
        EXPECT_TRUE(shows(icon, "dressup/item_" + std::to_string(k) + "/small/" + std::to_string(item) + ".png"));
        EXPECT_FALSE(icon->isVisible());
      }
    }
  }
  EXPECT_EQ(scene_->currentCategory(), 0);
  EXPECT_EQ(scene_->currentPage(), 0);
}

TEST_F(DressUpTest, TheGirlBreathesAtOnceAndTheButtonsComeInAfterOneSecond) {
  runScreen(Scene::createScene());
  scene_ = runningLayerAs<Scene>();
  EXPECT_EQ(timesPlayed("sounds/dressup/speaking/start.mp3"), 1u);
  EXPECT_TRUE(scene_->girlTimeline()->isPlaying());
  EXPECT_LT(scene_->girlTimeline()->getCurrentFrame(), 121) << "breathing";
  stage::Node* first = scene_->categoryButton(0);
  advance(0.9f);
  // Just before the second is over the first button has not moved; 1.2 s later, 2.1 s after entry,
  // all of them must have arrived at x 70.
  EXPECT_FLOAT_EQ(first->getPositionX(), -80) << "still waiting off the left edge";
  advance(1.2f);
  for (int k = 0; k < Scene::kCategories; ++k) EXPECT_FLOAT_EQ(scene_->categoryButton(k)->getPositionX(), 70) << k;
  EXPECT_FALSE(scene_->grid()->isVisible()) << "no grid before a category is chosen";
}

// --- categories and pages -------------------------------------------------------------------

TEST_F(DressUpTest, CategoriesKeepThePageAndTheArrowsWrapAtEitherEnd) {
  struct Move {
    const char* what;  // "btnK", "up" or "down"
    int category, page;  // what the grid shows afterwards
  };
  // Each row continues from the state the row before it left, so rows cannot be reordered on their
  // own. The page belongs to the grid and not to a category: after "up" on btn0 shows page 1, btn1
  // opens on page 1 too. With two pages, "up" from page 1 wraps to 0 and "down" from 0 wraps to 1.
  const Move moves[] = {
      {"btn0", 0, 0}, {"up", 0, 1},   {"btn1", 1, 1}, {"up", 1, 0},   {"down", 1, 1},
      {"btn4", 4, 1}, {"down", 4, 0}, {"down", 4, 1}, {"btn3", 3, 1}, {"up", 3, 0},
  };
  start();
  for (const Move& move : moves) {
    SCOPED_TRACE(move.what);
    const std::string what = move.what;
    // rfind with position 0 tests for the prefix only. The character after "btn" is turned into
    // the category, which works for single digits.
    if (what.rfind("btn", 0) == 0) {
      // Cleared per move so that exactly one selection sound has to come from this button.
      clearRecords();
      open(what[3] - '0');
      EXPECT_EQ(timesPlayed(MiniGameFrame::kSelectionSound), 1u);
      EXPECT_TRUE(scene_->grid()->isVisible());
      EXPECT_FLOAT_EQ(scene_->grid()->getPositionX(), 855) << "the grid slid in";
    } else {
      tapArrow(move.what);
    }
    EXPECT_EQ(scene_->currentCategory(), move.category);
    EXPECT_EQ(scene_->currentPage(), move.page);
    // Comparing the whole list checks two things at once: the three icons of the page are shown,
    // and none of another page or category is left over.
    std::vector<stage::Sprite*> expected;
    for (int column = 0; column < 3; ++column) expected.push_back(scene_->icon(move.category, move.page, column));
    EXPECT_EQ(visibleIcons(), expected) << "only the three icons of the open page";
  }
}

// --- a piece --------------------------------------------------------------------------------

TEST_F(DressUpTest, APieceSoundsAtOnceAndTheVoiceFollowsWhenItLands07SecondsLater) {
  start();
  open(0);
  clearRecords();
  // Looks ahead at the next two random numbers just before the tap that uses them. The first picks
  // the sound and the second the voice: draws of 12 and 22 would give 12 % 5 = 2 and 22 % 9 = 4.
  // Another draw made by the scene in between would shift both expectations.
  const std::vector<long> draws = peekRandomDraws(2);
  tapNode(scene_->icon(0, 0, 1));
  EXPECT_EQ(timesPlayed("sounds/dressup/" + std::to_string(draws[0] % 5) + ".mp3"), 1u);
  EXPECT_EQ(voicesPlayed(), 0u);
  EXPECT_TRUE(visibleIcons().empty()) << "the grid empties and goes away at once";
  EXPECT_EQ(flyingPieces(), 1u);
  // 0.6 s and then 0.1 s more put the landing between the two checks: no voice and the old shirt
  // before it, the voice and the new shirt after it.
  advance(0.6f);
  EXPECT_EQ(voicesPlayed(), 0u);
  EXPECT_TRUE(shows(scene_->bodyPart("shirt"), "dressup/girl/shirt.png")) << "not dressed before it lands";
  advance(0.1f);
  EXPECT_EQ(timesPlayed("sounds/dressup/speaking/" + std::to_string(draws[1] % 9) + ".mp3"), 1u);
  EXPECT_EQ(voicesPlayed(), 1u);
  EXPECT_TRUE(shows(scene_->bodyPart("shirt"), "dressup/item_0/1/0.png"));
  // The copy may still be attached at the moment of landing; it has to be gone one frame later.
  frames(1);
  EXPECT_EQ(flyingPieces(), 0u) << "the flying copy is gone";
  EXPECT_FLOAT_EQ(scene_->grid()->getPositionX(), 1100) << "gridOut";
}

TEST_F(DressUpTest, TheFlyingCopyGrowsFromTheIconOntoItsTarget) {
  start();
  open(1);
  stage::Sprite* icon = scene_->icon(1, 0, 2);
  stage::Sprite* target = scene_->bodyPart("pent");
  // Both points are taken in world space before the tap, because the copy hangs on the layer while
  // the icon sits in the grid, which starts to leave as soon as the piece is tapped.
  const Vec2 from = icon->getParent()->convertToWorldSpace(icon->getPosition());
  const Vec2 to = target->getParent()->convertToWorldSpace(target->getPosition());
  tapNode(icon);
  stage::Node* piece = nullptr;
  // The scene offers no direct access to the copy, so it is picked out by the same two signs that
  // flyingPieces() uses.
  for (stage::Node* child : scene_->getChildren())
    if (child->getLocalZOrder() == Scene::kFlyingZ && dynamic_cast<stage::Sprite*>(child)) piece = child;
  ASSERT_NE(piece, nullptr);
  EXPECT_LT(piece->getPosition().distance(from), 0.5f);
  EXPECT_FLOAT_EQ(piece->getScale(), 0.15f);
  EXPECT_TRUE(shows(dynamic_cast<stage::Sprite*>(piece), "dressup/item_1/2/0.png"));
  EXPECT_TRUE(scene_->getMoveParticle()->isActive()) << "the trail follows it";
  advance(0.6f);
  // Shortly before landing the copy has to be near its target, not on it, hence the wide tolerance
  // of 30 points. This is also the last moment the copy is examined; afterwards only the trail is,
  // since the copy goes away on landing.
  EXPECT_LT(piece->getPosition().distance(to), 30.0f);
  EXPECT_GT(piece->getScale(), 0.3f);
  advance(0.1f);
  EXPECT_LT(scene_->getMoveParticle()->getPosition().distance(to), 0.5f);
  EXPECT_FALSE(scene_->getMoveParticle()->isActive()) << "the trail stops where the piece lands";
}

TEST_F(DressUpTest, EachCategoryDressesItsBodyPartsAndNothingElse) {
  struct Swap {
    int category, page, column;
    std::vector<std::pair<const char*, const char*>> parts;  // body part, image it shows after
  };
  // The folder in each path is the item number page * 3 + column: category 2, page 1, column 2
  // gives item 5 and "item_2/5". Category 3 has one image per piece and no folder, so its item 1
  // is "item_3/1.png".
  const Swap swaps[] = {
      {0, 1, 0, {{"shirt", "dressup/item_0/3/0.png"}, {"leftSleve", "dressup/item_0/3/1.png"},
                 {"leftSleve1", "dressup/item_0/3/2.png"}, {"rightSleve", "dressup/item_0/3/3.png"},
                 {"rightSleve1", "dressup/item_0/3/4.png"}}},
      {1, 0, 2, {{"pent", "dressup/item_1/2/0.png"}, {"leftPent", "dressup/item_1/2/1.png"},
                 {"leftPent1", "dressup/item_1/2/2.png"}, {"rightPent", "dressup/item_1/2/3.png"},
                 {"rightPent1", "dressup/item_1/2/4.png"}}},
      {2, 1, 2, {{"appran", "dressup/item_2/5/0.png"}, {"appranBck", "dressup/item_2/5/1.png"}}},
      {3, 0, 1, {{"cap", "dressup/item_3/1.png"}}},
      {4, 1, 1, {{"leftShoes", "dressup/item_4/4/0.png"}, {"rightShoes", "dressup/item_4/4/1.png"}}},
  };
  for (const Swap& swap : swaps) {
    SCOPED_TRACE("category " + std::to_string(swap.category));
    // A fresh scene for each category; otherwise pieces put on in earlier passes would be part of
    // the starting state.
    start();
    std::vector<std::pair<std::string, stage::Texture2D*>> before;
    // Remembers the texture of every listed body part. They are later compared by pointer, so any
    // swap on a part that is not of this category is noticed, whatever image it brings.
    for (const auto& [name, path] : Scene::bodyPartPaths()) before.emplace_back(name, scene_->bodyPart(name)->getTexture());
    open(swap.category);
    // A new scene opens on page 0, so one tap on "up" is enough for page 1.
    if (swap.page == 1) tapArrow("up");
    pick(swap.column);
    for (const auto& [name, image] : swap.parts) {
      EXPECT_TRUE(shows(scene_->bodyPart(name), image)) << name << " shows " << image;
      EXPECT_TRUE(scene_->bodyPart(name)->isVisible()) << name;
    }
    for (const auto& [name, texture] : before) {
      bool dressed = false;
      // `name` is a std::string here, so this compares the text and not the addresses of two
      // literals.
      for (const auto& part : swap.parts) dressed |= name == part.first;
      if (!dressed) {
        EXPECT_EQ(scene_->bodyPart(name)->getTexture(), texture) << name << " is not of this category";
      }
    }
  }
}

TEST_F(DressUpTest, TheApronAndTheCapAppearOnlyWhenPutOn) {
  start();
  EXPECT_FALSE(scene_->bodyPart("appran")->isVisible());
  EXPECT_FALSE(scene_->bodyPart("cap")->isVisible());
  // Only the cap is put on, so the apron shows that dressing one part does not reveal the other
  // hidden one.
  open(3);
  pick(0);
  EXPECT_TRUE(scene_->bodyPart("cap")->isVisible());
  EXPECT_FALSE(scene_->bodyPart("appran")->isVisible());
}

TEST_F(DressUpTest, TheGirlShowsThePieceOffThenBreathesAgainWithTheCompletionBurst) {
  // The index is the category, so the order of the names ties each reaction to its kind of piece.
  const char* reactions[] = {"ani1", "ani2", "ani3", "ani4", "ani5"};
  for (int k = 0; k < Scene::kCategories; ++k) {
    SCOPED_TRACE(reactions[k]);
    start();
    open(k);
    clearRecords();
    tapNode(scene_->icon(k, 0, 0));
    // The flight takes 0.7 s, so from here on the girl should be inside the reaction that belongs
    // to this category.
    advance(0.7f);
    const stage::Timeline* file = scene_->girlTimeline();
    const int frame = file->getCurrentFrame();
    EXPECT_GE(frame, range(file, reactions[k]).first);
    EXPECT_LE(frame, range(file, reactions[k]).second);
    EXPECT_TRUE(scene_->getPieceBurst()->isActive());
    EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), 0u);
    advance(3.2f);
    EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), 0u) << "the reaction takes 3.33 s";
    // After 3.2 s of a reaction that takes 3.33 s, the rest is stepped through frame by frame and
    // stops at the completion sound. The star burst and the breathing are thus checked on the
    // frame where they should begin. The limit of 6 frames keeps a missing sound from looping for
    // ever.
    for (int i = 0; i < 6 && timesPlayed(MiniGameFrame::kCompletionSound) == 0; ++i) frames(1);
    EXPECT_EQ(timesPlayed(MiniGameFrame::kCompletionSound), 1u);
    EXPECT_TRUE(scene_->getStarBurst()->isActive()) << "restarted with the completion sound";
    EXPECT_LE(scene_->girlTimeline()->getCurrentFrame(), range(file, "breathing").second) << "breathing again";
    EXPECT_TRUE(scene_->girlTimeline()->isPlaying());
  }
}

// --- touches --------------------------------------------------------------------------------

TEST_F(DressUpTest, APieceTappedWhileSceneTouchIsOffDoesNothing) {
  start();
  open(2);
  // Switched off only after the grid is open, so that the tap on the piece is the one action that
  // meets the switch.
  Animations::disableSceneTouch();
  clearRecords();
  tapNode(scene_->icon(2, 0, 0));
  advance(1.0f);
  EXPECT_TRUE(audioCallsOf(stage::AudioCall::Kind::PlayEffect).empty());
  EXPECT_EQ(flyingPieces(), 0u);
  EXPECT_EQ(visibleIcons().size(), 3u) << "the grid stays open";
  EXPECT_FALSE(scene_->bodyPart("appran")->isVisible());
}

TEST_F(DressUpTest, ButtonsAndArrowsLetTheTouchGoAndOtherTouchesAreFollowedByTheSparkle) {
  struct Case {
    const char* name;
    bool followed;
  };
  const Case cases[] = {{"btn1", false}, {"up", false}, {"down", false}, {"piece", true}, {"floor", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own scene, because a touch on a button, an arrow or a piece changes what
    // is open for the next one.
    start();
    open(1);
    const std::string name = c.name;
    Vec2 at{480, 300};  // on the floor beside the girl
    if (name == "btn1") at = stage::Headless::centreOf(scene_->categoryButton(1));
    if (name == "up" || name == "down") at = stage::Headless::centreOf(scene_->grid()->getChildByName(name));
    if (name == "piece") at = stage::Headless::centreOf(scene_->icon(1, 0, 0));
    touchDown(at);
    // Holds for all five cases, since the sparkle jumps to a touch before it is decided who keeps
    // it. Only the move that follows tells the cases apart.
    EXPECT_LT(scene_->getTouchSparkle()->getPosition().distance(at), 0.5f) << "the sparkle starts where the finger is";
    touchMove(at + Vec2(0, -40));
    // When the touch was let go, the sparkle stays at the first point, 40 points from the new one,
    // so the half-point tolerance separates the two outcomes clearly.
    const bool followed = scene_->getTouchSparkle()->getPosition().distance(at + Vec2(0, -40)) < 0.5f;
    EXPECT_EQ(followed, c.followed);
    touchUp();
  }
}

TEST_F(DressUpTest, CategoryButtonsAnswerWhereTheyAreDrawnInALayerSquashedForABanner) {
  start();
  // With the anchor in the lower left corner, scaling shrinks the layer towards the bottom: a
  // button at y 345 is drawn at 345 * 0.8 = 276. Another anchor would also move it, and the fixed
  // point tapped below would no longer fit.
  scene_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  scene_->setScaleY(0.8f);
  tapNode(scene_->categoryButton(2));  // where the child sees it: y 345 * 0.8
  EXPECT_EQ(scene_->currentCategory(), 2);
  // Read back through the scale, this point is y 345 / 0.8 = 431.25 in the layer, which belongs to
  // btn1. Code that compared raw screen points with unscaled boxes would open category 2 again.
  tap({70, 345});  // the unsquashed place of btn2 shows btn1 now
  EXPECT_EQ(scene_->currentCategory(), 1);
  // Lets the grid opened by the tap above come in before its icon is aimed at.
  advance(0.6f);
  tapNode(scene_->icon(1, 0, 0));
  EXPECT_EQ(flyingPieces(), 1u) << "the pieces answer where they are drawn too";
}

TEST_F(DressUpTest, OneExitMenuServesTheWholeScreenAndPiecesDoNotBlockTouch) {
  start();
  for (int k = 0; k < Scene::kCategories; ++k) {
    open(k);
    // Varies the column over the categories, 0, 1, 2, 0, 1, so that no single place in the grid is
    // the only one tried.
    pick(k % 3);
    EXPECT_TRUE(Animations::isSceneTouchEnable()) << "a tap leaves touch on";
  }
  size_t menus = 0;
  // Counted after several pieces have been put on, so a menu added with each tap would be found as
  // well as one added twice on entry.
  for (stage::Node* child : scene_->getChildren()) menus += dynamic_cast<exitMenu*>(child) != nullptr;
  EXPECT_EQ(menus, 1u);
}

TEST_F(DressUpTest, APhotoHidesTheGridAndButtonsAtFullScaleAndGivesThemBackOpenOrClosed) {
  // A picked piece empties the grid before the photo in the second round. The photo must not bring
  // icons back that were already put away.
  for (bool closedFirst : {false, true}) {
    SCOPED_TRACE(closedFirst ? "grid closed by a piece" : "grid open");
    start();
    open(4);
    if (closedFirst) pick(0);
    scene_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    scene_->setScaleY(0.9f);  // as if squashed for a banner
    tapNode(scene_->getCamera());
    // Checked straight after the tap, with no frames run, because the hidden state lasts only for
    // the photo and is over two frames later.
    for (stage::Node* node : photoUi()) EXPECT_FALSE(node->isVisible()) << node->getName();
    EXPECT_FLOAT_EQ(scene_->getScaleY(), 1.0f);
    EXPECT_EQ(scene_->currentCategory(), 4) << "the camera opens no category";
    frames(2);
    for (stage::Node* node : photoUi()) EXPECT_TRUE(node->isVisible()) << node->getName();
    EXPECT_TRUE(Animations::isSceneTouchEnable());
    // The grid node itself is visible again in both rounds, so the number of icons is what tells
    // an open grid from a closed one.
    EXPECT_EQ(visibleIcons().size(), closedFirst ? 0u : 3u) << "the icons stay as they were";
  }
}

TEST_F(DressUpTest, NextLeadsToSceneThreeAndHomeToTheMapStoringTwo) {
  {
    StandInGames standIns;
    start();
    tapNode(scene_->getNextButton());
    finishTransition();
    EXPECT_EQ(runningScreenName(), "StandInGame");
    EXPECT_EQ(lastStandInNumber, 3);
  }
  start();
  tapNode(scene_->getHomeButton());
  finishTransition();
  EXPECT_EQ(runningScreenName(), "GamePlaySceneSelection");
  // The default of -1 makes a key that was never written differ from a stored 2.
  EXPECT_EQ(stage::UserDefault::getInstance()->getIntegerForKey("HandPointerPosition", -1), 2);
}

// --- the scene files and the art against the code ------------------------------------------

TEST_F(DressUpTest, TheSceneFilesHoldEveryNameAndAnimationTheCodeUses) {
  // Loads the file directly, without running the scene, so a wrong name is reported as such and
  // not as a failure somewhere in play.
  stage::Node* root = stage::SceneFile::loadNode("dressup.csb");
  ASSERT_NE(root, nullptr);
  for (const char* name : {"btn0", "btn1", "btn2", "btn3", "btn4", "girl", "grid", "buttonGrid"})
    EXPECT_NE(root->getChildByName(name), nullptr) << name;
  stage::Node* grid = root->getChildByName("grid");
  for (const char* arrow : {"up", "down"}) EXPECT_NE(grid->getChildByName(arrow), nullptr) << arrow;
  for (const auto& [name, path] : Scene::bodyPartPaths()) {
    stage::Node* node = root->getChildByName("girl");
    std::string rest = path;
    // Walks the path one name at a time: "a/b" first looks up "a", then "b" inside it, and ends
    // with an empty rest. A missing name makes the node null, which stops the loop and fails the
    // check after it.
    while (node && !rest.empty()) {
      const size_t slash = rest.find('/');
      node = node->getChildByName(rest.substr(0, slash));
      rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    }
    EXPECT_NE(dynamic_cast<stage::Sprite*>(node), nullptr) << name << " at girl/" << path;
  }

  constexpr float kAny = 1e9f;
  struct Fit {
    const char* file;
    const char* animation;
    // The lower limit catches animations that are present but too short to be seen; the upper one
    // keeps them inside the time the scene allows them.
    float atLeast, atMost;  // seconds
  };
  // gridOut has 0.7 s because the piece flies that long, and the landing test expects the grid to
  // be outside by then.
  const Fit fits[] = {
      // The buttons are in before the exit menu gives touch back, 3 s after entry.
      {"dressup.csb", "btnCome", 0.5f, 2}, {"dressup.csb", "gridCome", 0.3f, 0.7f},
      {"dressup.csb", "gridOut", 0.3f, 0.7f}, {"dressupCashier.csb", "breathing", 1, kAny},
      // A reaction ends before the girl breathes again 3.33 s after the piece landed.
      {"dressupCashier.csb", "ani1", 1, 3.33f}, {"dressupCashier.csb", "ani2", 1, 3.33f},
      {"dressupCashier.csb", "ani3", 1, 3.33f}, {"dressupCashier.csb", "ani4", 1, 3.33f},
      {"dressupCashier.csb", "ani5", 1, 3.33f},
  };
  for (const Fit& fit : fits) {
    SCOPED_TRACE(std::string(fit.file) + " " + fit.animation);
    stage::Timeline* timeline = stage::SceneFile::loadTimeline(fit.file);
    ASSERT_NE(timeline, nullptr);
    ASSERT_TRUE(timeline->hasAnimation(fit.animation));
    // The tolerance is added on the side that helps in each check, so rounding at a limit does not
    // fail the test.
    EXPECT_GE(timeline->getAnimationDuration(fit.animation) + 1e-3f, fit.atLeast);
    EXPECT_LE(timeline->getAnimationDuration(fit.animation), fit.atMost + 1e-3f);
  }
}

TEST_F(DressUpTest, EveryPieceHasItsImagesAndLooksUnlikeTheOthersOfItsCategory) {
  // Images per piece besides the main one, by category. They match the body parts: five for a
  // shirt are 1 + 4, two shoes are 1 + 1, and the cap needs only its main image.
  const size_t furtherImages[] = {4, 4, 1, 0, 1};
  for (int k = 0; k < Scene::kCategories; ++k) {
    // Sets of whole file contents: two equal files collapse into one entry and leave the set
    // short, even when their names differ.
    std::set<std::string> looks, icons;
    for (int item = 0; item < Scene::kItemsPerCategory; ++item) {
      SCOPED_TRACE(std::to_string(k) + "/" + std::to_string(item));
      const std::string main = Scene::mainImage(k, item);
      // Must stop the test here. fileBytes() returns an empty string for a missing file, which
      // would otherwise enter the set as if it were a look of its own.
      ASSERT_FALSE(fullPath(main).empty()) << main;
      ASSERT_FALSE(fullPath(Scene::iconImage(k, item)).empty());
      ASSERT_EQ(Scene::categories()[k].further.size(), furtherImages[k]);
      for (size_t i = 0; i < furtherImages[k]; ++i) EXPECT_FALSE(fullPath(Scene::furtherImage(k, item, i)).empty());
      looks.insert(fileBytes(main));
      icons.insert(fileBytes(Scene::iconImage(k, item)));
    }
    EXPECT_EQ(looks.size(), size_t(Scene::kItemsPerCategory)) << "category " << k << ": no two pieces alike";
    EXPECT_EQ(icons.size(), size_t(Scene::kItemsPerCategory)) << "category " << k << ": no two icons alike";
  }
}

TEST_F(DressUpTest, WhatTheChildTouchesIsAtLeast64PointsOnTheScreen) {
  start();
  // The arrows and icons sit in the grid, which is on the screen only while a category is open.
  open(0);
  std::vector<const stage::Node*> touchable{scene_->grid()->getChildByName("up"), scene_->grid()->getChildByName("down")};
  for (int k = 0; k < Scene::kCategories; ++k) touchable.push_back(scene_->categoryButton(k));
  for (int column = 0; column < 3; ++column) touchable.push_back(scene_->icon(0, 0, column));
  for (const stage::Node* node : touchable) {
    SCOPED_TRACE(node->getName().empty() ? "icon" : node->getName());
    const stage::Rect box = node->getBoundingBox();
    // The bounding box is in the parent's space, so both corners are converted before they are
    // subtracted. A button inside a scaled parent is thus measured at the size the child really
    // sees.
    const Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
    const Vec2 high = node->getParent()->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height));
    EXPECT_GE(high.x - low.x, 64.0f);
    EXPECT_GE(high.y - low.y, 64.0f);
    const Vec2 centre = stage::Headless::centreOf(node);
    EXPECT_TRUE(stage::Rect(0, 0, 960, 640).containsPoint(centre));
  }
}
