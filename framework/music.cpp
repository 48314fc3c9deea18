// music.cpp: background music, effects and the sound button.
// Depends on: framework/music.h, framework/settings_keys.h, stage core (menu, actions,
//        sprite), stage/audio.h, stage/particles.h.
#include "framework/music.h"

#include "framework/settings_keys.h"
#include "stage/action.h"
#include "stage/audio.h"
#include "stage/menu.h"
#include "stage/particles.h"
#include "stage/sprite.h"
#include "stage/user_default.h"

namespace {
stage::AudioEngine* audio() { return stage::AudioEngine::getInstance(); }
}  // namespace

Music::Music()
    : store_(stage::UserDefault::getInstance()) {
  // Both flags are read only here, so a toggle made through another Music object reaches this one
  // only through the store, when a new object is built. The volume belongs to the shared audio
  // engine: building any Music overwrites whatever volume was set before.
  musicEnabled_ = settings::soundState.get(store_);
  effectsEnabled_ = settings::effectState.get(store_);
  audio()->setBackgroundMusicVolume(musicEnabled_ ? 1.0f : 0.0f);
}

void Music::playbackGroundMusic(const std::string& path) {
  // A track asked for while music is off is dropped, not remembered. Switching the sound on later
  // only raises the volume, so the caller has to ask for the track again.
  if (musicEnabled_) audio()->playBackgroundMusic(path, true);
}

void Music::stopbackGroundMusic() {
  // With music off, a track started earlier keeps running at volume 0 and is heard again once
  // toggleSound restores the volume.
  if (musicEnabled_) audio()->stopBackgroundMusic(false);
}

void Music::setbackGroundMusicVolume(float volume) { audio()->setBackgroundMusicVolume(volume); }

bool Music::isBackGroundMusicPlaying() const { return audio()->isBackgroundMusicPlaying(); }

void Music::playEffect(const std::string& path, bool loop) { audio()->playEffect(path, loop, 1.0f, 0.0f, 1.0f); }

void Music::stopAllEffect() { audio()->stopAllEffects(); }
void Music::pauseEffect(unsigned effectId) { audio()->pauseEffect(effectId); }
void Music::resumeEffect(unsigned effectId) { audio()->resumeEffect(effectId); }
void Music::stopEffect(unsigned effectId) { audio()->stopEffect(effectId); }

void Music::playEffectWithDelay(const std::string& path, float delay, stage::Node* layer) {
  if (!layer) return;
  // The call-back holds a copy of the path but only a bare pointer to this object, so the Music
  // must outlive the action waiting on the layer.
  layer->runAction(stage::Sequence::create(stage::DelayTime::create(delay),
                                           stage::CallFunc::create([this, path] { playEffect(path, false); })));
}

void Music::addSoundButton(float x, float y, stage::Node* layer) { addSoundButton(stage::Vec2(x, y), layer); }

void Music::addSoundButton(const stage::Vec2& position, stage::Node* layer) {
  if (!layer) return;
  const char* picture = musicEnabled_ ? kSoundOnImage : kSoundOffImage;
  soundButton_ = stage::MenuItemImage::create(picture, picture, [this](stage::Ref* sender) { menuSoundCallback(sender); });
  if (!soundButton_) return;  // the image is missing; the loader has said which
  soundButton_->setPosition(position);
  soundButton_->setName(kSoundButtonName);
  soundMenu_ = stage::Menu::create(soundButton_);
  // With the menu at the origin, the button's position inside it is also a position in the layer,
  // which lets the sparkle use the same coordinates.
  soundMenu_->setPosition(stage::Vec2::ZERO);
  soundSparkle_ = stage::ParticleSystem::create(kSoundSparkleFile);
  if (soundSparkle_) {
    soundSparkle_->setPosition(position);
    layer->addChild(soundSparkle_, 3);
  }
  layer->addChild(soundMenu_, 2);
}

void Music::showSoundBtn() {
  if (!soundMenu_) return;
  soundMenu_->setVisible(true);
  soundMenu_->setEnabled(true);
  if (soundSparkle_) soundSparkle_->stopSystem();
}

void Music::hideSoundBtn() {
  if (!soundMenu_) return;
  soundMenu_->setVisible(false);
  soundMenu_->setEnabled(false);
  if (soundSparkle_) soundSparkle_->resetSystem();
}

void Music::toggleSound() {
  if (soundButton_) {
    // Shrinks to 0.8 and returns to 1.0 in 0.2 s each, 0.4 s in all; the switch below does not
    // wait for it.
    soundButton_->runAction(stage::Sequence::create(stage::EaseCubicInOut(stage::ScaleTo::create(0.2f, 0.8f)),
                                                    stage::EaseCubicInOut(stage::ScaleTo::create(0.2f, 1.0f))));
  }
  const char* picture = nullptr;
  if (musicEnabled_) {
    settings::soundState.set(false, store_);
    musicEnabled_ = false;
    setbackGroundMusicVolume(0.0f);
    picture = kSoundOffImage;
    if (soundSparkle_) soundSparkle_->stopSystem();
  } else {
    if (soundSparkle_) soundSparkle_->resetSystem();
    settings::soundState.set(true, store_);
    musicEnabled_ = true;
    setbackGroundMusicVolume(1.0f);
    picture = kSoundOnImage;
  }
  setButtonPicture(picture);
}

void Music::setButtonPicture(const char* image) {
  if (!soundButton_) return;
  // Each state gets its own sprite, since a node can have only one parent. If the image fails to
  // load, the old picture stays.
  if (stage::Sprite* normal = stage::Sprite::create(image)) soundButton_->setNormalImage(normal);
  if (stage::Sprite* pressed = stage::Sprite::create(image)) soundButton_->setSelectedImage(pressed);
}

void Music::menuSoundCallback(stage::Ref* sender) {
  // Without the null test, a null sender would match a button that was never built and toggle the
  // sound.
  if (sender && sender == soundButton_) toggleSound();
}
