#pragma once

#include <string>
#include <string_view>

namespace unitfund {

// The message as a sentence: a "." is added unless the text is empty or
// already ends with one.
//   "Floating point overflow" -> "Floating point overflow."
//   "Done." -> "Done."   "" -> ""
std::string error_sentence(std::string_view message);

// The error dialog's whole text: the sentence, a blank line and the two
// choices, with CR LF line breaks.
std::string error_dialog_text(std::string_view message);

} // namespace unitfund
