#include "report/html_report.h"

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

namespace unitfund {

namespace {

// Screen: a page that narrows to a phone, the wide table scrolling on its
// own. Print: small type so that the walk's sixteen columns fit a portrait
// A4 or Letter page, headers repeated, no row and never the chart split.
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
.scroll { overflow-x: auto; }
table { border-collapse: collapse; font-variant-numeric: tabular-nums; font-size: .9em; }
th, td { padding: .2rem .45rem; }
thead th { background: #e9eef2; vertical-align: bottom; font-weight: 600; min-width: 3.5em; }
thead tr:last-child th { border-bottom: 1px solid #8a8a8a; }
th.group { text-align: center; border-left: 2px solid #fff; font-weight: 500; color: #333; }
tbody tr:nth-child(even) { background: #f5f7f8; }
.num { text-align: right; }
td.num { white-space: nowrap; }
td[title] { cursor: help; }
th[scope=row] { text-align: left; font-weight: normal; }
.assumptions td { font-family: "DejaVu Sans Mono", Consolas, "Liberation Mono", monospace;
  white-space: pre-wrap; overflow-wrap: anywhere; }
.assumptions td:empty::after { content: "empty"; font-family: sans-serif; font-style: italic;
  color: #777; }
.summary th[scope=row] { padding-right: 1.5rem; }
.error { border-left: 4px solid #b3261e; background: #fcebea; padding: .5rem .8rem;
  white-space: pre-wrap; overflow-wrap: anywhere; }
figure { margin: .5rem 0; break-inside: avoid; page-break-inside: avoid; }
figure svg { display: block; width: 100%; max-width: 54rem; height: auto; }
figcaption { color: #444; font-size: .9em; }
@media screen and (min-width: 60rem) { .assumptions { columns: 2; } }
details { margin: .6rem 0; }
details li { margin: .15rem 0; }
footer { margin-top: 2em; color: #555; font-size: .85em; }
@page { margin: 12mm; }
@media print {
  body { margin: 0; max-width: none; padding: 0; font-size: 8.5pt; }
  h1 { font-size: 14pt; }
  h2 { font-size: 11pt; margin: 10pt 0 4pt; break-after: avoid; page-break-after: avoid; }
  .scroll { overflow: visible; }
  .walk { width: 100%; font-size: 6.8pt; }
  .walk th, .walk td { padding: 1.5pt 2pt; }
  /* A figure too wide for its share of the page wraps rather than being cut off. */
  .walk td.num { white-space: normal; overflow-wrap: anywhere; }
  .profit { font-size: 7.5pt; }
  th, td { padding: 1.5pt 4pt; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; page-break-inside: avoid; }
  thead th { background: #e9eef2; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  tbody tr:nth-child(even) { background: none; }
  .assumptions { columns: 2; }
  figure svg { max-width: 150mm; }
  details, footer .screen { display: none; }
}
)css";

// The report's words; every one that comes from outside goes through this.
std::string esc(std::string_view text) {
    return html_escaped(text);
}

std::string cell(std::string_view text, std::string_view tooltip = {}) {
    std::string td = "<td class=\"num\"";
    if (!tooltip.empty())
        td += " title=\"" + esc(tooltip) + "\"";
    return td + ">" + esc(text) + "</td>";
}

std::string years_text(std::size_t count) {
    return count == 1 ? std::string("1 year") : std::to_string(count) + " years";
}

void write_assumptions(std::string& page, const AssumptionTexts& texts) {
    page += "<section aria-labelledby=\"assumptions\">\n<h2 id=\"assumptions\">The assumptions, as "
            "typed</h2>\n<div class=\"assumptions\"><table>\n<thead><tr><th scope=\"col\">Box</th>"
            "<th scope=\"col\">Text</th></tr></thead>\n<tbody>\n";
    for (const AssumptionInfo& info : assumption_infos)
        page += "<tr><th scope=\"row\">" + esc(info.caption) + "</th><td>" +
                esc(texts[static_cast<std::size_t>(info.box)]) + "</td></tr>\n";
    page += "</tbody></table></div>\n</section>\n";
}

// The walk's head: each step's caption over the amounts it showed, then
// the year's end figures.
std::string walk_head() {
    std::string groups = "<tr><th scope=\"col\" rowspan=\"2\" class=\"num\">" +
                         esc(amount_name(Amount::Year)) + "</th>";
    std::string names = "<tr>";
    std::size_t c = 0;
    while (c < amount_columns.size()) {
        const AmountColumn& source = amount_columns[c];
        const auto same_group = [&](std::size_t d) {
            return amount_columns[d].year_end == source.year_end &&
                   (source.year_end || amount_columns[d].step == source.step);
        };
        std::size_t span = 0;
        while (c + span < amount_columns.size() && same_group(c + span))
            ++span;
        groups += "<th scope=\"colgroup\" colspan=\"" + std::to_string(span) +
                  "\" class=\"group\">" +
                  esc(source.year_end ? std::string_view("At the year's end")
                                      : step_caption(source.step)) +
                  "</th>";
        for (std::size_t d = c; d < c + span; ++d)
            names += "<th scope=\"col\" class=\"num\">" +
                     esc(amount_name(amount_columns[d].amount)) + "</th>";
        c += span;
    }
    return "<thead>\n" + groups + "</tr>\n" + names + "</tr>\n</thead>\n";
}

void write_walk(std::string& page, const ExplainedWalk& walk, const NumberSettings& settings) {
    page += "<section aria-labelledby=\"walk\">\n<h2 id=\"walk\">Year by year</h2>\n";
    if (!walk.years.empty()) {
        page += "<p>Every figure as the window shows it. Hover over one to see how it was worked "
                "out.</p>\n<div class=\"scroll\"><table class=\"walk\">\n" +
                walk_head() + "<tbody>\n";
        for (const ExplainedYear& year : walk.years) {
            page += "<tr>" + cell(integer_text(year.row.year), year.explanations[0]);
            for (std::size_t c = 0; c < amount_columns.size(); ++c) {
                const AmountColumn& column = amount_columns[c];
                page += cell(amount_text(column.amount, year.row.*column.value, settings),
                             year.explanations[c + 1]);
            }
            page += "</tr>\n";
        }
        page += "</tbody>\n</table></div>\n";
    }
    if (walk.failure) {
        const std::string completed = walk.years.empty()
                                          ? std::string("before any year was complete")
                                          : "after " + years_text(walk.years.size());
        page += "<p class=\"error\" id=\"walk-error\"><strong>The walk stopped " + completed +
                ":</strong> " + esc(error_sentence(*walk.failure)) + "</p>\n";
    }
    if (!walk.event_lines.empty()) {
        page += "<details><summary>Every step, explained</summary>\n<ol>\n";
        for (const std::string& line : walk.event_lines)
            page += "<li>" + esc(line) + "</li>\n";
        page += "</ol></details>\n";
    }
    page += "</section>\n";
}

void write_chart(std::string& page, const ReportContent& content, const NumberSettings& settings) {
    std::vector<ChartYear> years;
    for (const ExplainedYear& year : content.walk.years)
        years.push_back({year.row.year, year.row.unit_fund, year.row.sterling_fund, {}});
    if (content.profit.test)
        for (std::size_t y = 0; y < years.size() && y < content.profit.test->rows.size(); ++y)
            years[y].signature = content.profit.test->rows[y].signature;
    page += "<section aria-labelledby=\"chart\">\n<h2 id=\"chart\">The funds and what the insurer "
            "makes</h2>\n";
    const std::string svg = svg_chart(years, settings);
    if (svg.empty()) {
        page += years.empty() ? "<p>No year was complete, so there is nothing to draw.</p>\n"
                              : "<p>The amounts are too large to draw.</p>\n";
    } else {
        page += "<figure>\n" + svg +
                "<figcaption>The unit fund is the bid value of the policyholder's units; the "
                "sterling fund is the insurer's own cash for the policy.";
        if (content.profit.test)
            page += " The bars are the profit signature: what the insurer makes each year per "
                    "policy at the start.";
        page += "</figcaption>\n</figure>\n";
    }
    page += "</section>\n";
}

void write_profit(std::string& page, const ReportContent& content, const NumberSettings& settings) {
    const ProfitSection& profit = content.profit;
    page += "<section aria-labelledby=\"profit\">\n<h2 id=\"profit\">The insurer's view: a profit "
            "test</h2>\n<p>Per policy in force at the start, at a risk discount rate of <code>" +
            esc(profit.risk_discount_text) + "</code>, " +
            (profit.zeroise ? "zeroised: reserves remove every negative profit after the first "
                              "year."
                            : "without reserves.") +
            "</p>\n";
    if (profit.failure)
        page +=
            "<p class=\"error\" id=\"profit-error\"><strong>The profit test stopped:</strong> " +
            esc(error_sentence(*profit.failure)) + "</p>\n";
    if (!profit.test) {
        if (!profit.failure)
            page += "<p>The profit test needs every year of the policy, so there is none while "
                    "the walk stops early.</p>\n";
        page += "</section>\n";
        return;
    }
    const ProfitTest& test = *profit.test;
    const ProfitExplanation& explanation = profit.explanation;
    page += "<div class=\"scroll\"><table class=\"profit\">\n<thead><tr>";
    page += "<th scope=\"col\" class=\"num\">" + esc(amount_name(Amount::Year)) + "</th>";
    for (const ProfitColumn& column : profit_columns)
        page += "<th scope=\"col\" class=\"num\">" + esc(profit_figure_name(column.kind)) +
                "</th>";
    page += "</tr></thead>\n<tbody>\n";
    for (std::size_t t = 0; t < test.rows.size(); ++t) {
        const ProfitRow& row = test.rows[t];
        const bool explained = t < explanation.rows.size();
        page += "<tr>" + cell(integer_text(row.year));
        for (const ProfitColumn& column : profit_columns)
            page += cell(general_text(row.*column.figure, settings),
                         explained ? explanation.of(t, column.kind) : std::string());
        page += "</tr>\n";
    }
    page += "</tbody>\n</table></div>\n";

    // Shown as --profit shows them; each cell also holds the CSV's value.
    const std::vector<SummaryFigure> shown =
        summary_figures(test, [&](double x) { return general_text(x, settings); });
    const std::vector<SummaryFigure> values = summary_figures(test, shortest_text);
    page += "<table class=\"summary\">\n<tbody>\n";
    for (std::size_t f = 0; f < shown.size(); ++f) {
        const SummaryLine& line = summary_lines[f];
        const std::string& tooltip = explanation.of(line.figure);
        page += "<tr data-name=\"" + esc(line.name) + "\"><th scope=\"row\">" + esc(line.title) +
                "</th><td class=\"num\" data-value=\"" + esc(values[f].text.value_or("")) + "\"" +
                (tooltip.empty() ? std::string() : " title=\"" + esc(tooltip) + "\"") + ">" +
                esc(shown[f].text.value_or("none")) + "</td></tr>\n";
    }
    page += "</tbody>\n</table>\n</section>\n";
}

} // namespace

ReportContent report_content(const AssumptionTexts& texts, std::string_view risk_discount_text,
                             bool zeroise, const NumberSettings& settings) {
    ReportContent content{texts, explain_years(texts, settings), {}};
    ProfitSection& profit = content.profit;
    profit.risk_discount_text = risk_discount_text;
    profit.zeroise = zeroise;
    // A walk that stopped early has no profit test: its message is the
    // walk's, said once.
    if (content.walk.failure)
        return content;
    std::vector<YearRow> rows;
    for (const ExplainedYear& year : content.walk.years)
        rows.push_back(year.row);
    ProfitRun run = profit_test_of_walk(rows, risk_discount_text, zeroise, settings);
    if (run.test)
        profit.explanation = explain_profit(run.years, run.basis, *run.test, settings);
    profit.test = std::move(run.test);
    profit.failure = std::move(run.failure);
    return content;
}

const std::optional<std::string>& report_failure(const ReportContent& content) {
    return content.walk.failure ? content.walk.failure : content.profit.failure;
}

std::string html_report(const ReportContent& content, const NumberSettings& settings,
                        std::string_view language) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"" + esc(language) +
                       "\">\n<head>\n<meta charset=\"utf-8\">\n"
                       // The page needs no script and nothing from outside: it may load none.
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                       "'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action "
                       "'none'\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                       "<title>A unit-linked policy, year by year</title>\n<style>";
    page += style_sheet;
    page += "</style>\n</head>\n<body>\n<header>\n<h1>A unit-linked policy, year by year</h1>\n"
            "<p class=\"lead\">A regular-premium unit-linked life policy walked through " +
            years_text(content.walk.years.size()) +
            ": where each premium goes, how the two funds grow, and what the insurer makes.</p>\n"
            "</header>\n<main>\n";
    write_assumptions(page, content.texts);
    write_walk(page, content.walk, settings);
    write_chart(page, content, settings);
    write_profit(page, content, settings);
    page += "</main>\n<footer><p>Written by unitfund-table. The same figures as the window "
            "and the table tool<span class=\"screen\">; the explanations are those of the "
            "window's tooltips and of <code>--explain</code></span>.</p></footer>\n"
            "</body>\n</html>\n";
    return page;
}

} // namespace unitfund
