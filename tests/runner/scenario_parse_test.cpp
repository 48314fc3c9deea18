// scenario_parse_test.cpp: the scenario language — what each command line becomes, which
// lines are refused and how they are reported, leading `set` lines.
// Depends on: runner/scenario.h.
#include <gtest/gtest.h>

#include "runner/scenario.h"

using namespace kestrawin::scenario;

namespace {

// Parses one line behind a harmless `frames 0`, which makes the tested line number 2 and keeps a
// `set` from counting as a leading one, as those go to the presets instead of the steps. If the
// result is not exactly two steps, a default Step comes back, so the caller's comparisons fail
// rather than read past the end.
Step only(const std::string& line) {
  ParseResult r = parseScenario("frames 0\n" + line + "\n", "t.scn");
  EXPECT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors[0].text());
  return r.scenario.steps.size() == 2 ? r.scenario.steps[1] : Step{};
}

}  // namespace

// Each row lists all the compared fields, including those its command does not use, so a value
// that strays into the wrong field is caught too.
TEST(ScenarioParse, EachCommandBecomesItsStep) {
  struct Case {
    const char* line;
    Op op;
    bool negated;
    std::string name, target;
    double x, y, seconds;
    // One field serves several commands: frames for `frames`, steps for `drag`, moves for `rub`,
    // and the expected number for `expect photos` and `expect opacity`.
    int count;
  };
  // The rows with 3600 and 108000 are the largest values accepted; the refused neighbours, 3600.1
  // and 108001, are among the malformed lines further down. `drag` without STEPS gets 10. The '#'
  // inside a url stays part of the name, so it does not start a comment there.
  const Case cases[] = {
      {"wait 6.5", Op::Wait, false, "", "", 0, 0, 6.5, 0},
      {"frames 12", Op::Frames, false, "", "", 0, 0, 0, 12},
      {"wait 3600", Op::Wait, false, "", "", 0, 0, 3600, 0},
      {"frames 108000", Op::Frames, false, "", "", 0, 0, 0, 108000},
      {"tap girl/centreBone/faceBone/dirt", Op::Tap, false, "girl/centreBone/faceBone/dirt", "", 0, 0, 0, 0},
      {"tap-at 480 320.5", Op::TapAt, false, "", "", 480, 320.5, 0, 0},
      {"press sponge", Op::Press, false, "sponge", "", 0, 0, 0, 0},
      {"press-at -3 7", Op::PressAt, false, "", "", -3, 7, 0, 0},
      {"move dust", Op::Move, false, "dust", "", 0, 0, 0, 0},
      {"move-at 1 2", Op::MoveAt, false, "", "", 1, 2, 0, 0},
      {"release", Op::Release, false, "", "", 0, 0, 0, 0},
      {"drag cup tray", Op::Drag, false, "cup", "tray", 0, 0, 0, 10},
      {"drag cup tray 3", Op::Drag, false, "cup", "tray", 0, 0, 0, 3},
      {"rub sponge dust 40", Op::Rub, false, "sponge", "dust", 0, 0, 0, 40},
      {"back", Op::Back, false, "", "", 0, 0, 0, 0},
      {"ads empty", Op::Ads, false, "empty", "", 0, 0, 0, 0},
      {"ads silent", Op::Ads, false, "silent", "", 0, 0, 0, 0},
      {"gate on", Op::Gate, false, "on", "", 0, 0, 0, 0},
      {"guide on", Op::Guide, false, "on", "", 0, 0, 0, 0},
      {"photos off", Op::Photos, false, "off", "", 0, 0, 0, 0},
      {"expect photos 2", Op::ExpectPhotos, false, "", "", 0, 0, 0, 2},
      {"expect scene MainMenu", Op::ExpectScene, false, "MainMenu", "", 0, 0, 0, 0},
      {"expect visible hand", Op::ExpectVisible, false, "hand", "", 0, 0, 0, 0},
      {"expect hidden a/b", Op::ExpectHidden, false, "a/b", "", 0, 0, 0, 0},
      {"expect opacity dust 20", Op::ExpectOpacity, false, "dust", "", 0, 0, 0, 20},
      {"expect position hand 84 290", Op::ExpectPosition, false, "hand", "", 84, 290, 0, 0},
      {"expect sound sounds/completion.mp3", Op::ExpectSound, false, "sounds/completion.mp3", "", 0, 0, 0, 0},
      {"expect no sound sounds/a.mp3", Op::ExpectSound, true, "sounds/a.mp3", "", 0, 0, 0, 0},
      {"expect music sounds/bg.mp3", Op::ExpectMusic, false, "sounds/bg.mp3", "", 0, 0, 0, 0},
      {"expect no music sounds/bg.mp3", Op::ExpectMusic, true, "sounds/bg.mp3", "", 0, 0, 0, 0},
      {"expect message requestAdMobInterstitial", Op::ExpectMessage, false, "requestAdMobInterstitial", "", 0, 0, 0, 0},
      {"expect no message loadAdMobInterstitial", Op::ExpectMessage, true, "loadAdMobInterstitial", "", 0, 0, 0, 0},
      {"expect url market://details?id=a.b#c", Op::ExpectUrl, false, "market://details?id=a.b#c", "", 0, 0, 0, 0},
      {"expect no url market://x", Op::ExpectUrl, true, "market://x", "", 0, 0, 0, 0},
      {"expect image girl/body dressup/item_0/3/0.png", Op::ExpectImage, false, "girl/body", "dressup/item_0/3/0.png", 0, 0, 0, 0},
      {"screenshot shots/end.png", Op::Screenshot, false, "shots/end.png", "", 0, 0, 0, 0},
      {"expect answered", Op::ExpectAnswered, false, "", "", 0, 0, 0, 0},
      {"expect not answered", Op::ExpectAnswered, true, "", "", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Step s = only(c.line);
    EXPECT_EQ(s.op, c.op);
    EXPECT_EQ(s.negated, c.negated);
    EXPECT_EQ(s.name, c.name);
    EXPECT_EQ(s.target, c.target);
    EXPECT_DOUBLE_EQ(s.x, c.x);
    EXPECT_DOUBLE_EQ(s.y, c.y);
    EXPECT_DOUBLE_EQ(s.seconds, c.seconds);
    EXPECT_EQ(s.count, c.count);
    // The tested line comes after the `frames 0` that only() puts first, and lines are counted
    // from 1.
    EXPECT_EQ(s.line, 2);
  }
}

// A size left out is stored as 0 by 0. That cannot be confused with a written size, since `0x640`
// is refused as malformed.
TEST(ScenarioParse, ExpectFileTakesAnOptionalPixelSize) {
  struct Case {
    const char* line;
    std::string name;
    int width, height;
  };
  // Double quotes let a name hold a space: "a b/c.png" arrives as one name without its quotes, and
  // the size after it is still read.
  const Case cases[] = {
      {"expect file GalleryImageName.png", "GalleryImageName.png", 0, 0},
      {"expect file GalleryImageName.png 960x640", "GalleryImageName.png", 960, 640},
      {"expect file \"a b/c.png\" 1x2", "a b/c.png", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Step s = only(c.line);
    EXPECT_EQ(s.op, Op::ExpectFile);
    EXPECT_EQ(s.name, c.name);
    EXPECT_EQ(s.width, c.width);
    EXPECT_EQ(s.height, c.height);
  }
}

// Quotes decide between text and the other types: 42 in quotes stays text with its integer left at
// 0, while a bare 7 becomes an integer. A bare word other than true or false is an error, tested
// with the malformed lines.
TEST(ScenarioParse, SettingValuesTakeTheirTypeFromHowTheyAreWritten) {
  struct Case {
    const char* line;
    SettingValue::Type type;
    bool boolean;
    int integer;
    std::string text;
  };
  const Case cases[] = {
      {"set soundState true", SettingValue::Type::Bool, true, 0, ""},
      {"set soundState false", SettingValue::Type::Bool, false, 0, ""},
      {"set HandPointerPosition 7", SettingValue::Type::Integer, false, 7, ""},
      {"set bannerHeight -12", SettingValue::Type::Integer, false, -12, ""},
      {R"(set storeId "net.quillfen.app")", SettingValue::Type::Text, false, 0, "net.quillfen.app"},
      {R"(expect setting name "two words")", SettingValue::Type::Text, false, 0, "two words"},
      {R"(set quote "say \"hi\" \\ bye")", SettingValue::Type::Text, false, 0, R"(say "hi" \ bye)"},
      {R"(set empty "")", SettingValue::Type::Text, false, 0, ""},
      {R"(set digits "42")", SettingValue::Type::Text, false, 0, "42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Step s = only(c.line);
    // All the value's fields are compared, so those that do not belong to the type must keep their
    // defaults: false, 0 and empty.
    EXPECT_EQ(s.value.type, c.type);
    EXPECT_EQ(s.value.boolean, c.boolean);
    EXPECT_EQ(s.value.integer, c.integer);
    EXPECT_EQ(s.value.text, c.text);
  }
}

// The JSON is kept as written, with its own quotes and inner spaces, because splitting it into
// words would break it. The spaces before and after it are dropped.
TEST(ScenarioParse, HostTakesTheRestOfTheLineAsJson) {
  Step s = only(R"(host   {"calling_method_name": "bannerHeight", "calling_method_params": {"h": "a b"}}  )");
  EXPECT_EQ(s.op, Op::Host);
  EXPECT_EQ(s.json, R"({"calling_method_name": "bannerHeight", "calling_method_params": {"h": "a b"}})");
}

// The first line that is neither a `set`, a comment nor blank ends the presets. Here a and b are
// presets, `wait 1` is the first step, and `set c 2` after it is an ordinary step that runs in its
// turn.
TEST(ScenarioParse, LeadingSetLinesAreWrittenBeforeTheGameStarts) {
  ParseResult r = parseScenario("# settings first\n\nset a 1\nset b true\nwait 1\nset c 2\n", "t.scn");
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.scenario.presets.size(), 2u);
  EXPECT_EQ(r.scenario.presets[0].name, "a");
  EXPECT_EQ(r.scenario.presets[1].name, "b");
  ASSERT_EQ(r.scenario.steps.size(), 2u);
  EXPECT_EQ(r.scenario.steps[1].op, Op::Set);
  EXPECT_EQ(r.scenario.steps[1].line, 6);
}

TEST(ScenarioParse, CommentsBlankLinesAndWindowsLineEndsAreIgnored) {
  ParseResult r = parseScenario("  # a comment\r\n\r\n\t\r\nframes 2\r\n   # indented comment\nwait 1", "t.scn");
  ASSERT_TRUE(r.ok()) << r.errors[0].text();
  ASSERT_EQ(r.scenario.steps.size(), 2u);
  EXPECT_EQ(r.scenario.steps[0].line, 4);
  EXPECT_EQ(r.scenario.steps[1].line, 6);
}

// Every row is one bad line, reported once, with the usage or the offending value in the message.
TEST(ScenarioParse, MalformedLinesAreReportedWithFileAndLine) {
  struct Case {
    const char* line;
    const char* message;
  };
  // Numbers fail in two ways. 1e300 is a valid double and so is told the limit, while 1e400
  // overflows a double and is reported as no number at all; likewise 108001 is over the limit, but
  // 99999999999 does not fit a 32-bit int and is not taken as a whole number. A screenshot path
  // with '..' is refused wherever the '..' stands, even in `a/..`, which would not leave the
  // folder.
  const Case cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"expect colour red", "unknown command 'expect colour'"},
      {"expect", "unknown command 'expect'"},
      {"expect no scene MainMenu", "'expect scene' has no 'no' form"},
      {"expect no answered", "'expect answered' has no 'no' form: write 'expect not answered'"},
      {"expect not sound a.mp3", "'expect sound' has no 'not' form: write 'expect no sound'"},
      {"expect not scene MainMenu", "'expect scene' has no 'not' form"},
      {"expect answered tap", "expected: expect answered"},
      {"\"tap\" x", "unknown command 'tap'"},
      {"wait", "expected: wait SECONDS"},
      {"wait soon", "SECONDS must be a number of seconds, 0 or more: 'soon'"},
      {"wait -1", "SECONDS must be a number of seconds, 0 or more: '-1'"},
      {"wait 3600.1", "SECONDS must be at most 3600: '3600.1'"},
      {"wait 100000000", "SECONDS must be at most 3600: '100000000'"},
      {"wait 1e300", "SECONDS must be at most 3600: '1e300'"},
      {"wait 1e400", "SECONDS must be a number of seconds, 0 or more: '1e400'"},
      {"frames 1.5", "N must be a whole number of frames, 0 or more: '1.5'"},
      {"frames 108001", "N must be at most 108000 frames: '108001'"},
      {"frames 99999999999", "N must be a whole number of frames, 0 or more: '99999999999'"},
      {"tap", "expected: tap NAME"},
      {"tap a b", "expected: tap NAME"},
      {"tap-at 1", "expected: tap-at X Y"},
      {"tap-at 1 y", "X and Y must be numbers (design points)"},
      {"release now", "expected: release"},
      {"drag a", "expected: drag NAME TARGET [STEPS]"},
      {"drag a b 0", "STEPS must be a whole number, 1 or more: '0'"},
      {"drag a b 10001", "STEPS must be at most 10000: '10001'"},
      {"rub a b", "expected: rub NAME TARGET MOVES"},
      {"rub a b 2000000000", "MOVES must be at most 10000: '2000000000'"},
      {"host", "expected: host JSON"},
      {"ads", "expected: ads empty|silent"},
      {"ads loud", "expected: ads empty|silent"},
      {"gate yes", "expected: gate on|off"},
      {"photos", "expected: photos on|off"},
      {"expect photos -1", "N must be a whole number of photos, 0 or more: '-1'"},
      {"host {\"a\": }", "host JSON does not parse"},
      {"host [1, 2]", "host JSON must be an object"},
      {"set key", "expected: set KEY VALUE"},
      {"set key maybe", "VALUE must be true, false, an integer or text in double quotes: 'maybe'"},
      {"set key \"open", "unterminated quoted text"},
      {"expect opacity dust 256", "opacity must be a whole number from 0 to 255: '256'"},
      {"expect position hand 1", "expected: expect position NAME X Y"},
      {"screenshot", "expected: screenshot FILE"},
      {"screenshot /tmp/end.png", "FILE must be relative to the shots folder, not an absolute path: '/tmp/end.png'"},
      {"screenshot ../end.png", "FILE must stay inside the shots folder, without '..': '../end.png'"},
      {"screenshot a/../../end.png", "FILE must stay inside the shots folder, without '..': 'a/../../end.png'"},
      {"screenshot a/..", "FILE must stay inside the shots folder, without '..': 'a/..'"},
      {"expect image girl", "expected: expect image NAME FILE"},
      {"expect no image girl a.png", "'expect image' has no 'no' form"},
      {"expect file", "expected: expect file NAME [WxH]"},
      {"expect file a.png 960x640 x", "expected: expect file NAME [WxH]"},
      {"expect file a.png 960", "WxH must be a size in pixels such as 960x640: '960'"},
      {"expect file a.png 0x640", "WxH must be a size in pixels such as 960x640: '0x640'"},
      {"expect file a.png 960x+640", "WxH must be a size in pixels such as 960x640: '960x+640'"},
      {"expect file a.png x640", "WxH must be a size in pixels such as 960x640: 'x640'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ParseResult r = parseScenario(std::string("frames 1\n") + c.line + "\n", "dir/t.scn");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].line, 2);
    // rfind from position 0 tests for a prefix, so a message may go on with more detail after the
    // text in the table. The file name is shown as it was passed in, folder included.
    EXPECT_EQ(r.errors[0].text().rfind(std::string("dir/t.scn:2: ") + c.message, 0), 0u) << r.errors[0].text();
  }
}

TEST(ScenarioParse, EveryBadLineIsReportedNotOnlyTheFirst) {
  ParseResult r = parseScenario("frames 1\nhop\nwait 1\nframes x\ntap\n", "t.scn");
  ASSERT_EQ(r.errors.size(), 3u);
  EXPECT_EQ(r.errors[0].line, 2);
  EXPECT_EQ(r.errors[1].line, 4);
  EXPECT_EQ(r.errors[2].line, 5);
}

// Presets alone are not enough, as they only set values before the start. The error concerns the
// whole file, so its text has no line number after the name.
TEST(ScenarioParse, AFileThatRunsNothingIsRefused) {
  for (const char* text : {"", "\n\n", "# only a comment\n", "set a 1\nset b true\n"}) {
    SCOPED_TRACE(text);
    ParseResult r = parseScenario(text, "t.scn");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].text().rfind("t.scn: no steps: ", 0), 0u) << r.errors[0].text();
  }
  // A step that runs no frames still counts as a step, which is what only() relies on.
  EXPECT_TRUE(parseScenario("set a 1\nframes 0\n", "t.scn").ok());
}
