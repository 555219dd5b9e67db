#pragma once

#include <string>
#include <string_view>

namespace unitfund {

// Texts cross into the Windows API here: UTF-8 inside the program, UTF-16 in
// every control, file name and system message. Windows only (wchar_t is a
// UTF-16 unit there).
//   "£1,000" -> L"£1,000"   "" -> L""
std::wstring widen(std::string_view utf8_text);
// A control's UTF-16 text in UTF-8; a lone surrogate comes out as U+FFFD.
std::string narrow(std::wstring_view utf16_text);

} // namespace unitfund
