// browser_storage.h: where the web edition's key-value store keeps its values.
// Holds: keepStoreInLocalStorage — the web host names the store path that is the player's
//        (the game's own store) and the prefix of its keys in the page's local storage;
//        every other store (a scenario's) lives in memory for the life of the page.
// Depends on: the standard library only. Web edition only.
#pragma once
#include <string>

namespace stage::web {

void keepStoreInLocalStorage(const std::string& path, const std::string& prefix);

}  // namespace stage::web
