// The tool's streams and exit statuses.
#include "cli/run.h"
#include "library_run.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/options.h"
#include "report/replace_file.h"
#include "support/locale_environment.h"
#include "support/print_args.h"
#include "support/read_file.h"

namespace unitfund {
namespace {

using testing_support::read_file;

// The one line that follows every usage fault and every bad option text; a fault of the arithmetic
// is printed without it.
const std::string try_help = "Try 'unitfund-table --help'.\n";

// The reason stays on the screen: it is followed by one line saying where
// to look, not by the whole help.
TEST(RunTable, BadUsageGivesTheReasonAndWhereToLookOnErr) {
    // Both lists hold the unknown option, one with --help before it, so --help does not win over a
    // usage fault: the status is still the usage status and nothing goes to standard output.
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{"--premiums", "1", "--bogus"}, {"--help", "--bogus"}}) {
        const Output result = run(args);
        EXPECT_EQ(result.status, exit_usage);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "unitfund-table: unknown option '--bogus'\n" + try_help);
    }
}

// One bad command line and the exact standard error it must give, byte for byte.
struct BlameCase {
    std::vector<std::string_view> args;
    std::string err;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name each case in
// failure output, so a case shows as its arguments and not as raw bytes.
void PrintTo(const BlameCase& c, std::ostream* os) {
    print_args(c.args, os);
}

class TextAtFault : public ::testing::TestWithParam<BlameCase> {};

// A text that is no number is the fault of the option that gave it; a
// fault of the arithmetic is nobody's option.
TEST_P(TextAtFault, IsSaidAfterItsOption) {
    // Every case here ends with the policy-error status, whichever option is blamed.
    const Output result = run(GetParam().args);
    EXPECT_EQ(result.status, exit_policy_error);
    EXPECT_EQ(result.err, GetParam().err);
}

// The second case blames --premiums although --amc comes first on the line. The third shows "5.0"
// is no integer. The fourth shows --profit's own option is checked. In the last, both texts read
// as floats and the fault comes later, so no option is named and no try-help line follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextAtFault,
    ::testing::Values(
        BlameCase{{"--amc", "1%"},
                  "unitfund-table: option --amc: \"1%\" is an invalid float.\n" + try_help},
        // The boxes are read in their order, whatever the command line's.
        BlameCase{{"--amc", "x", "--premiums", "y"},
                  "unitfund-table: option --premiums: \"y\" is an invalid float.\n" + try_help},
        BlameCase{{"--term", "5.0", "--csv"},
                  "unitfund-table: option --term: \"5.0\" is an invalid integer.\n" + try_help},
        BlameCase{{"--profit", "--risk-discount", "x"},
                  "unitfund-table: option --risk-discount: \"x\" is an invalid float.\n" +
                      try_help},
        BlameCase{{"--premiums", "1e308", "--allocation1", "1e10"}, "Floating point overflow.\n"}));

// A bad value before --help does not stop the help: the status is done and standard output holds
// exactly usage_text('.'), so any change to the usage text shows here as well.
TEST(RunTable, HelpGivesTheUsageOnOut) {
    const Output result = run({"--premiums", "abc", "--help"});
    EXPECT_EQ(result.status, exit_done);
    EXPECT_EQ(result.out, usage_text('.'));
    EXPECT_EQ(result.err, "");
}

// A bad sum assured stops the table after its header line, which is still printed.
TEST(RunTable, AFailedResetLeavesTheTableItsHeader) {
    const Output result = run({"--sa", "5e"});
    EXPECT_EQ(result.status, exit_policy_error);
    // find('\n') equals size()-1 only when the one newline is the last byte. An empty output would
    // also pass, because size()-1 then wraps to npos, so the starts_with check below is what rules
    // that out.
    EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << result.out;
    EXPECT_TRUE(result.out.starts_with("year  premium  allocation")) << result.out;
    EXPECT_EQ(result.err, "unitfund-table: option --sa: \"5e\" is an invalid float.\n" + try_help);
}

// "-" names standard output, so the page comes out there instead of going to a file.
TEST(RunTable, ReportToStandardOutput) {
    const Output result = run({"--report", "-"});
    EXPECT_EQ(result.status, exit_done);
    EXPECT_TRUE(result.out.starts_with("<!DOCTYPE html>\n<html lang=\"en\">")) << result.out;
    EXPECT_EQ(result.err, "");
}

// The path holds spaces, and the file is filled beforehand with a longer text, so a report that
// only overwrote its start would not match. The --report=path form is compared with the same
// arguments sent to standard output, so the two must be identical byte for byte.
TEST(RunTable, ReportToAFileReplacesItAndPrintsNothing) {
    const std::string path = ::testing::TempDir() + "unitfund report test.html";
    std::ofstream(path) << "an older, longer file that the report replaces whole";
    const Output result = run({"--term", "2", "--report=" + path});
    EXPECT_EQ(result.status, exit_done);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read_file(path), run({"--term", "2", "--report", "-"}).out);
    std::remove(path.c_str());
}

// The report's write fault here gives the policy-error status and no try-help line.
TEST(RunTable, AReportThatCannotBeWrittenSaysSo) {
    const std::string path = ::testing::TempDir() + "no such folder/report.html";
    const Output result = run({"--report", path});
    EXPECT_EQ(result.status, exit_policy_error);
    EXPECT_EQ(result.out, "");
    // The system's own words for the missing folder ("No such file or
    // directory" here, "The system cannot find the path specified" on Windows).
    const std::string reason = replace_file(path, "page").value();
    // The expected reason is taken from replace_file on the same path, so the message matches
    // whatever the platform says for a missing folder.
    EXPECT_EQ(result.err,
              "unitfund-table: cannot write the output: \"" + path + "\": " + reason + "\n");
}

// On a terminal a typed text cannot drive it: its control characters come
// out escaped. A script reading a pipe gets the text byte for byte.
TEST(RunTable, ATypedTextInAMessageIsEscapedOnlyForATerminal) {
    const std::vector<std::string_view> args = {"--premiums", "\x1b[31mred\nline\xc2\x9b"};
    // The file name carries ESC too, so the cannot-write message quotes it.
    const std::string name = "\x1b[31mred\n\xc2\x9b.html";
    for (const bool terminal : {false, true}) {
        SCOPED_TRACE(terminal ? "terminal" : "pipe");
        std::ostringstream out, err;
        // The last argument of run_table chooses terminal or pipe; the other tests leave it at its
        // default.
        EXPECT_EQ(run_table(args, NumberSettings{}, out, err, terminal), exit_policy_error);
        EXPECT_EQ(err.str(),
                  "unitfund-table: option --premiums: " +
                      std::string(terminal
                                      ? "\"\\x1B[31mred\\nline\\u009B\" is an invalid float.\n"
                                      : "\"\x1b[31mred\nline\xc2\x9b\" is an invalid float.\n") +
                      try_help);

        const std::string path = ::testing::TempDir() + "no such folder/" + name;
        std::ostringstream report_out, report_err;
        const std::vector<std::string_view> report_args = {"--report", path};
        // Its status is not checked. Only the presence of ESC in the message is, which must be
        // absent exactly when the output is a terminal.
        run_table(report_args, NumberSettings{}, report_out, report_err, terminal);
        EXPECT_EQ(report_err.str().find('\x1b') == std::string::npos, terminal) << report_err.str();
    }
}

// Under a Latin-1 locale the terminal reads Latin-1: the table writes "£" as
// the byte 0xA3, and a typed 0x9B, Latin-1's 8-bit CSI, comes out escaped.
TEST(RunTable, WritesTheTerminalsCharacterSet) {
    // Skipped when the Latin-1 locale is not installed on this machine.
    const testing_support::LocaleEnvironment latin1{{"LC_ALL", "en_GB.ISO-8859-1"}};
    if (!latin1.available())
        GTEST_SKIP() << latin1.missing() << " is not installed (scripts/test generates it)";
    // Takes LC_CTYPE from the environment just set, so run_table sees Latin-1 as the terminal's
    // character set.
    std::setlocale(LC_CTYPE, "");
    // The currency text is given in UTF-8 (C2 A3); under this locale the table must turn it into
    // the single byte A3.
    const NumberSettings settings{'.', ',', "\u00a3", 0, 1};
    std::ostringstream table, table_err;
    const std::vector<std::string_view> term = {"--term", "1"};
    EXPECT_EQ(run_table(term, settings, table, table_err, true), exit_done);
    // The literal is split in two because a hex escape takes every hex digit after it, and
    // "\xa31000" would be read as one escape.
    EXPECT_NE(table.str().find(" \xa3"
                               "1000 "),
              std::string::npos)
        << table.str();
    // No UTF-8 pound sign may remain anywhere in the table.
    EXPECT_EQ(table.str().find("\xc2\xa3"), std::string::npos);

    // In Latin-1, 0x9B alone is one character, and A3 is a printable "£". The split literal keeps
    // "31m" out of the escape.
    const std::vector<std::string_view> typed = {"--premiums", "\x9b"
                                                               "31m\xa3"};
    for (const bool terminal : {false, true}) {
        SCOPED_TRACE(terminal ? "terminal" : "pipe");
        std::ostringstream out, err;
        EXPECT_EQ(run_table(typed, settings, out, err, terminal), exit_policy_error);
        // Only the 0x9B is escaped for the terminal, while A3 passes unchanged.
        EXPECT_EQ(err.str(), std::string("unitfund-table: option --premiums: ") +
                                 (terminal ? "\"\\u009B31m\xa3\" is an invalid float.\n"
                                           : "\"\x9b"
                                             "31m\xa3\" is an invalid float.\n") +
                                 "Try 'unitfund-table --help'.\n");
    }
}

// The same stop shows in the page, HTML-escaped with the text isolated in <bdi>, and on standard
// error with the table's message. The status is still the policy error.
TEST(RunTable, AStoppedWalkIsReportedInThePageAndOnErr) {
    const Output result = run({"--sa", "5e", "--report", "-"});
    EXPECT_EQ(result.status, exit_policy_error);
    EXPECT_NE(result.out.find("&quot;<bdi>5e</bdi>&quot; is an invalid float.</p>"),
              std::string::npos);
    EXPECT_EQ(result.err, "unitfund-table: option --sa: \"5e\" is an invalid float.\n" + try_help);
}

// An xlsx workbook is a ZIP archive, so both outputs start with the ZIP local-file signature
// PK\x03\x04.
TEST(RunTable, AWorkbookToStandardOutputOrToAFileItReplaces) {
    if (!xlsx_available)
        GTEST_SKIP() << "this build has no workbook writer";
    const Output to_out = run({"--term", "2", "--xlsx", "-"});
    EXPECT_EQ(to_out.status, exit_done);
    EXPECT_TRUE(to_out.out.starts_with("PK\x03\x04")) << to_out.out.substr(0, 40);
    EXPECT_EQ(to_out.err, "");

    const std::string path = ::testing::TempDir() + "unitfund workbook test.xlsx";
    std::ofstream(path) << "an older file that the workbook replaces whole";
    const Output to_file = run({"--term", "2", "--zeroise", "--xlsx=" + path});
    EXPECT_EQ(to_file.status, exit_done);
    EXPECT_EQ(to_file.out, "");
    EXPECT_EQ(to_file.err, "");
    EXPECT_TRUE(read_file(path).starts_with("PK\x03\x04"));
    std::remove(path.c_str());

    // A folder that is not there: the file named, and nothing written.
    const std::string nowhere = ::testing::TempDir() + "no such folder/policy.xlsx";
    const Output lost = run({"--xlsx", nowhere});
    // A workbook that cannot be written gives the write-error status. The report's write fault
    // gives the policy-error status.
    EXPECT_EQ(lost.status, exit_write_error);
    EXPECT_EQ(lost.out, "");
    EXPECT_EQ(lost.err, "unitfund-table: cannot write the output: \"" + nowhere +
                            "\": No such file or directory\n");
}

// A policy that does not run its term, or whose profit test fails, has no
// workbook: the report's message and status, and whatever stood at the
// path is left as it was, with nothing beside it.
TEST(RunTable, AStoppedPolicyLeavesNoWorkbook) {
    if (!xlsx_available)
        GTEST_SKIP() << "this build has no workbook writer";
    // A fresh, empty folder of the test's own, so the final is_empty check sees anything left
    // beside the workbook.
    const std::string folder = ::testing::TempDir() + "unitfund stopped workbook/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    for (const std::vector<std::string_view>& texts : {std::vector<std::string_view>{"--sa", "5e"},
                                                       {"--premiums", "=1+1"},
                                                       {"--risk-discount", "<b>"},
                                                       {"--risk-discount", "-1"},
                                                       {"--age", "99"}}) {
        // Each run gets the case's texts followed by the output option and its path. The path
        // string outlives the call, so the views into it stay valid.
        const auto with = [&](std::string_view option, const std::string& path) {
            std::vector<std::string_view> args = texts;
            args.insert(args.end(), {option, path});
            return run(args);
        };
        SCOPED_TRACE(std::string(texts[0]) + " " + std::string(texts[1]));
        // The report run is the reference for the message every workbook run must give.
        const Output report = with("--report", "-");
        const Output to_out = with("--xlsx", "-");
        EXPECT_EQ(to_out.status, exit_policy_error);
        EXPECT_EQ(to_out.out, "");
        EXPECT_EQ(to_out.err, report.err);
        EXPECT_NE(to_out.err, "");

        const std::string path = folder + "policy.xlsx";
        const Output to_file = with("--xlsx", path);
        EXPECT_EQ(to_file.status, exit_policy_error);
        EXPECT_EQ(to_file.err, report.err);
        // A stopped policy creates no file at the path.
        EXPECT_FALSE(std::filesystem::exists(path));
        // With a file already there, a stopped run must leave it untouched.
        std::ofstream(path) << "kept";
        with("--xlsx", path);
        EXPECT_EQ(read_file(path), "kept");
        std::remove(path.c_str());
        EXPECT_TRUE(std::filesystem::is_empty(folder));
    }
    std::filesystem::remove_all(folder);
}

// An output that takes `room` bytes and then fails as a full disk does,
// either at once or, like a buffered file, only when it is flushed.
class FullDisk : public std::streambuf {
public:
    // `room` is how many bytes are taken before the disk is full. `fails_at_flush` chooses whether
    // the shortfall shows in the write itself or only at the next flush.
    FullDisk(std::size_t room, bool fails_at_flush)
        : room_(room)
        , fails_at_flush_(fails_at_flush) {}

protected:
    // EOF is a flush request and succeeds. Any single character goes through xsputn, so room is
    // counted in one place.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }
    // Example: room 100 and a 150-byte write take 100 and mark the loss. Failing at once, it sets
    // ENOSPC and returns 100, so the stream sees a short write. Otherwise it claims all 150. The
    // bytes themselves are dropped.
    std::streamsize xsputn(const char*, std::streamsize count) override {
        const auto taken = std::min<std::streamsize>(count, static_cast<std::streamsize>(room_));
        room_ -= static_cast<std::size_t>(taken);
        lost_ = lost_ || taken < count;
        if (taken < count && !fails_at_flush_) {
            errno = ENOSPC;
            return taken;
        }
        return count;
    }
    // Once anything is lost, every flush fails with ENOSPC, including those after the first.
    int sync() override {
        if (!lost_)
            return 0;
        errno = ENOSPC;
        return -1;
    }

private:
    std::size_t room_;
    bool fails_at_flush_;
    // Stays set after the first shortfall, so a later flush still fails.
    bool lost_ = false;
};

struct LostOutputCase {
    std::vector<std::string_view> args;
    std::size_t room;    // bytes written before the disk is full
    bool fails_at_flush; // the failure shows only when flushed
};
void PrintTo(const LostOutputCase& c, std::ostream* os) {
    print_args(c.args, os);
    *os << (c.room == 0 ? " nothing written" : " cut short")
        << (c.fails_at_flush ? " seen at the flush" : " seen at once");
}
class LostOutput : public ::testing::TestWithParam<LostOutputCase> {};

// Whatever the mode, and however the loss shows, the tool never says it
// succeeded; a policy's own failure still gives its message first.
TEST_P(LostOutput, SaysSoAndFails) {
    FullDisk disk(GetParam().room, GetParam().fails_at_flush);
    std::ostream out(&disk);
    std::ostringstream err;
    // The terminal argument is left at its default.
    const int status = run_table(GetParam().args, NumberSettings{}, out, err);
    EXPECT_EQ(status, exit_write_error);
    const Output intact = run(GetParam().args);
    // The write message comes after whatever the intact run printed, so a policy's own message
    // still comes first.
    EXPECT_EQ(err.str(), intact.err + "unitfund-table: cannot write the output: " +
                             std::strerror(ENOSPC) + "\n");
}

// Room 0 fails at the first byte, a nonzero room cuts the output partway, and --help fails too.
// The --increase-e -1 cases carry a policy failure of their own.
INSTANTIATE_TEST_SUITE_P(
    Modes, LostOutput,
    ::testing::Values(LostOutputCase{{}, 0, false}, LostOutputCase{{}, 100, false},
                      LostOutputCase{{}, 100, true}, LostOutputCase{{"--csv"}, 0, false},
                      LostOutputCase{{"--csv"}, 10, true}, LostOutputCase{{"--explain"}, 0, false},
                      LostOutputCase{{"--explain"}, 300, true},
                      LostOutputCase{{"--help"}, 0, false}, LostOutputCase{{"--help"}, 20, true},
                      LostOutputCase{{"--increase-e", "-1"}, 0, false},
                      LostOutputCase{{"--increase-e", "-1", "--explain"}, 50, true}));

#if UNITFUND_HAS_XLSX
// Only in builds that have the workbook writer.
INSTANTIATE_TEST_SUITE_P(Workbook, LostOutput,
                         ::testing::Values(LostOutputCase{{"--xlsx", "-"}, 0, false},
                                           LostOutputCase{{"--xlsx", "-"}, 5000, true}));
#endif

TEST(RunTable, AStreamThatFailsWithoutAReasonStillFails) {
    // The default streambuf overflow returns EOF, so every write fails, and nothing here sets
    // errno.
    struct Refuses : std::streambuf {}; // takes nothing, and sets no errno
    Refuses refuses;
    std::ostream out(&refuses);
    std::ostringstream err;
    EXPECT_EQ(run_table(std::vector<std::string_view>{"--help"}, NumberSettings{}, out, err),
              exit_write_error);
    // With no reason from the system, the message falls back to "write error", and the status is
    // still the write error.
    EXPECT_EQ(err.str(), "unitfund-table: cannot write the output: write error\n");
}

} // namespace
} // namespace unitfund
