// bench_first_frame: how soon the game shows its first frame after it starts, as the
// desktop host launches it headless with real sound (no card here means the device probe
// fails): ten launches of `kestrawin --headless --frames 1`, each reading the host's
// "first frame drawn N ms after start" line. Prints min / median / max.
// Target: every launch's first frame within 100 ms. Exits 1 when a launch fails.
// Depends on: the desktop host binary (KESTRAWIN_BINARY), POSIX popen.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main() {
  constexpr int kLaunches = 10;
  constexpr double kTargetMs = 100;
  std::vector<double> ms;
  for (int i = 0; i < kLaunches; ++i) {
    const std::string command = std::string("'") + KESTRAWIN_BINARY + "' --headless --frames 1 --log info 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return 1;
    char line[1024];
    double first = -1;
    while (std::fgets(line, sizeof line, out))
      if (const char* at = std::strstr(line, "first frame drawn ")) std::sscanf(at, "first frame drawn %lf", &first);
    if (::pclose(out) != 0 || first < 0) {
      std::fprintf(stderr, "launch %d: no first frame reported\n", i + 1);
      return 1;
    }
    ms.push_back(first);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("first frame after start, %d headless launches: min %.1f / median %.1f / max %.1f ms (target <= %.0f ms): %s\n",
              kLaunches, ms.front(), ms[ms.size() / 2], ms.back(), kTargetMs, ms.back() <= kTargetMs ? "met" : "MISSED");
  return 0;
}
