#include "texts/toml_nesting.h"

#include <limits>
#include <vector>

namespace unitfund {

namespace {

class Scan {
public:
    Scan(std::string_view text, std::size_t limit)
        : text_(text)
        , limit_(limit) {}

    // Both faults the scan looks for: the first place too deep, and the
    // first character beyond ASCII outside a text or a comment.
    void run() {
        std::size_t table_level = 0; // the level of the table the last header opened
        while (!done() && !too_deep_) {
            skip_blanks();
            const char c = peek();
            if (c == '\n' || c == '\r') {
                next();
            } else if (c == '#') {
                skip_comment();
            } else if (c == '[') {
                const TextPlace header = place();
                next();
                const bool list = peek() == '[';
                if (list)
                    next();
                std::size_t level = 0;
                if (!key(0, level))
                    break;
                // [[name]] opens a list of tables: its tables are one level deeper.
                if (list && level + 1 > limit_) {
                    too_deep_ = header;
                    break;
                }
                table_level = level + (list ? 1 : 0);
                skip_header_end();
            } else {
                std::size_t level = 0;
                const std::size_t before = at_;
                if (!key(table_level, level))
                    break;
                skip_blanks();
                if (peek() != '=') {
                    if (at_ == before)
                        next();
                    skip_header_end();
                    continue;
                }
                next();
                value(level);
            }
        }
    }

    const std::optional<TextPlace>& too_deep() const { return too_deep_; }
    const std::optional<TextPlace>& beyond_ascii() const { return beyond_ascii_; }

private:
    struct Open {
        char closer;       // ']' for a list, '}' for an inline table
        std::size_t level; // the level of the list or table itself
    };

    bool done() const { return at_ >= text_.size(); }
    char peek() const { return done() ? '\0' : text_[at_]; }
    bool at_three(char quote) const {
        return at_ + 2 < text_.size() && text_[at_] == quote && text_[at_ + 1] == quote &&
               text_[at_ + 2] == quote;
    }
    TextPlace place() const { return {line_, column_}; }

    void next() {
        if (done())
            return;
        if (!in_text_ && !beyond_ascii_ && static_cast<unsigned char>(text_[at_]) >= 0x80)
            beyond_ascii_ = place();
        const char c = text_[at_++];
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++column_; // the first byte of a character
        }
    }

    void skip_blanks() {
        while (peek() == ' ' || peek() == '\t')
            next();
    }
    void skip_comment() {
        in_text_ = true;
        while (!done() && peek() != '\n')
            next();
        in_text_ = false;
    }
    // What is left of a line the scan has no more to learn from: the rest
    // of a header, or text the reader will refuse; a comment there is text.
    void skip_header_end() {
        while (!done() && peek() != '\n') {
            if (peek() == '#') {
                skip_comment();
                return;
            }
            next();
        }
    }

    // A string, from its opening quotation mark: basic or literal, on one
    // line or (where `multi_line`) in three quotation marks over several.
    void skip_string(bool multi_line) {
        in_text_ = true;
        struct Closed {
            bool& in_text;
            ~Closed() { in_text = false; }
        } closed{in_text_};
        const char quote = peek();
        if (multi_line && at_three(quote)) {
            next(), next(), next();
            while (!done()) {
                if (quote == '"' && peek() == '\\') {
                    next();
                    if (!done())
                        next();
                } else if (at_three(quote)) {
                    next(), next(), next();
                    // Up to two more quotation marks belong to the text.
                    for (int extra = 0; extra < 2 && peek() == quote; ++extra)
                        next();
                    return;
                } else {
                    next();
                }
            }
            return;
        }
        next();
        while (!done() && peek() != '\n') {
            if (quote == '"' && peek() == '\\') {
                next();
                if (!done() && peek() != '\n')
                    next();
            } else if (peek() == quote) {
                next();
                return;
            } else {
                next();
            }
        }
    }

    static bool bare_key_char(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    }

    // A key, dotted or not, whose first part sits one level below `base`;
    // `level` is the level of its last part. False where a part goes deeper
    // than the limit (too_deep_ says where).
    bool key(std::size_t base, std::size_t& level) {
        level = base;
        for (;;) {
            skip_blanks();
            const TextPlace part = place();
            if (peek() == '"' || peek() == '\'') {
                skip_string(false);
            } else if (bare_key_char(peek())) {
                while (bare_key_char(peek()))
                    next();
            } else {
                return true; // no key part: the reader says what is wrong
            }
            if (++level > limit_) {
                too_deep_ = part;
                return false;
            }
            skip_blanks();
            if (peek() != '.')
                return true;
            next();
        }
    }

    // A value of a node at `level`, up to the end of its line (lists and
    // inline tables may run over several).
    void value(std::size_t level) {
        std::vector<Open> open;
        bool expect_key = false;
        // Whether a value may start here: a quotation mark elsewhere (after
        // a number, say) starts no text for the reader, which refuses it.
        bool value_start = true;
        std::size_t current = level; // the level of the next value
        while (!done()) {
            const char c = peek();
            if (c == ' ' || c == '\t' || c == '\r') {
                next();
            } else if (c == '\n') {
                if (open.empty())
                    return;
                next();
            } else if (c == '#') {
                skip_comment();
            } else if (c == ']' || c == '}') {
                next();
                if (open.empty())
                    return;
                open.pop_back();
                expect_key = false;
                value_start = false;
            } else if (c == ',') {
                next();
                if (open.empty())
                    return;
                expect_key = open.back().closer == '}';
                value_start = !expect_key;
                current = open.back().level + 1;
            } else if (expect_key) {
                const std::size_t before = at_;
                std::size_t key_level = 0;
                if (!key(open.back().level, key_level))
                    return;
                skip_blanks();
                if (peek() == '=')
                    next();
                else if (at_ == before)
                    next();
                expect_key = false;
                value_start = true;
                current = key_level;
            } else if ((c == '"' || c == '\'') && value_start) {
                skip_string(true);
                value_start = false;
            } else if (c == '[' || c == '{') {
                if (current + 1 > limit_) {
                    too_deep_ = place();
                    return;
                }
                next();
                open.push_back({c == '[' ? ']' : '}', current});
                expect_key = c == '{';
                value_start = c == '[';
                current = current + 1;
            } else {
                next(); // a number, a date, true or false
                value_start = false;
            }
        }
    }

    std::string_view text_;
    std::size_t limit_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    std::size_t column_ = 1;
    bool in_text_ = false; // within a string or a comment
    std::optional<TextPlace> too_deep_;
    std::optional<TextPlace> beyond_ascii_;
};

} // namespace

std::optional<TextPlace> nested_too_deep(std::string_view toml, std::size_t limit) {
    Scan scan(toml, limit);
    scan.run();
    return scan.too_deep();
}

std::optional<TextPlace> beyond_ascii_outside_texts(std::string_view toml) {
    Scan scan(toml, std::numeric_limits<std::size_t>::max());
    scan.run();
    return scan.beyond_ascii();
}

} // namespace unitfund
