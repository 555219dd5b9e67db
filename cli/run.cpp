#include "cli/run.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>

#include "cli/csv_text.h"
#include "cli/event_log.h"
#include "cli/explained_walk.h"
#include "cli/html_report.h"
#include "cli/options.h"
#include "cli/page_language.h"
#include "cli/table_text.h"
#include "cli/walk.h"
#include "texts/error_message.h"

namespace unitfund {

namespace {

// The profit test of a walk that ran its term.
ProfitSection profit_section(const TableOptions& options, const ExplainedWalk& walk,
                             const NumberSettings& settings) {
    ProfitSection profit;
    profit.risk_discount_text = "0.1";
    (void)options, (void)walk, (void)settings; // the profit test is not wired in yet
    return profit;
}

// The report, to the file the user named or to standard output. The page is
// written whole even when the walk stopped; its message then also goes to
// standard error, as with the table.
int write_report(const TableOptions& options, const NumberSettings& settings, std::ostream& out,
                 std::ostream& err) {
    ReportContent content{options.texts, explain_years(options.texts, settings), {}};
    if (!content.walk.failure)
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
            return exit_policy_error;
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

} // namespace

int run_table(std::span<const std::string_view> args, const NumberSettings& settings,
              std::ostream& out, std::ostream& err) {
    TableOptions options;
    try {
        options = parse_options(args);
    } catch (const UsageError& error) {
        err << "unitfund-table: " << error.what() << "\n\n" << usage_text();
        return exit_usage;
    }
    if (options.help) {
        out << usage_text();
        return exit_done;
    }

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

    if (options.report)
        return write_report(options, settings, out, err);

    const PolicyWalk walk = walk_policy(options.texts, settings);
    out << (options.csv ? csv_text(walk.rows) : table_text(walk.rows, settings));
    out.flush();
    if (walk.failure) {
        err << error_sentence(*walk.failure) << '\n';
        return exit_policy_error;
    }
    return exit_done;
}

} // namespace unitfund
