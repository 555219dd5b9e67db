#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace unitfund {

// The message of a failure that carries no text of its own: an exception of
// no kind the program knows, or one whose text is empty.
inline constexpr std::string_view unknown_error_message = "An error of an unknown kind";

// The message as a sentence: a "." is added unless the text is empty or
// already ends with one.
//   "Floating point overflow" -> "Floating point overflow."
//   "Done." -> "Done."   "" -> ""
std::string error_sentence(std::string_view message);

// The text with the first typed text it quotes ("\"" + typed + "\"") isolated
// between U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, so
// that a typed text in another writing direction, or holding U+202E, cannot
// reorder the words of ours around it. The longest typed text is looked for
// first, so that one inside another is not taken for it; empty ones never.
//   ("\"abc\" is an invalid float.", {"abc"}) -> "\"\u2068abc\u2069\" is an invalid float."
//   ("\"ab\" and \"b\"", {"b", "ab"}) -> "\"\u2068ab\u2069\" and \"b\""
//   ("No mortality rate for age 101.", {"101"}) -> unchanged
std::string isolated_quote(std::string_view text, std::vector<std::string_view> typed_texts);

// The error dialog's whole text: the sentence, the typed text it quotes
// isolated (isolated_quote), a blank line and the two choices, with CR LF
// line breaks.
std::string error_dialog_text(std::string_view message,
                              std::vector<std::string_view> typed_texts = {});

} // namespace unitfund
