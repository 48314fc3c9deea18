// scenario.cpp: tokenising and checking scenario lines.
// A line is a command word (two or three for `expect`) and its arguments, separated by
// blanks; text in double quotes is one argument (\" and \\ inside); `host` takes the rest
// of the line as JSON. Blank lines and lines starting with # are skipped.
// Depends on: scenario.h, ../ad_host.h (the answer kinds), jansson.
#include "scenario.h"

#include <jansson.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "../ad_host.h"

namespace kestrawin::scenario {

namespace {

// Turns scenario text into checked steps without running them. parseScenario takes one line at a
// time: tokenize splits it, the commands table gives the operation and the shape of its arguments,
// and readArgs checks them and fills a Step. A `host` line skips the tokens and has its raw JSON
// checked instead. A bad line adds an error with its line number and parsing goes on, so one pass
// can report several. The same table supplies the usage messages and the names opName returns.
struct Token {
  std::string text;
  // Kept beside the text because quoting changes the meaning: 5 is an integer to `set`, "5" is
  // text, and a quoted command word is refused.
  bool quoted = false;
};

// Splits a line into tokens; an unterminated quote is reported through `error`.
std::vector<Token> tokenize(const std::string& line, std::string& error) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    Token t;
    if (line[i] == '"') {
      t.quoted = true;
      bool closed = false;
      for (++i; i < line.size(); ++i) {
        // Only a quote or a backslash can be escaped; before any other character the backslash
        // stays in the text. Stepping i past the backslash keeps an escaped quote from closing the
        // text.
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          t.text += line[++i];
        } else if (line[i] == '"') {
          closed = true;
          // The token ends right at the closing quote, so "a"b gives two tokens, a quoted a and a
          // bare b. A quote in the middle of a bare token is an ordinary character.
          ++i;
          break;
        } else {
          t.text += line[i];
        }
      }
      if (!closed) {
        error = "unterminated quoted text";
        return {};
      }
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) t.text += line[i++];
    }
    tokens.push_back(std::move(t));
  }
  return tokens;
}

std::optional<double> toNumber(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // The number must fill the whole string: "1.5s" fails because strtod stops at the s. "inf",
  // "nan" and an overflowing "1e999" fail the finite check.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> toInteger(const std::string& s) {
  int v = 0;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // from_chars takes a minus sign but no plus, so the plus is skipped by hand. A value too large
  // for int comes back as an error, not as a wrapped number.
  if (first != last && *first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, v);
  if (s.empty() || ec != std::errc() || ptr != last) return std::nullopt;
  return v;
}

std::optional<SettingValue> toSetting(const Token& t) {
  SettingValue v;
  // Quoting is looked at first, so "true" in quotes is text while bare true is a boolean. A bare
  // word or a fraction such as 1.5 is no setting value.
  if (t.quoted) {
    v.type = SettingValue::Type::Text;
    v.text = t.text;
  } else if (t.text == "true" || t.text == "false") {
    v.type = SettingValue::Type::Bool;
    v.boolean = t.text == "true";
  } else if (auto i = toInteger(t.text)) {
    v.type = SettingValue::Type::Integer;
    v.integer = *i;
  } else {
    return std::nullopt;
  }
  return v;
}

// Prints a limit held as a double without decimals: std::to_string would turn 86400.0 into
// "86400.000000".
std::string whole(double v) { return std::to_string(std::llround(v)); }

// "960x640" as two whole numbers above 0.
bool readSize(const std::string& s, int& width, int& height) {
  size_t x = s.find('x');
  if (x == std::string::npos) return false;
  auto w = toInteger(s.substr(0, x)), h = toInteger(s.substr(x + 1));
  // toInteger lets a leading plus through, which a size must not have. The signs are read last,
  // when both halves are known to be non-empty. "960x640" splits at index 3 into 960 and 640.
  if (!w || !h || *w < 1 || *h < 1 || s[0] == '+' || s[x + 1] == '+') return false;
  // Written only once everything has been checked, so a refused size leaves the caller's values as
  // they were.
  width = *w;
  height = *h;
  return true;
}

// What a command's arguments look like, so one table drives parsing and messages.
enum class Args {
  None,          // back, release
  Seconds,       // wait
  Count,         // frames
  Node,          // tap, press, move, expect visible / hidden
  Point,         // tap-at, press-at, move-at
  Drag,          // NAME TARGET [STEPS]
  Rub,           // NAME TARGET MOVES
  Json,          // host
  Setting,       // KEY VALUE
  Word,          // expect scene / sound / music / message / url
  Shot,          // screenshot FILE, a path inside the shots folder
  NodeOpacity,   // NAME VALUE
  NodePosition,  // NAME X Y
  NodeImage,     // NAME FILE
  File,          // NAME [WxH]
  AdAnswers,     // ads empty | silent
  OnOff,         // gate on | off, photos on | off
};

struct Syntax {
  Op op;
  Args args;
  const char* usage;
};

// Keys join the command words with a single blank, as parseScenario rebuilds them, so extra blanks
// after `expect` do not matter. Negated forms have no rows of their own and are looked up under
// the positive words. Each operation has one row, which is what lets opName search backwards from
// it.
const std::map<std::string, Syntax>& commands() {
  static const std::map<std::string, Syntax> table = {
      {"wait", {Op::Wait, Args::Seconds, "wait SECONDS"}},
      {"frames", {Op::Frames, Args::Count, "frames N"}},
      {"tap", {Op::Tap, Args::Node, "tap NAME"}},
      {"tap-at", {Op::TapAt, Args::Point, "tap-at X Y"}},
      {"press", {Op::Press, Args::Node, "press NAME"}},
      {"press-at", {Op::PressAt, Args::Point, "press-at X Y"}},
      {"move", {Op::Move, Args::Node, "move NAME"}},
      {"move-at", {Op::MoveAt, Args::Point, "move-at X Y"}},
      {"release", {Op::Release, Args::None, "release"}},
      {"drag", {Op::Drag, Args::Drag, "drag NAME TARGET [STEPS]"}},
      {"rub", {Op::Rub, Args::Rub, "rub NAME TARGET MOVES"}},
      {"back", {Op::Back, Args::None, "back"}},
      {"host", {Op::Host, Args::Json, "host JSON"}},
      {"ads", {Op::Ads, Args::AdAnswers, "ads empty|silent"}},
      {"gate", {Op::Gate, Args::OnOff, "gate on|off"}},
      {"guide", {Op::Guide, Args::OnOff, "guide on|off"}},
      {"photos", {Op::Photos, Args::OnOff, "photos on|off"}},
      {"set", {Op::Set, Args::Setting, "set KEY VALUE"}},
      {"screenshot", {Op::Screenshot, Args::Shot, "screenshot FILE"}},
      {"tree", {Op::Tree, Args::None, "tree"}},
      {"expect scene", {Op::ExpectScene, Args::Word, "expect scene CLASS"}},
      {"expect setting", {Op::ExpectSetting, Args::Setting, "expect setting KEY VALUE"}},
      {"expect visible", {Op::ExpectVisible, Args::Node, "expect visible NAME"}},
      {"expect hidden", {Op::ExpectHidden, Args::Node, "expect hidden NAME"}},
      {"expect opacity", {Op::ExpectOpacity, Args::NodeOpacity, "expect opacity NAME VALUE"}},
      {"expect position", {Op::ExpectPosition, Args::NodePosition, "expect position NAME X Y"}},
      {"expect sound", {Op::ExpectSound, Args::Word, "expect sound PATH"}},
      {"expect music", {Op::ExpectMusic, Args::Word, "expect music PATH"}},
      {"expect message", {Op::ExpectMessage, Args::Word, "expect message NAME"}},
      {"expect url", {Op::ExpectUrl, Args::Word, "expect url URL"}},
      {"expect image", {Op::ExpectImage, Args::NodeImage, "expect image NAME FILE"}},
      {"expect file", {Op::ExpectFile, Args::File, "expect file NAME [WxH]"}},
      {"expect photos", {Op::ExpectPhotos, Args::Count, "expect photos N"}},
      {"expect answered", {Op::ExpectAnswered, Args::None, "expect answered"}},
  };
  return table;
}

// A screenshot's FILE stays under the shots folder: relative, and no ".." on the way.
std::string shotPathError(const std::string& file) {
  const std::filesystem::path path(file);
  if (path.is_absolute()) return "FILE must be relative to the shots folder, not an absolute path: '" + file + "'";
  // Compares whole path components, so "a..b.png" passes, while "a/../b.png" is refused even
  // though it would end up inside the folder.
  for (const auto& part : path)
    if (part == "..") return "FILE must stay inside the shots folder, without '..': '" + file + "'";
  return "";
}

// The word that turns an expectation round: "no" for effects, "not" for answered; "" when
// it has no such form.
std::string negationOf(Op op) {
  // An operation given a word here must have a key starting with "expect", because the negated
  // texts are built by cutting those six letters off.
  if (op == Op::ExpectSound || op == Op::ExpectMusic || op == Op::ExpectMessage || op == Op::ExpectUrl) return "no";
  return op == Op::ExpectAnswered ? "not" : "";
}

// Fills `step` from the arguments; returns an error message or "".
std::string readArgs(const Syntax& syntax, const std::vector<Token>& a, Step& step) {
  // Both bounds are inclusive. Each shape that reads its arguments checks their number first, so
  // the indexes into `a` stay in range.
  auto count = [&](size_t lo, size_t hi) { return a.size() >= lo && a.size() <= hi; };
  auto usage = [&] { return std::string("expected: ") + syntax.usage; };
  switch (syntax.args) {
    case Args::None:
      return count(0, 0) ? "" : usage();
    case Args::Seconds: {
      if (!count(1, 1)) return usage();
      auto s = toNumber(a[0].text);
      if (!s || *s < 0) return "SECONDS must be a number of seconds, 0 or more: '" + a[0].text + "'";
      if (*s > kMaxWaitSeconds) return "SECONDS must be at most " + whole(kMaxWaitSeconds) + ": '" + a[0].text + "'";
      step.seconds = *s;
      return "";
    }
    case Args::Count: {
      if (!count(1, 1)) return usage();
      auto n = toInteger(a[0].text);
      // One shape serves both `frames` and `expect photos`, so the noun in the message depends on
      // the operation.
      const char* what = syntax.op == Op::ExpectPhotos ? "photos" : "frames";
      if (!n || *n < 0) return "N must be a whole number of " + std::string(what) + ", 0 or more: '" + a[0].text + "'";
      if (*n > kMaxFrames) return "N must be at most " + whole(kMaxFrames) + " frames: '" + a[0].text + "'";
      step.count = *n;
      return "";
    }
    case Args::Node:
    case Args::Word:
      if (!count(1, 1) || a[0].text.empty()) return usage();
      step.name = a[0].text;
      return "";
    case Args::Shot:
      if (!count(1, 1) || a[0].text.empty()) return usage();
      step.name = a[0].text;
      // The name is already stored at this point, but the caller drops the whole step when a
      // message comes back.
      return shotPathError(step.name);
    case Args::Point: {
      if (!count(2, 2)) return usage();
      auto x = toNumber(a[0].text), y = toNumber(a[1].text);
      if (!x || !y) return "X and Y must be numbers (design points)";
      step.x = *x;
      step.y = *y;
      return "";
    }
    case Args::Drag:
    case Args::Rub: {
      bool rub = syntax.args == Args::Rub;
      // A rub needs its MOVES, while a drag may leave STEPS out.
      if (rub ? !count(3, 3) : !count(2, 3)) return usage();
      step.name = a[0].text;
      step.target = a[1].text;
      // 10 is the number of steps for a drag that names none. The 0 for a rub never stays, as its
      // third argument is compulsory and at least 1.
      step.count = rub ? 0 : 10;
      if (a.size() == 3) {
        auto n = toInteger(a[2].text);
        std::string what = rub ? "MOVES" : "STEPS";
        if (!n || *n < 1) return what + " must be a whole number, 1 or more: '" + a[2].text + "'";
        if (*n > kMaxTouchEvents) return what + " must be at most " + whole(kMaxTouchEvents) + ": '" + a[2].text + "'";
        step.count = *n;
      }
      return "";
    }
    case Args::Json:
      return "";  // checked by the caller on the raw text
    case Args::Setting: {
      if (!count(2, 2) || a[0].text.empty()) return usage();
      // Passes the whole token, not just its text, because toSetting has to know whether it was
      // quoted.
      auto v = toSetting(a[1]);
      if (!v) return "VALUE must be true, false, an integer or text in double quotes: '" + a[1].text + "'";
      step.name = a[0].text;
      step.value = *v;
      return "";
    }
    case Args::NodeOpacity: {
      if (!count(2, 2)) return usage();
      auto v = toInteger(a[1].text);
      if (!v || *v < 0 || *v > 255) return "opacity must be a whole number from 0 to 255: '" + a[1].text + "'";
      step.name = a[0].text;
      step.count = *v;
      return "";
    }
    case Args::NodePosition: {
      if (!count(3, 3)) return usage();
      auto x = toNumber(a[1].text), y = toNumber(a[2].text);
      if (!x || !y) return "X and Y must be numbers (design points)";
      step.name = a[0].text;
      step.x = *x;
      step.y = *y;
      return "";
    }
    case Args::NodeImage:
      if (!count(2, 2) || a[0].text.empty() || a[1].text.empty()) return usage();
      step.name = a[0].text;
      step.target = a[1].text;
      return "";
    case Args::File: {
      if (!count(1, 2) || a[0].text.empty()) return usage();
      step.name = a[0].text;
      if (a.size() == 2 && !readSize(a[1].text, step.width, step.height))
        return "WxH must be a size in pixels such as 960x640: '" + a[1].text + "'";
      return "";
    }
    case Args::AdAnswers:
      // An unknown kind is refused while parsing, before a step has run; the step keeps the word
      // itself, not the parsed kind.
      if (!count(1, 1) || !adAnswersNamed(a[0].text)) return usage();
      step.name = a[0].text;
      return "";
    case Args::OnOff:
      if (!count(1, 1) || (a[0].text != "on" && a[0].text != "off")) return usage();
      step.name = a[0].text;
      return "";
  }
  // Every listed shape returns inside the switch; this only gives a result for a value outside the
  // enum.
  return usage();
}

std::string checkJson(const std::string& text) {
  json_error_t error;
  // With no flags jansson accepts only an object or an array at the root, so a bare number fails
  // to parse and an array is left for the object check.
  json_t* root = json_loads(text.c_str(), 0, &error);
  if (!root) return std::string("host JSON does not parse: ") + error.text;
  // Read before the release below, after which root may no longer be used.
  bool object = json_is_object(root);
  json_decref(root);
  return object ? "" : "host JSON must be an object";
}

// The text after the first word of `line` (for `host`).
std::string restAfterWord(const std::string& line) {
  size_t start = line.find_first_not_of(" \t");
  size_t end = line.find_first_of(" \t", start);
  if (end == std::string::npos) return "";
  size_t rest = line.find_first_not_of(" \t", end);
  if (rest == std::string::npos) return "";
  size_t last = line.find_last_not_of(" \t\r");
  // For "  host {}  " the word starts at 2 and ends at 6, the rest runs from 7 to 8, and "{}" is
  // returned without the blanks around it.
  return line.substr(rest, last - rest + 1);
}

}  // namespace

std::string SettingValue::describe() const {
  switch (type) {
    case Type::Bool: return boolean ? "true" : "false";
    case Type::Integer: return std::to_string(integer);
    // The quotes tell the text "5" from the integer 5 in a message.
    case Type::Text: return "\"" + text + "\"";
  }
  return "";
}

std::string opName(Op op, bool negated) {
  for (const auto& [word, syntax] : commands()) {
    if (syntax.op != op) continue;
    // Cutting 6 letters removes "expect" and keeps the blank after it, so "expect sound" becomes
    // "expect no sound".
    return negated ? "expect " + negationOf(op) + word.substr(6) : word;
  }
  return "?";
}

ParseResult parseScenario(const std::string& text, const std::string& fileName) {
  ParseResult result;
  result.scenario.file = fileName;
  // Stays true until the first valid command other than `set`; blank lines, comments and lines
  // with errors do not end the leading block.
  bool onlySetsSoFar = true;
  int lineNumber = 0;
  size_t pos = 0;
  // The bound includes the end of the text so that a last line without a newline and an empty text
  // are both read. "back\n" gives "back" and then an empty line at position 5, after which pos
  // becomes 6 and the loop ends.
  while (pos <= text.size()) {
    size_t eol = text.find('\n', pos);
    std::string line = text.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
    pos = eol == std::string::npos ? text.size() + 1 : eol + 1;
    ++lineNumber;
    // Files with CRLF line ends would otherwise carry the carriage return into the last argument
    // or the JSON.
    if (!line.empty() && line.back() == '\r') line.pop_back();

    auto fail = [&](const std::string& message) { result.errors.push_back({fileName, lineNumber, message}); };
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;

    // `host` keeps the rest of its line as JSON, so its quotes are not tokens.
    std::string firstWord = line.substr(first, line.find_first_of(" \t", first) - first);
    std::string tokenError;
    std::vector<Token> tokens = firstWord == "host" ? std::vector<Token>{{"host", false}} : tokenize(line, tokenError);
    if (!tokenError.empty()) {
      fail(tokenError);
      continue;
    }

    // The command word(s): `expect KIND`, `expect no KIND` or `expect not KIND`.
    std::string word = tokens.empty() ? "" : tokens[0].text;
    size_t argsFrom = 1;
    std::string negation;
    if (word == "expect") {
      // Needs a third token to negate, so "expect no" alone falls to the next branch and is
      // reported as an unknown command under that name.
      if (tokens.size() >= 3 && (tokens[1].text == "no" || tokens[1].text == "not")) {
        negation = tokens[1].text;
        word += " " + tokens[2].text;
        argsFrom = 3;
      } else if (tokens.size() >= 2) {
        word += " " + tokens[1].text;
        argsFrom = 2;
      }
    }
    const bool negated = !negation.empty();
    auto it = commands().find(word);
    // A quoted first token never names a command, even if its text matches one.
    if (it == commands().end() || (!tokens.empty() && tokens[0].quoted)) {
      fail("unknown command '" + (negated ? "expect " + negation + word.substr(6) : word) + "'");
      continue;
    }
    const Syntax& syntax = it->second;
    // The lookup succeeded under the positive words, so the form is checked separately: "expect no
    // answered" is refused with the hint to write 'expect not answered', and "expect no visible"
    // is refused without a hint.
    if (negated && negation != negationOf(syntax.op)) {
      fail("'" + word + "' has no '" + negation + "' form" +
           (negationOf(syntax.op).empty() ? "" : ": write 'expect " + negationOf(syntax.op) + word.substr(6) + "'"));
      continue;
    }

    Step step;
    step.op = syntax.op;
    step.line = lineNumber;
    step.negated = negated;
    std::string problem;
    if (syntax.args == Args::Json) {
      // Taken from the line itself, since tokens hold only the command word for `host`.
      step.json = restAfterWord(line);
      problem = step.json.empty() ? std::string("expected: ") + syntax.usage : checkJson(step.json);
    } else {
      // Leaves out the command words: in "expect no sound a.mp3" argsFrom is 3, so readArgs sees
      // just "a.mp3", as it would without the "no".
      std::vector<Token> args(tokens.begin() + ptrdiff_t(argsFrom), tokens.end());
      problem = readArgs(syntax, args, step);
    }
    if (!problem.empty()) {
      fail(problem);
      continue;
    }
    // A `set` before the first step becomes a preset; the same line further down is an ordinary
    // step and keeps its place among the others.
    if (step.op == Op::Set && onlySetsSoFar) {
      result.scenario.presets.push_back(step);
    } else {
      onlySetsSoFar = false;
      result.scenario.steps.push_back(step);
    }
  }
  // A file that runs nothing checks nothing: it must not pass.
  if (result.errors.empty() && result.scenario.steps.empty())
    result.errors.push_back({fileName, 0, "no steps: the file holds no command that runs (blank lines, comments and "
                                          "leading `set` lines only)"});
  // Errors and steps can both be filled, as lines that parsed stay in the scenario when others
  // failed; a caller must look at the errors before using the steps.
  return result;
}

}  // namespace kestrawin::scenario
