// audio.h: background music and sound effects.
// Holds: AudioEngine — music (play looping or not, stop, pause, resume, volume,
//        is-playing) and effects (play with loop, pitch, pan and gain returning an id;
//        stop / pause / resume one; stop all). Plays through SDL2_mixer when a device
//        opens, silently otherwise, with the same observable state. AudioObserver records
//        every call for tests and the scenario runner.
// Depends on: SDL2_mixer (in the .cpp only).
#pragma once
#include <functional>
#include <string>

namespace stage {

struct AudioCall {
  enum class Kind { PlayMusic, StopMusic, PauseMusic, ResumeMusic, MusicVolume, PlayEffect,
                    StopEffect, PauseEffect, ResumeEffect, StopAllEffects };
  Kind kind;
  std::string path;       // music or effect file as given by the caller
  bool loop = false;
  float value = 0;        // volume for MusicVolume
  unsigned effectId = 0;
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
};

}  // namespace stage
