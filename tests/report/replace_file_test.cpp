// Replacing a file whole (POSIX): a failure leaves what stood there.
#include "report/replace_file.h"
#include "support/read_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace unitfund {
namespace {

using testing_support::read_file;

namespace fs = std::filesystem;

// A folder of the test's own, so that any file left beside the target shows.
class ReplaceFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(::testing::TempDir()) /
                  ("unitfund_replace_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::size_t files() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }

    fs::path folder_;
};

TEST_F(ReplaceFile, WritesANewFileAndReplacesAnOldOneWhole) {
    const fs::path path = folder_ / "report \"1\".html";
    EXPECT_EQ(replace_file(path.string(), "first"), std::nullopt);
    EXPECT_EQ(read_file(path), "first");
    std::ofstream(path) << "an older, much longer text";
    EXPECT_EQ(replace_file(path.string(), std::string("a\0b", 3)), std::nullopt);
    EXPECT_EQ(read_file(path), std::string("a\0b", 3));
    EXPECT_EQ(files(), 1u) << "nothing is left beside it";
}

TEST_F(ReplaceFile, AMissingFolderGivesTheSystemsReason) {
    const fs::path path = folder_ / "no such folder" / "report.html";
    EXPECT_EQ(replace_file(path.string(), "page"), std::string(std::strerror(ENOENT)));
    EXPECT_EQ(files(), 0u);
}

// A file-size limit cuts the write short: the old file stays as it was, and
// the new one is gone.
TEST_F(ReplaceFile, AWriteCutShortLeavesTheOldFileUntouched) {
    const fs::path path = folder_ / "report.html";
    std::ofstream(path) << "the good report";
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::optional<std::string> failed = replace_file(path.string(), std::string(100000, 'x'));
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    EXPECT_EQ(failed, std::string(std::strerror(EFBIG)));
    EXPECT_EQ(read_file(path), "the good report");
    EXPECT_EQ(files(), 1u);
}

} // namespace
} // namespace unitfund
