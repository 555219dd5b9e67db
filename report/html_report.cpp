/*
 * Builds the single-page HTML report of one policy. report_content runs the explained walk, runs
 * the profit test and its explanations only if the walk completed, and only afterwards turns the
 * typed texts and the model's messages into UTF-8. html_report writes the head, with a content
 * security policy and the inlined style sheet, then the assumptions, walk, chart and profit
 * sections in that order, each writer appending to the same page string. Every text from outside
 * passes through esc, and each typed text through typed, so that it is escaped and isolated in a
 * bdi.
 */
#include "report/html_report.h"

#include <algorithm>
#include <array>
#include <vector>

#include "report/explained_walk.h"
#include "report/html_text.h"
#include "report/profit_run.h"
#include "report/profit_table.h"
#include "report/svg_chart.h"
#include "texts/amount_text.h"
#include "texts/amounts.h"
#include "texts/error_message.h"
#include "texts/shortest_text.h"
#include "texts/typed_text.h"
#include "texts/utf8.h"

namespace unitfund {

namespace {

// Screen: a page that narrows to a phone; at 1024 pixels and wider every
// table fits, narrower each wide table scrolls in its own box with its Year
// column kept in view. Print: small type so that the walk's columns fit a
// portrait A4 or Letter page, headers repeated, no row, table or chart split,
// and the explanations that the screen keeps in closed lists printed open.
constexpr std::string_view style_sheet = R"css(
:root { color-scheme: light; }
body { font-family: "Segoe UI", Roboto, "Helvetica Neue", "Liberation Sans", Arial, sans-serif;
  color: #1b1b1b; background: #fff; line-height: 1.4; margin: 1.5rem auto; max-width: 75rem;
  padding: 0 1rem; }
h1 { font-size: 1.5rem; margin: 0 0 .3rem; }
h2 { font-size: 1.15rem; margin: 1.6rem 0 .5rem; padding-bottom: .15rem;
  border-bottom: 1px solid #c8c8c8; }
p { margin: .4rem 0; }
.lead { color: #444; }
.print-only, .touch-only { display: none; }
/* A screen without a pointer that hovers (a phone, a tablet) has no
   tooltips to show: its readers are sent to the list. */
@media screen and (hover: none) {
  .screen-only { display: none; }
  .touch-only { display: inline; }
}
.scroll { overflow-x: auto; }
table { border-collapse: separate; border-spacing: 0; font-variant-numeric: tabular-nums;
  font-size: .9em; }
th, td { padding: .2rem .45rem; }
thead th { background: #e9eef2; vertical-align: bottom; font-weight: 600; }
thead tr:last-child th { border-bottom: 1px solid #8a8a8a; }
th.group { text-align: center; border-left: 2px solid #fff; font-weight: 500; color: #333; }
tbody td, tbody th { background: #fff; }
tbody tr:nth-child(even) td, tbody tr:nth-child(even) th { background: #f5f7f8; }
.num { text-align: right; }
td.num { white-space: nowrap; }
td[title] { cursor: help; }
th[scope=row] { text-align: left; font-weight: normal; }
.walk { font-size: .75em; }
.walk th, .walk td { padding: .2rem .25rem; }
/* A laptop's window, its scroll bar taken: the walk of wide amounts
   ("1 000,00 €") still fits it whole. */
@media screen and (max-width: 72rem) { .walk th, .walk td { padding: .2rem .15rem; } }
/* The year stays in view while a wide table scrolls beneath it. */
.scroll thead tr:first-child th:first-child, .scroll tbody td:first-child {
  position: sticky; left: 0; z-index: 1; box-shadow: inset -1px 0 #c8c8c8; }
.assumptions td { font-family: "DejaVu Sans Mono", Consolas, "Liberation Mono", monospace;
  white-space: pre-wrap; overflow-wrap: anywhere; }
.assumptions bdi:empty::after { content: "empty";
  font-family: sans-serif; font-style: italic; color: #777; }
.assumptions tr.given th, .assumptions tr.given td { border-top: 1px solid #c8c8c8; }
.summary th[scope=row] { padding-right: 1.5rem; }
/* A figure with dozens of digits wraps rather than widening the page. */
.summary td.long { white-space: normal; overflow-wrap: anywhere; }
details li { overflow-wrap: anywhere; }
.error { border-left: 4px solid #b3261e; background: #fcebea; padding: .5rem .8rem;
  white-space: pre-wrap; overflow-wrap: anywhere; }
figure { margin: .5rem 0; break-inside: avoid; page-break-inside: avoid; }
figure svg { display: block; width: 100%; max-width: 54rem; overflow: hidden; }
figcaption { color: #444; font-size: .9em; max-width: 54rem; }
@media screen and (min-width: 60rem) { .assumptions { columns: 2; } }
details { margin: .6rem 0; }
details li { margin: .15rem 0; }
footer { margin-top: 2em; color: #555; font-size: .85em; }
@page { margin: 12mm; }
@media print {
  body { margin: 0; max-width: none; padding: 0; font-size: 8pt; line-height: 1.3; }
  h1 { font-size: 14pt; }
  h2 { font-size: 11pt; margin: 9pt 0 4pt; break-after: avoid; page-break-after: avoid; }
  .screen-only, .touch-only { display: none; }
  .print-only { display: inline; }
  .scroll { overflow: visible; }
  /* A table and what leads into it on one page; a table longer than a page
     still breaks, its header repeated. */
  .keep, figure { break-inside: avoid; page-break-inside: avoid; }
  .walk { width: 100%; font-size: 6.2pt; }
  .walk th, .walk td { padding: 1.2pt 1.5pt; }
  .profit { font-size: 7.5pt; }
  th, td { padding: 1.5pt 4pt; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; page-break-inside: avoid; }
  thead th { background: #e9eef2; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  tbody td, tbody th, tbody tr:nth-child(even) td, tbody tr:nth-child(even) th {
    background: none; }
  .scroll thead tr:first-child th:first-child, .scroll tbody td:first-child {
    position: static; box-shadow: none; }
  .assumptions { columns: 2; }
  figure svg { max-width: none; zoom: .72; }
  /* The explanations, closed on screen, open on paper. */
  details { margin: 4pt 0; }
  details::details-content { content-visibility: visible; display: block; }
  details > summary { list-style: none; font-weight: 600; break-after: avoid; }
  details ol { columns: 2; column-gap: 12pt; font-size: 6pt; line-height: 1.2; margin: 2pt 0;
    padding-left: 2.2em; }
  details li { margin: 0 0 1pt; break-inside: avoid; }
}
)css";

// The report's words; every one that comes from outside goes through this.
std::string esc(std::string_view text) {
    // Every text spliced into the markup, an attribute's value included, goes through here, so
    // that a typed "<" or quote cannot end the element or the attribute.
    return html_escaped(text);
}

// A text the user typed, isolated so that its direction marks (a U+202E
// among them) cannot turn the page's own words around it.
std::string typed(std::string_view text) {
    // Escaped first, then wrapped: the bdi holds only text, never markup the user wrote.
    return "<bdi>" + esc(text) + "</bdi>";
}

// A message, the first typed text it quotes isolated; the longest such text
// is looked for first, so that one typed text inside another is not taken
// for it.
std::string message_markup(std::string_view message, std::vector<std::string_view> texts) {
    // The list is a copy, so sorting it leaves the caller's order alone; longest first, so that
    // when two typed texts both appear quoted in the message, the one that holds the other is
    // isolated whole.
    std::sort(texts.begin(), texts.end(),
              [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    for (const std::string_view text : texts) {
        // An empty text's quoted form would match any pair of adjacent quotes in the message, so
        // it is skipped.
        if (text.empty())
            continue;
        std::string quoted = "\"";
        quoted.append(text).append("\"");
        const std::size_t at = message.find(quoted);
        // Only the first match of the first text found is isolated; the quotes around it are
        // written as &quot; outside the bdi, and the message on either side is escaped as plain
        // words.
        if (at != std::string_view::npos)
            return esc(message.substr(0, at)) + "&quot;" + typed(text) + "&quot;" +
                   esc(message.substr(at + quoted.size()));
    }
    // No typed text is quoted, so the whole message is escaped as it is.
    return esc(message);
}

// Every text the user typed for the report.
std::vector<std::string_view> typed_texts(const ReportContent& content) {
    // The boxes' texts, plus the risk discount rate, which is typed too but not into a box.
    std::vector<std::string_view> texts(content.texts.begin(), content.texts.end());
    texts.push_back(content.profit.risk_discount_text);
    return texts;
}

// A table cell, right-aligned by its default class "num"; the title attribute, and with it the
// tooltip and the style sheet's help cursor, is written only for a non-empty tooltip.
std::string cell(std::string_view text, std::string_view tooltip = {},
                 std::string_view classes = "num") {
    std::string td = "<td class=\"" + std::string(classes) + "\"";
    if (!tooltip.empty())
        td += " title=\"" + esc(tooltip) + "\"";
    return td + ">" + esc(text) + "</td>";
}

std::string years_text(std::size_t count) {
    // A count of 1 gives "1 year"; any other count, 0 included, takes the plural: "0 years", "3
    // years".
    return count == 1 ? std::string("1 year") : std::to_string(count) + " years";
}

// Words for the screen and for paper, where the one has no hover.
// What to do to see the explanations: on a screen with a pointer, hover; on
// a touch screen, and on paper, read the list.
std::string screen_or_paper(std::string_view screen, std::string_view paper,
                            std::string_view touch) {
    // All three spans are written and the style sheet shows one of them: by default the screen
    // words, on a screen whose pointer cannot hover the touch words, and in print the paper words.
    return "<span class=\"screen-only\">" + std::string(screen) +
           "</span><span class=\"touch-only\">" + std::string(touch) +
           "</span><span class=\"print-only\">" + std::string(paper) + "</span>";
}

// A by-year list in the locale's numbers: "150, 75, 25".
std::string by_year_text(const std::vector<double>& values, const NumberSettings& settings) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i == 0 ? "" : ", ") + general_text(values[i], settings);
    return text;
}

std::string mortality_choice_text(const MortalityBasis& mortality, const NumberSettings& settings) {
    std::string text;
    // One rate is named, in this order of precedence: a single rate at every age, then the
    // standard ultimate table, then the listed ages alone; with none of these, the model's own
    // rate at every age.
    if (mortality.all_ages)
        text = general_text(*mortality.all_ages, settings) + " at every age";
    else if (mortality.standard_ultimate)
        text = "the standard ultimate table, Makeham's law with A = " +
               general_text(0.00022, settings) + ", B = " + general_text(2.7e-6, settings) +
               ", c = " + general_text(1.124, settings);
    else if (!mortality.ages.empty())
        text = "only the ages listed";
    else
        text = general_text(mortality_rate_at_every_age, settings) + " at every age";
    // Listed ages are spelt out only over a rate at every age or over the standard table; with no
    // such rate the text stays "only the ages listed".
    if (mortality.ages.empty() || (!mortality.all_ages && !mortality.standard_ultimate))
        return text;
    std::vector<AgeRate> ages = mortality.ages;
    // Sorted on a copy, so the ages read in ascending order whatever their order in the basis,
    // which stays as it was.
    std::sort(ages.begin(), ages.end(),
              [](const AgeRate& a, const AgeRate& b) { return a.age < b.age; });
    text += "; over it, by attained age: ";
    for (std::size_t i = 0; i < ages.size(); ++i)
        text += (i == 0 ? "" : ", ") + integer_text(ages[i].age) + ": " +
                general_text(ages[i].q, settings);
    return text;
}

std::string surrender_value_text(const SurrenderPenalty& penalty, const NumberSettings& settings) {
    // None leaves the switch and gives the plain bid value; an amount penalty is shown in currency
    // to the penny, a rate in the general form.
    switch (penalty.kind) {
    case SurrenderPenalty::Kind::None:
        break;
    case SurrenderPenalty::Kind::Amount:
        return "the bid value of the units less " + currency_penny_text(penalty.value, settings) +
               ", never below 0";
    case SurrenderPenalty::Kind::Rate:
        return "the bid value of the units less " + general_text(penalty.value, settings) +
               " of it, never below 0";
    }
    return "the bid value of the units";
}

// The basis beyond the boxes, a row an item; a year-by-year list's last
// entry repeats, a withdrawal list's does not.
void write_basis(std::string& page, const ReportContent& content, const NumberSettings& settings) {
    const Basis& basis = content.basis;
    const auto row = [&](std::string_view item, const std::string& text) {
        page += "<tr><th scope=\"row\">" + esc(item) + "</th><td>" + esc(text) + "</td></tr>\n";
    };
    page += "<h3>The basis beyond the boxes</h3>\n<div class=\"assumptions\"><table>\n<thead><tr>"
            "<th scope=\"col\">Item</th><th scope=\"col\">Value</th></tr></thead>\n<tbody>\n";
    // The allocation and expense rows appear only for a non-empty list; mortality and the death
    // benefit always have a row.
    if (!basis.allocations.empty())
        row("Allocation rate by policy year",
            by_year_text(basis.allocations, settings) + " (the last repeating)");
    if (!basis.expenses.empty())
        row("Expenses by policy year",
            by_year_text(basis.expenses, settings) + " (the last repeating), paid after Invest");
    row("Mortality", mortality_choice_text(basis.mortality, settings));
    // The rate each completed year used, read from the walk's rows rather than from the basis;
    // there is no row when no year completed.
    std::vector<double> used;
    for (const ExplainedYear& year : content.walk.years)
        used.push_back(year.row.mortality_rate);
    if (!used.empty())
        row("Mortality rate used, by policy year", by_year_text(used, settings));
    if (!basis.withdrawals.empty())
        row("Withdrawals by policy year",
            by_year_text(basis.withdrawals, settings) +
                " (of those in force at the year's end, after deaths; none after the list, "
                "nor in the last year, when the policy matures)");
    if (!basis.withdrawals.empty() || basis.penalty.kind != SurrenderPenalty::Kind::None)
        row("Surrender value", surrender_value_text(basis.penalty, settings));
    row("Death benefit", basis.death_benefit == DeathBenefitForm::SumPlusFund
                             ? "the sum assured plus the fund"
                             : "the greater of the sum assured and the fund");
    page += "</tbody></table></div>\n";
}

void write_assumptions(std::string& page, const ReportContent& content,
                       const NumberSettings& settings) {
    // The design's basis has nothing beyond the boxes but a fixed mortality rate, shown as a row
    // of its own; any other basis gets write_basis's table under the boxes.
    const bool design = content.basis.is_design();
    page += "<section aria-labelledby=\"assumptions\">\n<h2 id=\"assumptions\">The "
            "assumptions</h2>\n<p>As typed into the window's boxes, and " +
            std::string(design ? "the mortality rate the model takes at every age."
                               : "the basis the policy file adds to them.") +
            "</p>\n<div class=\"assumptions\"><table>\n<thead><tr><th "
            "scope=\"col\">Box</th><th scope=\"col\">Text</th></tr></thead>\n<tbody>\n";
    // Every box is listed, even one the basis replaces, which is marked so that its text is not
    // read as used.
    const std::vector<AssumptionBox> replaced = boxes_replaced(content.basis);
    for (const AssumptionInfo& info : assumption_infos) {
        const bool unused = std::find(replaced.begin(), replaced.end(), info.box) != replaced.end();
        // The typed text is found by the box's enumerator and goes through typed, so an empty box
        // shows the style sheet's "empty" mark.
        page += "<tr><th scope=\"row\">" + esc(info.caption) + "</th><td>" +
                typed(content.texts[static_cast<std::size_t>(info.box)]) +
                (unused ? " (replaced by the basis)" : "") + "</td></tr>\n";
    }
    // The class "given" draws a rule above this row, setting the untyped rate apart from the
    // boxes.
    if (design)
        page += "<tr class=\"given\"><th scope=\"row\">Mortality rate, at every age (not "
                "typed)</th><td>" +
                esc(general_text(mortality_rate_at_every_age, settings)) + "</td></tr>\n";
    page += "</tbody></table></div>\n";
    if (!design)
        write_basis(page, content, settings);
    page += "</section>\n";
}

// What the cost of the death benefit rests on: the report's columns beside
// it (class "basis"), which the window and the table tool show only in its
// explanation.
constexpr std::array<std::string_view, 2> death_benefit_grounds = {"Sum at risk", "Mortality rate"};

// walk_head and write_walk both ask this, so the two grounds columns stand before the death
// benefit alike in the head and in every row; with no such column, they appear nowhere.
bool grounds_go_before(const AmountColumn& column) {
    return column.amount == Amount::DeathBenefit;
}

// The walk's head: each step's caption over the amounts it showed, then
// the year's end figures.
std::string walk_head() {
    // Two header rows: the first holds Year, spanning both rows, and a heading per group; the
    // second holds the columns' names.
    std::string groups =
        "<tr><th scope=\"col\" rowspan=\"2\" class=\"num\">" + esc(year_column.title) + "</th>";
    std::string names = "<tr>";
    std::size_t c = 0;
    while (c < amount_columns.size()) {
        const AmountColumn& source = amount_columns[c];
        // A group is a run of adjacent columns: all the year-end ones together, or those of one
        // step; two runs of the same step that are not adjacent get two headings.
        const auto same_group = [&](std::size_t d) {
            return amount_columns[d].year_end == source.year_end &&
                   (source.year_end || amount_columns[d].step == source.step);
        };
        std::size_t span = 0;
        while (c + span < amount_columns.size() && same_group(c + span))
            ++span;
        // The group's colspan counts the two grounds columns it gains, so a group holding the
        // death benefit spans its own columns plus 2.
        std::size_t shown_span = span;
        for (std::size_t d = c; d < c + span; ++d) {
            if (grounds_go_before(amount_columns[d])) {
                shown_span += death_benefit_grounds.size();
                for (const std::string_view name : death_benefit_grounds)
                    names += "<th scope=\"col\" class=\"num\">" + esc(name) + "</th>";
            }
            names += "<th scope=\"col\" class=\"num\">" + esc(amount_columns[d].title) + "</th>";
        }
        groups += "<th scope=\"colgroup\" colspan=\"" + std::to_string(shown_span) +
                  "\" class=\"group\">" +
                  esc(source.year_end ? std::string_view("At the year's end")
                                      : step_caption(source.step)) +
                  "</th>";
        // same_group holds for c itself, so span is at least 1 and the loop always moves on.
        c += span;
    }
    return "<thead>\n" + groups + "</tr>\n" + names + "</tr>\n</thead>\n";
}

void write_walk(std::string& page, const ReportContent& content, const NumberSettings& settings) {
    const ExplainedWalk& walk = content.walk;
    page += "<section aria-labelledby=\"walk\">\n<h2 id=\"walk\">Year by year</h2>\n";
    // With no completed year there is no table, but the failure and the event log below are still
    // written.
    if (!walk.years.empty()) {
        page += "<div class=\"keep\">\n<p>Every figure as the window shows it, with the sum at "
                "risk and the mortality "
                "rate that the cost of the death benefit is worked out from. " +
                screen_or_paper("Hover over a figure, or open the list below the table, to see "
                                "how it was worked out.",
                                "How each was worked out is listed below the table.",
                                "Open the list below the table to see how each figure was "
                                "worked out.") +
                "</p>\n<div class=\"scroll\"><table class=\"walk\">\n" + walk_head() + "<tbody>\n";
        for (const ExplainedYear& year : walk.years) {
            // The year's cell carries explanation 0; column c's cell carries explanation c + 1,
            // the slot the recorder wrote it into.
            page += "<tr>" + cell(integer_text(year.row.year), year.explanations[0]);
            for (std::size_t c = 0; c < amount_columns.size(); ++c) {
                const AmountColumn& column = amount_columns[c];
                // The sum at risk and the mortality rate, classed "num basis", with the
                // explanations the Death Benefit step left for them.
                if (grounds_go_before(column))
                    page += cell(currency_text(year.row.sum_at_risk, settings),
                                 year.sum_at_risk_explanation, "num basis") +
                            cell(general_text(year.row.mortality_rate, settings),
                                 year.mortality_rate_explanation, "num basis");
                page += cell(amount_text(column.amount, year.row.*column.value, settings),
                             year.explanations[c + 1]);
            }
            page += "</tr>\n";
        }
        page += "</tbody>\n</table></div>\n</div>\n";
    }
    if (walk.failure) {
        // How far the walk went: three completed years give "after 3 years", and none gives
        // "before any year was complete".
        const std::string completed = walk.years.empty()
                                          ? std::string("before any year was complete")
                                          : "after " + years_text(walk.years.size());
        // The failure is made a sentence first, and the typed text it quotes is then isolated
        // within it.
        page += "<p class=\"error\" id=\"walk-error\"><strong>The walk stopped " + completed +
                ":</strong> " +
                message_markup(error_sentence(*walk.failure), typed_texts(content)) + "</p>\n";
    }
    // The event log keeps the failing year's steps, so it can hold lines even when no year
    // completed.
    if (!walk.event_lines.empty()) {
        page += "<details><summary>Every step, explained</summary>\n<ol>\n";
        for (const std::string& line : walk.event_lines)
            page += "<li>" + esc(line) + "</li>\n";
        page += "</ol></details>\n";
    }
    page += "</section>\n";
}

void write_chart(std::string& page, const ReportContent& content, const NumberSettings& settings) {
    // The signature is left empty here and filled in below only when a profit test ran.
    std::vector<ChartYear> years;
    for (const ExplainedYear& year : content.walk.years)
        years.push_back({year.row.year, year.row.unit_fund, year.row.sterling_fund, {}});
    // Signatures are attached by index, only as far as both the walk's years and the test's rows
    // go.
    if (content.profit.test)
        for (std::size_t y = 0; y < years.size() && y < content.profit.test->rows.size(); ++y)
            years[y].signature = content.profit.test->rows[y].signature;
    page += "<section aria-labelledby=\"chart\">\n<h2 id=\"chart\">The funds and what the insurer "
            "makes</h2>\n";
    const std::string svg = svg_chart(years, settings);
    // svg_chart gave nothing: with no year, the page says there is nothing to draw; otherwise it
    // says the amounts are too large.
    if (svg.empty()) {
        page += years.empty() ? "<p>No year was complete, so there is nothing to draw.</p>\n"
                              : "<p>The amounts are too large to draw.</p>\n";
    } else {
        page += "<figure>\n" + svg +
                "<figcaption>The unit fund is the bid value of the policyholder's units; the "
                "sterling fund is the insurer's own cash for the policy.";
        if (content.profit.test)
            page += " Beneath them, on a scale of its own, the profit signature: what the "
                    "insurer makes each year per policy at the start.";
        page += "</figcaption>\n</figure>\n";
    }
    page += "</section>\n";
}

// A summary figure longer than this may wrap on a narrow screen; a shorter
// one stays whole, the line's title wrapping instead.
constexpr std::size_t longest_unbroken_figure = 20;

// A profit figure in the reader's terms, its full value in its tooltip: the
// figure's explanation, which ends in it, or the value alone.
std::string profit_cell(FigureForm form, double value, const std::string& explanation,
                        const NumberSettings& settings) {
    // The tooltip is the figure's explanation when there is one, else the value in general_text,
    // so a cell rounded to the penny still shows its full value.
    return cell(figure_text(form, value, settings),
                explanation.empty() ? general_text(value, settings) : explanation);
}

void write_profit(std::string& page, const ReportContent& content, const NumberSettings& settings) {
    const ProfitSection& profit = content.profit;
    // The rate is shown as typed, isolated in its code element, rather than as the number read
    // from it.
    page += "<section aria-labelledby=\"profit\">\n<h2 id=\"profit\">The insurer's view: a profit "
            "test</h2>\n<div class=\"keep\">\n<p>Per policy in force at the start, at a risk "
            "discount rate of <code>" +
            typed(profit.risk_discount_text) + "</code>, " +
            (profit.zeroise ? "zeroised: reserves remove every negative profit after the first "
                              "year."
                            : "without reserves.") +
            "</p>\n";
    if (profit.failure)
        page +=
            "<p class=\"error\" id=\"profit-error\"><strong>The profit test stopped:</strong> " +
            message_markup(error_sentence(*profit.failure), typed_texts(content)) + "</p>\n";
    // No test: when there is no failure either, the walk stopped early and report_content ran
    // none; the keep div and the section are closed before returning, as on the full path.
    if (!profit.test) {
        if (!profit.failure)
            page += "<p>The profit test needs every year of the policy, so there is none while "
                    "the walk stops early.</p>\n";
        page += "</div>\n</section>\n";
        return;
    }
    const ProfitTest& test = *profit.test;
    const ProfitExplanation& explanation = profit.explanation;
    page += "<p>Amounts to the penny, probabilities and discount factors to six decimals. " +
            screen_or_paper("Hover over a figure to see its full value and how it was worked "
                            "out.",
                            "How each figure was worked out, with its full value, is listed "
                            "below the summary.",
                            "How each figure was worked out, with its full value, is listed "
                            "below the summary.") +
            "</p>\n";
    page += "<div class=\"scroll\"><table class=\"profit\">\n<thead><tr>";
    page += "<th scope=\"col\" class=\"num\">" + esc(amount_name(Amount::Year)) + "</th>";
    // Which columns show depends on whether the test has withdrawals; the head and every row use
    // the same list, so they line up.
    const std::vector<ProfitColumn> columns = shown_profit_columns(test.withdrawals);
    for (const ProfitColumn& column : columns)
        page += "<th scope=\"col\" class=\"num\">" + esc(profit_figure_name(column.kind)) + "</th>";
    page += "</tr></thead>\n<tbody>\n";
    // Rows beyond the explanation's rows pass this empty text, and profit_cell then falls back to
    // the plain value.
    static const std::string unexplained;
    for (std::size_t t = 0; t < test.rows.size(); ++t) {
        const ProfitRow& row = test.rows[t];
        // The explanation can hold fewer rows than the test, so each row's index is checked
        // against it first.
        const bool explained = t < explanation.rows.size();
        page += "<tr>" + cell(integer_text(row.year));
        for (const ProfitColumn& column : columns)
            page += profit_cell(column.form, row.*column.figure,
                                explained ? explanation.of(t, column.kind) : unexplained, settings);
        page += "</tr>\n";
    }
    page += "</tbody>\n</table></div>\n";

    // Each cell also holds the CSV's value.
    const std::vector<SummaryFigure> values = summary_figures(test, shortest_text);
    page += "<table class=\"summary\">\n<tbody>\n";
    for (std::size_t f = 0; f < summary_lines.size(); ++f) {
        const SummaryLine& line = summary_lines[f];
        // An absent figure shows "none" and has a tooltip only if its explanation gives one.
        const std::optional<double> value = summary_value(test, line.figure);
        std::string tooltip = explanation.of(line.figure);
        if (tooltip.empty() && value)
            tooltip = general_text(*value, settings);
        // figure_text gives the reader's form of the value, as profit_cell does for the table.
        const std::string shown = value ? figure_text(line.form, *value, settings) : "none";
        // The length is taken with code_point_count rather than size(); past 20 the cell gets the
        // class "long" and may wrap.
        page += "<tr data-name=\"" + esc(line.name) + "\"><th scope=\"row\">" + esc(line.title) +
                "</th><td class=\"" +
                (code_point_count(shown) > longest_unbroken_figure ? "num long" : "num") +
                "\" data-value=\"" + esc(values[f].text.value_or("")) + "\"" +
                (tooltip.empty() ? std::string() : " title=\"" + esc(tooltip) + "\"") + ">" +
                esc(shown) + "</td></tr>\n";
    }
    page += "</tbody>\n</table>\n</div>\n";
    const std::vector<std::string> lines = explanation.lines();
    if (!lines.empty()) {
        page += "<details><summary>Every figure of the profit test, explained</summary>\n<ol>\n";
        for (const std::string& line : lines)
            page += "<li>" + esc(line) + "</li>\n";
        page += "</ol></details>\n";
    }
    page += "</section>\n";
}

} // namespace

ReportContent report_content(const AssumptionTexts& texts, std::string_view risk_discount_text,
                             bool zeroise, const NumberSettings& settings, const Basis& basis) {
    // The walk runs on the texts as typed; they are turned into UTF-8 only once the model has read
    // them.
    ReportContent content{texts, explain_years(texts, settings, basis), {}, basis};
    ProfitSection& profit = content.profit;
    profit.risk_discount_text = risk_discount_text;
    profit.zeroise = zeroise;
    // A walk that stopped early has no profit test: its message is the
    // walk's, said once.
    if (!content.walk.failure) {
        std::vector<YearRow> rows;
        for (const ExplainedYear& year : content.walk.years)
            rows.push_back(year.row);
        // The test runs on the walk's rows, so its figures are the walk's; explanations are worked
        // out only for a test that ran.
        ProfitRun run = profit_test_of_walk(rows, risk_discount_text, zeroise, settings);
        if (run.test)
            profit.explanation = explain_profit(run.years, run.basis, *run.test, settings);
        profit.test = std::move(run.test);
        profit.failure = std::move(run.failure);
    }
    // Read as typed, shown as UTF-8: the texts, and the messages that quote them.
    for (std::string& text : content.texts)
        text = utf8_from_typed_text(text);
    profit.risk_discount_text = utf8_from_typed_text(profit.risk_discount_text);
    // The messages are converted as the texts are, so that message_markup looks for a quoted typed
    // text in them in the same form.
    for (std::optional<std::string>* message : {&content.walk.failure, &profit.failure})
        if (*message)
            **message = utf8_from_typed_text(**message);
    return content;
}

std::string_view report_style_sheet() {
    return style_sheet;
}

const std::optional<std::string>& report_failure(const ReportContent& content) {
    // The walk's failure comes first; when it is set the profit test never ran, so the two are
    // never both set.
    return content.walk.failure ? content.walk.failure : content.profit.failure;
}

std::string html_report(const ReportContent& content, const NumberSettings& settings) {
    // The page's words are English; its numbers are in the locale's forms.
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       // The page needs no script and nothing from outside: it may load none.
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                       "'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action "
                       "'none'\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                       "<title>A unit-linked policy, year by year</title>\n<style>";
    // Inlined: style-src 'unsafe-inline' is the only source the policy allows, so a linked sheet
    // would not load.
    page += style_sheet;
    page += "</style>\n</head>\n<body>\n<header>\n<h1>A unit-linked policy, year by year</h1>\n"
            "<p class=\"lead\">A regular-premium unit-linked life policy walked through " +
            years_text(content.walk.years.size()) +
            ": where each premium goes, how the two funds grow, and what the insurer makes.</p>\n"
            "</header>\n<main>\n";
    // The sections follow the page's order: what was assumed, the walk, its chart, then the profit
    // test built on the walk.
    write_assumptions(page, content, settings);
    write_walk(page, content, settings);
    write_chart(page, content, settings);
    write_profit(page, content, settings);
    page += "</main>\n<footer><p>Written by unitfund-table. The same figures as the window "
            "and the table tool; the explanations are those of the window's tooltips and of "
            "<code>--explain</code>.</p></footer>\n"
            "</body>\n</html>\n";
    return page;
}

} // namespace unitfund
