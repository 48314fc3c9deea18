// mini_game_table_test.cpp: the frame's row for each of the ten mini-games — class, frame
// variant, scene file, sound button, camera, the scene next leads to, the
// "HandPointerPosition" home stores, intro delay, start voice and photo form — pinned to
// the values the mini-games are built on.
// Depends on: scenes/frame/mini_game_table.h, GoogleTest.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "scenes/frame/mini_game_table.h"

namespace {

// Holds the expected frame values of one mini-game, and the parameterised test below runs once for
// each such case. A case's number is the key used to fetch the row from the table under test, and
// the remaining fields are compared with that row one by one. A change to a table row therefore
// needs the same change in the case here.
struct RowCase {
  int number;
  const char* className;
  FrameVariant frame;
  const char* sceneFile;
  stage::Vec2 soundButton;
  CameraUse camera;
  std::optional<stage::Vec2> cameraPosition;  // none where the camera is not the frame's own
  int nextScene;                              // 0: no next button
  // Equals the scene's own number for scenes 1 to 9, and 0 for the last.
  int homeStores;
  float introDelay;
  const char* startVoice;
  PhotoForm photo;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of RowCase.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.className; }

class MiniGameTableTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(MiniGameTableTest, TheRowHoldsTheScenesFrameValues) {
  const RowCase& c = GetParam();
  const MiniGameRow& row = miniGameRow(c.number);
  // Shows that the lookup returned the row asked for, before its other values are judged.
  EXPECT_EQ(row.number, c.number);
  EXPECT_STREQ(row.className, c.className);
  EXPECT_EQ(row.frame, c.frame);
  EXPECT_STREQ(row.sceneFile, c.sceneFile);
  EXPECT_EQ(row.soundButton, c.soundButton);
  EXPECT_EQ(row.camera, c.camera);
  // Cases 4, 6 and 10 give no position, so the row's value is left unchecked there; dereferencing
  // the empty optional would be undefined.
  if (c.cameraPosition) {
    EXPECT_EQ(row.cameraPosition, *c.cameraPosition);
  }
  EXPECT_EQ(row.nextScene, c.nextScene);
  EXPECT_EQ(row.homeStores, c.homeStores);
  EXPECT_FLOAT_EQ(row.introDelay, c.introDelay);
  EXPECT_STREQ(row.startVoice, c.startVoice);
  EXPECT_EQ(row.photo, c.photo);
}

using enum FrameVariant;
using enum CameraUse;
// Shared by the cases marked NeverShown; the others give a position of their own or none.
constexpr stage::Vec2 kHiddenCorner{1, 1};  // where a camera that is never shown waits

// The scenes form a chain: 1 leads to 2, and so on up to 10, whose 0 ends it. PhotoForm stays
// qualified because its None and DressUp would clash with the names brought in by the using enum
// lines. The class name becomes the test's name suffix, so it must be unique and hold only
// characters valid in an identifier.
INSTANTIATE_TEST_SUITE_P(
    Scenes, MiniGameTableTest,
    ::testing::Values(
        RowCase{1, "GamePlaySceneGetUp", SceneFile, "getUp.csb", {680, 540}, NeverShown, kHiddenCorner, 2, 1, 3,
                "sounds/getUp/speaking/start.mp3", PhotoForm::None},
        RowCase{2, "GamePlaySceneDressUp", DressUp, "dressup.csb", {286, 42}, BottomRow, stage::Vec2(127, 42), 3, 2,
                1, "sounds/dressup/speaking/start.mp3", PhotoForm::DressUp},
        RowCase{3, "GamePlaySceneSpa", SceneFile, "spa.csb", {60, 450}, ShownFromStart, stage::Vec2(60, 360), 4, 3, 3,
                "sounds/spa/speaking/start.mp3", PhotoForm::InScene},
        RowCase{4, "GamePlaySceneHairStyle", CodeBuilt, "hairStyle.csb", {892.47f, 410}, None, std::nullopt, 5, 4,
                1.5f, "sounds/hair-styling/speaking/start.mp3", PhotoForm::None},
        RowCase{5, "GamePlaySceneCleaning", SceneFile, "cleaning.csb", {440, 550}, NeverShown, kHiddenCorner, 6, 5,
                2.5f, "sounds/cleaning/speaking/start.mp3", PhotoForm::None},
        RowCase{6, "GamePlaySceneCooking", CodeBuilt, "cooking.csb", {892.47f, 410}, None, std::nullopt, 7, 6, 1.5f,
                "sounds/cinema-cooking/speaking/start.mp3", PhotoForm::None},
        RowCase{7, "GamePlaySceneTickets", SceneFile, "tickets.csb", {50, 460}, NeverShown, kHiddenCorner, 8, 7, 3,
                "sounds/tickets/speaking/start.mp3", PhotoForm::None},
        RowCase{8, "GamePlaySceneGlasses", SceneFile, "glasses.csb", {722, 570}, NeverShown, kHiddenCorner, 9, 8, 3,
                "sounds/glasses/speaking/start.mp3", PhotoForm::None},
        RowCase{9, "GamePlaySceneEating", SceneFile, "cinema.csb", {870, 480}, NeverShown, kHiddenCorner, 10, 9, 3,
                "sounds/eating/speaking/start.mp3", PhotoForm::None},
        RowCase{10, "GamePlaySceneClose", SceneFile, "close.csb", {190, 444}, PopupCapture, std::nullopt, 0, 0, 3,
                "sounds/close/speaking/start.mp3", PhotoForm::HandOver}),
    [](const auto& info) { return std::string(info.param.className); });

}  // namespace
