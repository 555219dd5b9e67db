#pragma once

#include <string>
#include <string_view>

namespace unitfund {

// The text with every control character shown as an escape, so that a typed
// text cannot move a terminal's cursor or recolour it: the C0 controls and
// DEL as "\n", "\r", "\t" or "\xHH", the C1 controls (U+0080 to U+009F) as
// "\u0085", a backslash as it is. Everything else, UTF-8 included, is kept
// byte for byte.
// In the characters shown (not as C++ literals):
//   "a<ESC>[31m" -> "a\x1B[31m"   "line<LF>next" -> "line\nnext"   "£5" -> "£5"
//   "<U+0085>" -> "\u0085"
std::string with_controls_escaped(std::string_view text);

} // namespace unitfund
