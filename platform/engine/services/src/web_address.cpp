// web_address.cpp: isWebAddress and fetchable, the one check of which addresses the HTTP
//        client and the downloader fetch (both editions).
// Depends on: web_address.h, stage/log.h.
#include "web_address.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "stage/log.h"

namespace stage::detail {
namespace {

bool startsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

bool isWebAddress(const std::string& url) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (startsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
  }
  return false;
}

bool fetchable(const std::string& url, const char* refusal) {
  if (isWebAddress(url)) return true;
  STAGE_WARN("%s, only http and https addresses are fetched: \"%s\"", refusal, url.c_str());
  return false;
}

}  // namespace stage::detail
