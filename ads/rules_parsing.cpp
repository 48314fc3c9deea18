// rules_parsing.cpp: bounded readers for the start rules and exit rules texts, and the
// checks for store ids and image addresses that come with them.
// Depends on: ads/rules_parsing.h.
#include "ads/rules_parsing.h"

#include <charconv>
#include <cstddef>

namespace promo {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view trimmed(std::string_view s) {
  std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  std::size_t last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

// Splits at `separator` from the left into at most N pieces; the surplus is dropped and
// missing pieces stay empty. Returns how many pieces the text had within the limit.
template <std::size_t N>
std::size_t splitBounded(std::string_view text, char separator, std::array<std::string_view, N>& out) {
  std::size_t count = 0;
  std::size_t start = 0;
  while (count < N) {
    std::size_t end = text.find(separator, start);
    out[count++] = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return count;
}

// The text after the last "=" (all of it when there is none).
std::string_view valueOf(std::string_view field) {
  std::size_t eq = field.rfind('=');
  return trimmed(eq == std::string_view::npos ? field : field.substr(eq + 1));
}

// The text after `marker`, or all of it when the marker is missing.
std::string_view after(std::string_view s, std::string_view marker) {
  std::size_t at = s.find(marker);
  return at == std::string_view::npos ? s : s.substr(at + marker.size());
}

// The text before `marker`, or all of it when the marker is missing.
std::string_view before(std::string_view s, std::string_view marker) {
  std::size_t at = s.find(marker);
  return at == std::string_view::npos ? s : s.substr(0, at);
}

// The text between `open` and the next `close`; empty when either is missing.
std::string_view between(std::string_view s, std::string_view open, std::string_view close) {
  std::size_t from = s.find(open);
  if (from == std::string_view::npos) return {};
  from += open.size();
  std::size_t to = s.find(close, from);
  if (to == std::string_view::npos) return {};
  return s.substr(from, to - from);
}

}  // namespace

StartRules parseStartRules(std::string_view text) {
  StartRules rules;
  std::array<std::string_view, kStartRuleFields> raw{};
  splitBounded(text, '|', raw);
  for (std::size_t i = 0; i < kStartRuleFields; ++i) rules.fields[i] = std::string(valueOf(raw[i]));

  rules.switch1 = rules.fields[0] == "on";
  rules.switch2 = rules.fields[1] == "on";
  rules.useCase = parseDecimalInt(rules.fields[2]);
  rules.load = parseDecimalInt(rules.fields[3]);
  rules.show = parseDecimalInt(rules.fields[4]);

  std::array<std::string_view, kNewApps> ids{};
  splitBounded(std::string_view(rules.fields[5]), ',', ids);
  for (std::size_t i = 0; i < kNewApps; ++i) rules.newAppIds[i] = std::string(trimmed(ids[i]));

  rules.thumbImageAddress = rules.fields[6];
  rules.promotedAppId = rules.fields[7];
  rules.adImageAddress = rules.fields[8];
  return rules;
}

ExitRules parseExitRules(std::string_view text) {
  ExitRules rules;
  std::array<std::string_view, kExitRulePieces> raw{};
  std::size_t count = splitBounded(text, ',', raw);
  for (std::size_t i = 0; i < kExitRulePieces; ++i) rules.pieces[i] = std::string(raw[i]);

  rules.appIds[0] = std::string(trimmed(after(raw[0], "<ids>")));
  rules.appIds[1] = std::string(trimmed(raw[1]));
  rules.appIds[2] = std::string(trimmed(raw[2]));
  rules.appIds[3] = std::string(trimmed(before(raw[3], "</ids>")));

  // The image follows the ids in the fourth piece; an address with commas of its own
  // runs on into the later pieces, so they are searched as one text again.
  if (count > 3) {
    std::size_t from = static_cast<std::size_t>(raw[3].data() - text.data());
    std::size_t to = static_cast<std::size_t>(raw[count - 1].data() + raw[count - 1].size() - text.data());
    std::string_view rest = text.substr(from, to - from);
    std::size_t idsEnd = rest.find("</ids>");
    if (idsEnd != std::string_view::npos) rest = rest.substr(idsEnd);
    rules.imageAddress = std::string(trimmed(between(rest, "<img>", "</img>")));
  }
  return rules;
}

std::optional<int> parseDecimalInt(std::string_view text) {
  bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  std::string_view digits = (!plus && !text.empty() && text.front() == '-') ? text.substr(1) : text;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool isPackageName(std::string_view id) {
  if (id.empty()) return false;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

bool isWebAddress(std::string_view address) {
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (address.size() > scheme.size() && address.substr(0, scheme.size()) == scheme) return true;
  }
  return false;
}

std::optional<std::string> storePageAddress(std::string_view id) {
  if (!isPackageName(id)) return std::nullopt;
  return std::string(kStorePagePrefix) + std::string(id);
}

}  // namespace promo
