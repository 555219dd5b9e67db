#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

namespace unitfund {

// A path in the temporary folder that no other test uses at the same
// moment, even where CTest runs each test in a process of its own with the
// same heap addresses and the same seed: named after the running test and a
// random number.
inline std::filesystem::path scratch_path(std::string_view stem, std::string_view extension = "") {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name(stem);
    if (test != nullptr)
        name += std::string("-") + test->test_suite_name() + "-" + test->name();
    for (char& c : name)
        if (c == '/')
            c = '-';
    name += "-" + std::to_string(std::random_device{}());
    name += extension;
    return std::filesystem::temp_directory_path() / name;
}

} // namespace unitfund
