#include "cli/run.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>

#include "cli/csv_text.h"
#include "cli/event_log.h"
#include "cli/explained_walk.h"
#include "cli/html_report.h"
#include "cli/options.h"
#include "cli/page_language.h"
#include "cli/profit_table.h"
#include "cli/table_text.h"
#include "cli/walk.h"
#include "texts/error_message.h"
#include "texts/profit_explanation.h"

namespace unitfund {

namespace {

// The profit test of a walk with its explanations; none for a walk that
// stopped early (its message is the walk's, said once).
ProfitSection profit_section(const TableOptions& options, const ExplainedWalk& walk,
                             const NumberSettings& settings) {
    ProfitSection profit;
    profit.risk_discount_text = risk_discount_text(options, settings);
    profit.zeroise = options.zeroise;
    if (walk.failure)
        return profit;
    std::vector<YearRow> rows;
    for (const ExplainedYear& year : walk.years)
        rows.push_back(year.row);
    ProfitRun run = profit_test_of_walk(rows, profit.risk_discount_text, options.zeroise, settings);
    if (run.test)
        profit.explanations = explain_profit_test(run.years, run.basis, *run.test, settings);
    profit.test = std::move(run.test);
    profit.failure = std::move(run.failure);
    return profit;
}

// The report, to the file the user named or to standard output. The page is
// written whole even when the walk stopped; its message then also goes to
// standard error, as with the table.
int write_report(const TableOptions& options, const NumberSettings& settings, std::ostream& out,
                 std::ostream& err) {
    ReportContent content{options.texts, explain_years(options.texts, settings), {}};
    content.profit = profit_section(options, content.walk, settings);
    const std::string page = html_report(content, settings, messages_language());

    const std::string& path = *options.report;
    if (path == "-") {
        out << page;
        out.flush();
    } else {
        // Opened by name only: no shell, no expansion of the name.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (file)
            file << page;
        file.close();
        if (!file) {
            err << "unitfund-table: cannot write the output: " << path << ": "
                << std::strerror(errno) << '\n';
            return exit_write_error;
        }
    }
    const std::optional<std::string>& failure =
        content.walk.failure ? content.walk.failure : content.profit.failure;
    if (failure) {
        err << error_sentence(*failure) << '\n';
        return exit_policy_error;
    }
    return exit_done;
}

// The profit test instead of the walk: all of it, or on any failure the
// header alone (nothing with --explain) and the message.
int run_profit(const TableOptions& options, const NumberSettings& settings, std::ostream& out,
               std::ostream& err) {
    const ProfitRun run = run_profit_test(options.texts, risk_discount_text(options, settings),
                                          options.zeroise, settings);
    if (run.test) {
        if (options.explain) {
            for (const std::string& line :
                 explain_profit_test(run.years, run.basis, *run.test, settings))
                out << line << '\n';
        } else {
            out << (options.csv ? profit_csv_text(*run.test)
                                : profit_table_text(*run.test, settings));
        }
        return exit_done;
    }
    if (!options.explain)
        out << (options.csv ? profit_rows_csv({}) : profit_rows_text({}, settings));
    out.flush();
    err << error_sentence(run.failure.value_or("")) << '\n';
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
             std::ostream& out, std::ostream& err) {
    TableOptions options;
    try {
        options = parse_options(args, settings.decimal_separator);
    } catch (const UsageError& error) {
        err << "unitfund-table: " << error.what() << "\n\n"
            << usage_text(settings.decimal_separator);
        return exit_usage;
    }
    if (options.help) {
        out << usage_text(settings.decimal_separator);
        return exit_done;
    }

    // The report holds the profit test too, so it goes first.
    if (options.report)
        return write_report(options, settings, out, err);
    if (options.profit)
        return run_profit(options, settings, out, err);

    if (options.explain) {
        const EventLog log = explain_walk(options.texts, settings);
        for (const std::string& line : log.lines)
            out << line << '\n';
        out.flush();
        if (log.failure) {
            err << error_sentence(*log.failure) << '\n';
            return exit_policy_error;
        }
        return exit_done;
    }

    const PolicyWalk walk = walk_policy(options.texts, settings);
    out << (options.csv ? csv_text(walk.rows) : table_text(walk.rows, settings));
    out.flush();
    if (walk.failure) {
        err << error_sentence(*walk.failure) << '\n';
        return exit_policy_error;
    }
    return exit_done;
}

} // namespace

int run_table(std::span<const std::string_view> args, const NumberSettings& settings,
              std::ostream& out, std::ostream& err) {
    // Every mode writes through this one check, so that none of them can
    // claim success for output that never arrived.
    WatchedOutput watched(out.rdbuf());
    std::ostream checked_out(&watched);
    const int status = run_mode(args, settings, checked_out, err);
    checked_out.flush();
    if (watched.failed()) {
        err << "unitfund-table: cannot write the output: " << watched.reason() << '\n';
        return exit_write_error;
    }
    return status;
}

} // namespace unitfund
