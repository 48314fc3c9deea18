// privacy_policy_panel.cpp: the privacy policy panel — the window onto the text, scrolling
// and closing.
// Depends on: menus/privacy_policy_panel.h, framework/game_log.h, stage/host.h (in a web
//        page), stage/sprite.h, stage/texture.h.
#include "menus/privacy_policy_panel.h"

#include <algorithm>

#include "framework/game_log.h"
#include "stage/host.h"
#include "stage/sprite.h"
#include "stage/texture.h"

namespace {
PrivacyPolicyPanel* upNow = nullptr;
}  // namespace

PrivacyPolicyPanel* PrivacyPolicyPanel::show() {
  PrivacyPolicyPanel* panel = open(upNow, "privacy policy already shown");
  if (!panel) return nullptr;
  panel->text_ = dynamic_cast<stage::Sprite*>(panel->part("board/text"));
  if (panel->text_ && stage::host::inBrowser()) panel->text_->setTexture(std::string(kWebText));
  panel->up_ = panel->part("board/up");
  panel->down_ = panel->part("board/down");
  panel->thumb_ = panel->part("board/thumb");
  panel->closeButton_ = panel->part("board/close");
  panel->ok_ = panel->part("board/ok");
  if (panel->text_ && panel->text_->getTexture())
    panel->maxScroll_ = std::max(0.0f, panel->text_->getTexture()->getContentSize().height - kWindow.height);
  panel->scrollTo(0);
  gameLog("privacy policy shown (the text shipped with the game)");
  return panel;
}

PrivacyPolicyPanel* PrivacyPolicyPanel::current() { return upNow; }

PrivacyPolicyPanel::~PrivacyPolicyPanel() {
  if (upNow == this) upNow = nullptr;
}

// The text keeps its place on the board; only the part of the picture it shows moves.
void PrivacyPolicyPanel::scrollTo(float offset) {
  scroll_ = std::clamp(offset, 0.0f, maxScroll_);
  if (text_) text_->setTextureRect(stage::Rect(0, scroll_, kWindow.width, kWindow.height));
  if (thumb_) {
    float along = maxScroll_ > 0 ? scroll_ / maxScroll_ : 0;
    thumb_->setPositionY(kThumbTop + (kThumbEnd - kThumbTop) * along);
  }
}

void PrivacyPolicyPanel::touchBegan(const stage::Vec2& point) {
  if (hits(closeButton_, point) || hits(ok_, point)) return close();
  if (hits(up_, point)) {
    click();
    scrollTo(scroll_ - kArrowStep);
  } else if (hits(down_, point)) {
    click();
    scrollTo(scroll_ + kArrowStep);
  } else {
    dragging_ = hits(text_, point);
  }
}

// The text follows the finger: moving it up shows what comes further down.
void PrivacyPolicyPanel::touchMoved(const stage::Vec2& point, const stage::Vec2& previous) {
  if (dragging_) scrollTo(scroll_ + (point.y - previous.y));
}

void PrivacyPolicyPanel::close() {
  click();
  gameLog("privacy policy closed");
  upNow = nullptr;
  dismiss();
}
