/*
 * Builds the error dialog's text in three stages. The message is made a sentence, then the first
 * typed text it quotes is wrapped in isolate marks, then the two fixed choices are appended.
 * isolated_quote takes its list by value, so it can sort the list without touching the caller's.
 */
#include "texts/error_message.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace unitfund {

std::string error_sentence(std::string_view message) {
    std::string sentence(message);
    if (!sentence.empty() && sentence.back() != '.')
        sentence += '.';
    return sentence;
}

std::string isolated_quote(std::string_view text, std::vector<std::string_view> typed_texts) {
    // stable_sort keeps typed texts of equal length in the caller's order, so of two quoted texts
    // of the same length, the one listed first is the one isolated.
    std::stable_sort(typed_texts.begin(), typed_texts.end(),
                     [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    for (const std::string_view typed : typed_texts) {
        if (typed.empty())
            continue;
        const std::string quoted = "\"" + std::string(typed) + "\"";
        const std::size_t at = text.find(quoted);
        // Only the first place the winning quote occurs is wrapped. The marks go inside the
        // quotation marks, so the quotes themselves keep the direction of our sentence.
        if (at != std::string_view::npos)
            return std::string(text.substr(0, at)) + "\"\u2068" + std::string(typed) + "\u2069\"" +
                   std::string(text.substr(at + quoted.size()));
    }
    return std::string(text);
}

std::string error_dialog_text(std::string_view message, std::vector<std::string_view> typed_texts) {
    return isolated_quote(error_sentence(message), std::move(typed_texts)) +
           "\r\n\r\nPress OK to ignore and risk data "
           "corruption.\r\nPress Abort to kill the program.";
}

} // namespace unitfund
