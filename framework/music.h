// music.h: the sound service every screen carries.
// Holds: Music — looping background music and one-shot effects through the engine's
//        audio engine, and the sound button ("soundOn.png" / "soundOff.png" in a menu at
//        (0, 0), with the "particles/tinySound.plist" sparkle over it at z 3). The button
//        switches the background music only; effects always play. Instances agree with
//        each other only through the stored "soundState".
// A plain class (no base, no virtual operations): full screens get it as the second base
// of loadAd, the level-complete popup as the second base of LevelUp.
// Depends on: stage core (menu, node), stage/audio.h, stage/user_default.h,
//        framework/settings_keys.h; ParticleSystem is forward-declared.
#pragma once
#include <string>

#include "stage/types.h"

namespace stage {
class Menu;
class MenuItemImage;
class Node;
class ParticleSystem;
class Ref;
class UserDefault;
}  // namespace stage

class Music {
 public:
  // Reads "soundState" and "effectState" and sets the music volume to 1 or 0 by the first.
  Music();

  // Starts `path` looping when music is enabled; nothing at all otherwise.
  void playbackGroundMusic(const std::string& path);
  // Stops the music (its data stays loaded) when music is enabled; nothing otherwise.
  void stopbackGroundMusic();
  void setbackGroundMusicVolume(float volume);
  bool isBackGroundMusicPlaying() const;

  // Plays an effect (pitch 1, pan 0, gain 1) whatever the flags say.
  void playEffect(const std::string& path, bool loop = false);
  void stopAllEffect();
  void pauseEffect(unsigned effectId);
  void resumeEffect(unsigned effectId);
  void stopEffect(unsigned effectId);
  // Runs [wait delay; play path once] on `layer`.
  void playEffectWithDelay(const std::string& path, float delay, stage::Node* layer);

  // Builds the sound button at `position` on `layer` (menu at z 2, sparkle at z 3).
  void addSoundButton(const stage::Vec2& position, stage::Node* layer);
  void addSoundButton(float x, float y, stage::Node* layer);
  // Visible and enabled, sparkle stopped / invisible and disabled, sparkle restarted.
  // Both do nothing before addSoundButton.
  void showSoundBtn();
  void hideSoundBtn();
  // Switches the background music on or off: off leaves playing music running at volume 0.
  void toggleSound();
  // The button's call-back: toggles when `sender` is the sound button.
  void menuSoundCallback(stage::Ref* sender);

  // State, for screens and tests.
  bool isMusicEnabled() const { return musicEnabled_; }
  bool isEffectsEnabled() const { return effectsEnabled_; }
  stage::MenuItemImage* getSoundButton() const { return soundButton_; }
  stage::Menu* getSoundMenu() const { return soundMenu_; }
  stage::ParticleSystem* getSoundSparkle() const { return soundSparkle_; }

  static constexpr const char* kSoundOnImage = "soundOn.png";
  static constexpr const char* kSoundOffImage = "soundOff.png";
  static constexpr const char* kSoundSparkleFile = "particles/tinySound.plist";
  // The sound button's node name, so scenarios and tests find it.
  static constexpr const char* kSoundButtonName = "soundBtn";

 private:
  void setButtonPicture(const char* image);

  bool musicEnabled_ = false;
  bool effectsEnabled_ = false;
  stage::MenuItemImage* soundButton_ = nullptr;  // owned by the scene graph
  stage::Menu* soundMenu_ = nullptr;             // owned by the scene graph
  stage::UserDefault* store_ = nullptr;
  stage::ParticleSystem* soundSparkle_ = nullptr;  // owned by the scene graph
};
