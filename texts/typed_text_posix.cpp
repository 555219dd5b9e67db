// Typed texts in the C library's locale, for POSIX systems; the Windows build
// reads them in the ANSI code page instead (typed_text_windows.cpp).
#include "texts/typed_text.h"

#include <langinfo.h>

#include "texts/posix_charset.h"

namespace unitfund {

std::string utf8_from_typed_text(std::string_view typed) {
    const char* const charset = nl_langinfo(CODESET);
    return utf8_from_charset_replacing(typed, charset == nullptr ? "" : charset);
}

} // namespace unitfund
