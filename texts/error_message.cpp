#include "texts/error_message.h"

namespace unitfund {

std::string error_sentence(std::string_view message) {
    std::string sentence(message);
    if (!sentence.empty() && sentence.back() != '.')
        sentence += '.';
    return sentence;
}

std::string error_dialog_text(std::string_view message) {
    return error_sentence(message) + "\r\n\r\nPress OK to ignore and risk data "
                                     "corruption.\r\nPress Abort to kill the program.";
}

} // namespace unitfund
