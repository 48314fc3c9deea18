// game_play_scene_dress_up.h: mini-game 2, getting dressed.
// Holds: GamePlaySceneDressUp — on the dress-up frame, a free dressing game: five category
//        buttons ("btn0" … "btn4") open a side grid of two pages of three pieces; a tap on
//        a piece flies a copy of it onto the girl and swaps the textures of the body parts
//        of its category. No steps, no completion, no popup: the child leaves with next or
//        home and may take a photo at any time. Also the category table (which body parts
//        each category dresses, with which images, and the girl's reaction).
// The scene files: "dressup.csb" (the dressing room, the category buttons, the grid and the
//        root's "btnCome", "gridCome", "gridOut") embeds the girl, whose timeline is
//        "dressupCashier.csb" ("breathing", "ani1" … "ani5").
// Depends on: scenes/frame/mini_game_frame.h.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "scenes/frame/mini_game_frame.h"

// One category of clothes: its target sprite (the one the flying piece lands on), the
// further sprites it dresses (sprite i takes the item's image i + 1), the girl's reaction.
struct DressCategory {
  const char* target;
  std::vector<const char*> further;
  const char* reaction;
  bool flatPath;  // the main image is "dressup/item_k/j.png", not "dressup/item_k/j/0.png"
};

class GamePlaySceneDressUp : public MiniGameFrame {
 public:
  KESTRAWIN_SCREEN_FACTORIES(GamePlaySceneDressUp)

  static constexpr int kSceneNumber = 2;
  static constexpr int kCategories = 5, kPages = 2, kItemsPerPage = 3;
  static constexpr int kItemsPerCategory = kPages * kItemsPerPage;
  static constexpr int kIconZ = 3, kFlyingZ = 5;
  // The three columns of a page, in the grid's space, top to bottom.
  static constexpr std::array<stage::Vec2, kItemsPerPage> kIconPositions{
      stage::Vec2{78.33f, 359.59f}, stage::Vec2{78.33f, 241.06f}, stage::Vec2{78.33f, 119.53f}};
  // The flight of a piece onto the girl, and the girl's reaction before she breathes again.
  static constexpr float kFlightSeconds = 0.7f;
  static constexpr float kReactionSeconds = 3.33f;
  static constexpr float kFlightStartScale = 0.15f, kFlightEndScale = 0.35f;
  static constexpr int kPieceSounds = 5, kVoices = 9;

  static const std::array<DressCategory, kCategories>& categories();
  // The body parts the clothes replace, each as its path below "girl".
  static const std::vector<std::pair<const char*, const char*>>& bodyPartPaths();
  // "dressup/item_" + k + "/".
  static std::string categoryPath(int category);
  // The image a piece puts on its target sprite, and its grid icon.
  static std::string mainImage(int category, int item);
  static std::string iconImage(int category, int item);
  // The image piece `item` gives the category's further sprite `index` (0-based).
  static std::string furtherImage(int category, int item, size_t index);

  // For tests and the scenario runner.
  int currentCategory() const { return category_; }
  int currentPage() const { return page_; }
  stage::Sprite* icon(int category, int page, int column) const { return icons_[category][page][column]; }
  stage::Sprite* bodyPart(const std::string& name) const;
  stage::Node* categoryButton(int category) const { return buttons_[category]; }
  stage::Node* grid() const { return grid_; }
  stage::Node* girl() const { return girl_; }
  stage::Timeline* girlTimeline() const { return girlTimeline_; }

  // Hides every icon, then shows the three of the current page of the current category.
  void gridFun();
  // Hides every icon and sends the grid away.
  void gridFunOut();
  // Flies a copy of the piece from its icon onto `target`, then dresses the category.
  void updateTexture(int category, const std::string& path, stage::Node* icon, stage::Sprite* target, int item);

 protected:
  int sceneNumber() const override { return kSceneNumber; }
  void resetSteps() override;
  void setUpScene() override;
  void onIntroBegin() override;
  void onIntro() override;
  void onStepsTouchBegan(StepTouch& touch) override;
  void setPhotoUiVisible(bool visible) override;

 private:
  void buildIcons();
  void lookUpBodyParts();
  bool openCategory(const stage::Vec2& point);
  bool turnPage(const stage::Vec2& inGrid);
  bool pickItem(const stage::Vec2& inGrid);
  // The landing of a piece: the category's textures, the voice, the burst, the reaction.
  void dress(int category, const std::string& path, stage::Sprite* target, int item);

  stage::Timeline* root() const { return getSceneTimeline(); }

  int category_ = 0;
  int page_ = 0;
  std::array<stage::Node*, kCategories> buttons_{};
  stage::Node* girl_ = nullptr;
  stage::Node* grid_ = nullptr;
  stage::Node* up_ = nullptr;
  stage::Node* down_ = nullptr;
  stage::Node* buttonGrid_ = nullptr;
  std::array<std::array<std::array<stage::Sprite*, kItemsPerPage>, kPages>, kCategories> icons_{};
  std::vector<std::pair<std::string, stage::Sprite*>> bodyParts_;
  stage::Timeline* girlTimeline_ = nullptr;  // kept alive by the frame
};
