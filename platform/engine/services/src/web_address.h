// web_address.h: which addresses may be fetched (http and https only).
// Depends on: the core log.
#pragma once
#include <string>

namespace stage::detail {

// Case-insensitive "http://" or "https://" followed by at least one character.
bool isWebAddress(const std::string& url);

// isWebAddress, and when it is not one warning line for the refusal, the same in every
// service: `<refusal>, only http and https addresses are fetched: "<url>"`.
bool fetchable(const std::string& url, const char* refusal);

}  // namespace stage::detail
