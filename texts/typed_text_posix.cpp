// Typed texts in the C library's locale, for POSIX systems; the Windows build
// reads them in the ANSI code page instead (typed_text_windows.cpp).
#include "texts/typed_text.h"

#include <langinfo.h>

#include "texts/control_escapes.h"
#include "texts/posix_charset.h"

namespace unitfund {

std::string utf8_from_typed_text(std::string_view typed) {
    const char* const charset = nl_langinfo(CODESET);
    return utf8_from_charset_replacing(typed, charset == nullptr ? "" : charset);
}

namespace {

std::string terminal_charset() {
    const char* const charset = nl_langinfo(CODESET);
    return charset == nullptr ? "" : charset;
}

} // namespace

std::string terminal_text(std::string_view utf8) {
    return charset_from_utf8(utf8, terminal_charset());
}

std::string terminal_message(std::string_view message) {
    const std::string charset = terminal_charset();
    if (charset_from_utf8("\xc2\xa0", charset) == "\xc2\xa0") // UTF-8, ASCII, or unknown
        return with_controls_escaped(message);
    return charset_from_utf8(with_controls_escaped(utf8_from_charset_replacing(message, charset)),
                             charset);
}

} // namespace unitfund
