// promo_rules_fuzz.cpp: the promotion rules answers from the maker's server — their body
// read as the HTTP client reads it (BoundedBody, in pieces), whether the answer counts,
// and the checks every id and address in it passes. Whatever the input, the reader keeps
// the whole body within its limit and nothing past it, only an answer within
// Promotion::kMaxRulesBytes counts, the parsed fields stay within their counts, a store
// page opens only for a package name, and every integer the rules store comes from a
// text that holds one.
// Depends on: fuzz_support.h, ads/rules_parsing.h, ads/promotion.h, stage/http.h.
#include <algorithm>
#include <string_view>

#include "ads/promotion.h"
#include "ads/rules_parsing.h"
#include "fuzz_support.h"
#include "stage/http.h"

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

// The input as a body arriving in pieces of `piece` bytes against `limit`.
stage::BoundedBody readBounded(std::string_view input, size_t limit, size_t piece) {
  stage::BoundedBody body(limit);
  bool open = true;
  for (size_t at = 0; at < input.size(); at += piece) {
    bool took = body.take(input.data() + at, std::min(piece, input.size() - at));
    FUZZ_CHECK(open || !took);  // once refused, refused for good
    open = took;
  }
  FUZZ_CHECK(body.overflowed() == (input.size() > limit));
  FUZZ_CHECK(body.bytes().size() <= limit);
  if (!body.overflowed()) FUZZ_CHECK(std::string_view(body.bytes().data(), body.bytes().size()) == input);
  if (body.overflowed()) FUZZ_CHECK(body.bytes().empty());
  return body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t piece = size ? 1 + data[0] % 64 : 1;
  readBounded(input, size / 2, piece);  // a limit the input passes, when there is one
  stage::BoundedBody body = readBounded(input, Promotion::kMaxRulesBytes, piece);

  stage::HttpResponse response;
  response.succeeded = !body.overflowed();
  response.code = 200;
  response.body = std::move(body.bytes());
  FUZZ_CHECK(isRulesAnswer(&response) == (size <= Promotion::kMaxRulesBytes));
  if (!isRulesAnswer(&response)) return 0;

  std::string_view text(response.body.data(), response.body.size());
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
