// bench_hostile_server: the game's memory and store against a promotion server that
// misbehaves. Each run is the real host (`kestrawin --headless`) in a process of its own,
// playing 12 s (splash, then the main menu and its panel, each asking for the rules) on a
// fresh data folder whose promotion server is a loopback server of this program's own.
// Answers: well-behaved rules (the reference), a 200 answer that never ends, a 1 MB gzip
// answer that unpacks to 1 GB, a complete 300 MB answer, and well-behaved rules on a
// store an earlier game left holding a 300 MB rules text.
// Figures per answer: the run's peak resident size (the child's VmHWM, read every 20 ms
// while it runs; the figure the kernel keeps at exit also counts this program's pages
// from before the exec), the store file it leaves, and the next start on that folder
// (30 frames: wall time and peak).
// Targets: every peak within 64 MB of the reference's, the store at most 1 MB, the next
// start within 1 s of the reference's. The first start on the old 300 MB store reads the
// value once before dropping it, so its peak is printed without a target.
// The browser column: when the web edition is built (build-web/site) and its test tools are
// installed, tests/web/hostile.test.mjs runs the web edition in chromium against its own
// hostile server (over the bound, endless, gzip bomb, stall, oversized images, redirects)
// and each renderer peak is printed against its target there (within 150 MB of the same
// run with no server); without a web build the column says so and measures nothing.
// Prints each figure against its target; exits 1 when one is missed.
// Depends on: the kestrawin host (KESTRAWIN_HOST), services_test_support (the loopback
//        server), stage/user_default.h, SQLite, zlib, POSIX spawn, /proc; node and
//        tests/web (KESTRAWIN_SOURCE_DIR) for the browser column.
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "ads/promotion_settings.h"
#include "stage/user_default.h"
#include "support/loopback_http_server.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testsupport::Reply;

constexpr double kPeakRoomMb = 64, kStoreMaxMb = 1, kStartRoomSeconds = 1;
const std::string kRules = "a=on|b=on|c=3|d=5|e=1|f=a.b,c.d,e.f,g.h|g=|h=|i=";
const std::string kExitRules = "<ids>a.b,c.d,e.f,g.h</ids><img></img>";

struct Run {
  double seconds = 0, peakMb = 0;
  bool exited = false;
};

// The high-water mark of a running process's resident size, in MB; 0 once it is gone.
double peakMbOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return 0;
}

// Runs the host with `args` on `data`, its output dropped; waits for it.
Run host(const std::string& data, std::vector<std::string> args) {
  std::vector<std::string> all = {KESTRAWIN_HOST, "--headless", "--log", "error", "--assets", KESTRAWIN_ASSETS_DIR,
                                  "--data", data};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  auto started = std::chrono::steady_clock::now();
  pid_t pid = 0;
  Run run;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      run.peakMb = std::max(run.peakMb, peakMbOf(pid));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return run;
}

// `bytes` of 'a' in the gzip format, compressed a block at a time.
std::string gzipOfRepeats(size_t bytes) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
  std::string block(1 << 20, 'a'), packed;
  std::vector<char> out(1 << 16);
  for (size_t left = bytes;;) {
    size_t now = std::min(left, block.size());
    left -= now;
    stream.next_in = reinterpret_cast<Bytef*>(block.data());
    stream.avail_in = uInt(now);
    int flush = left ? Z_NO_FLUSH : Z_FINISH;
    do {
      stream.next_out = reinterpret_cast<Bytef*>(out.data());
      stream.avail_out = uInt(out.size());
      deflate(&stream, flush);
      packed.append(out.data(), out.size() - stream.avail_out);
    } while (stream.avail_out == 0);
    if (!left) break;
  }
  deflateEnd(&stream);
  return packed;
}

void pointStoreAt(const std::string& data, const std::string& base) {
  stage::UserDefault* store = stage::UserDefault::openAt(data + "UserDefault.sqlite");
  store->setStringForKey(promosettings::serverBaseAddress.name, base);
  stage::UserDefault::destroyInstance();
}

// Puts a text of `bytes` as "rulesMetaResponce" straight into the store file, as a game
// without the store's bound left it.
void storeOversizedRules(const std::string& data, size_t bytes) {
  sqlite3* db = nullptr;
  sqlite3_open((data + "UserDefault.sqlite").c_str(), &db);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv VALUES('rulesMetaResponce', ?1)", -1, &insert, nullptr);
  std::string text(bytes, 'r');
  sqlite3_bind_text(insert, 1, text.data(), int(text.size()), SQLITE_STATIC);
  sqlite3_step(insert);
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

double storeMb(const std::string& data) {
  double bytes = 0;
  for (const char* name : {"UserDefault.sqlite", "UserDefault.sqlite-wal"}) {
    std::error_code ignored;
    auto size = fs::file_size(data + name, ignored);
    if (!ignored) bytes += double(size);
  }
  return bytes / (1024 * 1024);
}

struct Case {
  const char* name;
  std::function<Reply(const std::string& path)> rules;  // the answer for either rules path
  size_t oversizedStored = 0;                           // a text already in the store
};

struct Figures {
  Run play, next;
  double storeMb = 0;
};

Figures measure(const Case& c, const fs::path& root) {
  std::string data = (root / c.name).string() + "/";
  fs::create_directories(data);
  testsupport::LoopbackHttpServer server([&](const std::string& path) {
    if (path == promosettings::kStartRulesPath || path == promosettings::kExitRulesPath) return c.rules(path);
    return Reply{404, ""};
  });
  pointStoreAt(data, server.base());
  if (c.oversizedStored) storeOversizedRules(data, c.oversizedStored);
  Figures f;
  f.play = host(data, {"--seconds", "12"});
  f.storeMb = storeMb(data);
  f.next = host(data, {"--frames", "30"});
  return f;
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

// The browser column: the web test's figures, one line a run ("name\tpeak\ttarget", MB;
// no target for the reference). False when a run was missed or the test failed.
bool browserColumn(const fs::path& root) {
  const fs::path source = KESTRAWIN_SOURCE_DIR, web = source / "tests" / "web";
  if (!fs::exists(source / "build-web" / "site" / "index.html") || !fs::exists(web / "node_modules" / "playwright-core")) {
    std::printf("browser column: no web build or browser test tools (make web web-test-deps); not measured\n");
    return true;
  }
  fs::create_directories(root);
  const fs::path figures = root / "browser-figures.tsv", log = root / "browser.log";
  std::string command = "cd '" + web.string() + "' && KESTRAWIN_HOSTILE_FIGURES='" + figures.string() +
                        "' node --test hostile.test.mjs >'" + log.string() + "' 2>&1";
  std::printf("in the browser (tests/web/hostile.test.mjs, chromium's renderer)...\n");
  std::fflush(stdout);
  bool passed = std::system(command.c_str()) == 0;
  std::ifstream in(figures);
  std::string name, peak, target;
  bool allMet = passed;
  while (std::getline(in, name, '\t') && std::getline(in, peak, '\t') && std::getline(in, target)) {
    if (target.empty()) {
      std::printf("%-32s %-16s %8s MB (the reference)\n", name.c_str(), "browser peak", peak.c_str());
      continue;
    }
    bool met = std::stod(peak) <= std::stod(target);
    allMet = allMet && met;
    std::printf("%-32s %-16s %8s MB (target <= %s): %s\n", name.c_str(), "browser peak", peak.c_str(), target.c_str(),
                verdict(met));
  }
  if (!passed) std::printf("browser column: hostile.test.mjs failed (its log: %s): MISSED\n", log.c_str());
  std::error_code ignored;
  if (passed) fs::remove_all(root, ignored);
  return allMet;
}

}  // namespace

int main() {
  fs::path root = fs::temp_directory_path() / ("kestrawin-hostile-" + std::to_string(getpid()));
  std::printf("building the answers...\n");
  std::fflush(stdout);
  const std::string bomb = gzipOfRepeats(size_t(1) << 30);
  const std::string huge(size_t(300) << 20, 'h');
  auto wellBehaved = [](const std::string& path) {
    return Reply{200, path == promosettings::kStartRulesPath ? kRules : kExitRules};
  };
  const Case cases[] = {
      {"well-behaved", wellBehaved},
      {"endless 200 answer", [](const std::string&) { return Reply{200, std::string(64 * 1024, 'x'), Reply::Mode::Endless}; }},
      {"1 MB gzip unpacking to 1 GB",
       [&](const std::string&) {
         Reply reply{200, bomb};
         reply.encoding = "gzip";
         return reply;
       }},
      {"complete 300 MB answer", [&](const std::string&) { return Reply{200, huge}; }},
      {"store holding 300 MB of rules", wellBehaved, size_t(300) << 20},
  };
  std::printf("gzip answer: %.2f MB on the wire\n", double(bomb.size()) / (1 << 20));
  std::vector<Figures> figures;
  for (const Case& c : cases) {
    figures.push_back(measure(c, root));
    const Figures& f = figures.back();
    std::printf("%-32s play: %.1f s, peak %.0f MB; store %.2f MB; next start %.2f s, peak %.0f MB%s\n", c.name,
                f.play.seconds, f.play.peakMb, f.storeMb, f.next.seconds, f.next.peakMb,
                f.play.exited && f.next.exited ? "" : " (a run did not end normally)");
    std::fflush(stdout);
  }
  fs::remove_all(root);

  const Figures& reference = figures[0];
  bool allMet = true;
  auto judge = [&](const char* name, const char* what, double value, double target, const char* unit) {
    bool met = value <= target;
    allMet = allMet && met;
    std::printf("%-32s %-16s %8.2f %s (target <= %.2f): %s\n", name, what, value, unit, target, verdict(met));
  };
  for (size_t i = 0; i < figures.size(); ++i) {
    const Figures& f = figures[i];
    const Case& c = cases[i];
    if (c.oversizedStored) {
      std::printf("%-32s %-16s %8.2f MB (the value read once, then dropped)\n", c.name, "first start peak", f.play.peakMb);
    } else {
      judge(c.name, "play peak", f.play.peakMb, reference.play.peakMb + kPeakRoomMb, "MB");
    }
    judge(c.name, "store", f.storeMb, kStoreMaxMb, "MB");
    judge(c.name, "next start", f.next.seconds, reference.next.seconds + kStartRoomSeconds, "s");
    judge(c.name, "next start peak", f.next.peakMb, reference.next.peakMb + kPeakRoomMb, "MB");
    allMet = allMet && f.play.exited && f.next.exited;
  }
  allMet = browserColumn(root) && allMet;
  return allMet ? 0 : 1;
}
