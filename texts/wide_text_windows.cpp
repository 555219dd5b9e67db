/*
 * Converts between the program's UTF-8 and the UTF-16 of Windows, two calls each way: the first,
 * with no buffer, asks how many units the result needs, and the second writes into a string of
 * that size.
 */
#include "texts/wide_text.h"

#include "texts/windows_api.h"

namespace unitfund {

std::wstring widen(std::string_view utf8_text) {
    // An empty text is answered without the API, whose calls fail on a length of zero.
    if (utf8_text.empty())
        return {};
    const int size = static_cast<int>(utf8_text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8_text.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8_text.data(), size, text.data(), length);
    return text;
}

std::string narrow(std::wstring_view utf16_text) {
    if (utf16_text.empty())
        return {};
    const int size = static_cast<int>(utf16_text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, utf16_text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16_text.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

} // namespace unitfund
