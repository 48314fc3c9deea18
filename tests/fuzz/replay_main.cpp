// replay_main.cpp: the main of every fuzz target outside a fuzzing build.
// Runs each file named on the command line, and each file found under a folder named
// there, through the target once (in name order, so runs repeat), then prints how many.
// A target that crashes, trips a sanitizer or fails a check on any of them fails; so does
// a run that found nothing to replay, since a corpus that went missing must not pass.
// Depends on: the target's LLVMFuzzerTestOneInput (and LLVMFuzzerInitialize, if it has one).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> inputsUnder(const fs::path& place) {
  std::vector<fs::path> found;
  if (fs::is_directory(place)) {
    for (const auto& entry : fs::recursive_directory_iterator(place))
      if (entry.is_regular_file()) found.push_back(entry.path());
  } else if (fs::is_regular_file(place)) {
    found.push_back(place);
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  size_t replayed = 0;
  for (int i = 1; i < argc; ++i) {
    for (const fs::path& input : inputsUnder(argv[i])) {
      std::ifstream in(input, std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      ++replayed;
    }
  }
  std::printf("%s: replayed %zu inputs\n", argc > 0 ? argv[0] : "fuzz", replayed);
  return replayed > 0 ? 0 : 1;
}
