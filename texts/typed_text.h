#pragma once

#include <string>
#include <string_view>

namespace unitfund {

// A text the user typed (a command-line argument) as UTF-8, for a page that
// is UTF-8 whatever the locale: read in the character set the process's
// LC_CTYPE names, which is the one the terminal and the command line use.
// Every byte that begins no valid character in that set becomes U+FFFD; so
// does every byte beyond ASCII where the set cannot be read.
//
// On POSIX systems (typed_text_posix.cpp) the set is nl_langinfo(CODESET),
// converted by iconv (posix_charset.h). On Windows (typed_text_windows.cpp)
// it is the ANSI code page, which is UTF-8 itself where the program's
// manifest asks for that.
//   en_GB.UTF-8: "£5" -> "£5"   "\xff" -> "\uFFFD"
//   en_GB.ISO-8859-1: "\xa35" -> "£5"
//   C: "\xa35" -> "\uFFFD5"
std::string utf8_from_typed_text(std::string_view typed);

} // namespace unitfund
