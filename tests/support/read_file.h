#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace unitfund::testing_support {

// The whole of a file, byte for byte; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace unitfund::testing_support
