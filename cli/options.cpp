#include "cli/options.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace unitfund {

namespace {

// Indexed by AssumptionBox, so in reading order.
constexpr std::array<std::string_view, assumption_count> option_names = {
    "premiums",  "allocation1", "allocation2", "bo-spread", "amc", "unit-i", "sterling-i",
    "initial-e", "renewal-e",   "increase-e",  "term",      "sa",  "age",
};

std::optional<AssumptionBox> box_named(std::string_view name) {
    const auto* found = std::find(option_names.begin(), option_names.end(), name);
    if (found == option_names.end())
        return std::nullopt;
    return static_cast<AssumptionBox>(found - option_names.begin());
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

} // namespace

std::string_view option_name(AssumptionBox box) {
    return option_names[static_cast<std::size_t>(box)];
}

TableOptions parse_options(std::span<const std::string_view> args, char decimal_separator) {
    TableOptions options;
    options.texts = default_assumption_texts(decimal_separator);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!arg.starts_with("--") || arg == "--")
            throw UsageError("unexpected argument " + quoted(arg));
        const std::string_view body = arg.substr(2);
        const std::size_t equals = body.find('=');
        const std::string_view name = body.substr(0, equals);
        const bool inline_value = equals != std::string_view::npos;

        if (name == "csv" || name == "explain" || name == "help") {
            if (inline_value)
                throw UsageError("option --" + std::string(name) + " takes no value");
            if (name == "help") {
                options.help = true;
                return options;
            }
            (name == "csv" ? options.csv : options.explain) = true;
            continue;
        }
        const std::optional<AssumptionBox> box = box_named(name);
        if (!box)
            throw UsageError("unknown option " + quoted(arg));
        std::string_view value;
        if (inline_value) {
            value = body.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            throw UsageError("option --" + std::string(name) + " needs a value");
        }
        options.texts[static_cast<std::size_t>(*box)] = std::string(value);
    }
    // Both replace the table, so asking for both can only be a mistake.
    if (options.csv && options.explain)
        throw UsageError("options --csv and --explain cannot be combined");
    return options;
}

std::string usage_text(char decimal_separator) {
    const auto padded = [](std::string text, std::size_t width) {
        text.resize(std::max(width, text.size()), ' ');
        return text;
    };
    const auto with_value = [](AssumptionBox box) {
        return "--" + std::string(option_name(box)) + " TEXT";
    };
    // Quoted, so that a caption's own blanks ("increasing at ") show.
    const auto quoted_caption = [](const AssumptionInfo& info) {
        return "\"" + std::string(info.caption) + "\"";
    };
    std::size_t option_width = 0;
    std::size_t caption_width = 0;
    for (const AssumptionInfo& info : assumption_infos) {
        option_width = std::max(option_width, with_value(info.box).size());
        caption_width = std::max(caption_width, quoted_caption(info).size());
    }
    const auto line = [&](std::string option, const std::string& rest) {
        return "  " + padded(std::move(option), option_width) + "  " + rest + "\n";
    };

    std::string text =
        "Usage: unitfund-table [--NAME TEXT | --NAME=TEXT]... [--csv | --explain] [--help]\n"
        "\n"
        "Presses Reset with the assumption texts, then runs the eight steps in\n"
        "cycle order, year after year, until no step is available, and prints\n"
        "every amount the window shows: a header row, then one row per policy\n"
        "year. unit_fund, sterling_fund and premiums_paid are at the year's end.\n"
        "\n"
        "Assumptions: each option takes one text, exactly as it would be typed\n"
        "into the window's box (read with the locale's separators), and defaults\n"
        "to that box's default text.\n";
    for (const AssumptionInfo& info : assumption_infos)
        text += line(with_value(info.box),
                     padded(std::string(info.edit_name), 6) + "  " +
                         padded(quoted_caption(info), caption_width) + "  default " +
                         default_text_for(info.default_text, decimal_separator));
    text += "\n"
            "Output, on standard output: a table in the window's text forms, numbers\n"
            "right-aligned, unless\n";
    text += line("--csv", "CSV (RFC 4180, CRLF line ends) with the same");
    text += line("", "header, every number as the shortest text that reads");
    text += line("", "back to the same binary64, \".\" as decimal point");
    text += line("--explain", "an event log instead, one line per step that ran,");
    text += line("", "\"Year 1, Buy units: Bid value = ...\": each amount");
    text += line("", "the step shows, worked out from its operands");
    text += line("--help", "this text, and nothing else");
    text += "\n"
            "Exit status: 0 when the policy ran its term; 1 when an assumption text,\n"
            "the arithmetic or the mortality table stopped it (the message goes to\n"
            "standard error, after the years already completed, or with --explain\n"
            "the steps); 2 on bad usage.\n";
    return text;
}

} // namespace unitfund
