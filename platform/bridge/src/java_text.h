// java_text.h: Java's UTF-16 text to UTF-8, for text that crosses the JNI boundary.
// Holds: utf16ToUtf8 — surrogate pairs become one code point; a lone surrogate becomes
//        U+FFFD, so what reaches the JSON parser is always well-formed UTF-8.
// Depends on: the standard library only.
#pragma once
#include <cstddef>
#include <string>

namespace bridge {

std::string utf16ToUtf8(const char16_t* units, size_t count);

}  // namespace bridge
