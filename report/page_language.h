#pragma once

#include <string>
#include <string_view>

namespace unitfund {

// The page's language, for the html element's lang attribute, from a locale
// name as the C library gives it: the name's language part (before "_", ".",
// "@"), in lower case, when it is two or three ASCII letters; else "en", the
// language of the report's own words (the C and POSIX locales among them).
//   "de_DE.UTF-8" -> "de"   "en_GB" -> "en"   "fr" -> "fr"   "sr_RS@latin" -> "sr"
//   "FIL_PH" -> "fil"   "C" -> "en"   "POSIX" -> "en"   "C.UTF-8" -> "en"   "" -> "en"
//   "\"><x" -> "en"
std::string language_tag(std::string_view locale_name);

// language_tag of the locale in force for messages (LC_MESSAGES, which the
// environment's LC_ALL, LC_MESSAGES or LANG sets once the program has called
// setlocale(LC_ALL, "")); "en" where there is no such category.
std::string messages_language();

} // namespace unitfund
