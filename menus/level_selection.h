// level_selection.h: the level map.
// Holds: GamePlaySceneSelection — the ten level buttons "1" … "10" inside "btns" (every
//        level is open; the lower-numbered button wins where two overlap), three walking
//        figures, the hand pointer and the indicator at the suggested level (read once from
//        "HandPointerPosition"), the home button back to the main menu, the sound button
//        at (500, 50), the exit-dialog overlay, and "btnsAni" once the fade-in is over.
//        handPointerRow maps any stored value outside 0..9 (10 after the last mini-game's
//        popup home) to 0, so the hand then suggests level 1 again.
// Depends on: ads/load_ad.h (the base chain), framework/screen_factory.h, stage/timeline.h,
//        stage/particles.h, stage/sprite.h. Timelines, and the nodes built in init but
//        attached only on entering, are retained, so neither a stopped action nor the
//        frame's release pool leaves a dangling pointer.
#pragma once
#include <array>

#include "ads/load_ad.h"
#include "framework/screen_factory.h"
#include "stage/particles.h"
#include "stage/sprite.h"
#include "stage/timeline.h"

namespace stage {
struct Acceleration;
class Event;
class Touch;
}  // namespace stage

class GamePlaySceneSelection : public loadAd {
 public:
  KESTRAWIN_SCREEN_FACTORIES(GamePlaySceneSelection)

  static constexpr int kLevelCount = 10;
  static constexpr int kHomeZ = 1, kSparkleZ = 6, kCoverZ = 20, kExitMenuZ = 30;
  static constexpr float kExitMenuGlobalZ = 10.0f;
  static constexpr stage::Vec2 kHomePosition{400, 50};
  static constexpr stage::Vec2 kSoundButtonPosition{500, 50};
  static constexpr stage::Vec2 kSparklePosition{480, 320};
  // Hand pointer and indicator for each stored "HandPointerPosition" 0..9; row k marks
  // level k + 1.
  static constexpr std::array<stage::Vec2, kLevelCount> kHandPositions{{
      {749, 245}, {596, 301}, {409, 287}, {128, 445}, {395, 617},
      {506, 517}, {627, 573}, {848, 537}, {723, 429}, {848, 347}}};
  static constexpr std::array<stage::Vec2, kLevelCount> kIndicatorPositions{{
      {655, 116}, {501, 173}, {315, 158}, {34, 317}, {301, 488},
      {412, 388}, {520, 523}, {740, 488}, {616, 381}, {740, 299}}};
  // The table row for a stored value: the value itself for 0..9, else 0.
  static int handPointerRow(int storedValue);

  bool init() override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  bool onTouchBegan(stage::Touch* touch, stage::Event* event);
  void onTouchMoved(stage::Touch*, stage::Event*) {}
  void onTouchEnded(stage::Touch*, stage::Event*) {}
  void onTouchCancelled(stage::Touch*, stage::Event*) {}
  void onAcceleration(stage::Acceleration*, stage::Event*) {}

  // For tests.
  stage::Node* getRoot() const { return root_.get(); }
  stage::Node* getButtons() const { return buttons_; }
  stage::Node* getLevelButton(int level) const;  // 1..10, null outside
  stage::Node* getHand() const { return hand_; }
  stage::Node* getIndicator() const { return indicator_; }
  stage::Sprite* getHomeButton() const { return homeButton_.get(); }
  stage::ParticleSystem* getSparkle() const { return sparkle_.get(); }
  stage::Timeline* getButtonsTimeline() const { return buttonsTimeline_.get(); }
  stage::Node* getExitMenu() const { return exitMenu_; }
  stage::Sprite* getWalker(int index) const { return walkers_[index]; }  // 0..2

 protected:
  GamePlaySceneSelection() = default;

 private:
  void loadMap();
  void startWalkers();
  void placeSuggestion();
  void goHome();
  // The first level button under `glPoint`, 0 when none.
  int levelAt(const stage::Vec2& glPoint) const;
  void startLevel(int level);

  stage::RefPtr<stage::Node> root_;
  stage::RefPtr<stage::Timeline> rootTimeline_;
  stage::Node* buttons_ = nullptr;
  stage::RefPtr<stage::Timeline> buttonsTimeline_;
  std::array<stage::Node*, kLevelCount> levelButtons_{};
  std::array<stage::Sprite*, 3> walkers_{};
  stage::Node* hand_ = nullptr;
  stage::Node* indicator_ = nullptr;
  stage::RefPtr<stage::Sprite> homeButton_;
  stage::RefPtr<stage::ParticleSystem> sparkle_;
  stage::Sprite* blackCover_ = nullptr;
  stage::Node* exitMenu_ = nullptr;
};
