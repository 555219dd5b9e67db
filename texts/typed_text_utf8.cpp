// Typed texts in a browser: the page hands over what was typed in UTF-8,
// whatever the language, so it is read as UTF-8 (POSIX systems read it in
// the C library's locale, typed_text_posix.cpp, and Windows in the ANSI code
// page, typed_text_windows.cpp).
#include "texts/typed_text.h"

#include "texts/control_escapes.h"
#include "texts/utf8.h"

namespace unitfund {

std::string utf8_from_typed_text(std::string_view typed) {
    return utf8_repaired(typed);
}

std::string terminal_text(std::string_view utf8) {
    return std::string(utf8);
}

std::string terminal_message(std::string_view message) {
    return with_controls_escaped(message);
}

} // namespace unitfund
