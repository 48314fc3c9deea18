// silent_output.cpp: the sound output used when no device opens, and the file check.
// Holds: SilentOutput (accepts every call, plays nothing) and looksLikeSoundFile.
// Depends on: sound_output.h, <fstream>.
#include <array>
#include <cstring>
#include <fstream>

#include "sound_output.h"

namespace stage::detail {
namespace {

// Stands in for a device by reporting success for each start and ignoring the rest, so callers
// need no special path when there is no sound. Separately, looksLikeSoundFile judges a file by its
// first 12 bytes, without decoding it.
class SilentOutput final : public SoundOutput {
 public:
  bool hasDevice() const override { return false; }
  bool startMusic(const std::string&, bool) override { return true; }
  void stopMusic(bool) override {}
  void pauseMusic() override {}
  void resumeMusic() override {}
  void setMusicVolume(float) override {}
  // With nothing playing, even a track started without looping is never reported as ended.
  bool musicEnded() const override { return false; }
  bool startEffect(unsigned, const std::string&, bool, float, float) override { return true; }
  void stopEffect(unsigned) override {}
  void pauseEffect(unsigned) override {}
  void resumeEffect(unsigned) override {}
  void stopAllEffects() override {}
};

}  // namespace

std::unique_ptr<SoundOutput> makeSilentOutput() { return std::make_unique<SilentOutput>(); }

bool looksLikeSoundFile(const std::string& fullPath) {
  std::ifstream file(fullPath, std::ios::binary);
  std::array<unsigned char, 12> head{};
  // A missing file, or one shorter than 12 bytes, fails here.
  if (!file.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
  auto startsWith = [&](size_t at, const char* magic) { return std::memcmp(head.data() + at, magic, std::strlen(magic)) == 0; };
  bool wav = startsWith(0, "RIFF") && startsWith(8, "WAVE");
  // An mp3 without an ID3 tag starts with eleven set bits: 0xFF, then for example 0xFB, where 0xFB
  // & 0xE0 is 0xE0.
  bool mpegFrame = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
  return wav || startsWith(0, "OggS") || startsWith(0, "ID3") || mpegFrame || startsWith(0, "fLaC");
}

}  // namespace stage::detail
