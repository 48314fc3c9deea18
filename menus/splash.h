// splash.h: the maker's logo screen between the policy screen and the main menu.
// Holds: Splash — clears the cached promotion state, starts the promotion downloader,
//        plays the logo timeline "timeLineSN" with the jingle and the podium particles, and
//        5.0 s after entering the stage shuts the shared HTTP client down and requests the
//        main menu (loadNextScene, at most once), which follows 1.0 s later through a 0.5 s
//        fade: about 6.5 s on screen with its fades.
// Depends on: ads/load_ad.h (the base chain), framework/screen_factory.h, stage/timeline.h,
//        stage/particles.h. Timelines are retained: stopping a node's actions must not
//        leave a dangling pointer.
#pragma once
#include "ads/load_ad.h"
#include "framework/screen_factory.h"
#include "stage/particles.h"
#include "stage/timeline.h"

namespace stage {
}  // namespace stage

class Splash : public loadAd {
 public:
  KESTRAWIN_SCREEN_FACTORIES(Splash)

  static constexpr float kNextSceneDelay = 5.0f;   // from entering the stage
  static constexpr float kHandOverDelay = 1.0f;    // from loadNextScene to the fade
  static constexpr const char* kLogoAnimation = "timeLineSN";
  static constexpr const char* kJingle = "allPubSounds/quillfen.mp3";

  bool init() override;
  void onEnterTransitionDidFinish() override;
  // Requests the hand-over to the main menu; later calls do nothing.
  void loadNextScene();

  // For tests.
  bool isNextRequested() const { return nextRequested_; }
  stage::Node* getLogo() const { return logo_; }
  stage::Timeline* getLogoTimeline() const { return logoTimeline_.get(); }
  stage::ParticleSystem* getPodiumParticles() const { return podium_; }
  stage::ParticleSystem* getCandyParticles() const { return candy_; }

 protected:
  Splash() = default;

 private:
  void clearPromotionState();
  stage::ParticleSystem* addStoppedParticles(const char* file, const stage::Vec2& position);
  void loadLogo();

  stage::Node* logo_ = nullptr;
  stage::RefPtr<stage::Timeline> logoTimeline_;
  stage::ParticleSystem* podium_ = nullptr;
  stage::ParticleSystem* candy_ = nullptr;
  bool nextRequested_ = false;
};
