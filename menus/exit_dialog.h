// exit_dialog.h: the leave-the-game dialog that the exit overlay and the main menu's
// cross-promotion panel both show.
// Holds: ExitDialog — builds the default layout ("exitMenu.csb": "text" with "yes", "no"
//        and "Sprite_1" raised by 80) or the promoted layout ("exitMenuLand.csb": also
//        "rateus" and the two promoted-app sprites "exitAd_0", "exitAd_1") under an owner
//        node, paused on its closed frame 0; gives both sprites the downloaded exit image;
//        picks the promoted row at random (lrand48) and shows its two 200 × 200 cells;
//        plays "exitIn" / "exitOut"; and hit-tests the buttons in their fixed order in the
//        space of "text". The owners decide what each button does.
// Depends on: stage core (node, sprite), stage_assets (SceneFile, Timeline, textures),
//        ads/rules_parsing.h.
#pragma once
#include <functional>
#include <string>

#include "ads/rules_parsing.h"
#include "stage/types.h"

namespace stage {
class Node;
class Sprite;
class Timeline;
}  // namespace stage

class ExitDialog {
 public:
  enum class Button { No, Rate, PromotedApp1, PromotedApp2, Yes };

  // Builds the default layout under `owner`, replacing an earlier one. False when the
  // scene file cannot be loaded (then nothing is shown and no button exists).
  bool buildDefault(stage::Node* owner);
  // Builds the promoted layout under `owner`, replacing an earlier one.
  bool buildPromoted(stage::Node* owner);
  // Gives both promoted-app sprites the image file at `path`; false (sprites unchanged)
  // when there are none or the file does not decode.
  bool applyPromotionImage(const std::string& path);
  // Removes the dialog from its owner.
  void clear();

  // Opening: a random row for the promoted apps (when they exist), then "exitIn".
  void showOpening();
  // Closing: "exitOut".
  void showClosing();
  // Shows `row` (0 or 1) of the exit image in the two promoted-app sprites.
  void showRow(int row);

  // Calls `act` for every button under the touch, in the order no, rate, promoted app 1,
  // promoted app 2, yes. `worldPoint` is converted into the space of "text".
  void forEachHit(const stage::Vec2& worldPoint, const std::function<void(Button)>& act) const;
  // Store id of promoted app 1 or 2 for the row shown: id0 / id2 and id1 / id3.
  std::string promotedAppId(Button app) const;

  void setRules(const promo::ExitRules& rules) { rules_ = rules; }
  const promo::ExitRules& rules() const { return rules_; }

  bool isBuilt() const { return root_ != nullptr; }
  bool isPromoted() const { return promotedApp1_ != nullptr; }
  int promotedRow() const { return row_; }
  stage::Node* root() const { return root_; }
  stage::Timeline* timeline() const { return timeline_; }
  stage::Node* text() const { return text_; }
  stage::Node* yes() const { return yes_; }
  stage::Node* no() const { return no_; }
  stage::Node* rate() const { return rate_; }
  stage::Sprite* promotedApp1() const { return promotedApp1_; }
  stage::Sprite* promotedApp2() const { return promotedApp2_; }

  static constexpr const char* kDefaultFile = "exitMenu.csb";
  static constexpr const char* kPromotedFile = "exitMenuLand.csb";
  static constexpr const char* kOpenAnimation = "exitIn";
  static constexpr const char* kCloseAnimation = "exitOut";
  static constexpr float kRootGlobalZ = 20;
  static constexpr float kTitleRaise = 80;
  static constexpr float kCellSize = 200;

 private:
  bool build(stage::Node* owner, const char* file);

  // Owned by the scene graph (the root is a child of the owner).
  stage::Node* root_ = nullptr;
  stage::Timeline* timeline_ = nullptr;
  stage::Node* text_ = nullptr;
  stage::Node* yes_ = nullptr;
  stage::Node* no_ = nullptr;
  stage::Node* rate_ = nullptr;
  stage::Sprite* promotedApp1_ = nullptr;
  stage::Sprite* promotedApp2_ = nullptr;
  int row_ = 0;
  promo::ExitRules rules_;
};
