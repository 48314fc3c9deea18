// main_menu.h: the title screen.
// Holds: MainMenu — the title, the cashier and the customer taking turns (girlAnimations,
//        a 10 s cycle), the price sign, play (to the level map after its 1 s animation),
//        more games (the maker's store page, behind the parents' gate; not shown where no
//        store page leads anywhere), the parents' button at (910, 524) (the photo album,
//        behind the gate; shown where the host keeps an album), the sound button at (50, 524), the heart
//        sparkle that follows the finger, the cross-promotion panel, and the greeting on
//        the title (at most once per 2.5 s). Entering resets "HandPointerPosition" to 0.
// Depends on: ads/load_ad.h (the base chain), framework/screen_factory.h, stage/timeline.h,
//        stage/particles.h. Timelines, and the nodes built in init but
//        attached only on entering, are retained, so neither a stopped action nor the
//        frame's release pool leaves a dangling pointer.
#pragma once
#include "ads/load_ad.h"
#include "framework/screen_factory.h"
#include "stage/particles.h"
#include "stage/timeline.h"

namespace stage {
struct Acceleration;
class Event;
class Sprite;
class Touch;
}  // namespace stage

class MainMenu : public loadAd {
 public:
  KESTRAWIN_SCREEN_FACTORIES_PHYSICS(MainMenu)

  static constexpr const char* kMoreGamesURL = "market://search?q=pub:Quillfen";
  static constexpr stage::Vec2 kSoundButtonPosition{50, 524};
  static constexpr stage::Vec2 kParentsButtonPosition{910, 524};
  static constexpr const char* kParentsButtonImage = "photoAlbum/parents.png";
  static constexpr int kParentsButtonZ = 5;
  static constexpr stage::Vec2 kSparklePosition{480, 320};
  static constexpr int kSparkleZ = 6, kCoverZ = 20, kPanelZ = 30;
  // Each third of girlAnimations' cycle.
  static constexpr float kGirlStepSeconds = 3.333333f;
  // How long the title's touch animation keeps it from greeting again.
  static constexpr float kTitleGreetingSeconds = 2.5f;

  bool init() override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void girlAnimations();

  bool onTouchBegan(stage::Touch* touch, stage::Event* event);
  void onTouchMoved(stage::Touch* touch, stage::Event* event);
  void onTouchEnded(stage::Touch* touch, stage::Event* event);
  void onTouchCancelled(stage::Touch* touch, stage::Event* event);
  void onAcceleration(stage::Acceleration*, stage::Event*) {}

  // For tests.
  bool isTitleReady() const { return titleReady_; }
  stage::Node* getRoot() const { return root_.get(); }
  stage::Node* getPlayButton() const { return playButton_; }
  stage::Node* getMoreGames() const { return moreGames_; }
  stage::Node* getTitle() const { return title_; }
  stage::Sprite* getPrice() const { return price_; }
  stage::Node* getCashier() const { return cashier_; }
  stage::Node* getCustomer() const { return customer_; }
  stage::Timeline* getMainTimeline() const { return mainTimeline_.get(); }
  stage::Timeline* getPlayTimeline() const { return playTimeline_.get(); }
  stage::Timeline* getMoreGamesTimeline() const { return moreGamesTimeline_.get(); }
  stage::Timeline* getTitleTimeline() const { return titleTimeline_.get(); }
  stage::Timeline* getCashierTimeline() const { return cashierTimeline_.get(); }
  stage::Timeline* getCustomerTimeline() const { return customerTimeline_.get(); }
  stage::ParticleSystem* getHeartSparkle() const { return heartSparkle_.get(); }
  stage::Node* getEdgeNode() const { return edgeNode_; }
  stage::Node* getPanel() const { return panel_; }
  stage::Node* getParentsButton() const { return parentsButton_.get(); }

 protected:
  MainMenu() = default;

 private:
  void buildEdgeBox();
  void loadSceneFiles();
  void runTimelines();
  void playIntro();
  void openMoreGames();
  void openPhotoAlbum();
  void pressPlay();
  void greetFromTitle();
  // Stops every action and scheduled call-back of the layer and everything under it.
  void stopEverything();

  bool titleReady_ = false;
  stage::RefPtr<stage::Node> root_;
  stage::RefPtr<stage::Timeline> mainTimeline_;
  stage::Node* playButton_ = nullptr;
  stage::RefPtr<stage::Timeline> playTimeline_;
  stage::Node* moreGames_ = nullptr;
  stage::RefPtr<stage::Timeline> moreGamesTimeline_;
  stage::Node* title_ = nullptr;
  stage::RefPtr<stage::Timeline> titleTimeline_;
  stage::Sprite* price_ = nullptr;
  stage::Node* cashier_ = nullptr;
  stage::RefPtr<stage::Timeline> cashierTimeline_;
  stage::Node* customer_ = nullptr;
  stage::RefPtr<stage::Timeline> customerTimeline_;
  stage::RefPtr<stage::ParticleSystem> heartSparkle_;
  stage::Node* edgeNode_ = nullptr;
  stage::Node* panel_ = nullptr;
  stage::RefPtr<stage::Node> parentsButton_;  // null where the host keeps no album
};
