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

// A text of ours (UTF-8) for the terminal, in the character set LC_CTYPE
// names, as the typed texts are read: each character the set lacks as "?".
// The C locale's ASCII keeps UTF-8, and so do Windows (whose console the
// program sets to UTF-8 where it writes text) and the page.
//   en_GB.ISO-8859-1: "£5" -> "\xa35"   en_GB.UTF-8 and C: "£5" -> "£5"
std::string terminal_text(std::string_view utf8);

// A message that may quote a typed text as it was typed, for a person at a
// terminal: its control characters escaped (control_escapes.h). Under a
// character set of 8 bits other than UTF-8 it is read in that set first and
// written back in it, so that Latin-1's 8-bit CSI (0x9B) is escaped too;
// under UTF-8 or the C locale's ASCII its bytes are taken as UTF-8.
//   en_GB.ISO-8859-1: "\"\x9b31m\"" -> "\"\u009B31m\""   "\xa35" -> "\xa35"
//   C: "\"\x1b[31m\"" -> "\"\x1B[31m\""
std::string terminal_message(std::string_view message);

} // namespace unitfund
