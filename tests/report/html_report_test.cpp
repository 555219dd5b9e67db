// The report's page: what it holds, and that nothing typed becomes markup.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "report/csv_text.h"
#include "texts/shortest_text.h"
#include "report/html_report.h"
#include "report/html_text.h"
#include "support/text_parts.h"
#include "support/uk_settings.h"
#include "texts/amount_text.h"
#include "support/texts_with.h"

namespace unitfund {
namespace {

using testing_support::texts_with;

using ::testing::HasSubstr;
using ::testing::Not;

const NumberSettings uk = testing_support::uk_settings();

using testing_support::count_of;

ReportContent content_of(const AssumptionTexts& texts) {
    return {texts, explain_years(texts, uk), {"0.1", false, std::nullopt, std::nullopt, {}}};
}


TEST(HtmlReport, OneSelfContainedPageThatLoadsNothing) {
    const std::string page = html_report(content_of(default_assumption_texts()), uk, "de");
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta "
                                 "charset=\"utf-8\">\n"));
    EXPECT_TRUE(page.ends_with("</html>\n"));
    EXPECT_THAT(page, HasSubstr("<meta http-equiv=\"Content-Security-Policy\" "
                                "content=\"default-src 'none'; style-src 'unsafe-inline'; "
                                "base-uri 'none'; form-action 'none'\">"));
    for (const char* load : {"<script", "<link", "<iframe", "<object", "<img",
                             " src=", " href=", "url(", "@import", "@font-face"})
        EXPECT_THAT(page, Not(HasSubstr(load))) << load;
    // The one address is the SVG namespace's name, which nothing fetches.
    EXPECT_EQ(count_of(page, "http"), 2u) << "http-equiv and the namespace";
    EXPECT_EQ(count_of(page, "http://www.w3.org/2000/svg"), 1u);
    EXPECT_EQ(count_of(page, "<svg"), 1u);
}

TEST(HtmlReport, TheAssumptionsAsTypedBesideTheBoxesCaptions) {
    const AssumptionTexts texts = texts_with(AssumptionBox::Sa, " 5e3 ");
    const std::string page = html_report(content_of(texts), uk, "en");
    for (const AssumptionInfo& info : assumption_infos)
        EXPECT_THAT(
            page, HasSubstr("<tr><th scope=\"row\">" + html_escaped(info.caption) + "</th><td>" +
                            html_escaped(texts[static_cast<std::size_t>(info.box)]) + "</td></tr>"))
            << info.caption;
}

// Each figure in the window's text form, with its explanation as its tooltip.
TEST(HtmlReport, EveryFigureWithItsExplanation) {
    const ReportContent content = content_of(default_assumption_texts());
    const std::string page = html_report(content, uk, "en");
    for (const ExplainedYear& year : content.walk.years) {
        EXPECT_THAT(page, HasSubstr("<tr><td class=\"num\" title=\"" +
                                    html_escaped(year.explanations[0]) + "\">" +
                                    integer_text(year.row.year) + "</td>"));
        for (std::size_t c = 0; c < amount_columns.size(); ++c) {
            const AmountColumn& column = amount_columns[c];
            EXPECT_THAT(page,
                        HasSubstr(" title=\"" + html_escaped(year.explanations[c + 1]) + "\">" +
                                  amount_text(column.amount, year.row.*column.value, uk) + "</td>"))
                << column.name;
        }
    }
    // The headers name each amount under the step that shows it.
    EXPECT_THAT(page, HasSubstr("<th scope=\"colgroup\" colspan=\"2\" class=\"group\">Buy "
                                "units</th>"));
    EXPECT_THAT(page, HasSubstr("<th scope=\"colgroup\" colspan=\"3\" class=\"group\">At the "
                                "year&#39;s end</th>"));
    EXPECT_EQ(count_of(page, "<li>Year "), 40u) << "every step's line, for the ones who cannot "
                                                   "hover";
}

TEST(HtmlReport, InjectionTextsStayText) {
    AssumptionTexts texts = texts_with(AssumptionBox::Premiums, "<script>alert(1)</script>");
    texts[static_cast<std::size_t>(AssumptionBox::Term)] = "\"><img src=x onerror=alert(1)>";
    const std::string page = html_report(content_of(texts), uk, "en");
    EXPECT_THAT(page, Not(HasSubstr("<script")));
    EXPECT_THAT(page, Not(HasSubstr("<img")));
    EXPECT_THAT(page, HasSubstr("<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>"));
    EXPECT_THAT(page, HasSubstr("<td>&quot;&gt;&lt;img src=x onerror=alert(1)&gt;</td>"));
    // Reset reads the premium first; its message quotes the text.
    EXPECT_THAT(page, HasSubstr("<strong>The walk stopped before any year was complete:</strong> "
                                "&quot;&lt;script&gt;alert(1)&lt;/script&gt;&quot; is an invalid "
                                "float.</p>"));
}

TEST(HtmlReport, AStoppedWalkShowsItsYearsAndTheMessage) {
    AssumptionTexts texts = texts_with(AssumptionBox::Term, "10");
    texts[static_cast<std::size_t>(AssumptionBox::RenewalE)] = "1e308";
    texts[static_cast<std::size_t>(AssumptionBox::IncreaseE)] = "1e308";
    const ReportContent content = content_of(texts);
    ASSERT_EQ(content.walk.years.size(), 2u);
    const std::string page = html_report(content, uk, "en");
    EXPECT_THAT(page, HasSubstr("<strong>The walk stopped after 2 years:</strong> Floating point "
                                "overflow.</p>"));
    EXPECT_THAT(page, HasSubstr("walked through 2 years"));
    EXPECT_THAT(page, HasSubstr("The profit test needs every year of the policy"));
    EXPECT_THAT(page, Not(HasSubstr("Profit signature")));
}

ProfitTest two_years() {
    ProfitTest test;
    test.rows = {{1, 1, 340, 301.5, 0, 301.5, 301.5, 1 / 1.1, 274.1, 274.1},
                 {2, 0.99, -12.25, -20, 0, -20, -19.8, 1 / 1.21, -16.36, 257.74}};
    test.npv = 257.74;
    test.epv_premiums = 1900.5;
    test.margin = 257.74 / 1900.5;
    test.irr = std::nullopt;
    test.payback_year = 1;
    return test;
}

TEST(HtmlReport, TheProfitTestAndItsSummary) {
    ReportContent content = content_of(texts_with(AssumptionBox::Term, "2"));
    ProfitExplanation explanation;
    explanation.years = {1, 2};
    explanation.rows.resize(2);
    const auto say = [&](std::size_t row, ProfitFigure figure, std::string sentence) {
        explanation.rows[row][static_cast<std::size_t>(figure)] = std::move(sentence);
    };
    say(0, ProfitFigure::InForce, "In force = 1: every policy starts year 1 in force");
    say(0, ProfitFigure::CashFlow, "Cash flow = 340");
    say(0, ProfitFigure::Signature, "Signature = in force 1 × 301.5 = 301.5");
    say(1, ProfitFigure::CashFlow, "Cash flow = -12.25");
    explanation.summary[static_cast<std::size_t>(ProfitSummary::Npv)] = "NPV = 257.74";
    content.profit = {"<0.1>", true, two_years(), std::nullopt, explanation};
    const std::string page = html_report(content, uk, "en");
    EXPECT_THAT(page, HasSubstr("at a risk discount rate of <code>&lt;0.1&gt;</code>, zeroised"));
    EXPECT_THAT(page, HasSubstr("<tr><td class=\"num\">2</td><td class=\"num\">0.99</td>"));
    EXPECT_THAT(page, HasSubstr("<td class=\"num\">0.909090909090909</td>"));
    EXPECT_THAT(page, HasSubstr("<tr data-name=\"npv\"><th scope=\"row\">Net present "
                                "value</th><td class=\"num\" data-value=\"257.74\""));
    EXPECT_THAT(page, HasSubstr("<tr data-name=\"margin\"><th scope=\"row\">Profit margin</th><td "
                                "class=\"num\" data-value=\"" +
                                shortest_text(257.74 / 1900.5) + "\">" +
                                general_text(257.74 / 1900.5, uk) + "</td>"));
    EXPECT_THAT(page, HasSubstr("<tr data-name=\"irr\"><th scope=\"row\">Internal rate of "
                                "return</th><td class=\"num\" data-value=\"\">none</td>"));
    EXPECT_THAT(page, HasSubstr("data-name=\"payback_year\"><th scope=\"row\">Discounted payback "
                                "year</th><td class=\"num\" data-value=\"1\">1</td>"));
    // Each figure's explanation as its tooltip.
    EXPECT_THAT(page, HasSubstr("<td class=\"num\" title=\"In force = 1: every policy starts year "
                                "1 in force\">1</td><td class=\"num\" title=\"Cash flow = "
                                "340\">340</td>"));
    EXPECT_THAT(page, HasSubstr("title=\"Signature = in force 1 × 301.5 = 301.5\">301.5</td>"));
    EXPECT_THAT(page, HasSubstr("title=\"Cash flow = -12.25\">-12.25</td>"));
    EXPECT_THAT(page, HasSubstr("data-value=\"257.74\" title=\"NPV = 257.74\">257.74</td>"));
    // The chart's bars are the signature.
    EXPECT_THAT(page, HasSubstr("Profit signature: year 1 £302, year 2 -£20."));
}

TEST(HtmlReport, AFailedProfitTestSaysWhy) {
    ReportContent content = content_of(default_assumption_texts());
    content.profit = {"-1", false, std::nullopt, "Floating point division by zero", {}};
    const std::string page = html_report(content, uk, "en");
    EXPECT_THAT(page, HasSubstr("<strong>The profit test stopped:</strong> Floating point "
                                "division by zero.</p>"));
    EXPECT_THAT(page, Not(HasSubstr("Profit signature")));
    EXPECT_EQ(count_of(page, "<svg"), 1u) << "the funds are drawn all the same";
}

} // namespace
} // namespace unitfund
