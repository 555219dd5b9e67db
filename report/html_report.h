#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/assumptions.h"
#include "model/basis.h"
#include "model/number_settings.h"
#include "model/profit_test.h"
#include "report/explained_walk.h"
#include "texts/profit_explanation.h"

namespace unitfund {

// The profit test as the report shows it.
struct ProfitSection {
    std::string risk_discount_text; // as typed, or the default
    bool zeroise = false;
    std::optional<ProfitTest> test;     // when it ran
    std::optional<std::string> failure; // the model's message, when it failed
    // Each figure's sentence, as --explain --profit tells it; when it ran.
    ProfitExplanation explanation;
};

// Everything one report shows.
struct ReportContent {
    AssumptionTexts texts; // as typed into the boxes, in UTF-8
    ExplainedWalk walk;
    ProfitSection profit;
    Basis basis; // what the policy adds to the boxes
};

// Everything the report shows of the policy the texts describe: the walk
// with its explanations, and, when the walk ran its term, the profit test at
// the risk discount rate the text gives (read as a rate box is), with or
// without the reserves. The policy is walked once. The texts are read as the
// model reads them; what the page shows of them and of the messages that
// quote them is converted to UTF-8 from the locale's character set
// (typed_text.h).
ReportContent report_content(const AssumptionTexts& texts, std::string_view risk_discount_text,
                             bool zeroise, const NumberSettings& settings, const Basis& basis = {});

// The message that the report shows as its first failure, the walk's before
// the profit test's; none when both ran.
const std::optional<std::string>& report_failure(const ReportContent& content);

// The whole report as one HTML5 page that needs nothing else: styles inline,
// the chart as inline SVG, no script, nothing fetched (its
// Content-Security-Policy allows no script and no outside load). Its words
// are English (lang="en"), its numbers in the locale's forms. It shows the
// assumptions as typed beside the boxes' captions, and the mortality rate
// taken at every age or, where the basis goes beyond the boxes, the basis:
// its year-by-year rows (the boxes they replace saying so), the mortality
// choice and the rates the walk used, the withdrawals, the surrender value
// and the death benefit's form; the walk, a row a year, in the window's text forms (the
// texts of the table tool's table) with the sum at risk and the mortality
// rate beside the cost of the death benefit, each figure with its
// explanation as its tooltip, and every step's explanation in a list that
// opens on demand; the chart, the profit signature beneath the funds on a
// scale of its own; the profit test and its summary in the reader's terms
// (FigureForm, profit_table.h), each figure's full value and explanation in
// its tooltip, and every explanation in a list; and, when the walk or the
// profit test stopped, the message. Every text that comes from the user or
// the locale is escaped (html_text.h), and each typed text is isolated
// (<bdi>), in a message that quotes it too. At 1024 CSS pixels and wider
// every table fits; narrower, a wide table scrolls in its own box with its
// Year column in view. Printed, the explanation lists are open, the words
// that speak of hovering are left out, the tables' headers repeat on each
// page and no table, row or chart is split.
std::string html_report(const ReportContent& content, const NumberSettings& settings);

// The report's style sheet, for another page of the same look.
std::string_view report_style_sheet();

} // namespace unitfund
