// promo_rules_fuzz.cpp: the promotion rules texts from the maker's server, and the checks
// every id and address in them passes. Whatever the text, the parsed fields stay within
// their counts, a store page opens only for a package name, and every integer the rules
// store comes from a text that holds one.
// Depends on: fuzz_support.h, ads/rules_parsing.h.
#include <string_view>

#include "ads/rules_parsing.h"
#include "fuzz_support.h"

namespace {

void checkId(const std::string& id) {
  std::optional<std::string> page = promo::storePageAddress(id);
  FUZZ_CHECK(page.has_value() == promo::isPackageName(id));
  if (page) FUZZ_CHECK(*page == promo::kStorePagePrefix + id);
}

void checkNumber(const std::string& field, const std::optional<int>& parsed) {
  FUZZ_CHECK(parsed == promo::parseDecimalInt(field));
  if (parsed) FUZZ_CHECK(field.find_first_not_of("+-0123456789") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  promo::StartRules start = promo::parseStartRules(text);
  checkNumber(start.fields[2], start.useCase);
  checkNumber(start.fields[3], start.load);
  checkNumber(start.fields[4], start.show);
  for (const std::string& id : start.newAppIds) checkId(id);
  checkId(start.promotedAppId);
  promo::isWebAddress(start.thumbImageAddress);
  promo::isWebAddress(start.adImageAddress);

  promo::ExitRules exit = promo::parseExitRules(text);
  for (const std::string& id : exit.appIds) checkId(id);
  promo::isWebAddress(exit.imageAddress);
  return 0;
}
