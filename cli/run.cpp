#include "cli/run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "cli/options.h"
#include "model/conversions.h"
#include "model/errors.h"
#include "report/answer_sheet.h"
#include "report/compare_report.h"
#include "report/csv_text.h"
#include "report/event_log.h"
#include "report/explained_walk.h"
#include "report/html_report.h"
#include "report/profit_run.h"
#include "report/profit_table.h"
#include "report/replace_file.h"
#include "report/table_text.h"
#include "report/walk.h"
#include "report/workbook.h"
#include "texts/control_escapes.h"
#include "texts/error_message.h"
#include "texts/exercise_file.h"
#include "texts/policy_file.h"
#include "texts/profit_explanation.h"
#include "texts/typed_text.h"

namespace unitfund {

namespace {

// How the tool's messages reach standard error: with a typed text's control
// characters escaped when a person reads them on a terminal, byte for byte
// for a script reading a pipe.
class Messages {
public:
    Messages(std::ostream& err, bool to_terminal)
        : err_(err)
        , to_terminal_(to_terminal) {}

    std::ostream& stream() { return err_; }

    // The option whose text is no number, when one is: a failure is then
    // said as that option's fault, since the walk fails on that text first.
    void blame(std::optional<std::string> option) { blamed_ = std::move(option); }

    // The window's error sentence for the model's message, on a line; for a
    // typed text that is no number, after the option that gave it and
    // followed by where to look, as a usage error is:
    //   unitfund-table: option --amc: "1%" is an invalid float.
    //   Try 'unitfund-table --help'.
    void policy_error(std::string_view message) {
        if (blamed_)
            err_ << "unitfund-table: option --" << *blamed_ << ": ";
        err_ << shown(error_sentence(message)) << '\n';
        if (blamed_)
            err_ << try_help << '\n';
    }

    // A command line the tool does not understand: the reason, then where
    // to read what it does understand, rather than the whole help.
    void usage_error(std::string_view reason) {
        err_ << "unitfund-table: " << shown(std::string(reason)) << '\n' << try_help << '\n';
    }

    // "unitfund-table: cannot write the output: REASON"; with the file's name,
    // quoted, before the reason when there is one.
    void write_error(std::string_view reason, std::optional<std::string_view> path = {}) {
        err_ << "unitfund-table: cannot write the output: ";
        if (path)
            err_ << '"' << shown(std::string(*path)) << "\": ";
        err_ << reason << '\n';
    }

    // A text that may hold what the user typed, as the reader should see it:
    // on a terminal read in the typed texts' set, its controls escaped (the
    // 8-bit CSI 0x9B of Latin-1 too) and written in the terminal's set.
    std::string shown(const std::string& text) const {
        return to_terminal_ ? terminal_message(text) : text;
    }

private:
    static constexpr std::string_view try_help = "Try 'unitfund-table --help'.";

    std::ostream& err_;
    bool to_terminal_;
    std::optional<std::string> blamed_;
};

// The option whose text the walk or the profit test will refuse first, if
// the command line gave it: the boxes are read in their order at Reset, the
// risk discount text only after the walk.
std::optional<std::string> option_at_fault(const TableOptions& options,
                                           const NumberSettings& settings) {
    try {
        getdata(options.texts, settings);
    } catch (const ConversionError& error) {
        // A text that a policy file gave is the file's, not an option's.
        if (error.box() && options.given[*error.box()])
            return std::string(option_name(static_cast<AssumptionBox>(*error.box())));
        return std::nullopt;
    }
    if (options.profit || options.report || options.xlsx) {
        try {
            decimal_from_text(risk_discount_text(options, settings), settings);
        } catch (const ConversionError&) {
            return "risk-discount";
        }
    }
    return std::nullopt;
}

// A whole document to standard output for "-", or in place of the file
// named, replaced only by the whole document; what did not go, said.
bool delivered(const std::string& path, std::string_view document, std::ostream& out,
               Messages& messages) {
    if (path == "-") {
        out << document;
        out.flush();
    } else if (const std::optional<std::string> failed = replace_file(path, document)) {
        messages.write_error(*failed, path);
        return false;
    }
    return true;
}

// The report, to the file the user named or to standard output. The page is
// written whole even when the walk stopped; its message then also goes to
// standard error, as with the table. A file is replaced only by a whole page.
int write_report(const TableOptions& options, const Basis& basis, const NumberSettings& settings,
                 std::ostream& out, Messages& messages) {
    const ReportContent content = report_content(
        options.texts, risk_discount_text(options, settings), options.zeroise, settings, basis);
    const std::string page = html_report(content, settings);

    if (!delivered(*options.report, page, out, messages))
        return exit_write_error;
    if (const std::optional<std::string>& failure = report_failure(content)) {
        messages.policy_error(*failure);
        return exit_policy_error;
    }
    return exit_done;
}

// A policy file as the command line fills it: the file's texts in the boxes
// that no option set, and its basis.
struct FiledPolicy {
    AssumptionTexts texts;
    BasisTexts basis_texts;
    Basis basis;
    std::optional<Exercise> exercise; // the file's [exercise], for --answers
};

// A policy file's name for "-": its bytes come from standard input.
constexpr std::string_view standard_input_name = "standard input";

// The bytes of a policy file on standard input, up to one beyond the limit.
std::string standard_input_bytes(std::istream* in) {
    std::string bytes(policy_file_max_bytes + 1, '\0');
    std::size_t read = 0;
    if (in != nullptr) {
        in->read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        read = static_cast<std::size_t>(in->gcount());
    }
    bytes.resize(read);
    return bytes;
}

// The file read ("-": standard input), or its fault said after its name and
// none.
std::optional<FiledPolicy> read_filed_policy(const std::string& path, const TableOptions& options,
                                             const NumberSettings& settings, std::istream* in,
                                             Messages& messages) {
    std::ostream& err = messages.stream();
    const bool from_input = path == "-";
    const std::variant<ExerciseFile, PolicyFileError> file =
        from_input ? read_exercise_file(standard_input_bytes(in), settings)
                   : open_exercise_file(path, settings);
    const std::string name = from_input ? std::string(standard_input_name) : path;
    if (const PolicyFileError* error = std::get_if<PolicyFileError>(&file)) {
        err << "unitfund-table: " << messages.shown(name) << ": " << messages.shown(error->text())
            << '\n';
        return std::nullopt;
    }
    const PolicyTexts& policy = std::get<ExerciseFile>(file).policy;
    FiledPolicy filed{options.texts, policy.basis, {}, std::get<ExerciseFile>(file).exercise};
    for (std::size_t box = 0; box < assumption_count; ++box)
        if (!options.given[box])
            filed.texts[box] = policy.boxes[box];
    try {
        filed.basis = read_basis(policy.basis, settings);
    } catch (const BasisError& error) {
        err << "unitfund-table: " << messages.shown(name) << ": " << messages.shown(error.message())
            << '\n';
        return std::nullopt;
    }
    return filed;
}

// The two policies side by side, to the report's file. Both files are read
// before anything is written; a walk that stops is shown on the page and
// its message, after the file's name, goes to standard error as well.
int write_comparison(const TableOptions& options, FiledPolicy first, const NumberSettings& settings,
                     std::istream* in, std::ostream& out, Messages& messages) {
    std::optional<FiledPolicy> second =
        read_filed_policy(*options.compare, options, settings, in, messages);
    if (!second)
        return exit_policy_error;
    const std::string discount = risk_discount_text(options, settings);
    const auto compared = [&](const std::string& name, const FiledPolicy& filed) {
        return ComparedPolicy{
            name, report_content(filed.texts, discount, options.zeroise, settings, filed.basis),
            basis_file_text(filed.basis_texts, settings)};
    };
    const ComparedPolicy a = compared(*options.policy, first);
    const ComparedPolicy b = compared(*options.compare, *second);
    if (!delivered(*options.report, compare_report(a, b, settings), out, messages))
        return exit_write_error;
    int status = exit_done;
    for (const ComparedPolicy* policy : {&a, &b})
        if (const std::optional<std::string>& failure = report_failure(policy->content)) {
            messages.stream() << "unitfund-table: " << messages.shown(policy->name) << ": "
                              << messages.shown(error_sentence(*failure)) << '\n';
            status = exit_policy_error;
        }
    return status;
}

// The workbook, to the file the user named or to standard output. It is
// made only of a policy that ran its term with its profit test: on any
// failure, the message as with the report and no workbook, and a file
// already there is left as it was.
int write_workbook(const TableOptions& options, const Basis& basis, const NumberSettings& settings,
                   std::ostream& out, Messages& messages) {
    const std::string& path = *options.xlsx;
    const std::variant<std::string, WorkbookFailure> workbook =
        policy_workbook(options.texts, risk_discount_text(options, settings), options.zeroise,
                        settings, path, basis);
    if (const WorkbookFailure* failure = std::get_if<WorkbookFailure>(&workbook)) {
        if (failure->policy_error) {
            messages.policy_error(failure->message);
            return exit_policy_error;
        }
        // Not yet the file's fault: the workbook was never made.
        messages.stream() << "unitfund-table: cannot make the workbook: " << failure->message
                          << '\n';
        return exit_write_error;
    }
    return delivered(path, std::get<std::string>(workbook), out, messages) ? exit_done
                                                                           : exit_write_error;
}

// The profit test instead of the walk: all of it, or on any failure the
// header alone (nothing with --explain) and the message.
int run_profit(const TableOptions& options, const Basis& basis, const NumberSettings& settings,
               std::ostream& out, Messages& messages) {
    const ProfitRun run = run_profit_test(options.texts, risk_discount_text(options, settings),
                                          options.zeroise, settings, basis);
    if (run.test) {
        if (options.explain) {
            for (const std::string& line :
                 explain_profit(run.years, run.basis, *run.test, settings).lines())
                out << terminal_text(line) << '\n';
        } else {
            out << (options.csv ? profit_csv_text(*run.test)
                                : terminal_text(profit_table_text(*run.test, settings)));
        }
        return exit_done;
    }
    // The header the test would have had: with the surrender profit where
    // the basis has a withdrawal.
    const bool withdrawals =
        std::ranges::any_of(basis.withdrawals, [](double w) { return w != 0; });
    if (!options.explain)
        out << (options.csv ? profit_rows_csv({}, withdrawals)
                            : terminal_text(profit_rows_text({}, withdrawals, settings)));
    out.flush();
    messages.policy_error(run.failure.value_or(""));
    return exit_policy_error;
}

// Passes everything on to the real output and keeps the system's reason for
// the first write that failed. The reason is taken the moment the write
// fails, before anything else (such as writing a message to standard error)
// can overwrite errno.
class WatchedOutput : public std::streambuf {
public:
    explicit WatchedOutput(std::streambuf* target)
        : target_(target) {}

    bool failed() const { return failed_; }
    // "No space left on device"; a generic reason when the stream gave none.
    std::string reason() const {
        return error_ != 0 ? std::string(std::strerror(error_)) : std::string("write error");
    }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
        errno = 0;
        if (traits_type::eq_int_type(target_->sputc(traits_type::to_char_type(c)),
                                     traits_type::eof())) {
            fail();
            return traits_type::eof();
        }
        return c;
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override {
        errno = 0;
        const std::streamsize written = target_->sputn(text, count);
        if (written != count)
            fail();
        return written;
    }

    int sync() override {
        errno = 0;
        if (target_->pubsync() != 0) {
            fail();
            return -1;
        }
        return 0;
    }

private:
    void fail() {
        if (!failed_)
            error_ = errno;
        failed_ = true;
    }

    std::streambuf* target_;
    bool failed_ = false;
    int error_ = 0;
};

// One mode of the tool, from reading the command line to its last line.
int run_mode(std::span<const std::string_view> args, const NumberSettings& settings,
             std::istream* in, std::ostream& out, Messages& messages) {
    TableOptions options;
    try {
        options = parse_options(args, settings.decimal_separator);
    } catch (const UsageError& error) {
        messages.usage_error(error.what());
        return exit_usage;
    }
    if (options.help) {
        out << terminal_text(usage_text(settings.decimal_separator));
        return exit_done;
    }

    // The file's assumptions fill the boxes the command line left alone.
    Basis basis;
    std::optional<Exercise> exercise;
    if (options.policy) {
        std::optional<FiledPolicy> filed =
            read_filed_policy(*options.policy, options, settings, in, messages);
        if (!filed)
            return exit_policy_error;
        // The comparison takes the first policy whole, its basis with it.
        if (options.compare)
            return write_comparison(options, std::move(*filed), settings, in, out, messages);
        options.texts = filed->texts;
        basis = std::move(filed->basis);
        exercise = std::move(filed->exercise);
    }

    messages.blame(option_at_fault(options, settings));

    // The report holds the profit test too, so it goes first.
    if (options.report)
        return write_report(options, basis, settings, out, messages);
    if (options.xlsx)
        return write_workbook(options, basis, settings, out, messages);
    if (options.profit)
        return run_profit(options, basis, settings, out, messages);

    if (options.answers) {
        const AnswerSheet sheet = answer_sheet(options.texts, basis, exercise, settings);
        // The title is the file's: its controls are shown, never obeyed.
        for (const std::string& line : sheet.lines)
            out << terminal_text(with_controls_escaped(line)) << '\n';
        out.flush();
        if (sheet.failure) {
            messages.policy_error(*sheet.failure);
            return exit_policy_error;
        }
        return exit_done;
    }

    if (options.explain) {
        const EventLog log = explain_walk(options.texts, settings, basis);
        for (const std::string& line : log.lines)
            out << terminal_text(line) << '\n';
        out.flush();
        if (log.failure) {
            messages.policy_error(*log.failure);
            return exit_policy_error;
        }
        return exit_done;
    }

    const PolicyWalk walk = walk_policy(options.texts, settings, {}, basis);
    out << (options.csv ? csv_text(walk.rows) : terminal_text(table_text(walk.rows, settings)));
    out.flush();
    if (walk.failure) {
        messages.policy_error(*walk.failure);
        return exit_policy_error;
    }
    return exit_done;
}

} // namespace

int run_table(std::span<const std::string_view> args, const NumberSettings& settings,
              std::ostream& out, std::ostream& err, bool err_is_terminal, std::istream* in) {
    // Every mode writes through this one check, so that none of them can
    // claim success for output that never arrived.
    WatchedOutput watched(out.rdbuf());
    std::ostream checked_out(&watched);
    Messages messages(err, err_is_terminal);
    const int status = run_mode(args, settings, in, checked_out, messages);
    checked_out.flush();
    if (watched.failed()) {
        messages.write_error(watched.reason());
        return exit_write_error;
    }
    return status;
}

} // namespace unitfund
