// web_address.h: which addresses may be fetched (http and https only).
// Depends on: the standard library only.
#pragma once
#include <string>

namespace stage::detail {

// Case-insensitive "http://" or "https://" followed by at least one character.
bool isWebAddress(const std::string& url);

}  // namespace stage::detail
