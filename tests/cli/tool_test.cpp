// The built executable, run through the shell (POSIX only): its exit
// statuses, its two streams, and the number settings of the real locale.
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/case_names.h"
#include "support/print_args.h"
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/options.h"
#include "cli/run.h"
#include "library_run.h"
#include "support/hostile_files.h"
#include "support/locale_environment.h"
#include "support/read_file.h"
#include "support/scratch_path.h"

namespace unitfund {
namespace {

using testing_support::read_file;

std::string shell_quoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

using testing_support::LocaleEnvironment;

// Runs unitfund-table in this process's environment (a LocaleEnvironment
// chooses its locale); with merge, its standard error goes into the same file
// as its standard output, as on a terminal.
Output run_tool(const std::vector<std::string_view>& args, bool merge = false) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_'); // parameterised tests: "Name/3"
    // The process id keeps apart the same test run at once by another build
    // (the sanitizer run, another checkout) that shares the temporary folder.
    const std::string base =
        ::testing::TempDir() + "unitfund_table_" + std::to_string(getpid()) + "_" + name;
    std::string command = shell_quoted(UNITFUND_TABLE_EXE);
    for (const std::string_view arg : args)
        command += ' ' + shell_quoted(arg);
    command += " >" + shell_quoted(base + ".out") + " 2>" +
               (merge ? std::string("&1") : shell_quoted(base + ".err"));
    const int wait_status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(wait_status)) << command;
    Output output{WEXITSTATUS(wait_status), read_file(base + ".out"),
                  merge ? std::string() : read_file(base + ".err")};
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return output;
}

// The default assumption texts, written with a decimal comma.
std::vector<std::string_view> comma_assumptions() {
    return {"--allocation1", "0,5",   "--allocation2", "0,99",     "--bo-spread",
            "0,05",          "--amc", "0,01",          "--unit-i", "0,07",
            "--sterling-i",  "0,02",  "--increase-e",  "0,05"};
}

struct ExitCase {
    std::vector<std::string_view> args;
    int status;
};
void PrintTo(const ExitCase& c, std::ostream* os) {
    print_args(c.args, os);
}
class ToolExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ToolExit, MatchesRunTable) {
    const LocaleEnvironment c_locale{{"LC_ALL", "C"}};
    const Output tool = run_tool(GetParam().args);
    EXPECT_EQ(tool.status, GetParam().status);
    const Output library = run(GetParam().args);
    EXPECT_EQ(tool.out, library.out);
    EXPECT_EQ(tool.err, library.err);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, ToolExit,
    ::testing::Values(
        ExitCase{{}, exit_done}, ExitCase{{"--csv"}, exit_done}, ExitCase{{"--help"}, exit_done},
        ExitCase{{"--premiums", "abc"}, exit_policy_error}, ExitCase{{"--bogus"}, exit_usage},
        ExitCase{{"--age"}, exit_usage}, ExitCase{{"--profit"}, exit_done},
        ExitCase{{"--profit", "--zeroise", "--csv"}, exit_done},
        ExitCase{{"--profit", "--risk-discount", "x"}, exit_policy_error},
        ExitCase{{"--zeroise"}, exit_usage}, ExitCase{{"--risk-discount=0.2"}, exit_usage},
        ExitCase{{"--help", "--bogus"}, exit_usage}));

// Runs unitfund-table with its standard output sent by `redirection`
// ("> /dev/full", ">&-"); returns its status and its standard error.
// `before` is shell text run first in the same shell, such as a ulimit.
Output run_tool_into(const std::string& redirection, const std::vector<std::string_view>& args,
                     const std::string& before = "") {
    // One file per test and process, as in run_tool.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    const std::string err_file = ::testing::TempDir() + "unitfund_table_lost_" +
                                 std::to_string(getpid()) + "_" + name + ".err";
    std::string command = before + "LC_ALL=C " + shell_quoted(UNITFUND_TABLE_EXE);
    for (const std::string_view arg : args)
        command += ' ' + shell_quoted(arg);
    command += " " + redirection + " 2>" + shell_quoted(err_file);
    const int wait_status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(wait_status)) << command;
    Output output{WEXITSTATUS(wait_status), "", read_file(err_file)};
    std::remove(err_file.c_str());
    return output;
}

struct LostCase {
    std::string redirection;
    std::vector<std::string_view> args;
    std::string reason;
};
void PrintTo(const LostCase& c, std::ostream* os) {
    *os << (c.redirection == ">&-" ? "closed " : "full ");
    print_args(c.args, os);
}
class ToolLostOutput : public ::testing::TestWithParam<LostCase> {};

TEST_P(ToolLostOutput, SaysSoAndExitsWithOne) {
    const Output tool = run_tool_into(GetParam().redirection, GetParam().args);
    EXPECT_EQ(tool.status, exit_write_error);
    const Output library = run(GetParam().args);
    EXPECT_EQ(tool.err,
              library.err + "unitfund-table: cannot write the output: " + GetParam().reason + "\n");
}

const std::string full = std::strerror(ENOSPC);
const std::string closed = std::strerror(EBADF);
INSTANTIATE_TEST_SUITE_P(
    Outputs, ToolLostOutput,
    ::testing::Values(LostCase{">/dev/full", {}, full}, LostCase{">/dev/full", {"--csv"}, full},
                      LostCase{">/dev/full", {"--explain"}, full},
                      LostCase{">/dev/full", {"--help"}, full},
                      // longer than any buffer, so the loss shows before the end
                      LostCase{">/dev/full", {"--term", "101", "--age", "0"}, full},
                      LostCase{">/dev/full", {"--premiums", "abc"}, full},
                      LostCase{">&-", {}, closed}, LostCase{">&-", {"--csv"}, closed},
                      LostCase{">&-", {"--explain"}, closed}, LostCase{">&-", {"--help"}, closed}));

// A report cut short by the file-size limit (8 blocks of 512 bytes, far
// less than the page) leaves the report that stood there, and says why.
// A file made to crash or mislead: the built tool (under the sanitizers in
// their stage) says what is wrong and where, and exits with 1.
class ToolHostileFile : public ::testing::TestWithParam<testing_support::HostileFile> {};

TEST_P(ToolHostileFile, IsRefusedWithItsPlace) {
    const std::string path = scratch_path("hostile", ".unitfund").string();
    std::ofstream(path, std::ios::binary) << GetParam().bytes;
    const LocaleEnvironment c_locale{{"LC_ALL", "C"}};
    for (const char* mode : {"--csv", "--report=-", "--answers"}) {
        const Output tool = run_tool({"--policy", path, mode});
        EXPECT_EQ(tool.status, exit_policy_error) << mode;
        EXPECT_EQ(tool.out, "") << mode;
        EXPECT_EQ(tool.err, "unitfund-table: " + path + ": " + GetParam().text + "\n") << mode;
    }
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolHostileFile,
                         ::testing::ValuesIn(testing_support::hostile_files()),
                         testing_support::by_case_name);

// A named pipe is refused at once, not read when a writer comes.
TEST(Tool, APolicyThatIsNoRegularFileIsRefusedUnopened) {
    const std::filesystem::path folder = scratch_path("not-regular");
    std::filesystem::create_directories(folder);
    const std::string fifo = (folder / "fifo.unitfund").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& [path, kind] :
         {std::pair{fifo, "a named pipe"}, std::pair{folder.string(), "a directory"}}) {
        const Output tool = run_tool({"--policy", path});
        EXPECT_EQ(tool.status, exit_policy_error);
        EXPECT_EQ(tool.err, "unitfund-table: " + path + ": \"" + path + "\" is " + kind +
                                ", not a policy file\n");
    }
    std::filesystem::remove_all(folder);
}

TEST(Tool, AReportPastTheFileSizeLimitLeavesTheOldOneWhole) {
    const std::string path =
        ::testing::TempDir() + "unitfund_limited_" + std::to_string(getpid()) + ".html";
    std::ofstream(path) << "the good report";
    const Output tool = run_tool_into(">/dev/null", {"--report", path}, "ulimit -f 8; ");
    EXPECT_EQ(tool.status, exit_write_error);
    EXPECT_EQ(tool.err, "unitfund-table: cannot write the output: \"" + path +
                            "\": " + std::strerror(EFBIG) + "\n");
    EXPECT_EQ(read_file(path), "the good report");
    std::remove(path.c_str());
}

// Standard output sent to a file past the file-size limit: the tool says so
// and exits with 1 instead of being ended by the limit's signal.
class ToolPastTheFileSizeLimit : public ::testing::TestWithParam<std::vector<std::string_view>> {};

TEST_P(ToolPastTheFileSizeLimit, SaysSoAndExitsWithOne) {
    const std::string path =
        ::testing::TempDir() + "unitfund_limited_" + std::to_string(getpid()) + ".out";
    const Output tool = run_tool_into(">" + shell_quoted(path), GetParam(), "ulimit -f 4; ");
    std::remove(path.c_str());
    EXPECT_EQ(tool.status, exit_write_error);
    EXPECT_EQ(tool.err, "unitfund-table: cannot write the output: " +
                            std::string(std::strerror(EFBIG)) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Outputs, ToolPastTheFileSizeLimit,
                         ::testing::Values(std::vector<std::string_view>{"--csv", "--term", "40"},
                                           std::vector<std::string_view>{"--report", "-"}));

// A folder of the test's own, removed at the end.
struct Folder {
    explicit Folder(std::string_view tag) {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        path = ::testing::TempDir() + "unitfund_folder_" + std::to_string(getpid()) + "_" + name +
               "_" + std::string(tag);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        std::error_code error;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(path, error);
    }
    std::size_t files() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(path),
                                                      std::filesystem::directory_iterator()));
    }
    std::string path;
};

// The workbook past the file-size limit says why in the program's words, and
// leaves nothing in the temporary folder or where it was to go.
TEST(Tool, AWorkbookPastTheFileSizeLimitSaysWhyAndLeavesNothing) {
    if (!xlsx_available)
        GTEST_SKIP() << "this build has no workbook writer";
    const Folder temporary("temporary");
    const Folder target("target");
    const std::string path = target.path + "/policy.xlsx";
    const Output tool = run_tool_into(">/dev/null", {"--xlsx", path},
                                      "ulimit -f 4; TMPDIR=" + shell_quoted(temporary.path) + " ");
    EXPECT_EQ(tool.status, exit_write_error);
    EXPECT_EQ(tool.err, "unitfund-table: cannot make the workbook: " +
                            std::string(std::strerror(EFBIG)) + "\n");
    EXPECT_EQ(temporary.files(), 0u);
    EXPECT_EQ(target.files(), 0u);
}

// A name that is the tool's own standard output, as "/dev/stdout" or a link
// to it, is written there; the link stays.
TEST(Tool, AReportToStandardOutputByNameGoesThere) {
    const Folder folder("links");
    const std::string link = folder.path + "/out";
    std::filesystem::create_symlink("/dev/stdout", link);
    const std::string got = folder.path + "/got.html";
    for (const std::string& name : {link, std::string("/dev/stdout")}) {
        const Output tool = run_tool_into(">" + shell_quoted(got), {"--report", name});
        EXPECT_EQ(tool.status, exit_done) << name << ": " << tool.err;
        EXPECT_EQ(read_file(got), run({"--report", "-"}).out) << name;
        EXPECT_TRUE(std::filesystem::is_symlink(link));
    }
}

// The workbook's scratch files go where it is saved, so that a temporary
// folder the user may not write is no obstacle; where neither takes a file,
// the message names the temporary folder, not the file.
TEST(Tool, AWorkbookIsSavedWhateverTheTemporaryFolderAndNamesItWhenItMatters) {
    if (!xlsx_available)
        GTEST_SKIP() << "this build has no workbook writer";
    const bool root = ::geteuid() == 0;
    if (root && std::system("command -v setpriv >/dev/null") != 0)
        GTEST_SKIP() << "setpriv, to run the tool as another user, is not installed";
    const Folder temporary("temporary");
    const Folder target("target");
    namespace fs = std::filesystem;
    fs::permissions(temporary.path, fs::perms::owner_read | fs::perms::owner_exec |
                                        fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(target.path, fs::perms::all);
    const std::string path = target.path + "/policy.xlsx";
    const std::string command =
        "TMPDIR=" + shell_quoted(temporary.path) + " LC_ALL=C " +
        (root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "") +
        shell_quoted(UNITFUND_TABLE_EXE) + " --xlsx " + shell_quoted(path) + " 2>" +
        shell_quoted(target.path + "/../unitfund_err_" + std::to_string(getpid()));
    const std::string err_file = target.path + "/../unitfund_err_" + std::to_string(getpid());
    EXPECT_EQ(std::system(command.c_str()), 0) << read_file(err_file);
    EXPECT_TRUE(read_file(path).starts_with("PK"));
    EXPECT_EQ(target.files(), 1u);

    // Now the file may be written but not its folder, nor the temporary one.
    if (root) {
        EXPECT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    fs::permissions(target.path, fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
    if (!root)
        fs::permissions(target.path, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_EQ(read_file(err_file), "unitfund-table: cannot make the workbook: the temporary "
                                   "folder \"" +
                                       temporary.path + "\": " + std::strerror(EACCES) + "\n");
    std::remove(err_file.c_str());
}

TEST(Tool, TheMessageFollowsTheRowsOnOneTerminal) {
    const LocaleEnvironment c_locale{{"LC_ALL", "C"}};
    const Output merged = run_tool({"--increase-e", "-1", "--csv"}, true);
    EXPECT_EQ(merged.status, exit_policy_error);
    const Output library = run({"--increase-e", "-1", "--csv"});
    EXPECT_EQ(merged.out, library.out + library.err);
}

TEST(Tool, ReadsTheNumberSettingsFromTheLocale) {
    const LocaleEnvironment german{{"LC_ALL", "de_DE.UTF-8"}};
    if (!german.available())
        GTEST_SKIP() << german.missing() << " is not installed";
    const std::vector<std::string_view> comma_texts = comma_assumptions();
    const Output table = run_tool(comma_texts);
    EXPECT_EQ(table.status, exit_done);
    EXPECT_NE(table.out.find("\xc2\xa3"
                             "940,5"),
              std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("1.444 \xe2\x82\xac"), std::string::npos) << table.out;

    std::vector<std::string_view> csv_args = comma_texts;
    csv_args.push_back("--csv");
    EXPECT_EQ(run_tool(csv_args).out, run({"--csv"}).out);

    // The defaults are written with the decimal comma, so they are the same
    // policy as those texts typed by hand; a typed "0.5" is still no number.
    const Output defaults = run_tool({});
    EXPECT_EQ(defaults.status, exit_done);
    EXPECT_EQ(defaults.out, table.out);
    const Output point = run_tool({"--allocation1", "0.5"});
    EXPECT_EQ(point.status, exit_policy_error);
    EXPECT_EQ(point.err, "unitfund-table: option --allocation1: \"0.5\" is an invalid float.\n"
                         "Try 'unitfund-table --help'.\n");
    // --help shows them as they will be read.
    const Output help = run_tool({"--help"});
    EXPECT_NE(help.out.find("default 0,05\n"), std::string::npos) << help.out;
}

// pt_PT has a decimal comma and no thousands separator of its own: its
// figures group by the monetary ".", in the table and in the report alike.
TEST(Tool, NeverGroupsByTheDecimalSeparator) {
    const LocaleEnvironment portuguese{{"LC_ALL", "pt_PT.UTF-8"}};
    if (!portuguese.available())
        GTEST_SKIP() << portuguese.missing() << " is not installed";
    const Output table = run_tool({"--premiums", "100000", "--term", "3"});
    EXPECT_EQ(table.status, exit_done) << table.err;
    EXPECT_NE(table.out.find(" 47.500 \xe2\x82\xac "), std::string::npos) << table.out;
    const Output report = run_tool({"--premiums", "100000", "--term", "3", "--report", "-"});
    EXPECT_EQ(report.status, exit_done) << report.err;
    EXPECT_NE(report.out.find("61.600,44 \xe2\x82\xac"), std::string::npos);
    EXPECT_EQ(report.out.find("61,600"), std::string::npos);
}

// One category set on its own, LANG unset: its texts still come through.
TEST(Tool, ReadsTheCurrencySymbolOfLcMonetaryAlone) {
    const LocaleEnvironment money_only{{"LC_MONETARY", "de_DE.UTF-8"}};
    if (!money_only.available())
        GTEST_SKIP() << money_only.missing() << " is not installed";
    const Output table = run_tool({"--term", "1"});
    EXPECT_EQ(table.status, exit_done) << table.err;
    EXPECT_NE(table.out.find(" 475 \xe2\x82\xac "), std::string::npos) << table.out;
    EXPECT_NE(table.out.find(" 1,000 \xe2\x82\xac"), std::string::npos) << table.out;
}

TEST(Tool, ReadsTheSeparatorsOfLcNumericAlone) {
    const LocaleEnvironment numbers_only{{"LC_NUMERIC", "fr_FR.UTF-8"}};
    if (!numbers_only.available())
        GTEST_SKIP() << numbers_only.missing() << " is not installed";
    const Output table = run_tool(comma_assumptions());
    EXPECT_EQ(table.status, exit_done) << table.err;
    // A decimal comma and a blank between thousands, no currency symbol.
    EXPECT_NE(table.out.find("\xc2\xa3"
                             "940,5 "),
              std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find(" 1 444 "), std::string::npos) << table.out;
}

} // namespace
} // namespace unitfund
