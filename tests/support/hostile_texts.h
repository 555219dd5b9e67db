#pragma once

// Texts from a file that a reader must see as characters and nothing more:
// markup a toolkit would render, escape sequences a terminal would obey, a
// direction override that would turn the words of ours around them. Each
// output that shows a text from a file (a window's label or message, the
// terminal, a page's title) goes through the same table.

#include <ostream>
#include <string>
#include <vector>

namespace unitfund::testing_support {

struct HostileText {
    const char* name;
    std::string text;
};
inline void PrintTo(const HostileText& text, std::ostream* os) {
    *os << text.name;
}

inline std::vector<HostileText> hostile_texts() {
    return {
        {"Markup", "<h1 style='color:red'>Big</h1><a href='https://example.org/'>a link</a>"
                   "<img src='/tmp/unitfund-image.png'>"},
        {"Entities", "Tom &amp; Jerry &lt;b&gt; & <b>"},
        {"TerminalTitle", "\x1b]0;taken over\x07 Buying units"},
        {"ClearScreen", "\x1b[2J\x1b[H Buying units"},
        {"EightBitCsi", "\xc2\x9b"
                        "31m red \xc2\x9b"
                        "0m"},
        {"RightToLeftOverride", "\u202e Buying units"},
    };
}

// Whether a text would make a terminal do anything but show it: a C0
// control other than the line end, DEL, or a C1 control (U+0080 to U+009F,
// in UTF-8 C2 80 to C2 9F), such as ESC, BEL or the 8-bit CSI.
inline bool has_terminal_controls(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7f)
            return true;
        if (byte == 0xc2 && i + 1 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9f)
            return true;
    }
    return false;
}

} // namespace unitfund::testing_support
