// rules_parsing.h: the two promotion rules texts the maker's server sends, read with bounds.
// Holds: StartRules / parseStartRules — nine "|"-separated "name=value" fields (switches,
//        the interstitial mode, load and show times, four new-app ids, the thumbnail
//        address, the promoted app, the ad image address); ExitRules / parseExitRules —
//        "<ids>a,b,c,d</ids><img>address</img>" split at "," into at most nine pieces;
//        parseDecimalInt, isPackageName, isWebAddress and storePageAddress, the checks every
//        id and address from the server passes before it is used.
// The texts are outside input: surplus fields and pieces are ignored, missing ones are
// empty, nothing is kept past the limits and nothing here throws or logs.
// Depends on: the standard library only.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace promo {

inline constexpr std::size_t kStartRuleFields = 9;
inline constexpr std::size_t kNewApps = 4;
inline constexpr std::size_t kExitRulePieces = 9;
inline constexpr std::size_t kExitApps = 4;
inline constexpr const char* kStorePagePrefix = "market://details?id=";

struct StartRules {
  // The value of each field: the text after its last "=", surrounding blanks removed.
  std::array<std::string, kStartRuleFields> fields;
  bool switch1 = false;            // field 0 is "on"
  bool switch2 = false;            // field 1 is "on"
  std::optional<int> useCase;      // field 2, when it is a decimal integer
  std::optional<int> load;         // field 3, seconds
  std::optional<int> show;         // field 4, seconds
  std::array<std::string, kNewApps> newAppIds;  // field 5 split at ",", thumbnail cell order
  std::string thumbImageAddress;   // field 6
  std::string promotedAppId;       // field 7
  std::string adImageAddress;      // field 8
};

struct ExitRules {
  std::array<std::string, kExitRulePieces> pieces;  // the text split at ","
  // Cell order of the exit image: row 0 left, row 0 right, row 1 left, row 1 right.
  std::array<std::string, kExitApps> appIds;
  std::string imageAddress;
};

StartRules parseStartRules(std::string_view text);
ExitRules parseExitRules(std::string_view text);

// An optional sign and decimal digits only, within int's range; nullopt otherwise.
std::optional<int> parseDecimalInt(std::string_view text);
// Non-empty, letters, digits, underscores and dots only.
bool isPackageName(std::string_view id);
// "http://" or "https://" followed by something.
bool isWebAddress(std::string_view address);
// "market://details?id=" + id when id is a package name; nullopt otherwise.
std::optional<std::string> storePageAddress(std::string_view id);

}  // namespace promo
