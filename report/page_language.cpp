/*
 * Turns a C library locale name into an HTML language tag, and reads the current messages locale
 * without changing it.
 */
#include "report/page_language.h"

#include <algorithm>
#include <clocale>

namespace unitfund {

std::string language_tag(std::string_view locale_name) {
    // With no separator, find_first_of gives npos and substr keeps the whole name; "C.UTF-8" keeps
    // "C".
    const std::string_view language = locale_name.substr(0, locale_name.find_first_of("_.@"));
    const bool letters = std::all_of(language.begin(), language.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    // "C" and "POSIX" are no language: one letter, and five.
    if (!letters || language.size() < 2 || language.size() > 3)
        return "en";
    std::string tag(language);
    // Lower-cases ASCII by hand, which no locale setting affects: "FIL" becomes "fil".
    for (char& c : tag)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return tag;
}

std::string messages_language() {
#ifdef LC_MESSAGES
    // A null second argument only queries the category; a null result is read as an empty name.
    const char* const name = std::setlocale(LC_MESSAGES, nullptr);
    return language_tag(name == nullptr ? "" : name);
#else
    return "en";
#endif
}

} // namespace unitfund
