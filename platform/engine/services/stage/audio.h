// audio.h: background music and sound effects.
// Holds: AudioEngine — music (play looping or not, stop, pause, resume, volume,
//        is-playing) and effects (play with loop, pitch, pan and gain returning an id;
//        stop / pause / resume one; stop all). Plays through SDL2_mixer when a device
//        opens, silently otherwise, with the same observable state. AudioObserver records
//        every call for tests and the scenario runner.
//        Paths are resolved through FileUtils. A missing file, or one that is not a wav,
//        ogg, mp3 or flac file, logs once per path and plays nothing (playEffect returns
//        0). With a device, a file the decoder rejects is treated the same way, a
//        non-looping track stops counting as playing when it ends, and pitch is not
//        applied (the mixer has no pitch control); without one, a started track counts as
//        playing until it is stopped or paused.
// Depends on: SDL2_mixer (in the .cpp only).
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace stage {

struct AudioCall {
  enum class Kind { PlayMusic, StopMusic, PauseMusic, ResumeMusic, MusicVolume, PlayEffect,
                    StopEffect, PauseEffect, ResumeEffect, StopAllEffects };
  Kind kind;
  std::string path;       // music or effect file as given by the caller
  bool loop = false;
  float value = 0;        // volume for MusicVolume
  unsigned effectId = 0;  // the id returned by PlayEffect (0: nothing plays), or the id passed
  float pitch = 1, pan = 0, gain = 1;  // PlayEffect's arguments
};
using AudioObserver = std::function<void(const AudioCall&)>;

class AudioEngine {
 public:
  static AudioEngine* getInstance();
  static void destroyInstance();

  void playBackgroundMusic(const std::string& path, bool loop);
  void stopBackgroundMusic(bool releaseData = false);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  void setBackgroundMusicVolume(float volume);
  float getBackgroundMusicVolume() const;
  bool isBackgroundMusicPlaying() const;
  const std::string& currentMusic() const;

  unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                      float gain = 1.0f);
  void stopEffect(unsigned id);
  void pauseEffect(unsigned id);
  void resumeEffect(unsigned id);
  void stopAllEffects();

  // Tests and the scenario runner observe every call (empty function to remove).
  void setObserver(AudioObserver observer);
  // Whether a real output device is in use.
  bool hasDevice() const;

  // Instances made after this call play silently without trying a device (tests, headless
  // runs). The environment variable STAGE_AUDIO=silent does the same.
  static void forceSilentOutput(bool silent);

 private:
  AudioEngine();
  ~AudioEngine();
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace stage
