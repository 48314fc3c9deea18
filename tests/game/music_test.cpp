// music_test.cpp: the sound service — music by the stored flag, effects always, and the
// sound button (picture, layout, switching, show and hide).
#include <string>

#include "framework/music.h"
#include "framework/settings_keys.h"
#include "game_fixture.h"
#include "stage/audio.h"
#include "stage/menu.h"
#include "stage/particles.h"
#include "stage/scene.h"
#include "stage/sprite.h"

namespace {

using Kind = stage::AudioCall::Kind;

// Checks the sound service through the audio calls it causes, the stored flags and the button's
// nodes. Several tests build a Music after setting the stored flags, because its constructor reads
// them, and then compare the recorded calls with what the flag allows. Music is switched by volume
// and not by stopping the track, so the tests watch volume calls and play or stop calls
// separately. Tests that need a button or a delay first put a layer into a running scene.
class MusicTest : public GameWorld {
 protected:
  // A running scene with one plain layer for the button.
  stage::Layer* stageLayer() {
    // The layer hangs in a running scene so that actions on it advance and taps reach its
    // children.
    stage::Scene* scene = stage::Scene::create();
    stage::Layer* layer = stage::Layer::create();
    scene->addChild(layer);
    runScreen(scene);
    return layer;
  }
  float lastVolume() const {
    auto volumes = audioCallsOf(Kind::MusicVolume);
    // With no volume call recorded the result is -1, which cannot be mistaken for the 0 or 1 the
    // tests expect.
    return volumes.empty() ? -1.0f : volumes.back().value;
  }
  // Needs addSoundButton to have been called, since it reads the picture from the button itself.
  static std::string picture(const Music& music) {
    return music.getSoundButton()->getNormalImage()->getTexture()->getPath();
  }
  static bool endsWith(const std::string& s, const std::string& tail) {
    // The length check has to come first: the sizes are unsigned, so subtracting a longer tail
    // would wrap to a huge position and compare would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  }
};

TEST_F(MusicTest, ConstructionTakesTheStoredFlagsAndSetsTheVolume) {
  struct Case { const char* what; int soundState; float volume; };  // soundState -1: missing
  for (Case c : {Case{"on", 1, 1.0f}, Case{"off", 0, 0.0f}, Case{"missing", -1, 0.0f}}) {
    // Removes the key on every pass, so the "missing" case really finds nothing stored. It must
    // then behave like "off": music disabled and volume 0.
    stage::UserDefault::getInstance()->deleteValueForKey("soundState");
    if (c.soundState >= 0) settings::soundState.set(c.soundState == 1);
    // Clears the calls of the previous case, so lastVolume can only report what this construction
    // sent.
    audioCalls.clear();
    Music music;
    EXPECT_EQ(music.isMusicEnabled(), c.soundState == 1) << c.what;
    EXPECT_FLOAT_EQ(lastVolume(), c.volume) << c.what;
  }
  settings::effectState.set(true);
  EXPECT_TRUE(Music().isEffectsEnabled());
}

TEST_F(MusicTest, MusicOffStartsNothingAndSwitchingOnOnlyRaisesTheVolume) {
  settings::soundState.set(false);
  Music music;
  music.playbackGroundMusic("sounds/bg.mp3");
  // With music off a stop is swallowed just like a start, so neither call reaches the audio layer.
  music.stopbackGroundMusic();
  EXPECT_TRUE(audioCallsOf(Kind::PlayMusic).empty());
  EXPECT_TRUE(audioCallsOf(Kind::StopMusic).empty());

  // Switching on does not make up for the start that was refused earlier; a caller who wants the
  // track must call playbackGroundMusic again, as happens below.
  music.toggleSound();
  EXPECT_TRUE(music.isMusicEnabled());
  EXPECT_TRUE(settings::soundState.get());
  EXPECT_FLOAT_EQ(lastVolume(), 1.0f);
  EXPECT_TRUE(audioCallsOf(Kind::PlayMusic).empty());
  EXPECT_FALSE(music.isBackGroundMusicPlaying());

  music.playbackGroundMusic("sounds/bg.mp3");
  ASSERT_EQ(audioCallsOf(Kind::PlayMusic).size(), 1u);
  EXPECT_EQ(audioCallsOf(Kind::PlayMusic)[0].path, "sounds/bg.mp3");
  EXPECT_TRUE(audioCallsOf(Kind::PlayMusic)[0].loop);
}

TEST_F(MusicTest, SwitchingOffKeepsTheTrackRunningSilentlyAndOnMakesItAudibleAgain) {
  settings::soundState.set(true);
  Music music;
  music.playbackGroundMusic("sounds/bg.mp3");
  ASSERT_TRUE(music.isBackGroundMusicPlaying());

  // Off means volume 0 while the track keeps running. That is why switching on again needs no
  // second PlayMusic call.
  music.toggleSound();
  EXPECT_FALSE(settings::soundState.get());
  EXPECT_FLOAT_EQ(lastVolume(), 0.0f);
  EXPECT_TRUE(music.isBackGroundMusicPlaying());
  EXPECT_TRUE(audioCallsOf(Kind::StopMusic).empty());

  music.toggleSound();
  EXPECT_FLOAT_EQ(lastVolume(), 1.0f);
  EXPECT_TRUE(music.isBackGroundMusicPlaying());
  EXPECT_EQ(audioCallsOf(Kind::PlayMusic).size(), 1u) << "the same track goes on; it is not restarted";

  // With music enabled the stop does go through, unlike the same call made with the flag off.
  music.stopbackGroundMusic();
  EXPECT_EQ(audioCallsOf(Kind::StopMusic).size(), 1u);
}

TEST_F(MusicTest, EffectsPlayWhateverTheFlagsSay) {
  // Both flags are off, so any gating of effects by either of them would leave the record short.
  settings::soundState.set(false);
  settings::effectState.set(false);
  Music music;
  music.playEffect("sounds/selection.mp3", false);
  music.playEffect("sounds/scrub.mp3", true);
  auto effects = audioCallsOf(Kind::PlayEffect);
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[0].path, "sounds/selection.mp3");
  EXPECT_FALSE(effects[0].loop);
  EXPECT_TRUE(effects[1].loop);
  music.stopAllEffect();
  EXPECT_EQ(audioCallsOf(Kind::StopAllEffects).size(), 1u);
}

TEST_F(MusicTest, EffectWithDelayPlaysOnceAfterTheDelay) {
  stage::Layer* layer = stageLayer();
  Music music;
  // The layer carries the wait, so it has to be in the running scene. The two checks, at 0.9 and
  // about 1.1 seconds, bracket the one-second delay.
  music.playEffectWithDelay("sounds/completion.mp3", 1.0f, layer);
  advance(0.9f);
  EXPECT_TRUE(audioCallsOf(Kind::PlayEffect).empty());
  advance(0.2f);
  ASSERT_EQ(audioCallsOf(Kind::PlayEffect).size(), 1u);
  EXPECT_EQ(audioCallsOf(Kind::PlayEffect)[0].path, "sounds/completion.mp3");
}

TEST_F(MusicTest, SoundButtonIsAOneItemMenuAtTheOriginWithTheSparkleAboveIt) {
  for (bool on : {true, false}) {
    settings::soundState.set(on);
    stage::Layer* layer = stageLayer();
    Music music;
    music.addSoundButton(50, 524, layer);
    ASSERT_NE(music.getSoundButton(), nullptr);
    ASSERT_NE(music.getSoundSparkle(), nullptr);
    EXPECT_TRUE(endsWith(picture(music), on ? "soundOn.png" : "soundOff.png")) << picture(music);
    EXPECT_EQ(music.getSoundButton()->getPosition(), stage::Vec2(50, 524));
    // The menu sits at the origin, so the button's position inside it equals its position on the
    // layer, where the sparkle is placed at the same point.
    EXPECT_EQ(music.getSoundMenu()->getPosition(), stage::Vec2(0, 0));
    EXPECT_EQ(music.getSoundMenu()->getParent(), layer);
    EXPECT_EQ(music.getSoundMenu()->getLocalZOrder(), 2);
    EXPECT_EQ(music.getSoundButton()->getParent(), music.getSoundMenu());
    EXPECT_EQ(music.getSoundSparkle()->getParent(), layer);
    EXPECT_EQ(music.getSoundSparkle()->getLocalZOrder(), 3);
    EXPECT_EQ(music.getSoundSparkle()->getPosition(), stage::Vec2(50, 524));
    // Holds for both states: a freshly added button has its sparkle running even when the stored
    // flag is off. Only a later press ties the sparkle to the sound.
    EXPECT_TRUE(music.getSoundSparkle()->isActive());
  }
}

TEST_F(MusicTest, PressingTheButtonTwiceReturnsPictureStoreAndVolumeToTheStart) {
  settings::soundState.set(true);
  stage::Layer* layer = stageLayer();
  Music music;
  music.addSoundButton(stage::Vec2(500, 50), layer);
  frames(1);

  tap({500, 50});
  EXPECT_FALSE(settings::soundState.get());
  EXPECT_FLOAT_EQ(lastVolume(), 0.0f);
  EXPECT_TRUE(endsWith(picture(music), "soundOff.png"));
  EXPECT_FALSE(music.getSoundSparkle()->isActive());
  // The press shrinks the button to 0.8 after about 0.2 seconds and brings it back to full size
  // after 0.4; the tolerance allows for frame steps. The second tap comes once the button is whole
  // again.
  advance(0.2f);
  EXPECT_NEAR(music.getSoundButton()->getScale(), 0.8f, 0.01f);
  advance(0.2f);
  EXPECT_NEAR(music.getSoundButton()->getScale(), 1.0f, 0.01f);

  tap({500, 50});
  EXPECT_TRUE(settings::soundState.get());
  EXPECT_FLOAT_EQ(lastVolume(), 1.0f);
  EXPECT_TRUE(endsWith(picture(music), "soundOn.png"));
  EXPECT_TRUE(music.getSoundSparkle()->isActive());
}

TEST_F(MusicTest, AButtonBuiltAfterASwitchShowsTheStoredState) {
  settings::soundState.set(true);
  stage::Layer* layer = stageLayer();
  Music first;
  first.addSoundButton(50, 524, layer);
  // Writes false to the store. The second Music is built after this and reads the flag from there,
  // which is how separate screens keep one sound state.
  first.toggleSound();
  Music second;
  second.addSoundButton(60, 524, layer);
  EXPECT_FALSE(second.isMusicEnabled());
  EXPECT_TRUE(endsWith(picture(second), "soundOff.png"));
}

TEST_F(MusicTest, CallbackFromAnotherSenderDoesNothing) {
  settings::soundState.set(true);
  stage::Layer* layer = stageLayer();
  Music music;
  music.addSoundButton(50, 524, layer);
  // The callback compares the sender with its own button, so another node or null leaves the flag
  // as it was. Only the last call, with the real button, switches it.
  music.menuSoundCallback(layer);
  music.menuSoundCallback(nullptr);
  EXPECT_TRUE(settings::soundState.get());
  music.menuSoundCallback(music.getSoundButton());
  EXPECT_FALSE(settings::soundState.get());
}

TEST_F(MusicTest, HideAndShowSwitchTheMenuAndTheSparkleAndNeedAButton) {
  // Both calls must cope with a Music that has neither menu nor sparkle yet.
  Music withoutButton;
  withoutButton.hideSoundBtn();  // nothing to hide yet
  withoutButton.showSoundBtn();

  stage::Layer* layer = stageLayer();
  Music music;
  music.addSoundButton(50, 524, layer);
  music.hideSoundBtn();
  EXPECT_FALSE(music.getSoundMenu()->isVisible());
  // Hiding also disables the menu, so an unseen button takes no touches; showing has to restore
  // both.
  EXPECT_FALSE(music.getSoundMenu()->isEnabled());
  // The sparkle runs opposite to the menu: active after hiding, stopped after showing.
  EXPECT_TRUE(music.getSoundSparkle()->isActive());
  music.showSoundBtn();
  EXPECT_TRUE(music.getSoundMenu()->isVisible());
  EXPECT_TRUE(music.getSoundMenu()->isEnabled());
  EXPECT_FALSE(music.getSoundSparkle()->isActive());
}

}  // namespace
