// Typed texts in the ANSI code page, for Windows; POSIX systems read them in
// the C library's locale instead (typed_text_posix.cpp).
#include "texts/typed_text.h"

#include <climits>
#include <string>

#include "texts/windows_api.h"

#include "texts/control_escapes.h"
#include "texts/utf8.h"

namespace unitfund {

std::string utf8_from_typed_text(std::string_view typed) {
    if (typed.empty() || typed.size() > static_cast<std::size_t>(INT_MAX))
        return utf8_repaired(typed);
    const int size = static_cast<int>(typed.size());
    // Without MB_ERR_INVALID_CHARS, what the code page cannot read becomes U+FFFD.
    const int length = MultiByteToWideChar(CP_ACP, 0, typed.data(), size, nullptr, 0);
    if (length <= 0)
        return utf8_repaired(typed);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_ACP, 0, typed.data(), size, wide.data(), length) != length)
        return utf8_repaired(typed);
    // wchar_t is a UTF-16 unit on Windows.
    return utf8_from_utf16(std::u16string(wide.begin(), wide.end())).value_or(utf8_repaired(typed));
}

std::string terminal_text(std::string_view utf8) {
    return std::string(utf8);
}

std::string terminal_message(std::string_view message) {
    return with_controls_escaped(message);
}

} // namespace unitfund
