// desktop_host_test.cpp: the desktop host as a newcomer meets it — the command line with
// its bounds and help (and the README saying the same), the asset package recognised by
// its marker, a --data that names a file refused at start, the answers of the host with
// no ads, the log lines a run writes, where screenshots go, and the files the docs point at.
// Depends on: host_options.h, ad_host.h, runner/scenario_runner.h, demo_app.h, stage/log.h,
//        the kestrawin host binary (KESTRAWIN_HOST), POSIX popen.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>

#include "ad_host.h"
#include "demo_app.h"
#include "host_options.h"
#include "runner/scenario_runner.h"
#include "stage/log.h"

using namespace kestrawin;
namespace fs = std::filesystem;

namespace {

// A file that can't be opened gives an empty string, not an error. The tests that search the text
// then fail on the words they miss, and the docs test counts its matches for the same reason.
std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The process id in the name keeps test runs going on at the same time apart, and clearing the
// folder first drops what an earlier process with the same id left behind. Within one process each
// caller needs a name of its own, since a second call with the same name empties the first one's
// folder. The caller removes the folder when done.
fs::path scratch(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("kestrawin-host-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Runs a scenario text against the demo application inside this process and returns the runner's
// exit code. The assets folder is set here, over whatever the caller's options held. Standard
// output is dropped; the error text goes to err when one is given, so a test can show it beside a
// wrong exit code.
int runDemo(const std::string& text, scenario::RunnerOptions options, std::string* err = nullptr) {
  options.assetsDir = KESTRAWIN_ASSETS_DIR;
  scenario::ParseResult parsed = scenario::parseScenario(text, "demo.scn");
  // A failed parse is recorded but does not stop the run, because ASSERT_TRUE can't be used in a
  // function that returns a value.
  EXPECT_TRUE(parsed.ok());
  std::ostringstream out, errors;
  int code = scenario::runScenario(parsed.scenario, options, makeDemoApplication, out, errors);
  if (err) *err = errors.str();
  return code;
}

}  // namespace

TEST(HostOptions, CommandLineIsRead) {
  // Options that go together are read from one command line. --script is tried on its own further
  // down, since it is refused beside --frames or --seconds, and --shots is tried with it because
  // it needs it.
  auto ok = parseHostOptions({"--size", "1920x1080", "--headless", "--frames", "30", "--assets", "a", "--data", "d",
                              "--seconds", "2.5", "--log", "warn", "--ads", "silent"});
  ASSERT_EQ(ok.error, "");
  EXPECT_EQ(ok.options.width, 1920);
  EXPECT_EQ(ok.options.height, 1080);
  EXPECT_TRUE(ok.options.headless);
  EXPECT_EQ(ok.options.frames, 30);
  EXPECT_EQ(ok.options.seconds, 2.5);
  EXPECT_EQ(ok.options.assetsDir, "a");
  EXPECT_EQ(parseHostOptions({"--script", "s.scn"}).options.script, "s.scn");
  EXPECT_EQ(ok.options.dataDir, "d");
  EXPECT_EQ(parseHostOptions({"--script", "s.scn", "--shots", "o"}).options.shotsDir, "o");
  EXPECT_EQ(ok.options.log, stage::LogLevel::Warn);
  EXPECT_EQ(ok.options.ads, AdAnswers::Silent);
  // The gate is an optional, and an empty optional is not equal to false, so this tells an
  // explicit "off" from an option left out. The same holds for the guide.
  EXPECT_EQ(parseHostOptions({"--gate", "off"}).options.gate, false);
  EXPECT_EQ(parseHostOptions({"--gate", "on"}).options.gate, true);
  EXPECT_EQ(parseHostOptions({"--guide", "off"}).options.guide, false);
  EXPECT_EQ(parseHostOptions({"--guide", "on"}).options.guide, true);
  EXPECT_EQ(parseHostOptions({"--photos", "/tmp/p"}).options.photosDir, "/tmp/p");
  // "off" gives a value that is set but empty; left out, there is no value at all, as the
  // has_value check further down requires.
  EXPECT_EQ(parseHostOptions({"--photos", "off"}).options.photosDir, "");
  EXPECT_EQ(parseHostOptions({"--maker-page", "https://maker.example/"}).options.makerPage, "https://maker.example/");

  // Left out, the log level and the ad answers are decided by what runs (a window or a scenario).
  auto none = parseHostOptions({});
  EXPECT_EQ(none.error, "");
  EXPECT_FALSE(none.options.log.has_value());
  EXPECT_FALSE(none.options.ads.has_value());
  EXPECT_FALSE(none.options.gate.has_value());
  EXPECT_FALSE(none.options.guide.has_value());
  EXPECT_FALSE(none.options.photosDir.has_value());
  // Both limits are inclusive. The refusals one pixel past them, 319x200, 320x199 and 7681x4320,
  // are in the bad values table.
  EXPECT_EQ(parseHostOptions({"--size", "320x200"}).error, "") << "the smallest size";
  EXPECT_EQ(parseHostOptions({"--size", "7680x4320"}).error, "") << "the largest size";
}

// Every option read from the command line, as one line of text.
static std::string described(const HostOptions& o) {
  // Unset optionals print as -1 or "-", so gate=0 (off) and gate=-1 (left out) stay different. For
  // frames and seconds -1 can't be a real value, as both must be above 0. A new option has to be
  // added here too, or the comparison of the two spellings won't notice it.
  std::ostringstream text;
  text << o.width << "x" << o.height << " assets=" << o.assetsDir << " headless=" << o.headless
       << " frames=" << o.frames.value_or(-1) << " seconds=" << o.seconds.value_or(-1) << " script=" << o.script
       << " data=" << o.dataDir << " shots=" << o.shotsDir << " log=" << (o.log ? int(*o.log) : -1)
       << " ads=" << (o.ads ? adAnswersName(*o.ads) : "-") << " gate=" << (o.gate ? int(*o.gate) : -1)
       << " guide=" << (o.guide ? int(*o.guide) : -1)
       << " photos=" << o.photosDir.value_or("-") << " maker=" << o.makerPage << " help=" << o.help;
  return text.str();
}

TEST(HostOptions, EveryOptionTakesItsValueAfterAnEqualsSignToo) {
  // Two values hold an equals sign themselves, so only the first one may split the argument:
  // "--script=a=b.scn" has to give the script "a=b.scn", and the address must keep its "?a=b".
  const std::vector<std::vector<std::string>> spaced = {
      {"--size", "1920x1080"}, {"--frames", "30"},   {"--seconds", "2.5"},   {"--assets", "a"},
      {"--data", "d"},         {"--log", "warn"},    {"--ads", "silent"},    {"--gate", "off"},
      {"--guide", "on"},       {"--photos", "/tmp/p"},  {"--photos", "off"},  {"--script", "s.scn"},  {"--script", "a=b.scn"},
      {"--maker-page", "https://m.example/?a=b"},
  };
  for (const std::vector<std::string>& args : spaced) {
    SCOPED_TRACE(args[0] + "=" + args[1]);
    ParsedOptions joined = parseHostOptions({args[0] + "=" + args[1]});
    ASSERT_EQ(joined.error, "");
    // Comparing whole descriptions also shows that the joined form changes no other option.
    EXPECT_EQ(described(joined.options), described(parseHostOptions(args).options));
  }
  // --shots is refused without --script, so it can't be a row of the table, which passes one
  // option at a time.
  ParsedOptions both = parseHostOptions({"--script=s.scn", "--shots=o"});
  EXPECT_EQ(both.error, "");
  EXPECT_EQ(both.options.shotsDir, "o");
}

// Messages are compared whole, so a change of wording or of a limit in the parser must be made
// here as well.
TEST(HostOptions, BadValuesAreRefusedWithWhatIsAllowed) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // A value that can't be read gets the message about its form, one that reads but lies outside
  // the limits gets the range. So -5x10 is out of range, while 99999999999x10, too big for a
  // 32-bit int, is reported as malformed. "1e9" is no whole number of frames, yet "1e7" is a
  // number of seconds and only too large. The frame limit is 30 x 86400 = 2592000.
  const Case cases[] = {
      {{"--size", "1920"}, "--size takes WIDTHxHEIGHT in pixels, e.g. 1920x1080: '1920'"},
      {{"--size", "-5x10"}, "--size -5x10 is out of range: from 320x200 to 7680x4320 pixels"},
      {{"--size", "319x200"}, "--size 319x200 is out of range: from 320x200 to 7680x4320 pixels"},
      {{"--size", "320x199"}, "--size 320x199 is out of range: from 320x200 to 7680x4320 pixels"},
      {{"--size", "7681x4320"}, "--size 7681x4320 is out of range: from 320x200 to 7680x4320 pixels"},
      {{"--size", "99999999999x10"}, "--size takes WIDTHxHEIGHT in pixels, e.g. 1920x1080: '99999999999x10'"},
      {{"--size"}, "--size needs a value"},
      {{"--frames", "-1"}, "--frames -1 is out of range: from 1 to 2592000 (one day at 30 frames a second)"},
      {{"--frames", "0"}, "--frames 0 is out of range: from 1 to 2592000 (one day at 30 frames a second)"},
      {{"--frames", "2592001"}, "--frames 2592001 is out of range: from 1 to 2592000 (one day at 30 frames a second)"},
      {{"--frames", "1e9"}, "--frames takes a whole number of frames: '1e9'"},
      {{"--seconds", "x"}, "--seconds takes a number of seconds, e.g. 2.5: 'x'"},
      {{"--seconds", "inf"}, "--seconds takes a number of seconds, e.g. 2.5: 'inf'"},
      {{"--seconds", "-3"}, "--seconds -3 is out of range: more than 0, up to 86400 (one day)"},
      {{"--seconds", "1e7"}, "--seconds 1e7 is out of range: more than 0, up to 86400 (one day)"},
      {{"--log", "verbose"}, "--log takes debug, info, warn or error: 'verbose'"},
      {{"--ads", "real"}, "--ads takes empty or silent: 'real'"},
      {{"--gate", "yes"}, "--gate takes on or off: 'yes'"},
      {{"--gate"}, "--gate needs a value"},
      {{"--guide", "yes"}, "--guide takes on or off: 'yes'"},
      {{"--photos", ""}, "--photos takes a folder, or off"},
      {{"--maker-page", "market://search?q=pub:Quillfen"},
       "--maker-page takes an http:// or https:// address: 'market://search?q=pub:Quillfen'"},
      {{"--maker-page", "https://"}, "--maker-page takes an http:// or https:// address: 'https://'"},
      {{"--maker-page", "javascript:alert(1)"}, "--maker-page takes an http:// or https:// address: 'javascript:alert(1)'"},
      {{"--fullscreen"}, "unknown option '--fullscreen'"},
      {{"--script", "a.scn", "--frames", "9"}, "--frames and --seconds limit playing; a scenario runs as long as its steps say"},
      {{"--size=1920"}, "--size takes WIDTHxHEIGHT in pixels, e.g. 1920x1080: '1920'"},
      {{"--size="}, "--size takes WIDTHxHEIGHT in pixels, e.g. 1920x1080: ''"},
      {{"--photos="}, "--photos takes a folder, or off"},
      {{"--headless=yes"}, "--headless takes no value: '--headless=yes'"},
      {{"--help=1"}, "--help takes no value: '--help=1'"},
      {{"--fullscreen=1"}, "unknown option '--fullscreen'"},
      {{"--shots", "o"}, "--shots says where a scenario's screenshots go; it needs --script FILE"},
  };
  for (const Case& c : cases) {
    // Some rows have a single argument, such as "--size" with its value missing, so the second is
    // shown only when there is one.
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    EXPECT_EQ(parseHostOptions(c.args).error, c.error);
  }
}

TEST(HostOptions, HelpGivesEveryOptionItsDefaultTheKeysAndHowToQuit) {
  std::string help = hostHelp();
  // Each option's entry: from its line to the next option's.
  for (const char* option : {"--size", "--assets", "--data", "--headless", "--frames", "--seconds", "--shots", "--log",
                             "--ads", "--gate", "--photos", "--maker-page", "--script", "--help"}) {
    SCOPED_TRACE(option);
    // The line break and two spaces find the option where its entry starts, not where another
    // entry mentions it, and the space after it keeps a longer name from matching. The next line
    // tries a comma for an entry that goes on with another spelling.
    size_t at = help.find(std::string("\n  ") + option + " ");
    if (at == std::string::npos) at = help.find(std::string("\n  ") + option + ",");
    ASSERT_NE(at, std::string::npos);
    // The match starts at the line break, so at + 3 is the first dash of the option. The entry
    // ends before the next line that starts with an option. For the last one find gives npos, the
    // length stays huge, and substr stops at the end of the text.
    std::string entry = help.substr(at + 3, help.find("\n  --", at + 3) - at - 3);
    // --script and --help must not mention a default at all; the check works in both directions.
    bool hasDefault = std::string(option) != "--script" && std::string(option) != "--help";
    EXPECT_EQ(entry.find("default") != std::string::npos, hasDefault) << entry;
  }
  for (const char* words : {"Escape or Backspace is the back key", "Closing the window or Ctrl+C quits"})
    EXPECT_NE(help.find(words), std::string::npos) << words;
  EXPECT_NE(help.find(scenario::defaultShotsDir()), std::string::npos) << "the shots default is the real folder";

  // The README tells the same in its two lines about the host.
  std::string readme = readFile(fs::path(KESTRAWIN_DOCS_DIR).parent_path() / "README.md");
  EXPECT_NE(readme.find("kestrawin --help"), std::string::npos);
  EXPECT_NE(readme.find("Escape or Backspace is the back key"), std::string::npos);
  EXPECT_NE(readme.find("closing the window or Ctrl+C quits"), std::string::npos);
}

TEST(AssetsFolder, OnlyAFolderWithThePackageMarkerIsTaken) {
  fs::path root = scratch("assets");
  fs::create_directories(root / "package");
  // The stream is a temporary, closed at the end of this statement, so the marker is on disk
  // before the folder is searched.
  std::ofstream(root / "package" / kPackageMarker) << "Kestrawin asset package\n";
  fs::create_directories(root / "photos");

  AssetsFound package = findAssetsDir((root / "package").string(), "");
  EXPECT_EQ(package.dir, (root / "package").string());
  EXPECT_EQ(package.error, "");

  AssetsFound other = findAssetsDir((root / "photos").string(), "");
  EXPECT_EQ(other.dir, "");
  EXPECT_EQ(other.error, (root / "photos").string() +
                             " is not an asset package (it holds no kestrawin-package.txt); --assets takes the game's "
                             "assets folder");

  AssetsFound missing = findAssetsDir((root / "nothing").string(), "");
  EXPECT_EQ(missing.dir, "");
  EXPECT_EQ(missing.error, "no folder " + (root / "nothing").string() + " for --assets");

  // Given nothing, the source tree's package is found, and it carries the marker.
  AssetsFound found = findAssetsDir("", "");
  // The expected path is normalised because path equality compares the components as written:
  // "a/../b" and "b" would differ.
  EXPECT_EQ(fs::path(found.dir), fs::path(KESTRAWIN_ASSETS_DIR).lexically_normal());
  EXPECT_TRUE(fs::is_regular_file(fs::path(found.dir) / kPackageMarker));
  fs::remove_all(root);
}

TEST(DataFolder, AFileWhereTheWritableFolderShouldBeIsRefused) {
  fs::path root = scratch("data");
  std::ofstream(root / "notes.txt") << "a file";
  fs::create_directories(root / "data");
  const std::string file = (root / "notes.txt").string();
  struct Case {
    std::string requested, error;
  };
  // An empty request and a folder still to be made, even several levels deep, are accepted. A file
  // is refused with the path as typed, trailing slash included. For a path below a file the
  // message names the file that blocks the way as well as the path asked for.
  for (const Case& c : std::vector<Case>{
           {"", ""},
           {(root / "data").string(), ""},
           {(root / "data/new/deeper").string(), ""},
           {file, "--data takes the writable folder; " + file + " is a file"},
           {file + "/", "--data takes the writable folder; " + file + "/ is a file"},
           {file + "/sub", "--data takes the writable folder; " + file + " is a file (on the way to " + file + "/sub)"},
       }) {
    SCOPED_TRACE(c.requested);
    EXPECT_EQ(dataDirError(c.requested), c.error);
  }
  fs::remove_all(root);
}

#ifdef KESTRAWIN_HOST
// The host says so in one line and exits 2 before playing or running a scenario.
TEST(DataFolder, TheHostRefusesAFileAtStartInOneLine) {
  fs::path root = scratch("data-host");
  const std::string file = (root / "notes.txt").string();
  std::ofstream(file) << "a file";
  std::ofstream(root / "one.scn") << "frames 1\n";
  // One run would play and the other would run a scenario. Both are short, so a host that fails to
  // refuse still ends and the test can't hang on it.
  for (const std::string& run : {std::string("--headless --frames 2"), "--script " + (root / "one.scn").string()}) {
    SCOPED_TRACE(run);
    // popen hands back standard output only, so the error stream is joined to it to be read.
    std::string command = std::string(KESTRAWIN_HOST) + " " + run + " --data " + file + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    // Reads until the host closes its end of the pipe, since one fread may return only part of the
    // output.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    // pclose waits for the command and returns a wait status, not the exit code, hence the macros
    // on the next line.
    int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    // Equality, not a search, is what proves that this one line is all the host prints.
    EXPECT_EQ(output, "kestrawin: --data takes the writable folder; " + file + " is a file\n");
  }
  EXPECT_EQ(readFile(file), "a file");
  fs::remove_all(root);
}
#endif

TEST(AdHost, TheEmptyHostClosesTheInterstitialAndHasNoBannerTheSilentOneNeverAnswers) {
  struct Case {
    AdAnswers answers;
    const char* message;
    const char* answer;
  };
  // An empty answer means that the host sends nothing back. The silent host is asked just the two
  // messages the empty one answers, where the two differ.
  const Case cases[] = {
      {AdAnswers::Empty, "loadAdMobInterstitial", R"({"calling_method_name":"onCloseReturn"})"},
      {AdAnswers::Empty, "loadAdMobBanner", R"({"calling_method_name":"returnFromBanner"})"},
      {AdAnswers::Empty, "requestAdMobInterstitial", ""},
      {AdAnswers::Empty, "hideAd", ""},
      {AdAnswers::Empty, "showAd", ""},
      {AdAnswers::Silent, "loadAdMobInterstitial", ""},
      {AdAnswers::Silent, "loadAdMobBanner", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(adAnswersName(c.answers)) + " " + c.message);
    EXPECT_EQ(adAnswerTo(c.answers, c.message), c.answer);
  }
}

TEST(HostLog, AScreenTakingOverIsOneInfoLineAndMessagesToTheHostAreDebug) {
  std::mutex mutex;
  std::vector<std::pair<stage::LogLevel, std::string>> lines;
  // The sink takes a lock because log lines may come from more than one thread, and it keeps only
  // those tagged "host".
  stage::setLogSink([&](stage::LogLevel level, const std::string& tag, const std::string& message) {
    std::lock_guard lock(mutex);
    if (tag == "host") lines.emplace_back(level, message);
  });
  std::string err;
  int code = runDemo("frames 1\nwait 1.2\ndrag star table/box\nwait 1\nback\nwait 1\nback\nwait 1\n", {}, &err);
  // The sink refers to local variables, so it has to be replaced before they go out of scope, and
  // before the lines are read below without the lock.
  stage::setLogSink({});
  EXPECT_EQ(code, scenario::kPassed) << err;

  std::vector<std::string> screens;
  bool messageLogged = false;
  for (const auto& [level, message] : lines) {
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    if (message.rfind("screen: ", 0) == 0) {
      EXPECT_EQ(level, stage::LogLevel::Info) << message;
      screens.push_back(message);
    }
    if (message.find("message to the host") != std::string::npos) {
      messageLogged = true;
      EXPECT_EQ(level, stage::LogLevel::Debug) << message;
    }
  }
  // The whole list is compared, so a screen logged twice or out of order fails too. The drag leads
  // to the second screen and the first back returns from it; the second back must add no line.
  EXPECT_EQ(screens, (std::vector<std::string>{"screen: DemoLayer", "screen: DemoOtherLayer", "screen: DemoLayer"}));
  // Without this the level check in the loop would pass when no such message was logged at all.
  EXPECT_TRUE(messageLogged);
}

TEST(Screenshots, WithoutShotsTheyGoUnderTheBuildTreeNeverIntoTheCurrentFolder) {
  fs::path cwd = scratch("cwd");
  // The current folder belongs to the whole process, so it is put back right after the run, before
  // any check, for the tests that follow.
  fs::path before = fs::current_path();
  fs::current_path(cwd);
  // The default folder is shared with other runs, so the process id keeps this picture's name
  // apart, and only this one file is removed at the end.
  std::string name = "default-folder-" + std::to_string(::getpid()) + ".png";
  std::string err;
  int code = runDemo("frames 1\nscreenshot " + name + "\n", {}, &err);
  fs::current_path(before);

  EXPECT_EQ(code, scenario::kPassed) << err;
  EXPECT_TRUE(fs::is_empty(cwd));
  fs::path shot = fs::path(scenario::defaultShotsDir()) / name;
  EXPECT_TRUE(fs::is_regular_file(shot)) << shot;
  EXPECT_EQ(fs::path(scenario::defaultShotsDir()).parent_path(), fs::path(KESTRAWIN_BUILD_DIR));
  fs::remove(shot);
  fs::remove_all(cwd);
}

TEST(Docs, EveryScenarioAndCommandTheyNameExists) {
  fs::path source = fs::path(KESTRAWIN_DOCS_DIR).parent_path();
  // The first group is the whole path and the second its extension. Names with a hyphen or a
  // further dot don't match and so go unchecked.
  std::regex named(R"((tests/[A-Za-z0-9_/]+\.(scn|cpp)))");
  int seen = 0;
  for (fs::path doc : {source / "README.md", source / "docs" / "scenarios.md"}) {
    std::string text = readFile(doc);
    // The iterators point into text and named, so both must outlive the loop; a temporary string
    // here would leave them dangling.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), named); it != std::sregex_iterator(); ++it, ++seen) {
      SCOPED_TRACE(doc.filename().string());
      EXPECT_TRUE(fs::is_regular_file(source / (*it)[1].str())) << (*it)[1].str();
    }
  }
  // A document that is missing or names no test file yields no matches, and the loop would then
  // pass having checked nothing.
  EXPECT_GT(seen, 0) << "the docs show how to run a scenario";
}
