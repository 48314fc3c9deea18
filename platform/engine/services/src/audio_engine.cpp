// audio_engine.cpp: the audio engine's observable state, in front of a sound output.
// Holds: AudioEngine — the music and effect state every caller sees (the same with or
//        without a device), the observer, the once-per-path log of unplayable files and
//        the choice of output (SDL2_mixer, or Web Audio in the web edition; else silent).
// Depends on: stage/audio.h, sound_output.h, stage/file_utils.h, the core log.
#include "stage/audio.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <set>

#include "sound_output.h"
#include "stage/file_utils.h"
#include "stage/log.h"

namespace stage {
namespace {

// Plays one music track at a time and numbered effects through a sound output picked when the
// engine is built. A play call resolves its path through State::playable, hands the full path to
// the output and records the outcome; a failure is logged and starts nothing. Pausing and resuming
// music rest on flags kept here rather than on the output. Play, stop, pause, resume and volume
// calls also reach the observer, even when nothing sounds.
AudioEngine* sharedEngine = nullptr;
std::atomic<bool> silentForced{false};

bool silentRequested() {
  const char* setting = std::getenv("STAGE_AUDIO");
  return silentForced.load() || (setting && std::strcmp(setting, "silent") == 0);
}

}  // namespace

struct AudioEngine::State {
  std::unique_ptr<detail::SoundOutput> output;
  AudioObserver observer;
  std::string music;
  bool musicStarted = false;
  bool musicPaused = false;
  float musicVolume = 1;
  unsigned lastEffectId = 0;
  // Keyed by the path as the caller gave it, so a path logged once as not found stays quiet if it
  // later fails to decode.
  std::set<std::string> reportedPaths;

  void notify(AudioCall call) const {
    if (observer) observer(call);
  }

  // The full path of a playable file, or empty (logged once per path).
  std::string playable(const std::string& path) {
    std::string full = path.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(path);
    // The comma logs first, then returns the empty string. An empty path skips the lookup and
    // lands here too.
    if (full.empty()) return reportOnce(path, "not found"), std::string();
    if (!detail::looksLikeSoundFile(full)) return reportOnce(path, "not a sound file"), std::string();
    return full;
  }

  void reportOnce(const std::string& path, const char* why) {
    if (reportedPaths.insert(path).second) STAGE_WARN("audio: \"%s\" %s; nothing plays", path.c_str(), why);
  }
};

AudioEngine::AudioEngine() : state_(std::make_unique<State>()) {
#ifdef __EMSCRIPTEN__
  if (!silentRequested()) state_->output = detail::openWebAudioOutput();
#else
  if (!silentRequested()) state_->output = detail::openMixerOutput();
#endif
  // From here on output is set: a null from the opener, or requested silence, falls back to the
  // silent output, so the other methods call it unchecked.
  if (!state_->output) state_->output = detail::makeSilentOutput();
}

AudioEngine::~AudioEngine() = default;

AudioEngine* AudioEngine::getInstance() {
  if (!sharedEngine) sharedEngine = new AudioEngine;
  return sharedEngine;
}

void AudioEngine::destroyInstance() {
  delete sharedEngine;
  sharedEngine = nullptr;
}

// Read only while an engine is constructed, so a running engine keeps its output until
// destroyInstance and the next getInstance.
void AudioEngine::forceSilentOutput(bool silent) { silentForced.store(silent); }

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  State& s = *state_;
  s.notify({.kind = AudioCall::Kind::PlayMusic, .path = path, .loop = loop});
  // The old track stops and its state is cleared before the new path is checked, so a failed start
  // leaves silence and an empty currentMusic.
  s.output->stopMusic(false);
  s.musicStarted = s.musicPaused = false;
  s.music.clear();
  std::string full = s.playable(path);
  if (full.empty()) return;
  if (!s.output->startMusic(full, loop)) return s.reportOnce(path, "cannot be decoded");
  s.output->setMusicVolume(s.musicVolume);
  s.music = path;
  s.musicStarted = true;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
  State& s = *state_;
  s.notify({.kind = AudioCall::Kind::StopMusic, .path = s.music});
  s.output->stopMusic(releaseData);
  s.musicStarted = s.musicPaused = false;
  // Without releaseData the name stays, so currentMusic still reports the stopped track.
  if (releaseData) s.music.clear();
}

void AudioEngine::pauseBackgroundMusic() {
  State& s = *state_;
  s.notify({.kind = AudioCall::Kind::PauseMusic, .path = s.music});
  if (!s.musicStarted) return;
  s.output->pauseMusic();
  s.musicPaused = true;
}

void AudioEngine::resumeBackgroundMusic() {
  State& s = *state_;
  s.notify({.kind = AudioCall::Kind::ResumeMusic, .path = s.music});
  if (!s.musicStarted || !s.musicPaused) return;
  s.output->resumeMusic();
  s.musicPaused = false;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
  State& s = *state_;
  // The observer gets the value as asked, the output the clamped one: 1.5 is reported as 1.5 but
  // stored and applied as 1.
  s.notify({.kind = AudioCall::Kind::MusicVolume, .path = s.music, .value = volume});
  s.musicVolume = std::clamp(volume, 0.0f, 1.0f);
  s.output->setMusicVolume(s.musicVolume);
}

float AudioEngine::getBackgroundMusicVolume() const { return state_->musicVolume; }

bool AudioEngine::isBackgroundMusicPlaying() const {
  const State& s = *state_;
  // musicStarted stays true when a track runs out by itself, so the output has to be asked as
  // well.
  return s.musicStarted && !s.musicPaused && !s.output->musicEnded();
}

const std::string& AudioEngine::currentMusic() const { return state_->music; }

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
  State& s = *state_;
  unsigned id = 0;
  std::string full = s.playable(path);
  if (!full.empty()) {
    // A number is used up only on success: after effect 3, a failed start returns 0 and the next
    // good one gets 4.
    if (s.output->startEffect(s.lastEffectId + 1, full, loop, pan, gain)) {
      id = ++s.lastEffectId;
    } else {
      s.reportOnce(path, "cannot be decoded");
    }
  }
  // Sent after the attempt, unlike the music calls, because it carries the resulting id, 0 when
  // nothing started.
  s.notify({.kind = AudioCall::Kind::PlayEffect, .path = path, .loop = loop, .value = gain, .effectId = id,
            .pitch = pitch, .pan = pan, .gain = gain});
  return id;
}

void AudioEngine::stopEffect(unsigned id) {
  state_->notify({.kind = AudioCall::Kind::StopEffect, .path = {}, .effectId = id});
  state_->output->stopEffect(id);
}

void AudioEngine::pauseEffect(unsigned id) {
  state_->notify({.kind = AudioCall::Kind::PauseEffect, .path = {}, .effectId = id});
  state_->output->pauseEffect(id);
}

void AudioEngine::resumeEffect(unsigned id) {
  state_->notify({.kind = AudioCall::Kind::ResumeEffect, .path = {}, .effectId = id});
  state_->output->resumeEffect(id);
}

void AudioEngine::stopAllEffects() {
  state_->notify({.kind = AudioCall::Kind::StopAllEffects, .path = {}});
  state_->output->stopAllEffects();
}

void AudioEngine::setObserver(AudioObserver observer) { state_->observer = std::move(observer); }

bool AudioEngine::hasDevice() const { return state_->output->hasDevice(); }

}  // namespace stage
