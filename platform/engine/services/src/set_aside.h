// set_aside.h: moving a damaged store file out of the way, keeping the newest few.
// Holds: setAside — renames "<file>" (with its "-wal" log or "-journal") to
//        "<file>.corrupt-<n>", n one more than the highest already there, drops its
//        "-shm" index, and removes all but the kKeptAside newest set-aside files.
// Depends on: <filesystem>.
#pragma once
#include <string>

namespace stage::detail {

inline constexpr int kKeptAside = 3;

// The new name, or "" when the file could not be moved (why in `error`).
std::string setAside(const std::string& path, std::string* error);

}  // namespace stage::detail
