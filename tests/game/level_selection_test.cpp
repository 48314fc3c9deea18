// level_selection_test.cpp: the level map — the suggested level, the ten buttons, home,
// the touch block of its first 3 s and the buttons' animation after the fade-in.
#include <string>

#include "framework/settings_keys.h"
#include "game_fixture.h"
#include "menus/level_selection.h"
#include "probe_screen.h"
#include "stage/director.h"
#include "stage/menu.h"
#include "stage/particles.h"
#include "stage/sprite.h"
#include "stand_in_games.h"

namespace {

using Kind = stage::AudioCall::Kind;
using Map = GamePlaySceneSelection;

// Tests that need a map ready for touches begin with openMap(). Those that look at the first
// seconds or at the entry itself run the screen directly.
class LevelSelectionTest : public GameWorld {
 protected:
  // The map on stage, past the exit overlay's 3 s touch block.
  Map* openMap() {
    runScreen(Map::createScene());
    advance(3.1f);
    // Makes clicks() count from here, without anything that sounded while the map opened.
    clearRecords();
    return runningLayerAs<Map>();
  }

  // A level button's centre in design space.
  static stage::Vec2 centreOf(const stage::Node* button) {
    // The box is in the parent's coordinates, so the parent does the conversion. The result stays
    // right when a test moves or scales the buttons' holder.
    const stage::Rect box = button->getBoundingBox();
    return button->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
  }

  size_t clicks() const {
    size_t n = 0;
    // The comparison adds 0 or 1, so this counts the selection sounds since the last
    // clearRecords().
    for (const stage::AudioCall& call : audioCallsOf(Kind::PlayEffect)) n += call.path == "sounds/selection.mp3";
    return n;
  }

  // A member, so it lives as long as the test does. The tests that start a level expect the screen
  // "StandInGame" and read the level from lastStandInNumber.
  StandInGames standIns;
};

// The two numbers are equal for 0 to 9 and part outside that range, where a stored 10, for
// instance, leads to row 0.
struct SuggestionCase {
  int stored;
  int row;  // the table row the hand and the indicator take
};

class LevelSelectionSuggestionTest : public LevelSelectionTest,
                                     public ::testing::WithParamInterface<SuggestionCase> {};

TEST_P(LevelSelectionSuggestionTest, HandAndIndicatorFollowTheStoredPosition) {
  const SuggestionCase c = GetParam();
  settings::HandPointerPosition.set(c.stored);
  // Created without being run: the hand and the indicator must be in place as soon as the map
  // exists, before any frame moves the hand.
  Map* map = Map::create();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->getHand()->getPosition(), Map::kHandPositions[c.row]);
  EXPECT_EQ(map->getIndicator()->getPosition(), Map::kIndicatorPositions[c.row]);
  EXPECT_EQ(settings::HandPointerPosition.get(), c.stored);  // read, never written
}

// 10 follows the last mini-game's popup home; any value outside 0..9 suggests level 1.
INSTANTIATE_TEST_SUITE_P(Stored, LevelSelectionSuggestionTest,
                         ::testing::Values(SuggestionCase{0, 0}, SuggestionCase{3, 3}, SuggestionCase{9, 9},
                                           SuggestionCase{10, 0}, SuggestionCase{-1, 0}, SuggestionCase{4711, 0}),
                         [](const auto& info) {
                           const int stored = info.param.stored;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so -1 becomes "minus1".
                           return stored < 0 ? "minus" + std::to_string(-stored) : "stored" + std::to_string(stored);
                         });

// A node's box in design space (its parent's box mapped through the parent's chain).
stage::Rect worldBox(const stage::Node* node) {
  // Maps two opposite corners, which is exact for a parent that is moved or scaled but not for a
  // rotated one. With a parent at (100, 0) scaled by 0.5, the box (10, 10, 40, 20) becomes (105,
  // 5, 20, 10).
  const stage::Rect box = node->getBoundingBox();
  const stage::Vec2 origin = node->getParent()->convertToWorldSpace(box.origin);
  const stage::Vec2 corner = node->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
  return stage::Rect(origin.x, origin.y, corner.x - origin.x, corner.y - origin.y);
}

class LevelSelectionLayoutTest : public LevelSelectionTest, public ::testing::WithParamInterface<int> {};

// Row k of both tables marks level k + 1 in the map's own scene files: the indicator's ring
// is centred on that button, and the hand's tip (the low end of the upside-down hand) lies
// on the button or just above it.
TEST_P(LevelSelectionLayoutTest, RingAndHandMarkTheSuggestedButton) {
  // A row index from 0, while the level buttons are numbered from 1, hence the k + 1 throughout.
  const int k = GetParam();
  settings::HandPointerPosition.set(k);
  Map* map = Map::create();
  ASSERT_NE(map, nullptr);
  stage::Node* ring = map->getIndicator()->getChildByName("ring");
  ASSERT_NE(ring, nullptr);
  const stage::Rect button = worldBox(map->getLevelButton(k + 1));
  const stage::Rect ringBox = worldBox(ring);
  EXPECT_NEAR(ringBox.getMidX(), button.getMidX(), 2) << "level " << k + 1;
  EXPECT_NEAR(ringBox.getMidY(), button.getMidY(), 2) << "level " << k + 1;
  // The centres agree to within 2 units, and the ring also has to be wider than the button or it
  // would be lost on it.
  EXPECT_GT(ringBox.size.width, button.size.width);

  const stage::Rect hand = worldBox(map->getHand());
  // The middle of the lower edge of the hand's box. It may lie at most 20 units above the button's
  // top edge.
  const stage::Vec2 tip(hand.getMidX(), hand.getMinY());
  EXPECT_GE(tip.x, button.getMinX()) << "level " << k + 1;
  EXPECT_LE(tip.x, button.getMaxX()) << "level " << k + 1;
  EXPECT_GE(tip.y, button.getMinY()) << "level " << k + 1;
  EXPECT_LE(tip.y, button.getMaxY() + 20) << "level " << k + 1;
}

// Range() leaves out its end, so the rows run from 0 to kLevelCount - 1.
INSTANTIATE_TEST_SUITE_P(Rows, LevelSelectionLayoutTest, ::testing::Range(0, Map::kLevelCount),
                         [](const auto& info) { return "row" + std::to_string(info.param); });

TEST_F(LevelSelectionTest, TheTablesMatchTheirFirstAndFourthRows) {
  EXPECT_EQ(Map::kHandPositions[0], stage::Vec2(749, 245));
  EXPECT_EQ(Map::kIndicatorPositions[0], stage::Vec2(655, 116));
  EXPECT_EQ(Map::kHandPositions[3], stage::Vec2(128, 445));
  EXPECT_EQ(Map::kIndicatorPositions[3], stage::Vec2(34, 317));
}

TEST_F(LevelSelectionTest, AnOutOfRangePositionIsLogged) {
  settings::HandPointerPosition.set(10);
  // The returned map is not needed; creating it is what writes the log line.
  Map::create();
  EXPECT_TRUE(logged("hand pointer position 10 has no map entry: level 1 is suggested"));
}

TEST_F(LevelSelectionTest, TheHandBobsByItsOffsetEverySecond) {
  settings::HandPointerPosition.set(3);
  runScreen(Map::createScene());
  Map* map = runningLayerAs<Map>();
  const stage::Vec2 start = Map::kHandPositions[3];
  // Half a second is the far end of the movement, with the hand 1 to the right and 10 down.
  // Another half second brings it back to its table position.
  advance(0.5f - kFrame);  // runScreen ran the first frame
  EXPECT_NEAR(map->getHand()->getPositionX(), start.x + 1, 0.01);
  EXPECT_NEAR(map->getHand()->getPositionY(), start.y - 10, 0.01);
  advance(0.5f);
  EXPECT_NEAR(map->getHand()->getPositionX(), start.x, 0.01);
  EXPECT_NEAR(map->getHand()->getPositionY(), start.y, 0.01);
}

TEST_F(LevelSelectionTest, EnteringPlacesItsPartsAndTheExitOverlay) {
  runScreen(Map::createScene());
  Map* map = runningLayerAs<Map>();
  EXPECT_EQ(map->getHomeButton()->getPosition(), Map::kHomePosition);
  EXPECT_EQ(map->getHomeButton()->getLocalZOrder(), 1);
  ASSERT_NE(map->getSoundButton(), nullptr);
  EXPECT_EQ(map->getSoundButton()->getPosition(), stage::Vec2(500, 50));
  EXPECT_EQ(map->getSparkle()->getLocalZOrder(), 6);
  EXPECT_FALSE(map->getSparkle()->isActive());
  EXPECT_EQ(map->getRoot()->getParent(), map);
  ASSERT_NE(map->getExitMenu(), nullptr);
  EXPECT_EQ(map->getExitMenu()->getLocalZOrder(), 30);
  EXPECT_FLOAT_EQ(map->getExitMenu()->getGlobalZOrder(), 10.0f);
  // Buttons are numbered from 1. All of them must hang under the same holder, because the touches
  // are tested in that holder's space.
  for (int level = 1; level <= Map::kLevelCount; ++level) {
    ASSERT_NE(map->getLevelButton(level), nullptr) << level;
    EXPECT_EQ(map->getLevelButton(level)->getParent(), map->getButtons()) << level;
  }
}

// `secondFrame` is the end of the texture path that shows after one delay; its first five
// characters, such as "man1/", also name the figure's folder.
struct WalkerCase {
  int index;
  const char* secondFrame;
  float delayPerFrame;
};

class LevelSelectionWalkerTest : public LevelSelectionTest, public ::testing::WithParamInterface<WalkerCase> {};

TEST_P(LevelSelectionWalkerTest, EachFigureWalksAtItsOwnPace) {
  const WalkerCase c = GetParam();
  runScreen(Map::createScene());
  stage::Sprite* walker = runningLayerAs<Map>()->getWalker(c.index);
  ASSERT_NE(walker, nullptr);
  // One and a half delays is the middle of the second picture, away from a change. For 0.1 s that
  // is 0.15 s. Another 17 delays make 18.5, which is half a delay into the next round of 18
  // pictures.
  advance(c.delayPerFrame * 1.5f - kFrame);  // runScreen ran the first frame
  const std::string shown = walker->getTexture()->getPath();
  EXPECT_NE(shown.find(c.secondFrame), std::string::npos) << shown;
  advance(c.delayPerFrame * 17);  // the 18th frame, then back to the first
  const std::string again = walker->getTexture()->getPath();
  EXPECT_NE(again.find(std::string(c.secondFrame).substr(0, 5) + "0.png"), std::string::npos) << again;
}

INSTANTIATE_TEST_SUITE_P(Figures, LevelSelectionWalkerTest,
                         ::testing::Values(WalkerCase{0, "man1/1.png", 0.1f}, WalkerCase{1, "man2/1.png", 0.2f},
                                           WalkerCase{2, "man3/1.png", 0.3f}),
                         [](const auto& info) { return "man" + std::to_string(info.param.index + 1); });

TEST_F(LevelSelectionTest, EveryLevelButtonStartsItsGameWhereItIsDrawn) {
  for (int level = 1; level <= Map::kLevelCount; ++level) {
    // Opened anew in each round, because starting a game has replaced the previous map.
    Map* map = openMap();
    tap(centreOf(map->getLevelButton(level)));
    EXPECT_EQ(clicks(), 1u) << level;
    finishTransition();
    EXPECT_EQ(runningScreenName(), "StandInGame") << level;
    EXPECT_EQ(lastStandInNumber, level);
  }
}

TEST_F(LevelSelectionTest, ButtonsAreTestedInTheSpaceOfTheirHolder) {
  Map* map = openMap();
  // Shifts and shrinks the holder, so a test against untransformed button positions would miss the
  // tap or hit another level.
  map->getButtons()->setPosition(60, -40);
  map->getButtons()->setScale(0.8f);
  tap(centreOf(map->getLevelButton(6)));
  finishTransition();
  EXPECT_EQ(lastStandInNumber, 6);
}

TEST_F(LevelSelectionTest, TheLowerNumberWinsWhereButtonsOverlap) {
  Map* map = openMap();
  stage::Node* four = map->getLevelButton(4);
  stage::Node* seven = map->getLevelButton(7);
  // Seven now lies 30 to the right of four. The tap 40 to the right of four is just 10 from the
  // centre of seven, so neither distance nor drawing order would favour four.
  seven->setPosition(four->getPosition() + stage::Vec2(30, 0));
  seven->setLocalZOrder(5);  // drawn over four: drawing order does not decide
  tap(four->getPosition() + stage::Vec2(40, 0));  // inside both
  finishTransition();
  EXPECT_EQ(lastStandInNumber, 4);
}

TEST_F(LevelSelectionTest, TouchesDuringTheFirstThreeSecondsAreIgnored) {
  runScreen(Map::createScene());
  Map* map = runningLayerAs<Map>();
  // At 2.8 s the block still holds. Another 0.3 s later, at 3.1 s, the same tap must work.
  advance(2.8f);
  clearRecords();
  tap(centreOf(map->getLevelButton(1)));
  frames(1);
  EXPECT_EQ(clicks(), 0u);
  EXPECT_FALSE(map->getSparkle()->isActive());
  EXPECT_FALSE(stage::Director::getInstance()->isInTransition());
  advance(0.3f);
  tap(centreOf(map->getLevelButton(1)));
  EXPECT_EQ(clicks(), 1u);
  finishTransition();
  EXPECT_EQ(lastStandInNumber, 1);
}

TEST_F(LevelSelectionTest, ATouchOnNothingOnlyMovesTheSparkle) {
  Map* map = openMap();
  // A place with no button under it; the test would start a level if one were moved there.
  const stage::Vec2 empty(40, 600);
  tap(empty);
  frames(1);
  EXPECT_EQ(map->getSparkle()->getPosition(), empty);
  EXPECT_TRUE(map->getSparkle()->isActive());
  EXPECT_EQ(clicks(), 0u);
  EXPECT_FALSE(stage::Director::getInstance()->isInTransition());
}

TEST_F(LevelSelectionTest, HomeGoesBackToTheMainMenu) {
  Map* map = openMap();
  tap(Map::kHomePosition);
  // The map has stopped its own actions as soon as home is tapped, before the transition is over.
  EXPECT_EQ(map->getNumberOfRunningActions(), 0u);
  tap(centreOf(map->getLevelButton(10)));  // the map's listeners are gone
  // The one click is the home button's. A reaction to the level button would make it two and leave
  // 10 instead of 0 in lastStandInNumber.
  EXPECT_EQ(clicks(), 1u);
  finishTransition();
  EXPECT_EQ(lastStandInNumber, 0);
  EXPECT_EQ(runningScreenName(), "MainMenu");
}

TEST_F(LevelSelectionTest, TheButtonsAnimateOnceTheFadeInIsOver) {
  // The fade needs a screen to come from, so a plain one runs first.
  runScreen(ProbeScreen::createScene());
  stage::Scene* scene = Map::createScene();
  // Taken from the scene itself, since the map has to be watched while the transition is still
  // running.
  Map* map = dynamic_cast<Map*>(scene->getChildren().front());
  stage::Director::getInstance()->replaceScene(stage::TransitionFade::create(0.5f, scene));
  // 0.3 s falls inside the 0.5 s fade, when the buttons' timeline must still be at rest.
  advance(0.3f);
  EXPECT_TRUE(stage::Director::getInstance()->isInTransition());
  EXPECT_FALSE(map->getButtonsTimeline()->isPlaying());
  finishTransition();
  EXPECT_TRUE(map->getButtonsTimeline()->isPlaying());
  EXPECT_TRUE(map->getButtonsTimeline()->hasAnimation("btnsAni"));
}

}  // namespace
