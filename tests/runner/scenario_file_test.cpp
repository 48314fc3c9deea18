// scenario_file_test.cpp: scenario files are bounded and regular — the desktop host given
// anything but a regular file of at most 1 MB says so in one line and exits 2 (without
// blocking on a fifo or reading a device); the page's rule for ?script= paths.
// Depends on: runner/scenario_file.h, the kestrawin host (KESTRAWIN_HOST), POSIX, gtest.
#include "runner/scenario_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kestrawin::scenario;
namespace fs = std::filesystem;

namespace {

// The process id in the name keeps runs going on at the same time apart, and the removal clears
// what an earlier process with the same id may have left. Whoever calls this removes the folder at
// the end of the test.
fs::path scratch() {
  fs::path dir = fs::temp_directory_path() / ("kestrawin-scenario-file-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Writes exactly `bytes` bytes by repeating a 9-byte line and cutting the last copy to what is
// left: 1048576 bytes are 116508 whole lines and then "fram". The size is exact, but the last line
// need not be a valid command.
void writeFile(const fs::path& file, size_t bytes) {
  std::ofstream out(file, std::ios::binary);
  std::string line = "frames 1\n";
  for (size_t left = bytes; left; left -= std::min(left, line.size())) out.write(line.data(), std::streamsize(std::min(left, line.size())));
}

}  // namespace

#ifdef KESTRAWIN_HOST
TEST(ScenarioFile, TheHostTakesOnlyARegularFileOfAtMostOneMegabyte) {
  fs::path dir = scratch();
  writeFile(dir / "largest.scn", kMaxScenarioBytes);
  writeFile(dir / "too_large.scn", kMaxScenarioBytes + 1);
  // Nothing opens this FIFO for writing, so a host that opened it in the ordinary blocking way
  // would wait forever, and std::system below with it. The case can finish only if the host turns
  // the path down without such a wait.
  ASSERT_EQ(::mkfifo((dir / "fifo.scn").c_str(), 0600), 0);
  struct Case {
    std::string path, says;
  };
  // The text each path must be refused with; 1048577 is the bound plus the one extra byte written
  // above.
  const Case refused[] = {
      {"/dev/zero", "not a regular file"},
      {dir.string(), "not a regular file"},
      {(dir / "fifo.scn").string(), "not a regular file"},
      {(dir / "too_large.scn").string(), "1048577 bytes"},
      {(dir / "missing.scn").string(), "cannot read the scenario"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.path);
    // The single quotes keep the shell from splitting the path. Standard error is joined after
    // standard output has been redirected, so both land in "out", which each case truncates and
    // starts afresh.
    std::string command = std::string(KESTRAWIN_HOST) + " --script '" + c.path + "' >'" + (dir / "out").string() + "' 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(dir / "out");
    std::stringstream output;
    output << in.rdbuf();
    // Compares the whole output, so one extra line from the host fails the case. Refusals by type
    // or size end with the rule about regular files, while the one starting with "cannot" stops
    // after its own text.
    EXPECT_EQ(output.str(), c.path + ": " + c.says +
                                (c.says.find("cannot") == 0 ? "" : "; a scenario is a regular file of at most 1048576 bytes") +
                                "\n");
  }
  std::string why;
  // The bound itself is still accepted: a file of exactly kMaxScenarioBytes is read in this
  // process, and the size check shows that nothing was cut off.
  std::optional<std::string> largest = readScenarioFile((dir / "largest.scn").string(), why);
  ASSERT_TRUE(largest) << why;
  EXPECT_EQ(largest->size(), kMaxScenarioBytes);
  fs::remove_all(dir);
}
#endif

TEST(ScenarioFile, ThePageTakesOnlyAPackedScenarioByItsPlainName) {
  // Letters of both cases, digits, '_' and '-' may appear in the name.
  for (const char* taken : {"scenarios/whole_day.scn", "scenarios/mini-game-1.scn", "scenarios/A9.scn"})
    EXPECT_TRUE(isPackedScenarioPath(taken)) << taken;
  // Near misses of the accepted form: an empty name, a way up or into a subfolder, a leading or
  // trailing slash, another extension or folder, a space, and a newline after an otherwise good
  // path.
  for (const char* refused : {"/dev/urandom", "/dev/tty", "/dev/stdin", "scenarios/.scn", "scenarios/../x.scn",
                              "/scenarios/a.scn", "scenarios/a/b.scn", "scenarios/a.scn/", "scenarios/a.txt",
                              "scenarios/a b.scn", "assets/a.scn", "scenarios/a.scn\n", ""})
    EXPECT_FALSE(isPackedScenarioPath(refused)) << refused;
}
