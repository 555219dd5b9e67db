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

} // namespace unitfund::testing_support
