#include "cli/run.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <variant>

#include "cli/options.h"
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
#include "texts/error_message.h"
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

    // The window's error sentence for the model's message, on a line.
    void policy_error(std::string_view message) { err_ << shown(error_sentence(message)) << '\n'; }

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
    std::ostream& err_;
    bool to_terminal_;
};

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
int write_report(const TableOptions& options, const NumberSettings& settings, std::ostream& out,
                 Messages& messages) {
    const ReportContent content = report_content(
        options.texts, risk_discount_text(options, settings), options.zeroise, settings);
    const std::string page = html_report(content, settings);

    if (!delivered(*options.report, page, out, messages))
        return exit_write_error;
    if (const std::optional<std::string>& failure = report_failure(content)) {
        messages.policy_error(*failure);
        return exit_policy_error;
    }
    return exit_done;
}

// The workbook, to the file the user named or to standard output. It is
// made only of a policy that ran its term with its profit test: on any
// failure, the message as with the report and no workbook, and a file
// already there is left as it was.
int write_workbook(const TableOptions& options, const NumberSettings& settings, std::ostream& out,
                   Messages& messages) {
    const std::variant<std::string, WorkbookFailure> workbook = policy_workbook(
        options.texts, risk_discount_text(options, settings), options.zeroise, settings);
    const std::string& path = *options.xlsx;
    if (const WorkbookFailure* failure = std::get_if<WorkbookFailure>(&workbook)) {
        if (failure->policy_error) {
            messages.policy_error(failure->message);
            return exit_policy_error;
        }
        messages.write_error(failure->message,
                             path == "-" ? std::nullopt : std::optional<std::string_view>(path));
        return exit_write_error;
    }
    return delivered(path, std::get<std::string>(workbook), out, messages) ? exit_done
                                                                           : exit_write_error;
}

// The profit test instead of the walk: all of it, or on any failure the
// header alone (nothing with --explain) and the message.
int run_profit(const TableOptions& options, const NumberSettings& settings, std::ostream& out,
               Messages& messages) {
    const ProfitRun run = run_profit_test(options.texts, risk_discount_text(options, settings),
                                          options.zeroise, settings);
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
    if (!options.explain)
        out << (options.csv ? profit_rows_csv({}) : terminal_text(profit_rows_text({}, settings)));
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
             std::ostream& out, Messages& messages) {
    std::ostream& err = messages.stream();
    TableOptions options;
    try {
        options = parse_options(args, settings.decimal_separator);
    } catch (const UsageError& error) {
        err << "unitfund-table: " << messages.shown(error.what()) << "\n\n"
            << terminal_text(usage_text(settings.decimal_separator));
        return exit_usage;
    }
    if (options.help) {
        out << terminal_text(usage_text(settings.decimal_separator));
        return exit_done;
    }

    // The report holds the profit test too, so it goes first.
    if (options.report)
        return write_report(options, settings, out, messages);
    if (options.xlsx)
        return write_workbook(options, settings, out, messages);
    if (options.profit)
        return run_profit(options, settings, out, messages);

    if (options.explain) {
        const EventLog log = explain_walk(options.texts, settings);
        for (const std::string& line : log.lines)
            out << terminal_text(line) << '\n';
        out.flush();
        if (log.failure) {
            messages.policy_error(*log.failure);
            return exit_policy_error;
        }
        return exit_done;
    }

    const PolicyWalk walk = walk_policy(options.texts, settings);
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
              std::ostream& out, std::ostream& err, bool err_is_terminal) {
    // Every mode writes through this one check, so that none of them can
    // claim success for output that never arrived.
    WatchedOutput watched(out.rdbuf());
    std::ostream checked_out(&watched);
    Messages messages(err, err_is_terminal);
    const int status = run_mode(args, settings, checked_out, messages);
    checked_out.flush();
    if (watched.failed()) {
        messages.write_error(watched.reason());
        return exit_write_error;
    }
    return status;
}

} // namespace unitfund
