#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace unitfund::testing_support {

// The pieces of a text between its separators, empty ones included:
//   split("a,,b", ",") -> {"a", "", "b"}   split("", ",") -> {""}
inline std::vector<std::string> split(const std::string& text, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos;
         from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// The number of times `part` occurs in `text`, without overlaps:
//   count_of("abab", "ab") -> 2   count_of("aaa", "aa") -> 1
inline std::size_t count_of(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size()))
        ++count;
    return count;
}

} // namespace unitfund::testing_support
