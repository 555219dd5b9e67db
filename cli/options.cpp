/*
 * Reads the table tool's command line into TableOptions and writes its usage text. Two tables
 * drive both: assumption_infos, whose rows are the boxes an option can set, and tool_options,
 * whose rows are the other options, each either a flag member set to true or an optional string
 * member that keeps its value. parse_options looks a name up among the flags first, then the boxes
 * and the value options, and takes a value inline after "=" or from the next argument. It checks
 * how the options combine only once every argument is read. usage_text lays the same rows out in
 * columns sized to the widest option and caption.
 */
#include "cli/options.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/profit_test.h"

namespace unitfund {

namespace {

// The first row with that option name, or none, which leaves parse_options to try the tool
// options.
std::optional<AssumptionBox> box_named(std::string_view name) {
    for (const AssumptionInfo& info : assumption_infos)
        if (info.option_name == name)
            return info.box;
    return std::nullopt;
}

// Named, since parse_options compares names against them as well as listing them in tool_options.
constexpr std::string_view risk_discount_option = "risk-discount";
constexpr std::string_view policy_option = "policy";

// Where an option's row stands in the usage text: with the policy file,
// among the outputs, or with the profit test.
enum class OptionGroup : std::uint8_t { Policy, Output, Profit };

// The options besides the assumptions: each a choice that takes no value,
// or a text or a file name that it keeps, and its help in the usage text.
// A new option is one row here, listed in the usage text in the rows' order.
struct ToolOption {
    std::string_view name; // without its "--"
    // Set for an option that takes no value: parse_options sets this member to true.
    bool TableOptions::*flag = nullptr;
    // Set for an option that keeps a value: parse_options stores the text in this member.
    std::optional<std::string> TableOptions::*value = nullptr;
    // The value names a file that must not be empty: one to read, or one to
    // write, where "-" is standard output.
    enum class File : std::uint8_t { No, Read, Write } file = File::No;
    // usage_text prints each group after its own paragraph, in the order Policy, Output, Profit.
    OptionGroup group = OptionGroup::Output;
    // Wrapped by usage_text; a "\n" ends a line where the wrapping would
    // not, and "{default}" is the default text, in the locale's form.
    std::string_view help;
    // Given to default_text_for with the locale's separator, and the result replaces "{default}"
    // in the help.
    std::string_view default_text = {}; // with "." as decimal point
};
// The count must match the rows: a brace list that is too short value-initializes the last rows,
// with both member pointers null and an empty help, which the check below rejects.
constexpr std::array<ToolOption, 11> tool_options = {{
    {.name = policy_option,
     .value = &TableOptions::policy,
     .file = ToolOption::File::Read,
     .group = OptionGroup::Policy,
     .help = "a policy file (TOML, .unitfund): its [assumptions] fill the boxes that no option "
             "above sets, and the policy runs on its [basis] and [mortality] (rates and expenses "
             "by year, mortality by age, withdrawals, the death benefit's form); \"-\": standard "
             "input"},
    {.name = "answers",
     .flag = &TableOptions::answers,
     .group = OptionGroup::Policy,
     .help = "the answer sheet of the policy file's [exercise] instead: the figures it asks, in "
             "order, each on a line, to the penny (every figure without one)"},
    {.name = "compare",
     .value = &TableOptions::compare,
     .file = ToolOption::File::Read,
     .group = OptionGroup::Policy,
     .help = "with --policy and --report: a second policy file, read as --policy's (the options "
             "above fill both), the report then the two side by side: their assumptions, "
             "year-end funds and profit summaries in parallel columns, each row where they "
             "differ marked"},
    {.name = "csv",
     .flag = &TableOptions::csv,
     .help = "CSV (RFC 4180, CRLF line ends) with the same header, every number as the "
             "shortest text that reads back to the same binary64, \".\" as decimal point"},
    {.name = "explain",
     .flag = &TableOptions::explain,
     .help = "an event log instead, one line per step that ran, \"Year 1, Buy units: Bid value "
             "= ...\": each amount the step shows, worked out from its operands"},
    {.name = "report",
     .value = &TableOptions::report,
     .file = ToolOption::File::Write,
     .help = "the whole policy as one HTML page, to FILE (\"-\": standard output): the "
             "assumptions, every year's figures with their explanations as tooltips, a chart "
             "of the funds and the profit signature, and the profit test; self-contained, for "
             "any browser or for printing"},
    {.name = "xlsx",
     .value = &TableOptions::xlsx,
     .file = ToolOption::File::Write,
     .help = "the whole policy as a workbook, to FILE (\"-\": standard output): the "
             "assumptions in named cells, the walk and the profit test as formulas of them, "
             "each with the program's value, and the chart"},
    {.name = "help", .flag = &TableOptions::help, .help = "this text, and nothing else"},
    {.name = "profit",
     .flag = &TableOptions::profit,
     .group = OptionGroup::Profit,
     .help = "instead of the walk, one row per year: year in_force cash_flow profit reserve "
             "profit_after_reserves signature discount discounted_signature cumulative_npv; "
             "then npv epv_premiums margin irr payback_year, each on a line of its own "
             "(\"none\", or an empty CSV cell, for a figure that does not exist)"},
    // The default ends its line, where the manual page's check finds it.
    {.name = risk_discount_option,
     .value = &TableOptions::risk_discount,
     .group = OptionGroup::Profit,
     .help = "the risk discount rate, default {default}\n(typed like a rate box's text)",
     .default_text = risk_discount_default},
    {.name = "zeroise",
     .flag = &TableOptions::zeroise,
     .group = OptionGroup::Profit,
     .help = "hold the reserves that remove every loss after year 1"},
}};
// Compiled, not run: a row with both member pointers, with neither, or with an empty help does not
// build.
static_assert(
    [] {
        for (const ToolOption& option : tool_options)
            if ((option.flag == nullptr) == (option.value == nullptr) || option.help.empty())
                return false;
        return true;
    }(),
    "each option either takes no value or keeps one, and has its help");

// A linear search, with nullptr for a name that no row has.
const ToolOption* tool_option_named(std::string_view name) {
    for (const ToolOption& option : tool_options)
        if (option.name == name)
            return &option;
    return nullptr;
}

// In single quotes, so that an empty or blank argument still shows in the error.
std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

} // namespace

// The default is written with the locale's settings, so it reads as a typed text would.
std::string risk_discount_text(const TableOptions& options, const NumberSettings& settings) {
    return options.risk_discount.value_or(default_risk_discount_text(settings));
}

// Indexes assumption_infos by the enum's value, so the rows must stand in the enum's order.
std::string_view option_name(AssumptionBox box) {
    return assumption_infos[static_cast<std::size_t>(box)].option_name;
}

// One pass, left to right; an option that takes a value may take the next argument too, so i also
// advances inside the loop. The checks on how options combine come after it, so an unknown option
// or a missing value is reported first.
TableOptions parse_options(std::span<const std::string_view> args, char decimal_separator) {
    TableOptions options;
    // Every box starts at its default text, so that an option overwrites only its own box; given
    // records which ones did.
    options.texts = default_assumption_texts(decimal_separator);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A bare "--" is refused too, as there is no end-of-options marker; "-" or "-5" is read
        // only as the value after an option name.
        if (!arg.starts_with("--") || arg == "--")
            throw UsageError("unexpected argument " + quoted(arg));
        // For "--premiums=1000" the body is "premiums=1000", the name "premiums" and the value
        // "1000"; with no "=", find gives npos and the name is the whole body.
        const std::string_view body = arg.substr(2);
        const std::size_t equals = body.find('=');
        const std::string_view name = body.substr(0, equals);
        const bool inline_value = equals != std::string_view::npos;

        const ToolOption* const tool_option = tool_option_named(name);
        // Settled before any value is read, so --help, --csv and the other flags never take the
        // next argument.
        if (tool_option && tool_option->flag) {
            if (inline_value)
                throw UsageError("option --" + std::string(name) + " takes no value");
            options.*tool_option->flag = true;
            // --help too reads on: a usage error after it is still one.
            continue;
        }
        // A box is tested before the tool option with a value, so a name held by both would fill
        // the box.
        const std::optional<AssumptionBox> box = box_named(name);
        // Tested before a value is read, so a bare "--xlsx" in a build without the writer gets
        // this message, not "needs a value".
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
        // Every box text is stored, even an empty one; a box given twice keeps its last text.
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
            // Every value option except --policy simply overwrites, so a repeated --report or
            // --compare keeps its last file.
            options.*tool_option->value = std::string(value);
        }
    }
    // An optional compared with a string: true only when both are present and both are "-".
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
    // Checked after the four pairs, so "--report F --xlsx G --csv" is reported as --report with
    // --csv.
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
    // Names only the options this build accepts, so the message never points to a refused --xlsx.
    const std::string_view needs =
        xlsx_available ? " needs --profit, --report or --xlsx" : " needs --profit or --report";
    // Presence is what counts, so even an empty "--risk-discount=" needs a profit test.
    if (options.risk_discount && !profit_test)
        throw UsageError("option --risk-discount" + std::string(needs));
    if (options.zeroise && !profit_test)
        throw UsageError("option --zeroise" + std::string(needs));
    return options;
}

namespace {

// The usage text's measure: its paragraphs are wrapped to 72 columns, an
// option's help to 74, as far as its option's column lets it.
constexpr std::size_t paragraph_width = 72;
// The help column gets row_width less the option column and the four blanks that line() puts
// around it.
constexpr std::size_t row_width = 74;

// The text's words in lines of at most `width` characters (a longer word on
// a line of its own); a "\n" in the text ends a line there.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
    // Filled line by line; a line is pushed when the next word would take it past `width`.
    std::vector<std::string> lines;
    // "<=" rather than "<", so an empty text gives one empty line and a text ending in "\n" gives
    // a last empty line.
    for (std::size_t from = 0; from <= text.size();) {
        // find gives npos once no newline is left, and min turns that into the text's end.
        const std::size_t end = std::min(text.find('\n', from), text.size());
        std::string line;
        for (std::size_t word = from; word < end;) {
            const std::size_t word_end = std::min(text.find(' ', word), end);
            const std::string_view piece = text.substr(word, word_end - word);
            // Width 10 on "aa bb cc dd": "aa bb cc" has 8 characters, adding " dd" would make 11,
            // so it is pushed and "dd" starts the next line. The test never fires on an empty
            // line, so a word longer than the width stands alone.
            if (!line.empty() && line.size() + 1 + piece.size() > width) {
                lines.push_back(std::move(line));
                line.clear();
            }
            line += (line.empty() ? "" : " ") + std::string(piece);
            // Past the blank; at the line's last word this passes `end`, which ends the inner
            // loop.
            word = word_end + 1;
        }
        lines.push_back(std::move(line));
        // Past the "\n", or past the text when `end` was its size, which ends the outer loop.
        from = end + 1;
    }
    return lines;
}

// Each wrapped line ends in "\n", the last one included.
std::string paragraph(std::string_view text) {
    std::string out;
    for (const std::string& line : wrapped(text, paragraph_width))
        out += line + "\n";
    return out;
}

// "--help" for a flag; "--report FILE" or "--risk-discount TEXT" for an option that keeps a value,
// by whether it names a file.
std::string with_value(const ToolOption& option) {
    const std::string name = "--" + std::string(option.name);
    if (option.flag)
        return name;
    return name + (option.file == ToolOption::File::No ? " TEXT" : " FILE");
}

// Only the first occurrence is replaced; a text without the token comes back unchanged.
std::string replaced(std::string text, std::string_view token, std::string_view by) {
    if (const std::size_t at = text.find(token); at != std::string::npos)
        text.replace(at, token.size(), by);
    return text;
}

} // namespace

// The box rows come first, then the tool options group by group, each under its paragraph, all
// with one option column.
std::string usage_text(char decimal_separator) {
    const auto padded = [](std::string text, std::size_t width) {
        // Pads with blanks to `width`, and never cuts a longer text.
        text.resize(std::max(width, text.size()), ' ');
        return text;
    };
    const auto box_with_value = [](AssumptionBox box) {
        return "--" + std::string(option_name(box)) + " TEXT";
    };
    // Quoted, so that a caption's own blanks ("increasing at ") show.
    const auto quoted_caption = [](const AssumptionInfo& info) {
        return '"' + std::string(info.caption) + '"';
    };
    // Measured over every row, --xlsx's included even where the build hides it, so the column's
    // width does not depend on xlsx_available.
    std::size_t option_width = 0;
    std::size_t caption_width = 0;
    for (const ToolOption& option : tool_options)
        option_width = std::max(option_width, with_value(option).size());
    for (const AssumptionInfo& info : assumption_infos) {
        option_width = std::max(option_width, box_with_value(info.box).size());
        caption_width = std::max(caption_width, quoted_caption(info).size());
    }
    const auto line = [&](std::string option, const std::string& rest) {
        // Two blanks, the option padded to option_width, two blanks, then the rest.
        return "  " + padded(std::move(option), option_width) + "  " + rest + "\n";
    };
    const auto rows = [&](OptionGroup group) {
        std::string out;
        for (const ToolOption& option : tool_options) {
            // --xlsx is left out where the build has no writer, as parse_options refuses it there.
            if (option.group != group || (option.name == "xlsx" && !xlsx_available))
                continue;
            const std::string help =
                replaced(std::string(option.help), "{default}",
                         default_text_for(option.default_text, decimal_separator));
            std::string name = with_value(option);
            // The name goes on the first help line only: std::exchange hands it over and leaves an
            // empty name for the lines after, padded to the option column.
            for (const std::string& help_line : wrapped(help, row_width - option_width - 4))
                out += line(std::exchange(name, std::string()), help_line);
        }
        return out;
    };

    // Written by hand, not from the rows: a new option appears here only if it is added to this
    // text.
    std::string text =
        "Usage: unitfund-table [--NAME TEXT | --NAME=TEXT]... [--csv | --explain]\n"
        "                      [--profit] [--risk-discount TEXT] [--zeroise]\n"
        "                      [--report FILE]" +
        std::string(xlsx_available ? " [--xlsx FILE]" : "") +
        " [--help]\n"
        "                      [--policy FILE [--answers | --compare FILE --report FILE]]\n"
        "\n";
    text += paragraph("Presses Reset with the assumption texts, then runs the eight steps in "
                      "cycle order, year after year, until no step is available, and prints "
                      "every amount the window shows: a header row, then one row per policy "
                      "year. unit_fund, sterling_fund and premiums_paid are at the year's end.");
    text += "\n";
    text += paragraph("Assumptions: each option takes one text, exactly as it would be typed "
                      "into the window's box (read with the locale's separators), and defaults "
                      "to that box's default text.");
    // Each box's row: its option, its edit name padded to 6, its quoted caption padded to the
    // widest, and its default text in the locale's form.
    for (const AssumptionInfo& info : assumption_infos)
        text += line(box_with_value(info.box),
                     padded(std::string(info.edit_name), 6) + "  " +
                         padded(quoted_caption(info), caption_width) + "  default " +
                         default_text_for(info.default_text, decimal_separator));
    // The Policy group comes straight after the box rows, with no paragraph of its own.
    text += "\n" + rows(OptionGroup::Policy);
    text += "\n" + paragraph("Output, on standard output: a table in the window's text forms, "
                             "numbers right-aligned, unless");
    text += rows(OptionGroup::Output);
    text += "\n" + paragraph("The insurer's profit test of the walk, per policy in force at the "
                             "start of each year (--csv and --explain apply to it too):");
    text += rows(OptionGroup::Profit);
    text += "\n" +
            paragraph("Exit status: 0 when the policy ran its term; 1 when the policy file could "
                      "not be read (its message, with the line and column, on standard error), "
                      "or when an assumption text, the arithmetic or the mortality table "
                      "stopped it (the message goes to standard error, after the years already "
                      "completed, or with --explain the steps; with --profit after the header "
                      "alone, and with --explain --profit alone; a report is written all the "
                      "same, with the message in it" +
                      std::string(xlsx_available ? ", and a workbook not at all" : "") +
                      "), or when the output could not be written; 2 on bad usage, even with "
                      "--help.");
    return text;
}

} // namespace unitfund
