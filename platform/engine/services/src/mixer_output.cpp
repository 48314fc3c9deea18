// mixer_output.cpp: sound through SDL2_mixer.
// Holds: MixerOutput — opens the audio device (or gives NoDeviceOutput, silent, when none
//        opens) (whatever SDL_AUDIODRIVER names, "dummy"
//        included), keeps decoded effects per path, maps effect ids to mixer channels and
//        learns from the mixer's finish hooks (called on the audio thread) which channels
//        and which track have ended. ALSA's error lines go to the log at debug level.
// Depends on: sound_output.h, SDL2, SDL2_mixer, ALSA (when built with it), the core log.
#include <SDL.h>
#include <SDL_mixer.h>

#ifdef STAGE_WITH_ALSA
#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <map>

#include "sound_output.h"
#include "stage/log.h"

namespace stage::detail {
namespace {

// Plays one music track and up to 32 effects at once through a single SDL2_mixer device.
// openMixerOutput brings SDL audio and the mixer up, resets the shared atomics, installs the hooks
// and only then builds the MixerOutput, whose destructor takes it all down again. An effect start
// records its id in channelOwner; later calls search that table for the id, and the finish hook
// clears the entry from the audio thread. Music needs just one flag, trackEnded, raised by its own
// hook and lowered on each start.
constexpr int kChannels = 32;

// The mixer's hooks are plain functions; at most one MixerOutput is open at a time.
std::array<std::atomic<unsigned>, kChannels> channelOwner{};
std::atomic<bool> trackEnded{false};

// Runs for halted channels as well as finished ones, so stopEffect need not clear the owner
// itself. It only stores an atomic, because mixer functions must not be called from this hook.
void onChannelFinished(int channel) {
  if (channel >= 0 && channel < kChannels) channelOwner[channel].store(0);
}

void onMusicFinished() { trackEnded.store(true); }

// Levels outside 0 to 1 are clamped, then scaled and truncated: 0.5 of 128 gives 64.
int toMixerVolume(float level) { return static_cast<int>(std::clamp(level, 0.0f, 1.0f) * MIX_MAX_VOLUME); }

class MixerOutput final : public SoundOutput {
 public:
  ~MixerOutput() override {
    // Playback halts before the chunks and the track are freed, since the audio thread reads their
    // samples.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    if (music_) Mix_FreeMusic(music_);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool hasDevice() const override { return true; }

  bool startMusic(const std::string& fullPath, bool loop) override {
    Mix_HaltMusic();
    // The same path reuses the loaded track. After a failed load the path is empty, so the next
    // call tries the file again.
    if (!music_ || musicPath_ != fullPath) {
      if (music_) Mix_FreeMusic(music_);
      music_ = Mix_LoadMUS(fullPath.c_str());
      musicPath_ = music_ ? fullPath : std::string();
      if (!music_) return false;
    }
    // Must follow Mix_HaltMusic, which fires the finish hook for a playing track and would leave
    // the new one marked as ended.
    trackEnded.store(false);
    // Music counts plays, so 1 is once; Mix_PlayChannel counts repeats, so there 0 is once.
    return Mix_PlayMusic(music_, loop ? -1 : 1) == 0;
  }

  void stopMusic(bool releaseData) override {
    Mix_HaltMusic();
    if (releaseData && music_) {
      Mix_FreeMusic(music_);
      music_ = nullptr;
      musicPath_.clear();
    }
  }

  void pauseMusic() override { Mix_PauseMusic(); }
  void resumeMusic() override { Mix_ResumeMusic(); }
  void setMusicVolume(float volume) override { Mix_VolumeMusic(toMixerVolume(volume)); }
  bool musicEnded() const override { return trackEnded.load(); }

  bool startEffect(unsigned id, const std::string& fullPath, bool loop, float pan, float gain) override {
    Mix_Chunk* chunk = chunkFor(fullPath);
    if (!chunk) return false;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return true;  // all channels busy: accepted, not heard
    channelOwner[channel].store(id);
    // Volume stays with the channel, so it is set again for each effect that lands on it.
    Mix_Volume(channel, toMixerVolume(gain));
    float p = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: 0.5 gives left 127 and right 255, -1 gives left 255 and
    // right 0.
    Mix_SetPanning(channel, static_cast<Uint8>(255 * (p > 0 ? 1 - p : 1)), static_cast<Uint8>(255 * (p < 0 ? 1 + p : 1)));
    return true;
  }

  void stopEffect(unsigned id) override {
    if (int channel = channelOf(id); channel >= 0) Mix_HaltChannel(channel);
  }
  void pauseEffect(unsigned id) override {
    if (int channel = channelOf(id); channel >= 0) Mix_Pause(channel);
  }
  void resumeEffect(unsigned id) override {
    if (int channel = channelOf(id); channel >= 0) Mix_Resume(channel);
  }
  void stopAllEffects() override { Mix_HaltChannel(-1); }

 private:
  Mix_Chunk* chunkFor(const std::string& fullPath) {
    auto found = chunks_.find(fullPath);
    if (found != chunks_.end()) return found->second;
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    // Failed loads are not kept, so they are retried; loaded chunks stay until the destructor.
    if (chunk) chunks_[fullPath] = chunk;
    return chunk;
  }

  static int channelOf(unsigned id) {
    // 0 marks a free channel, so searching for it would match an idle one.
    if (id == 0) return -1;
    for (int channel = 0; channel < kChannels; ++channel) {
      if (channelOwner[channel].load() == id) return channel;
    }
    return -1;
  }

  std::map<std::string, Mix_Chunk*> chunks_;
  Mix_Music* music_ = nullptr;
  std::string musicPath_;
};

#ifdef STAGE_WITH_ALSA
void alsaError(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  // Longer messages are cut to 511 characters plus the terminator.
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  logWrite(LogLevel::Debug, "stage", "audio: ALSA: %s (%s:%d %s%s%s)", text, file, line, function,
           err ? ": " : "", err ? snd_strerror(err) : "");
}
#endif

// No device opened, and SDL's audio system left up until the engine goes: its ALSA
// back-end watches for devices on a thread that sleeps 0.1 s at a time, and quitting the
// system waits for that thread, so quitting at once would hold a start on a machine
// without a sound card for up to 0.1 s before its first frame. Plays nothing.
class NoDeviceOutput final : public SoundOutput {
 public:
  ~NoDeviceOutput() override {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  bool hasDevice() const override { return false; }
  bool startMusic(const std::string& fullPath, bool loop) override { return silent_->startMusic(fullPath, loop); }
  void stopMusic(bool releaseData) override { silent_->stopMusic(releaseData); }
  void pauseMusic() override {}
  void resumeMusic() override {}
  void setMusicVolume(float) override {}
  bool musicEnded() const override { return silent_->musicEnded(); }
  bool startEffect(unsigned id, const std::string& fullPath, bool loop, float pan, float gain) override {
    return silent_->startEffect(id, fullPath, loop, pan, gain);
  }
  void stopEffect(unsigned id) override { silent_->stopEffect(id); }
  void pauseEffect(unsigned id) override { silent_->pauseEffect(id); }
  void resumeEffect(unsigned id) override { silent_->resumeEffect(id); }
  void stopAllEffects() override { silent_->stopAllEffects(); }

 private:
  std::unique_ptr<SoundOutput> silent_ = makeSilentOutput();
};

}  // namespace

std::unique_ptr<SoundOutput> openMixerOutput() {
#ifdef STAGE_WITH_ALSA
  snd_lib_error_set_handler(alsaError);
#endif
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    STAGE_LOG("audio: no audio system (%s); playing silently", SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    STAGE_LOG("audio: no output device (%s); playing silently", Mix_GetError());
    return std::make_unique<NoDeviceOutput>();
  }
  Mix_AllocateChannels(kChannels);
  for (auto& owner : channelOwner) owner.store(0);
  trackEnded.store(false);
  Mix_ChannelFinished(onChannelFinished);
  Mix_HookMusicFinished(onMusicFinished);
  STAGE_LOG("audio: playing through \"%s\"", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
  return std::make_unique<MixerOutput>();
}

}  // namespace stage::detail
