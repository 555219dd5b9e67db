#include "cli/run.h"

#include <ostream>
#include <string>

#include "cli/csv_text.h"
#include "cli/event_log.h"
#include "cli/options.h"
#include "cli/table_text.h"
#include "cli/walk.h"
#include "texts/error_message.h"

namespace unitfund {

int run_table(std::span<const std::string_view> args, const NumberSettings& settings,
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

} // namespace unitfund
