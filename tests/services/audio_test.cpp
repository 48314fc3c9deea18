// audio_test.cpp: the audio engine's observable behaviour, without a device and through
// SDL's "dummy" device: music and effect state, the observer's record of every call,
// files that are missing or not sound (logged once per path, nothing plays).
// Depends on: stage/audio.h, support (TempDir, LogCapture).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "stage/audio.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

using stage::AudioCall;
using stage::AudioEngine;

namespace {

// A mono 16-bit PCM wav of `milliseconds` of silence.
void writeWav(const std::string& path, int milliseconds) {
  // Multiplying before dividing keeps the precision: 100 ms gives 22050 * 100 / 1000 = 2205
  // samples, or 4410 bytes at two bytes each, while 50 ms is rounded down to 1102 samples. The
  // product is unsigned 32-bit, so it wraps for lengths above 194783 ms.
  const uint32_t rate = 22050, samples = rate * milliseconds / 1000, dataBytes = samples * 2;
  // Both helpers copy the value's bytes in the host's order, which matches the little-endian
  // fields of a RIFF file on a little-endian machine.
  auto u32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  // The RIFF size counts everything after this field: 4 bytes of "WAVE", 24 of the fmt chunk and 8
  // of the data header make 36, plus the samples. For 100 ms that is 4446.
  u32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  // A plain PCM fmt chunk is 16 bytes long, the sum of the six fields that follow (2 + 2 + 4 + 4 +
  // 2 + 2).
  u32(out, 16);
  u16(out, 1);
  u16(out, 1);
  u32(out, rate);
  // Bytes per second must agree with the two fields after it: 22050 frames of 2 bytes, each one
  // 16-bit sample, make 44100.
  u32(out, rate * 2);
  u16(out, 2);
  u16(out, 16);
  out.write("data", 4);
  u32(out, dataBytes);
  std::string silence(dataBytes, '\0');
  out.write(silence.data(), silence.size());
}

enum class Output { Silent, DummyDevice };

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Output; without it a failing parameter is printed as a bare value.
void PrintTo(Output output, std::ostream* out) { *out << (output == Output::Silent ? "Silent" : "DummyDevice"); }

// Runs each TEST_P once per Output, so both outputs must show the same state and the same recorded
// calls.
class AudioTest : public ::testing::TestWithParam<Output> {
 protected:
  void SetUp() override {
    // The engine is a single shared instance. An earlier one is destroyed and the output chosen
    // before getInstance below, so that the instance used here starts under these settings.
    AudioEngine::destroyInstance();
    AudioEngine::forceSilentOutput(GetParam() == Output::Silent);
    if (GetParam() == Output::DummyDevice) setenv("SDL_AUDIODRIVER", "dummy", 1);
    writeWav(music, 2000);
    writeWav(effect, 100);
    std::ofstream(notSound) << "this is a text file, not a sound at all";
    engine = AudioEngine::getInstance();
    // A skip in SetUp returns at once and the test body does not run, but TearDown still does, so
    // the settings are restored on this path too.
    if (GetParam() == Output::DummyDevice && !engine->hasDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    // The observer holds a pointer to this fixture; TearDown destroys the engine while `calls`
    // still exists.
    engine->setObserver([this](const AudioCall& call) { calls.push_back(call); });
  }
  void TearDown() override {
    AudioEngine::destroyInstance();
    // The forced output is set on the class rather than on an instance, so it would carry over
    // into later tests, including those that need a device.
    AudioEngine::forceSilentOutput(false);
    unsetenv("SDL_AUDIODRIVER");
  }

  // Must stay ahead of the three paths: members are initialised in declaration order, and each
  // path asks `dir` for its name.
  testsupport::TempDir dir;
  std::string music = dir.file("bg.wav");
  std::string effect = dir.file("click.wav");
  std::string notSound = dir.file("notes.mp3");
  AudioEngine* engine = nullptr;
  std::vector<AudioCall> calls;
};

}  // namespace

TEST_P(AudioTest, MusicPlaysPausesResumesAndStops) {
  EXPECT_FALSE(engine->isBackgroundMusicPlaying());
  engine->playBackgroundMusic(music, true);
  EXPECT_TRUE(engine->isBackgroundMusicPlaying());
  EXPECT_EQ(engine->currentMusic(), music);
  engine->pauseBackgroundMusic();
  EXPECT_FALSE(engine->isBackgroundMusicPlaying());
  engine->resumeBackgroundMusic();
  EXPECT_TRUE(engine->isBackgroundMusicPlaying());
  engine->stopBackgroundMusic();
  EXPECT_FALSE(engine->isBackgroundMusicPlaying());
  EXPECT_EQ(engine->currentMusic(), music);  // data kept
  engine->resumeBackgroundMusic();           // nothing to resume after a stop
  EXPECT_FALSE(engine->isBackgroundMusicPlaying());
  // With true the stop also forgets the track, so currentMusic becomes empty; the plain stop above
  // kept it.
  engine->stopBackgroundMusic(true);
  EXPECT_EQ(engine->currentMusic(), "");
}

TEST_P(AudioTest, VolumeIsKeptWithinZeroAndOneAndAppliesToTheNextTrack) {
  EXPECT_EQ(engine->getBackgroundMusicVolume(), 1.0f);
  // Set before any track exists, so the check after playBackgroundMusic shows that starting a
  // track does not put the volume back to 1.
  engine->setBackgroundMusicVolume(0.0f);
  engine->playBackgroundMusic(music, true);
  EXPECT_EQ(engine->getBackgroundMusicVolume(), 0.0f);
  EXPECT_TRUE(engine->isBackgroundMusicPlaying());  // silent, still running
  // Values out of range are clamped, not ignored: 1.5 becomes 1 although the volume was 0, and -1
  // then becomes 0.
  engine->setBackgroundMusicVolume(1.5f);
  EXPECT_EQ(engine->getBackgroundMusicVolume(), 1.0f);
  engine->setBackgroundMusicVolume(-1.0f);
  EXPECT_EQ(engine->getBackgroundMusicVolume(), 0.0f);
}

TEST_P(AudioTest, EffectsGetDistinctIdsAndTheObserverRecordsEveryCall) {
  unsigned first = engine->playEffect(effect, false, 1.0f, 0.0f, 1.0f);
  // Every argument differs from the first call's, so a swapped or dropped one shows up in the
  // record. 1.5, -0.5 and 0.25 are exact in binary, which allows EXPECT_EQ on floats below.
  unsigned second = engine->playEffect(effect, true, 1.5f, -0.5f, 0.25f);
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, 0u);
  EXPECT_NE(first, second);
  engine->pauseEffect(second);
  engine->resumeEffect(second);
  engine->stopEffect(second);
  engine->stopAllEffects();
  engine->playBackgroundMusic(music, false);
  engine->setBackgroundMusicVolume(0.5f);
  engine->pauseBackgroundMusic();
  engine->resumeBackgroundMusic();
  engine->stopBackgroundMusic();

  using K = AudioCall::Kind;
  // Comparing the whole sequence of kinds first fixes the positions used afterwards: index 1 is
  // the looping effect, 4 its stop, 6 the music start and 7 the volume change.
  std::vector<K> kinds;
  for (const auto& call : calls) kinds.push_back(call.kind);
  EXPECT_EQ(kinds, (std::vector<K>{K::PlayEffect, K::PlayEffect, K::PauseEffect, K::ResumeEffect, K::StopEffect,
                                   K::StopAllEffects, K::PlayMusic, K::MusicVolume, K::PauseMusic, K::ResumeMusic,
                                   K::StopMusic}));
  const AudioCall& looping = calls[1];
  EXPECT_EQ(looping.path, effect);
  EXPECT_TRUE(looping.loop);
  EXPECT_EQ(looping.effectId, second);
  EXPECT_EQ(looping.pitch, 1.5f);
  EXPECT_EQ(looping.pan, -0.5f);
  EXPECT_EQ(looping.gain, 0.25f);
  EXPECT_EQ(calls[4].effectId, second);
  EXPECT_FALSE(calls[6].loop);
  EXPECT_EQ(calls[7].value, 0.5f);
}

TEST_P(AudioTest, UnplayableFilesPlayNothingAndAreLoggedOncePerPath) {
  testsupport::LogCapture log;
  std::string missing = dir.file("missing.mp3");
  // Each pass asks for the missing file twice, as effect and as music, and for the text file once.
  // Two passes make six recorded calls but just one log message per path, so the once-only rule
  // spans effects and music.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(engine->playEffect(missing), 0u);
    EXPECT_EQ(engine->playEffect(notSound), 0u);
    engine->playBackgroundMusic(missing, true);
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    EXPECT_EQ(engine->currentMusic(), "");
  }
  EXPECT_EQ(log.matching(missing).size(), 1u);
  EXPECT_EQ(log.matching(notSound).size(), 1u);
  EXPECT_EQ(calls.size(), 6u);  // recorded all the same
  // A failed effect is recorded with id 0, the same value playEffect returned.
  EXPECT_EQ(calls[0].effectId, 0u);
}

TEST_P(AudioTest, AMissingTrackStopsTheOneBefore) {
  engine->playBackgroundMusic(music, true);
  // The request fails, yet the track already running must not go on playing in its place.
  engine->playBackgroundMusic(dir.file("missing.ogg"), true);
  EXPECT_FALSE(engine->isBackgroundMusicPlaying());
}

// The lambda supplies the last part of the test name, as in
// Outputs/AudioTest.AMissingTrackStopsTheOneBefore/Silent; GoogleTest needs these names to be
// unique within the suite.
INSTANTIATE_TEST_SUITE_P(Outputs, AudioTest, ::testing::Values(Output::Silent, Output::DummyDevice),
                         [](const auto& info) { return info.param == Output::Silent ? "Silent" : "DummyDevice"; });

// Only a device runs a track's clock: a non-looping track ends there, and the decoder
// itself rejects a file that merely starts like a sound.
class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioEngine::destroyInstance();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine = AudioEngine::getInstance();
    if (!engine->hasDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
  }
  void TearDown() override {
    AudioEngine::destroyInstance();
    unsetenv("SDL_AUDIODRIVER");
  }
  testsupport::TempDir dir;
  AudioEngine* engine = nullptr;
};

TEST_F(AudioDeviceTest, ANonLoopingTrackStopsPlayingAtItsEnd) {
  std::string jingle = dir.file("jingle.wav");
  writeWav(jingle, 50);
  engine->playBackgroundMusic(jingle, false);
  EXPECT_TRUE(engine->isBackgroundMusicPlaying());
  // The end of the track is polled for, since its timing depends on the device. Five seconds is
  // far more than the 50 ms track needs and keeps a track that never ends from hanging the run.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (engine->isBackgroundMusicPlaying() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(engine->isBackgroundMusicPlaying());
}

TEST_F(AudioDeviceTest, AFileTheDecoderRejectsPlaysNothingAndIsLoggedOnce) {
  std::string broken = dir.file("broken.wav");
  // The explicit length keeps the embedded zero bytes; without it the string would end after five
  // characters. 28 is 4 for "RIFF", 4 for the size, 4 for "WAVE" and 16 of junk where a fmt chunk
  // belongs.
  std::ofstream(broken, std::ios::binary) << std::string("RIFF\x10\0\0\0WAVEjunkjunkjunkjunk", 28);
  testsupport::LogCapture log;
  EXPECT_EQ(engine->playEffect(broken), 0u);
  EXPECT_EQ(engine->playEffect(broken), 0u);
  EXPECT_EQ(log.matching("cannot be decoded").size(), 1u);
}
