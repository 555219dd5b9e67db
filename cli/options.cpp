#include "cli/options.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "model/profit_test.h"

namespace unitfund {

namespace {

std::optional<AssumptionBox> box_named(std::string_view name) {
    for (const AssumptionInfo& info : assumption_infos)
        if (info.option_name == name)
            return info.box;
    return std::nullopt;
}

constexpr std::string_view risk_discount_option = "risk-discount";
constexpr std::string_view policy_option = "policy";

// The options besides the assumptions: each a choice that takes no value,
// or a text or a file name that it keeps. A new option is one row here.
struct ToolOption {
    std::string_view name; // without its "--"
    bool TableOptions::*flag = nullptr;
    std::optional<std::string> TableOptions::*value = nullptr;
    // The value names a file that must not be empty: one to read, or one to
    // write, where "-" is standard output.
    enum class File : std::uint8_t { No, Read, Write } file = File::No;
};
constexpr std::array<ToolOption, 11> tool_options = {{
    {"answers", &TableOptions::answers},
    {"csv", &TableOptions::csv},
    {"explain", &TableOptions::explain},
    {"help", &TableOptions::help},
    {"profit", &TableOptions::profit},
    {"zeroise", &TableOptions::zeroise},
    {"report", nullptr, &TableOptions::report, ToolOption::File::Write},
    {"xlsx", nullptr, &TableOptions::xlsx, ToolOption::File::Write},
    {policy_option, nullptr, &TableOptions::policy, ToolOption::File::Read},
    {"compare", nullptr, &TableOptions::compare, ToolOption::File::Read},
    {risk_discount_option, nullptr, &TableOptions::risk_discount},
}};
static_assert(
    [] {
        for (const ToolOption& option : tool_options)
            if ((option.flag == nullptr) == (option.value == nullptr))
                return false;
        return true;
    }(),
    "each option either takes no value or keeps one");

const ToolOption* tool_option_named(std::string_view name) {
    for (const ToolOption& option : tool_options)
        if (option.name == name)
            return &option;
    return nullptr;
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

} // namespace

std::string risk_discount_text(const TableOptions& options, const NumberSettings& settings) {
    return options.risk_discount.value_or(default_risk_discount_text(settings));
}

std::string_view option_name(AssumptionBox box) {
    return assumption_infos[static_cast<std::size_t>(box)].option_name;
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

        const ToolOption* const tool_option = tool_option_named(name);
        if (tool_option && tool_option->flag) {
            if (inline_value)
                throw UsageError("option --" + std::string(name) + " takes no value");
            options.*tool_option->flag = true;
            // --help too reads on: a usage error after it is still one.
            continue;
        }
        const std::optional<AssumptionBox> box = box_named(name);
        if (name == "xlsx" && !xlsx_available)
            throw UsageError("option --xlsx: this build has no spreadsheet writer");
        if (!box && !tool_option)
            throw UsageError("unknown option " + quoted(arg));
        std::string_view value;
        if (inline_value) {
            value = body.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            throw UsageError("option --" + std::string(name) + " needs a value");
        }
        if (box) {
            options.texts[static_cast<std::size_t>(*box)] = std::string(value);
            options.given[static_cast<std::size_t>(*box)] = true;
        } else if (tool_option->file != ToolOption::File::No && value.empty()) {
            throw UsageError("option --" + std::string(name) +
                             (tool_option->file == ToolOption::File::Read
                                  ? " needs a file name"
                                  : " needs a file name, or - for standard output"));
        } else {
            // Two files would leave one of them unread without a word.
            if (name == policy_option && options.policy)
                throw UsageError("option --policy is given twice; one policy file is read");
            options.*tool_option->value = std::string(value);
        }
    }
    if (options.policy == "-" && options.compare == "-")
        throw UsageError("options --policy and --compare cannot both read standard input");
    // Both replace the table, so asking for both can only be a mistake.
    if (options.csv && options.explain)
        throw UsageError("options --csv and --explain cannot be combined");
    // The report and the workbook hold the table and the explanations
    // already, and each is a whole document of its own.
    for (const auto& [document, name] :
         {std::pair{options.report.has_value(), "--report"}, {options.xlsx.has_value(), "--xlsx"}})
        for (const auto& [asked, other] :
             {std::pair{options.csv, "--csv"}, {options.explain, "--explain"}})
            if (asked && document)
                throw UsageError(std::string("options ") + name + " and " + other +
                                 " cannot be combined");
    if (options.report && options.xlsx)
        throw UsageError("options --report and --xlsx cannot be combined");
    // The answer sheet is a document of its own too.
    for (const auto& [asked, other] : {std::pair{options.csv, "--csv"},
                                       {options.explain, "--explain"},
                                       {options.profit, "--profit"},
                                       {options.report.has_value(), "--report"},
                                       {options.xlsx.has_value(), "--xlsx"}})
        if (asked && options.answers)
            throw UsageError(std::string("options --answers and ") + other + " cannot be combined");
    // Two policies side by side are one page of their own.
    if (options.compare && (!options.policy || !options.report))
        throw UsageError("option --compare needs --policy and --report");
    // The walk has no use for them: without --profit (or a document that
    // holds the profit test) they would be ignored in silence.
    const bool profit_test = options.profit || options.report || options.xlsx;
    const std::string_view needs =
        xlsx_available ? " needs --profit, --report or --xlsx" : " needs --profit or --report";
    if (options.risk_discount && !profit_test)
        throw UsageError("option --risk-discount" + std::string(needs));
    if (options.zeroise && !profit_test)
        throw UsageError("option --zeroise" + std::string(needs));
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
        return '"' + std::string(info.caption) + '"';
    };
    std::size_t option_width = 0;
    std::size_t caption_width = 0;
    const std::string risk_discount_with_value = "--" + std::string(risk_discount_option) + " TEXT";
    option_width = risk_discount_with_value.size();
    for (const AssumptionInfo& info : assumption_infos) {
        option_width = std::max(option_width, with_value(info.box).size());
        caption_width = std::max(caption_width, quoted_caption(info).size());
    }
    const auto line = [&](std::string option, const std::string& rest) {
        return "  " + padded(std::move(option), option_width) + "  " + rest + "\n";
    };

    std::string text =
        "Usage: unitfund-table [--NAME TEXT | --NAME=TEXT]... [--csv | --explain]\n"
        "                      [--profit] [--risk-discount TEXT] [--zeroise]\n"
        "                      [--report FILE]" +
        std::string(xlsx_available ? " [--xlsx FILE]" : "") +
        " [--help]\n"
        "                      [--policy FILE [--answers | --compare FILE --report FILE]]\n"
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
    text += "\n";
    text += line("--policy FILE", "a policy file (TOML, .unitfund): its [assumptions]");
    text += line("", "fill the boxes that no option above sets, and the");
    text += line("", "policy runs on its [basis] and [mortality] (rates");
    text += line("", "and expenses by year, mortality by age,");
    text += line("", "withdrawals, the death benefit's form); \"-\":");
    text += line("", "standard input");
    text += line("--answers", "the answer sheet of the policy file's [exercise]");
    text += line("", "instead: the figures it asks, in order, each on a");
    text += line("", "line, to the penny (every figure without one)");
    text += line("--compare FILE", "with --policy and --report: a second policy file,");
    text += line("", "read as --policy's (the options above fill both),");
    text += line("", "the report then the two side by side: their");
    text += line("", "assumptions, year-end funds and profit summaries");
    text += line("", "in parallel columns, each row where they differ");
    text += line("", "marked");
    text += "\n"
            "Output, on standard output: a table in the window's text forms, numbers\n"
            "right-aligned, unless\n";
    text += line("--csv", "CSV (RFC 4180, CRLF line ends) with the same");
    text += line("", "header, every number as the shortest text that reads");
    text += line("", "back to the same binary64, \".\" as decimal point");
    text += line("--explain", "an event log instead, one line per step that ran,");
    text += line("", "\"Year 1, Buy units: Bid value = ...\": each amount");
    text += line("", "the step shows, worked out from its operands");
    text += line("--report FILE", "the whole policy as one HTML page, to FILE (\"-\":");
    text += line("", "standard output): the assumptions, every year's");
    text += line("", "figures with their explanations as tooltips, a");
    text += line("", "chart of the funds and the profit signature, and");
    text += line("", "the profit test; self-contained, for any browser");
    text += line("", "or for printing");
    if (xlsx_available) {
        text += line("--xlsx FILE", "the whole policy as a workbook, to FILE (\"-\":");
        text += line("", "standard output): the assumptions in named cells,");
        text += line("", "the walk and the profit test as formulas of them,");
        text += line("", "each with the program's value, and the chart");
    }
    text += line("--help", "this text, and nothing else");
    text += "\n"
            "The insurer's profit test of the walk, per policy in force at the start\n"
            "of each year (--csv and --explain apply to it too):\n";
    text += line("--profit", "instead of the walk, one row per year: year in_force");
    text += line("", "cash_flow profit reserve profit_after_reserves");
    text += line("", "signature discount discounted_signature cumulative_npv;");
    text += line("", "then npv epv_premiums margin irr payback_year, each");
    text += line("", "on a line of its own (\"none\", or an empty CSV cell,");
    text += line("", "for a figure that does not exist)");
    text += line(risk_discount_with_value,
                 "the risk discount rate, default " +
                     default_text_for(risk_discount_default, decimal_separator));
    text += line("", "(typed like a rate box's text)");
    text += line("--zeroise", "hold the reserves that remove every loss after year 1");
    text += "\n"
            "Exit status: 0 when the policy ran its term; 1 when the policy file could\n"
            "not be read (its message, with the line and column, on standard error),\n"
            "or when an assumption text, the arithmetic or the mortality table\n"
            "stopped it (the message goes to standard error, after the years\n"
            "already completed, or with --explain\n"
            "the steps; with --profit after the header alone, and with --explain\n"
            "--profit alone; a report is written all the same, with the message in\n" +
            std::string(xlsx_available
                            ? "it, and a workbook not at all), or when the output could\n"
                              "not be written; 2 on bad usage, even with --help.\n"
                            : "it), or when the output could not be written; 2 on bad usage, even\n"
                              "with --help.\n");
    return text;
}

} // namespace unitfund
