// number_text.h: reals read from and written as text, the same in both editions.
// Holds: readWholeDouble (the whole text is one number, as std::from_chars reads it: no
//        blanks, no sign '+', no hexadecimal) and shortestDouble (the shortest text that
//        reads back as the same double, fixed notation when it is no longer than the
//        scientific one, as std::to_chars writes it). The desktop uses the standard
//        library's exact conversions; the web edition's library lacks them for reals, so
//        there the portable ones below, made of strtod and printf, stand in.
// Depends on: the standard library only.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace stage {

std::optional<double> readWholeDouble(std::string_view text);
std::string shortestDouble(double value);

namespace portable {
std::optional<double> readWholeDouble(std::string_view text);
std::string shortestDouble(double value);
}  // namespace portable

}  // namespace stage
