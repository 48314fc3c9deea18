// sound_output.h: where the audio engine's sound goes.
// Holds: SoundOutput (the device-facing half of the audio engine), openMixerOutput (SDL2_mixer
//        on a real or dummy device; a silent output when no device opens, null when SDL has
//        no audio system), openWebAudioOutput (the browser's), makeSilentOutput (accepts
//        everything, plays nothing) and looksLikeSoundFile (the format check both share).
// Depends on: the standard library only.
#pragma once
#include <memory>
#include <string>

namespace stage::detail {

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  virtual bool hasDevice() const = 0;
  // False when the file cannot be decoded.
  virtual bool startMusic(const std::string& fullPath, bool loop) = 0;
  virtual void stopMusic(bool releaseData) = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual void setMusicVolume(float volume) = 0;
  // A track started without looping has reached its end (any thread).
  virtual bool musicEnded() const = 0;

  virtual bool startEffect(unsigned id, const std::string& fullPath, bool loop, float pan, float gain) = 0;
  virtual void stopEffect(unsigned id) = 0;
  virtual void pauseEffect(unsigned id) = 0;
  virtual void resumeEffect(unsigned id) = 0;
  virtual void stopAllEffects() = 0;
};

std::unique_ptr<SoundOutput> openMixerOutput();
// The web edition's: Web Audio in the page (web/web_audio_output.cpp).
std::unique_ptr<SoundOutput> openWebAudioOutput();
std::unique_ptr<SoundOutput> makeSilentOutput();

// The file exists and starts like a wav, ogg, mp3 or flac file.
bool looksLikeSoundFile(const std::string& fullPath);

}  // namespace stage::detail
