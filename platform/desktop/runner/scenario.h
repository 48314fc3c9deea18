// scenario.h: the scenario language as data, and its parser.
// Holds: SettingValue (a stored setting's typed value), Op and Step (one command of a
//        scenario with its line number and arguments), Scenario (the `set` lines that come
//        before any other command, then the steps) and parseScenario, which reports every
//        unknown command and malformed line with file and line before anything runs.
// Depends on: the standard library only (jansson to check `host` JSON, in the .cpp).
#pragma once
#include <string>
#include <vector>

namespace kestrawin::scenario {

struct SettingValue {
  enum class Type { Bool, Integer, Text } type = Type::Text;
  bool boolean = false;
  int integer = 0;
  std::string text;
  // As a scenario writes it: true, 42, "text".
  std::string describe() const;
  bool operator==(const SettingValue&) const = default;
};

enum class Op {
  Wait, Frames,                                  // advance the virtual clock
  Tap, TapAt, Press, PressAt, Move, MoveAt, Release, Drag, Rub,  // one touch
  Back, Host, Set,                               // back key, incoming host call, stored setting
  Ads,                                           // how the host answers ad requests from now on
  Gate, Guide, Photos,                           // the host's parents' gate and guide; photo copies
  ExpectScene, ExpectSetting, ExpectVisible, ExpectHidden, ExpectOpacity, ExpectPosition,
  ExpectSound, ExpectMusic, ExpectMessage, ExpectUrl,  // effects since the last check of the kind
  ExpectImage, ExpectFile,                       // a sprite's image; a file in the writable folder
  ExpectPhotos,                                  // how many photos the host has kept
  ExpectAnswered,                                // whether the game answered the last touch
  Screenshot,
  Tree,                                          // print the running scene's node tree
};

struct Step {
  Op op = Op::Wait;
  int line = 0;
  bool negated = false;    // expect no sound / music / message / url, expect not answered
  std::string name;        // node path, class, key, sound path, message name, URL, file, ad answers,
                           // on / off
  std::string target;      // drag / rub target node; expect image's file
  std::string json;        // host
  double x = 0, y = 0;     // design points; position expectations
  double seconds = 0;      // wait
  int count = 0;           // frames, drag steps, rub moves, opacity, photos
  int width = 0, height = 0;  // expect file's PNG size in pixels; 0 when not given
  SettingValue value;      // set, expect setting
};

struct Scenario {
  std::string file;
  std::vector<Step> presets;  // `set` lines before any other command: written before start
  std::vector<Step> steps;
};

struct ParseError {
  std::string file;
  int line = 0;  // 0: the file as a whole
  std::string message;
  std::string text() const { return file + (line ? ":" + std::to_string(line) : "") + ": " + message; }
};

struct ParseResult {
  Scenario scenario;
  std::vector<ParseError> errors;
  bool ok() const { return errors.empty(); }
};

// The most one command may ask for: an hour of virtual time (a longer wait is a typo, and
// one past int's range would wrap), and as many events as fit a patient child's session.
inline constexpr double kMaxWaitSeconds = 3600;
inline constexpr int kMaxFrames = 108000;  // kMaxWaitSeconds at 30 frames per second
inline constexpr int kMaxTouchEvents = 10000;  // drag STEPS, rub MOVES

ParseResult parseScenario(const std::string& text, const std::string& fileName);

// The name of a command as written (for messages): "expect no sound", "expect not
// answered", "tap-at", ...
std::string opName(Op op, bool negated = false);

}  // namespace kestrawin::scenario
