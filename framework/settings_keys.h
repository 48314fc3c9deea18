// settings_keys.h: every key the game keeps in the key-value store, in one place.
// Holds: Setting<T> (a key with its type and the default passed on every read; getOr
//        reads with a default of the caller's own) and Marker<T> (a key the game writes
//        but never reads, so it has no default), the constants for all keys, named
//        exactly as the keys are spelled in the store
//        ("laodingImages", "rulesMetaResponce" ... are spelled that way on purpose),
//        and writeStartupDefaults(), the per-start reset in its fixed order.
// Reads and writes go only through stage::UserDefault; pass a store to use one other
// than the shared one.
// Depends on: stage/user_default.h.
#pragma once
#include <string>

#include "stage/user_default.h"

namespace settings {

namespace detail {
inline stage::UserDefault* storeOr(stage::UserDefault* store) {
  return store ? store : stage::UserDefault::getInstance();
}
inline bool read(stage::UserDefault* s, const char* k, bool d) { return s->getBoolForKey(k, d); }
inline int read(stage::UserDefault* s, const char* k, int d) { return s->getIntegerForKey(k, d); }
inline std::string read(stage::UserDefault* s, const char* k, const char* d) { return s->getStringForKey(k, d); }
inline std::string read(stage::UserDefault* s, const char* k, const std::string& d) { return s->getStringForKey(k, d); }
inline void write(stage::UserDefault* s, const char* k, bool v) { s->setBoolForKey(k, v); }
inline void write(stage::UserDefault* s, const char* k, int v) { s->setIntegerForKey(k, v); }
inline void write(stage::UserDefault* s, const char* k, const std::string& v) { s->setStringForKey(k, v); }
}  // namespace detail

// Value types as the store sees them; strings have a literal default.
template <class T> struct ValueOf { using type = T; };
template <> struct ValueOf<const char*> { using type = std::string; };

// A key that is read: its default is what a read returns when nothing was stored.
template <class T>
struct Setting {
  using Value = typename ValueOf<T>::type;
  const char* name;
  T fallback;

  Value get(stage::UserDefault* store = nullptr) const {
    return detail::read(detail::storeOr(store), name, fallback);
  }
  // A read with a default of the caller's own, for a rule that defaults to something
  // other than the key's usual value (the popup reads "HandPointerPosition" with its
  // scene number).
  Value getOr(const Value& callersFallback, stage::UserDefault* store = nullptr) const {
    return detail::read(detail::storeOr(store), name, callersFallback);
  }
  void set(const Value& value, stage::UserDefault* store = nullptr) const {
    detail::write(detail::storeOr(store), name, value);
  }
};

// A key the game writes but never reads (the host may): no default.
template <class T>
struct Marker {
  const char* name;
  void set(const T& value, stage::UserDefault* store = nullptr) const {
    detail::write(detail::storeOr(store), name, value);
  }
};

// --- scene state and progress --------------------------------------------------------
inline constexpr Setting<bool> touchState{"touchState", true};       // the running screen accepts touches
inline constexpr Setting<bool> soundState{"soundState", false};      // background music on
inline constexpr Setting<bool> effectState{"effectState", false};    // effects flag (effects always play)
inline constexpr Setting<int> HandPointerPosition{"HandPointerPosition", 0};  // mini-game last come back from
inline constexpr Marker<bool> firstStart{"firstStart"};              // start marker
inline constexpr Marker<int> handOnScene{"handOnScene"};             // scene marker (2 by mini-game 2)
inline constexpr Marker<int> colorVal{"colorVal"};                   // colour reset (mini-games 4 and 6)
inline constexpr Marker<bool> isAdLoaded{"isAdLoaded"};              // interstitial-loaded marker

// --- advertising and cross-promotion -------------------------------------------------
inline constexpr Setting<bool> scaleY{"scaleY", false};              // a banner height is known
inline constexpr Setting<int> adData{"adData", 0};                   // banner height in pixels
inline constexpr Setting<bool> bannerAllowed{"bannerAllowed", false};  // banners may be requested
inline constexpr Setting<int> useCase{"useCase", 2};                 // interstitial overlay mode
inline constexpr Setting<int> load{"load", 5};                       // overlay loading time, seconds
inline constexpr Setting<int> show{"show", 1};                       // overlay showing time, seconds
inline constexpr Setting<bool> isOnLoading{"isOnLoading", false};    // the loading overlay is up
inline constexpr Marker<bool> isAdShowing{"isAdShowing"};            // the promotion popup is showing
inline constexpr Setting<bool> isOnMain{"isOnMain", false};          // the main menu has been shown
inline constexpr Setting<const char*> rulesMetaResponce{"rulesMetaResponce", "NULL"};  // cached promotion rules
inline constexpr Setting<const char*> rulesExitMetaResponce{"rulesExitMetaResponce", "NULL"};  // cached exit rules
inline constexpr Setting<const char*> exitImagePath{"exitImagePath", "NULL"};  // downloaded exit image
inline constexpr Setting<const char*> adImagePath{"adImagePath", "NULL"};      // downloaded promotion image
inline constexpr Setting<const char*> newImagePath{"newImagePath", "NULL"};    // downloaded thumbnail
inline constexpr Setting<bool> laodingImages{"laodingImages", false};          // promotion images being fetched
inline constexpr Setting<bool> downloadAdImageComplete{"downloadAdImageComplete", false};
inline constexpr Setting<bool> downloadExitImageComplete{"downloadExitImageComplete", false};
inline constexpr Setting<bool> downloadThumbImageComplete{"downloadThumbImageComplete", false};

// The start-up defaults the policy screen writes at every start, in this order.
inline void writeStartupDefaults(stage::UserDefault* store = nullptr) {
  scaleY.set(false, store);
  adData.set(0, store);
  soundState.set(true, store);
  effectState.set(true, store);
  firstStart.set(true, store);
  touchState.set(true, store);
  bannerAllowed.set(false, store);
  useCase.set(2, store);
  load.set(5, store);
  show.set(1, store);
}

}  // namespace settings
