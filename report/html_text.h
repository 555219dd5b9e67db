#pragma once

#include <string>
#include <string_view>

namespace unitfund {

// A text as HTML or SVG markup that shows exactly that text, whether it goes
// between tags or inside a double- or single-quoted attribute value: the five
// characters that can end a text or start markup become references, so no
// text can open an element, an attribute or a comment of its own. NUL becomes
// U+FFFD, as a browser would show it; the other control characters (but tab,
// line feed and carriage return) become numeric references, so that they show in
// the page's source. Every other byte, UTF-8 or not, stands as it is.
//   "<script>alert(1)</script>" -> "&lt;script&gt;alert(1)&lt;/script&gt;"
//   "\"><img src=x>" -> "&quot;&gt;&lt;img src=x&gt;"   "it's £5 & up" -> "it&#39;s £5 &amp; up"
//   "a\0b" (NUL) -> "a&#xFFFD;b"   "\x1b" -> "&#x1B;"   "" -> ""
std::string html_escaped(std::string_view text);

} // namespace unitfund
