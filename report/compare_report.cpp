/*
 * Builds one self-contained HTML page that sets two policies side by side. compare_report writes
 * the head, the shared report style and compare_style, then three sections in order: the
 * assumption boxes with the basis text, each year-end fund figure for each year, and the profit
 * tests' summary figures. Every row goes through compared_row, which gives a row the ≠ mark and
 * the differs class where any of its figures differ. side_cell escapes each text. Texts are
 * compared as strings and figures by exact value, never by their displayed rounding.
 */
#include "report/compare_report.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "report/html_text.h"
#include "report/profit_table.h"
#include "report/walk_columns.h"
#include "texts/amount_text.h"
#include "texts/amounts.h"
#include "texts/error_message.h"
#include "texts/policy_file.h"

namespace unitfund {

namespace {

// What the page adds to the report's look: the mark's column, and the cells
// that differ in bold on a tint (the mark and the bold carry it without
// colour).
constexpr std::string_view compare_style = R"css(
td.mark { width: 1.5em; text-align: center; font-weight: 700; color: #8a3a00; }
tr.differs td.differs { font-weight: 700; background: #fff1dc; }
.compare td.text { font-family: "DejaVu Sans Mono", Consolas, "Liberation Mono", monospace;
  white-space: pre-wrap; overflow-wrap: anywhere; }
.compare th.policy { text-align: center; }
@media print { tr.differs td.differs { background: none; text-decoration: underline; } }
)css";

// Shown in the mark cell of each row that differs and named in the page's lead paragraph.
constexpr std::string_view difference_mark = "≠";

std::string esc(std::string_view text) {
    return html_escaped(text);
}

// One side's cell: its text, its tooltip, whether it differs, whether it is
// a typed text (isolated, and in the typewriter face) or a number.
struct Side {
    std::string text;
    std::string tooltip;
    bool typed = false;
};

// The cell's "differs" class, together with the row's, is what compare_style picks out for bold on
// a tint (or underline in print).
std::string side_cell(const Side& side, bool differs) {
    std::string classes = side.typed ? "text" : "num";
    if (differs)
        classes += " differs";
    std::string td = "<td class=\"" + classes + "\"";
    if (!side.tooltip.empty())
        td += " title=\"" + esc(side.tooltip) + "\"";
    // Typed texts sit inside bdi so that right-to-left text in a box does not reorder the cells
    // around it; every text is escaped first.
    const std::string body = side.typed ? "<bdi>" + esc(side.text) + "</bdi>" : esc(side.text);
    return td + ">" + body + "</td>";
}

// A row: the mark, its title, then the two sides' cells for each of its
// figures; it differs where any figure does.
std::string compared_row(std::string_view name, std::string_view title,
                         const std::vector<std::array<Side, 2>>& figures,
                         const std::vector<bool>& differ) {
    // One differing figure is enough to mark the whole row; a row whose figures all match gets an
    // empty mark cell with no title.
    const bool any = std::find(differ.begin(), differ.end(), true) != differ.end();
    std::string row =
        "<tr data-name=\"" + esc(name) + "\"" + (any ? " class=\"differs\"" : "") +
        "><td class=\"mark\"" +
        (any ? " title=\"The two policies differ here\">" + std::string(difference_mark)
             : std::string(">")) +
        "</td><th scope=\"row\">" + esc(title) + "</th>";
    // differ is indexed by the figure's position without a check, so it must hold at least as many
    // entries as figures.
    for (std::size_t f = 0; f < figures.size(); ++f)
        row += side_cell(figures[f][0], differ[f]) + side_cell(figures[f][1], differ[f]);
    return row + "</tr>\n";
}

std::string policy_heads(const ComparedPolicy& a, const ComparedPolicy& b) {
    return "<th scope=\"col\" class=\"policy\"><bdi>" + esc(a.name) +
           "</bdi></th><th scope=\"col\" class=\"policy\"><bdi>" + esc(b.name) + "</bdi></th>";
}

void write_assumptions(std::string& page, const ComparedPolicy& a, const ComparedPolicy& b) {
    page += "<section aria-labelledby=\"assumptions\">\n<h2 id=\"assumptions\">The "
            "assumptions</h2>\n<div class=\"scroll\"><table class=\"compare\">\n<thead><tr><td "
            "class=\"mark\"></td><th scope=\"col\">Box</th>" +
            policy_heads(a, b) + "</tr></thead>\n<tbody>\n";
    for (const AssumptionInfo& info : assumption_infos) {
        // The box's enum value is the index into each policy's box texts.
        const std::size_t box = static_cast<std::size_t>(info.box);
        const std::string& left = a.content.texts[box];
        const std::string& right = b.content.texts[box];
        page += compared_row(info.option_name, info.caption,
                             {{Side{left, {}, true}, Side{right, {}, true}}}, {left != right});
    }
    // An empty basis text stands for the design's basis and is shown as plain prose, not typed
    // text; two empty bases compare equal, so that row is unmarked.
    const auto basis_side = [](const ComparedPolicy& policy) {
        return policy.basis_text.empty() ? Side{"the design's: rates and expenses as the boxes "
                                                "say, 0.01 at every age",
                                                {},
                                                false}
                                         : Side{policy.basis_text, {}, true};
    };
    page += compared_row("basis", "The basis beyond the boxes", {{basis_side(a), basis_side(b)}},
                         {a.basis_text != b.basis_text});
    page += "</tbody></table></div>\n</section>\n";
}

// A year-end figure's cell: the window's text, its full value as tooltip;
// a dash where the policy has no such year.
Side year_side(const ExplainedWalk& walk, std::size_t year, const AmountColumn& column,
               const NumberSettings& settings) {
    // Years count from 0 here; a walk that stopped early has fewer years than the other side.
    if (year >= walk.years.size())
        return {"—", "No such year", false};
    // column.value is a pointer to a member, so this reads that column's field from the year's
    // row.
    const double value = walk.years[year].row.*column.value;
    return {amount_text(column.amount, value, settings), general_text(value, settings), false};
}

// Empty when the walk completed; otherwise the number of whole years reached, for example "after 1
// year" or "after 3 years", followed by the failure's sentence.
std::string stopped_text(const ComparedPolicy& policy) {
    const ExplainedWalk& walk = policy.content.walk;
    if (!walk.failure)
        return {};
    return "<p class=\"error\"><strong><bdi>" + esc(policy.name) + "</bdi>: the walk stopped " +
           (walk.years.empty() ? std::string("before any year was complete")
                               : "after " + std::to_string(walk.years.size()) +
                                     (walk.years.size() == 1 ? " year" : " years")) +
           ":</strong> " + esc(error_sentence(*walk.failure)) + "</p>\n";
}

void write_funds(std::string& page, const ComparedPolicy& a, const ComparedPolicy& b,
                 const NumberSettings& settings) {
    // Only the year-end columns appear, kept as pointers into amount_columns in that table's
    // order.
    std::vector<const AmountColumn*> columns;
    for (const AmountColumn& column : amount_columns)
        if (column.year_end)
            columns.push_back(&column);
    // Two heading rows: the mark and year cells span both, each figure heads a group of two
    // columns, and the second row repeats the two policy names under every group.
    page += "<section aria-labelledby=\"funds\">\n<h2 id=\"funds\">At each year's end</h2>\n"
            "<div class=\"scroll\"><table class=\"compare\">\n<thead><tr><td class=\"mark\" "
            "rowspan=\"2\"></td><th scope=\"col\" rowspan=\"2\" class=\"num\">" +
            esc(year_column.title) + "</th>";
    for (const AmountColumn* column : columns)
        page +=
            "<th scope=\"colgroup\" colspan=\"2\" class=\"group\">" + esc(column->title) + "</th>";
    page += "</tr>\n<tr>";
    for (std::size_t c = 0; c < columns.size(); ++c)
        page += policy_heads(a, b);
    page += "</tr></thead>\n<tbody>\n";
    // Rows run to the longer walk; where the shorter side has no year, its cell shows a dash and
    // the figure counts as differing.
    const std::size_t years = std::max(a.content.walk.years.size(), b.content.walk.years.size());
    for (std::size_t y = 0; y < years; ++y) {
        std::vector<std::array<Side, 2>> figures;
        std::vector<bool> differ;
        for (const AmountColumn* column : columns) {
            figures.push_back({year_side(a.content.walk, y, *column, settings),
                               year_side(b.content.walk, y, *column, settings)});
            const bool both = y < a.content.walk.years.size() && y < b.content.walk.years.size();
            // By value, bit for bit as the walk computed them.
            differ.push_back(!both || a.content.walk.years[y].row.*column->value !=
                                          b.content.walk.years[y].row.*column->value);
        }
        // Year index 0 is labelled "1", and its row is named "year-1".
        const std::string year = integer_text(static_cast<std::int32_t>(y + 1));
        page += compared_row("year-" + year, year, figures, differ);
    }
    page += "</tbody></table></div>\n" + stopped_text(a) + stopped_text(b) + "</section>\n";
}

// A summary figure of one side, or why there is none.
Side summary_side(const ProfitSection& profit, const SummaryLine& line,
                  const NumberSettings& settings) {
    // Without a test, the tooltip carries the failure's sentence when there is one, and is empty
    // otherwise.
    if (!profit.test)
        return {"no profit test", profit.failure ? error_sentence(*profit.failure) : std::string(),
                false};
    const std::optional<double> value = summary_value(*profit.test, line.figure);
    // The test ran but gives no value for this figure, so the tooltip says why.
    if (!value)
        return {"none", profit.explanation.of(line.figure), false};
    return {figure_text(line.form, *value, settings), general_text(*value, settings), false};
}

void write_summaries(std::string& page, const ComparedPolicy& a, const ComparedPolicy& b,
                     const NumberSettings& settings) {
    const ProfitSection& left = a.content.profit;
    // The discount rate and the zeroise choice in the heading are the first policy's alone.
    page += "<section aria-labelledby=\"profit\">\n<h2 id=\"profit\">The insurer's view: the "
            "profit tests' summaries</h2>\n<p>Per policy in force at the start, at a risk "
            "discount rate of <code><bdi>" +
            esc(left.risk_discount_text) + "</bdi></code>, " +
            (left.zeroise ? "zeroised." : "without reserves.") +
            "</p>\n<div class=\"scroll\"><table class=\"compare summary\">\n<thead><tr><td "
            "class=\"mark\"></td><th scope=\"col\">Figure</th>" +
            policy_heads(a, b) + "</tr></thead>\n<tbody>\n";
    for (const SummaryLine& line : summary_lines) {
        const auto value = [&](const ProfitSection& profit) -> std::optional<double> {
            if (!profit.test)
                return std::nullopt;
            return summary_value(*profit.test, line.figure);
        };
        // If a has no profit test while b's test has no value for this figure, both are nullopt,
        // yet the row still differs, since one side shows "no profit test" and the other "none".
        const std::optional<double> x = value(left);
        const std::optional<double> y = value(b.content.profit);
        // Both missing for the same reason is no difference; two that exist
        // are compared by value.
        const bool differs = x != y || (!x && a.content.profit.test.has_value() !=
                                                  b.content.profit.test.has_value());
        page += compared_row(
            line.name, line.title,
            {{summary_side(left, line, settings), summary_side(b.content.profit, line, settings)}},
            {differs});
    }
    page += "</tbody></table></div>\n</section>\n";
}

} // namespace

// Gives the basis as it would appear in a policy file: the file is written with the default boxes
// and this basis, and only the tables after the boxes are kept. The design's basis, or a write
// that fails, gives an empty text.
std::string basis_file_text(const BasisTexts& basis, const NumberSettings& settings) {
    if (basis.is_design())
        return {};
    const std::variant<std::string, PolicyFileError> written =
        write_policy_file({default_assumption_texts(settings.decimal_separator), basis}, settings);
    const std::string* text = std::get_if<std::string>(&written);
    if (!text)
        return {};
    // From the first table after the boxes' own.
    std::size_t from = std::string::npos;
    for (const std::string_view table : {"[basis]", "[mortality]"}) {
        // A table heading counts only at the very start or at the start of a line. If "\n[basis]"
        // is found at 40, the cut begins at 41, on the "[", and the earlier of the two tables
        // wins.
        const std::size_t at = text->starts_with(table) ? 0 : text->find("\n" + std::string(table));
        if (at != std::string::npos)
            from = std::min(from, at == 0 ? 0 : at + 1);
    }
    return from == std::string::npos ? std::string() : text->substr(from);
}

// The head's content security policy loads nothing and allows only the inline style. The report's
// own sheet comes first, then compare_style, so the comparison's rules are added on top of it.
std::string compare_report(const ComparedPolicy& a, const ComparedPolicy& b,
                           const NumberSettings& settings) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                       "'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action "
                       "'none'\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                       "<title>Two unit-linked policies side by side</title>\n<style>";
    page += report_style_sheet();
    page += compare_style;
    page += "</style>\n</head>\n<body>\n<header>\n<h1>Two unit-linked policies side by "
            "side</h1>\n<p class=\"lead\"><bdi>" +
            esc(a.name) + "</bdi> beside <bdi>" + esc(b.name) +
            "</bdi>: their assumptions, their funds at each year's end and what the insurer "
            "makes of each. A row marked " +
            std::string(difference_mark) +
            " is one where they differ, the figures that differ in bold.</p>\n</header>\n"
            "<main>\n";
    // The sections are written in the order the lead paragraph names them.
    write_assumptions(page, a, b);
    write_funds(page, a, b, settings);
    write_summaries(page, a, b, settings);
    page += "</main>\n<footer><p>Written by unitfund-table. Each policy's figures are those of "
            "its own report; the full value of each is in its tooltip.</p></footer>\n"
            "</body>\n</html>\n";
    return page;
}

} // namespace unitfund
