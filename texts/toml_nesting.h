#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace unitfund {

// A place in a text: lines and columns from 1, a column counting characters
// (UTF-8 sequences), as the TOML reader counts them.
struct TextPlace {
    std::size_t line;
    std::size_t column;
    friend bool operator==(const TextPlace&, const TextPlace&) = default;
};

// The first place where a TOML text nests deeper than `limit` levels, read
// without building anything and without recursion, so that a file of 100,000
// dotted levels costs one pass and no stack. A level is a table a header or a
// dotted key opens, an inline table or a list: in
//   [basis]                    the table is at level 1,
//   expenses = ["150"]         the list at 2 and "150" at 3;
//   a.b.c = 1                  `1` is at level 3 (at the root).
// The place is the key part, bracket or brace that goes one level too deep:
//   ("a.b.c.d = 1", 3) -> {1, 7}   ("x = [[[1]]]", 3) -> {1, 7}
//   ("[a.b]\nc.d = 1", 3) -> {2, 3}
// Text the scan does not follow (a string never closed, a stray character)
// is left to the TOML reader to refuse; what nests within its limit is
// none:  ("[basis]\nexpenses = [\"1\"]", 3) -> none
std::optional<TextPlace> nested_too_deep(std::string_view toml, std::size_t limit);

// The first character beyond ASCII outside a text in quotation marks or a
// comment, read as nested_too_deep reads. toml++ 3.3 asks of such a
// character whether it is a blank by a table that reaches a point it marks
// as unreachable for some (U+0283 among them), which is undefined
// behaviour; a policy file's keys are ASCII, so it is refused first.
//   ("[a]\nb = \"\u0283\" # \u0283") -> none   ("[\u0283]") -> {1, 2}
std::optional<TextPlace> beyond_ascii_outside_texts(std::string_view toml);

} // namespace unitfund
