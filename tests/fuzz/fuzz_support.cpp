// fuzz_support.cpp: the scratch folder, input files and the silent log of the fuzz targets.
// Depends on: fuzz_support.h, stage/log.h, <filesystem>.
#include "fuzz_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "stage/log.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// Gives a fuzzing process its own folder for input files and a way to silence the log. The folder
// is made on the first call of scratchDir, carries the process id so that parallel runs stay
// apart, and is deleted when statics are destroyed at normal exit. writeInput asks for it through
// the same call and needs no setup.
struct Scratch {
  std::string path;
  Scratch() {
    std::error_code ec;
    // The shared memory folder is used only if it exists and is writable; otherwise the system's
    // temporary folder serves.
    fs::path base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                      : fs::temp_directory_path(ec);
    path = (base / ("kestrawin-fuzz-" + std::to_string(getpid()))).string() + "/";
    // Process ids are reused, so a folder left by an earlier run is emptied first.
    fs::remove_all(path, ec);
    fs::create_directories(path, ec);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

const std::string& scratchDir() {
  static Scratch scratch;
  return scratch.path;
}

std::string writeInput(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = scratchDir() + name;
  // An earlier input of the same name is overwritten. The stream closes on return, so the caller
  // can open the complete file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

void quietLogs() {
  stage::setLogSink([](stage::LogLevel, const std::string&, const std::string&) {});
}

}  // namespace fuzz
