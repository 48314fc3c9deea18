// promotion_settings.h: the stored settings that say where the cross-promotion looks.
// Holds: the promotion server's base address (empty by default: no request is sent and
//        the no-network path is taken at once; a maker sets it for a release), the
//        exit-promotion address, the privacy page address, the store id the rate buttons
//        open, and the helpers that turn them into the addresses in use.
// An empty exit-promotion or privacy address means "derived from the base address"
// (base + the exit rules path, base + "/privacy/"); with no base either, there is none.
// Depends on: framework/settings_keys.h (Setting).
#pragma once
#include <string>

#include "framework/settings_keys.h"

namespace promosettings {

inline constexpr const char* kStartRulesPath = "/quillfen_extra/universal/start_universal_landscape.txt";
inline constexpr const char* kExitRulesPath = "/quillfen_extra/universal/back_exit.xml";
inline constexpr const char* kPrivacyPath = "/privacy/";
// This game's own store id.
inline constexpr const char* kOwnStoreId = "net.quillfen.Kestrawin";

inline constexpr settings::Setting<const char*> serverBaseAddress{"promotionServerAddress", ""};
inline constexpr settings::Setting<const char*> exitPromotionAddress{"exitPromotionAddress", ""};
inline constexpr settings::Setting<const char*> privacyPageAddress{"privacyPageAddress", ""};
// Opened by the exit dialog's rate button.
inline constexpr settings::Setting<const char*> rateAppId{"rateAppId", kOwnStoreId};
// Opened by the main menu's copy of the rate button.
inline constexpr settings::Setting<const char*> defaultPromotedAppId{"defaultPromotedAppId", kOwnStoreId};

// Base + path without a doubled "/"; empty when the base is empty.
inline std::string onServer(const std::string& base, const char* path) {
  if (base.empty()) return {};
  if (base.back() == '/') return base.substr(0, base.size() - 1) + path;
  return base + path;
}

inline std::string startRulesAddress() { return onServer(serverBaseAddress.get(), kStartRulesPath); }
inline std::string exitRulesAddress() { return onServer(serverBaseAddress.get(), kExitRulesPath); }

// The address the exit dialog asks before it shows the promoted layout.
inline std::string exitPromotionUrl() {
  std::string own = exitPromotionAddress.get();
  return own.empty() ? exitRulesAddress() : own;
}

inline std::string privacyPageUrl() {
  std::string own = privacyPageAddress.get();
  return own.empty() ? onServer(serverBaseAddress.get(), kPrivacyPath) : own;
}

}  // namespace promosettings
