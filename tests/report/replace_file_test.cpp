// Replacing a file whole (POSIX): a failure leaves what stood there.
#include "report/replace_file.h"
#include "support/read_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

struct stat status_of(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

// A user who is not this process's: "nobody" when the tests run as root.
constexpr uid_t other_user = 65534;
constexpr gid_t other_group = 65534;

// Runs `save` in a child process that, when the tests run as root, has
// become "nobody" (a user whom the folder's permissions bind); its result.
bool as_unprivileged_user(const std::function<bool()>& save) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(other_group) != 0 || ::setuid(other_user) != 0))
            ::_exit(2);
        ::_exit(save() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A link stays a link: the file it points to takes the text, even one not
// there yet, and nothing is left in either folder.
TEST_F(ReplaceFile, ALinkKeepsPointingAtTheFileItNamesWhichTakesTheText) {
    fs::create_directories(folder_ / "reports");
    std::ofstream(folder_ / "reports" / "2024.html") << "old";
    fs::create_symlink("reports/2024.html", folder_ / "current.html");
    fs::create_symlink("current.html", folder_ / "latest.html"); // a link to a link
    EXPECT_EQ(replace_file((folder_ / "latest.html").string(), "new"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(folder_ / "latest.html"));
    EXPECT_TRUE(fs::is_symlink(folder_ / "current.html"));
    EXPECT_EQ(read_file(folder_ / "reports" / "2024.html"), "new");

    fs::create_symlink("reports/2025.html", folder_ / "next.html"); // dangling
    EXPECT_EQ(replace_file((folder_ / "next.html").string(), "next"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(folder_ / "next.html"));
    EXPECT_EQ(read_file(folder_ / "reports" / "2025.html"), "next");
    EXPECT_EQ(files(), 4u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "reports"), fs::directory_iterator()),
              2);
}

// A pipe's reader gets the text, and the pipe stays; so does a device
// behind a link.
TEST_F(ReplaceFile, APipeOrADeviceIsWrittenToAndStays) {
    const fs::path fifo = folder_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string page(20000, 'p'); // within what a pipe holds unread
    EXPECT_EQ(replace_file(fifo.string(), page), std::nullopt);
    std::string got(page.size() + 1, '\0');
    const ssize_t size = ::read(reader, got.data(), got.size());
    ::close(reader);
    EXPECT_EQ(got.substr(0, size > 0 ? static_cast<std::size_t>(size) : 0), page);
    EXPECT_TRUE(S_ISFIFO(status_of(fifo).st_mode));

    fs::create_symlink("/dev/null", folder_ / "null");
    EXPECT_EQ(replace_file((folder_ / "null").string(), page), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(folder_ / "null"));
    EXPECT_EQ(files(), 2u);
}

// Every name of a file with several sees the new text: it is written in
// place.
TEST_F(ReplaceFile, AFileWithSeveralNamesKeepsThemAll) {
    const fs::path path = folder_ / "report.html";
    std::ofstream(path) << "a long old text, longer than the new one";
    fs::create_hard_link(path, folder_ / "copy.html");
    EXPECT_EQ(replace_file(path.string(), "new"), std::nullopt);
    EXPECT_EQ(read_file(path), "new");
    EXPECT_EQ(read_file(folder_ / "copy.html"), "new");
    EXPECT_EQ(status_of(path).st_nlink, 2u);
    EXPECT_EQ(files(), 2u);
}

// In place, a write that cannot be whole fails before the old text goes.
TEST_F(ReplaceFile, AFileWithSeveralNamesKeepsItsTextWhenTheNewOneCannotBeWhole) {
    const fs::path path = folder_ / "report.html";
    std::ofstream(path) << "the good report";
    fs::create_hard_link(path, folder_ / "copy.html");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::optional<std::string> failed = replace_file(path.string(), std::string(100000, 'x'));
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    EXPECT_EQ(failed, std::string(std::strerror(EFBIG)));
    EXPECT_EQ(read_file(folder_ / "copy.html"), "the good report");
    EXPECT_EQ(fs::file_size(path), 15u);
}

// The replacement is as private as the file was, and its owner's.
class KeptMode : public ReplaceFile, public ::testing::WithParamInterface<mode_t> {};

TEST_P(KeptMode, TheReplacementKeepsTheOldFilesPermissions) {
    const fs::path path = folder_ / "report.html";
    std::ofstream(path) << "old";
    ASSERT_EQ(::chmod(path.c_str(), GetParam()), 0);
    EXPECT_EQ(replace_file(path.string(), "new"), std::nullopt);
    EXPECT_EQ(read_file(path), "new");
    EXPECT_EQ(status_of(path).st_mode & 07777, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, KeptMode, ::testing::Values(0600, 0640, 0604, 0755, 0444),
                         [](const auto& param_info) {
                             char name[16];
                             std::snprintf(name, sizeof name, "mode_%04o",
                                           static_cast<unsigned>(param_info.param));
                             return std::string(name);
                         });

TEST_F(ReplaceFile, TheReplacementKeepsTheOldFilesOwnerAndGroup) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    const fs::path path = folder_ / "report.html";
    std::ofstream(path) << "old";
    ASSERT_EQ(::chown(path.c_str(), other_user, other_group), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    EXPECT_EQ(replace_file(path.string(), "new"), std::nullopt);
    EXPECT_EQ(read_file(path), "new");
    EXPECT_EQ(status_of(path).st_uid, other_user);
    EXPECT_EQ(status_of(path).st_gid, other_group);
    EXPECT_EQ(status_of(path).st_mode & 07777, 0640u);
}

// A file the user may write, in a folder the user may not: written in place.
TEST_F(ReplaceFile, AWritableFileInAFolderThatIsNotSaves) {
    const fs::path path = folder_ / "report.html";
    std::ofstream(path) << "a longer old text";
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), other_user, other_group), 0);
    }
    ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
    const bool saved =
        as_unprivileged_user([&] { return replace_file(path.string(), "new") == std::nullopt; });
    ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
    EXPECT_TRUE(saved);
    EXPECT_EQ(read_file(path), "new");
    EXPECT_EQ(files(), 1u);

    // A file the user may not write either: the system's reason.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
    const bool refused = as_unprivileged_user(
        [&] { return replace_file(path.string(), "newer") == std::strerror(EACCES); });
    ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
    EXPECT_TRUE(refused);
    EXPECT_EQ(read_file(path), "new");
}

// A name as long as a folder takes saves: the new file's name is shortened.
class LongName : public ReplaceFile, public ::testing::WithParamInterface<std::string> {};

TEST_P(LongName, SavesUnderItsOwnName) {
    const fs::path path = folder_ / GetParam();
    EXPECT_EQ(replace_file(path.string(), "first"), std::nullopt);
    EXPECT_EQ(replace_file(path.string(), "second"), std::nullopt);
    EXPECT_EQ(read_file(path), "second");
    EXPECT_EQ(files(), 1u);
}

std::string repeated(std::string_view part, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

// The shortened name is cut between two characters, never inside one.
INSTANTIATE_TEST_SUITE_P(Names, LongName,
                         ::testing::Values(std::string(241, 'a') + ".html",   // 246 bytes
                                           std::string(250, 'a') + ".html",   // 255 bytes
                                           repeated("\u00e9", 125) + ".html", // 255 bytes
                                           repeated("\u65e5", 83) + ".html"), // 254 bytes
                         [](const auto& param_info) {
                             return "case_" + std::to_string(param_info.index) + "_bytes_" +
                                    std::to_string(param_info.param.size());
                         });

// A signal that ends the process during a save leaves no new file behind,
// and the old file as it was.
class EndedBySignal : public ReplaceFile, public ::testing::WithParamInterface<int> {};

TEST_P(EndedBySignal, LeavesNoNewFileBehind) {
    const fs::path path = folder_ / "report.html";
    std::ofstream(path) << "the good report";
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string big(std::size_t{256} << 20, 'x'); // long enough to be caught at
        replace_file(path.string(), big);
        ::_exit(0);
    }
    // Wait for the new file to appear, then end the save.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (files() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_EQ(files(), 2u) << "the save did not start";
    ::kill(child, GetParam());
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << status;
    EXPECT_EQ(files(), 1u);
    EXPECT_EQ(read_file(path), "the good report");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& param_info) {
                             return std::string(sigabbrev_np(param_info.param));
                         });

} // namespace
} // namespace unitfund
