// privacy_policy_panel.h: the privacy policy shipped with the game, for a parent to read.
// Holds: PrivacyPolicyPanel — a ParentOverlay built from "policyText.csb": the policy's
//        text (one tall picture made from texts/privacy-policy.txt, the same text the
//        package ships; in a web page the web edition's, texts/privacy-policy-web.txt) seen through a window of kWindow points that scrolls by dragging
//        on it or with the up and down arrows (kArrowStep a tap), a thumb on its track
//        showing where the window is; the cross, OK and the back key close it.
// Usage (the promotion panel's privacy link, when no address is set): PrivacyPolicyPanel::show();
// Depends on: framework/parent_overlay.h, stage/sprite.h.
#pragma once
#include "framework/parent_overlay.h"

namespace stage {
class Sprite;
}

class PrivacyPolicyPanel : public ParentOverlay {
 public:
  // On the running scene, scrolled to the top; null (logged) when it cannot be built or a
  // panel is already up.
  static PrivacyPolicyPanel* show();
  static PrivacyPolicyPanel* current();
  ~PrivacyPolicyPanel() override;

  static constexpr const char* kSceneFile = "policyText.csb";
  // What the web edition keeps differs: its own text, in place of the scene file's.
  static constexpr const char* kWebText = "policyText/text-web.png";
  static constexpr stage::Size kWindow{660, 420};
  static constexpr float kArrowStep = 140;
  // The thumb's centre on its track at the top and at the end of the text (board space).
  static constexpr float kThumbTop = 400, kThumbEnd = 240;

  // How far the window has scrolled down the text, 0 to maxScroll().
  float scroll() const { return scroll_; }
  float maxScroll() const { return maxScroll_; }
  void scrollTo(float offset);

 private:
  friend class ParentOverlay;
  PrivacyPolicyPanel() = default;
  void touchBegan(const stage::Vec2& point) override;
  void touchMoved(const stage::Vec2& point, const stage::Vec2& previous) override;
  void touchEnded() override { dragging_ = false; }
  void backKey() override { close(); }
  void close();

  stage::Sprite* text_ = nullptr;
  stage::Node* up_ = nullptr;
  stage::Node* down_ = nullptr;
  stage::Node* thumb_ = nullptr;
  stage::Node* closeButton_ = nullptr;
  stage::Node* ok_ = nullptr;
  float scroll_ = 0, maxScroll_ = 0;
  bool dragging_ = false;
};
