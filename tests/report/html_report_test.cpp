// The report's page: what it holds, and that nothing typed becomes markup.
#include <clocale>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "report/csv_text.h"
#include "report/html_report.h"
#include "report/html_text.h"
#include "support/locale_environment.h"
#include "support/text_parts.h"
#include "support/texts_with.h"
#include "support/uk_settings.h"
#include "texts/amount_text.h"
#include "texts/shortest_text.h"

namespace unitfund {
namespace {

using testing_support::texts_with;

using ::testing::HasSubstr;
using ::testing::Not;

// Every page here is built with the same UK number settings, so expected texts such as "0.01",
// "£257.74" and "13.56 %" follow its decimal point and pound sign.
const NumberSettings uk = testing_support::uk_settings();

using testing_support::count_of;

// Builds the report from the typed texts and their explained walk, with a risk discount text of
// "0.1", no zeroising, no profit test and no profit failure message, so those parts of the page
// show only what the walk gives.
ReportContent content_of(const AssumptionTexts& texts) {
    return {texts, explain_years(texts, uk), {"0.1", false, std::nullopt, std::nullopt, {}}, {}};
}

// The page must render from its own bytes: any tag or CSS rule that fetches something would break
// the self-contained report.
TEST(HtmlReport, OneSelfContainedPageThatLoadsNothing) {
    const std::string page = html_report(content_of(default_assumption_texts()), uk);
    // The opening is compared byte for byte, so the doctype, language and charset declaration must
    // stay first and in this order.
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta "
                                 "charset=\"utf-8\">\n"));
    EXPECT_TRUE(page.ends_with("</html>\n"));
    // The Content-Security-Policy allows nothing but inline styles, so even markup that slipped
    // past the escaping could load and submit nothing.
    EXPECT_THAT(page, HasSubstr("<meta http-equiv=\"Content-Security-Policy\" "
                                "content=\"default-src 'none'; style-src 'unsafe-inline'; "
                                "base-uri 'none'; form-action 'none'\">"));
    // Each marker is a way a page can fetch or embed another resource; none may appear anywhere,
    // including in the CSS.
    for (const char* load : {"<script", "<link", "<iframe", "<object", "<img",
                             " src=", " href=", "url(", "@import", "@font-face"})
        EXPECT_THAT(page, Not(HasSubstr(load))) << load;
    // The one address is the SVG namespace's name, which nothing fetches.
    EXPECT_EQ(count_of(page, "http"), 2u) << "http-equiv and the namespace";
    // The SVG namespace name must appear exactly once, for the single chart; a second copy would
    // also raise the "http" count above.
    EXPECT_EQ(count_of(page, "http://www.w3.org/2000/svg"), 1u);
    EXPECT_EQ(count_of(page, "role=\"img\""), 1u) << "one picture";
}

// The spaces and the exponent in " 5e3 " show that the page prints a box's text exactly as typed,
// not trimmed or reformatted into the number it parses to.
TEST(HtmlReport, TheAssumptionsAsTypedBesideTheBoxesCaptions) {
    const AssumptionTexts texts = texts_with(AssumptionBox::Sa, " 5e3 ");
    const std::string page = html_report(content_of(texts), uk);
    // Each caption and its typed text are escaped separately, and the typed text is wrapped in bdi
    // so its direction cannot affect the caption.
    for (const AssumptionInfo& info : assumption_infos)
        EXPECT_THAT(
            page,
            HasSubstr("<tr><th scope=\"row\">" + html_escaped(info.caption) + "</th><td><bdi>" +
                      html_escaped(texts[static_cast<std::size_t>(info.box)]) + "</bdi></td></tr>"))
            << info.caption;
    // What is not typed but taken all the same, in the locale's number form.
    EXPECT_THAT(page, HasSubstr("<th scope=\"row\">Mortality rate, at every age (not "
                                "typed)</th><td>0.01</td>"));
    // With comma-decimal settings the untyped mortality rate shows as "0,01", so this figure goes
    // through the locale's number form rather than a fixed string.
    EXPECT_THAT(html_report(content_of(texts), {',', '.', "\u20ac", 3, 8}),
                HasSubstr("(not typed)</th><td>0,01</td>"));
}

// A basis beyond the boxes: each item in the locale's numbers, the boxes it
// replaces saying so, and the rates the walk used (here the last age's own).
TEST(HtmlReport, TheBasisBeyondTheBoxes) {
    Basis basis;
    basis.expenses = {150, 75.5};
    basis.mortality.all_ages = 0.02;
    // The ages are given out of order; the page must list them sorted by attained age, 41 before
    // 42.
    basis.mortality.ages = {{42, 0.5}, {41, 0.03}};
    basis.withdrawals = {0.1};
    basis.penalty = {SurrenderPenalty::Kind::Amount, 50};
    basis.death_benefit = DeathBenefitForm::SumPlusFund;
    // A 3-year term from age 40 passes through attained ages 40, 41 and 42. Age 40 has no entry of
    // its own and so takes the all-ages 0.02, while 41 and 42 take 0.03 and 0.5. The expected row
    // is therefore "0.02, 0.03, 0.5".
    const AssumptionTexts texts =
        texts_with({{AssumptionBox::Term, "3"}, {AssumptionBox::Age, "40"}});
    // Unlike content_of, this passes a basis, which is what puts the table beyond the boxes on the
    // page.
    const std::string page = html_report(report_content(texts, "0.1", false, uk, basis), uk);
    for (const std::string& row : std::vector<std::string>{
             "<th scope=\"row\">Expenses by policy year</th><td>150, 75.5 (the last repeating), "
             "paid after Invest</td>",
             "<th scope=\"row\">Mortality</th><td>0.02 at every age; over it, by attained age: 41: "
             "0.03, 42: 0.5</td>",
             "<th scope=\"row\">Mortality rate used, by policy year</th><td>0.02, 0.03, 0.5</td>",
             "<th scope=\"row\">Withdrawals by policy year</th><td>0.1 (",
             "<th scope=\"row\">Surrender value</th><td>the bid value of the units less " +
                 html_escaped(currency_penny_text(50, uk)) + ", never below 0</td>",
             "<th scope=\"row\">Death benefit</th><td>the sum assured plus the fund</td>"})
        EXPECT_THAT(page, HasSubstr(row)) << row;
    // A box whose typed text the basis overrides keeps its text on the page, with a note saying it
    // was replaced.
    EXPECT_THAT(page, HasSubstr("<bdi>30</bdi> (replaced by the basis)</td>"));
    // This basis sets no allocation rates, so no row for them may appear.
    EXPECT_THAT(page, Not(HasSubstr("Allocation rate by policy year")));
    // Mortality comes from the basis here, so the untyped default rate row must not appear.
    EXPECT_THAT(page, Not(HasSubstr("(not typed)")));
    // The design's report has no such table.
    EXPECT_THAT(html_report(content_of(texts), uk), Not(HasSubstr("beyond the boxes")));
}

// Each figure in the window's text form, with its explanation as its tooltip.
TEST(HtmlReport, EveryFigureWithItsExplanation) {
    const ReportContent content = content_of(default_assumption_texts());
    const std::string page = html_report(content, uk);
    for (const ExplainedYear& year : content.walk.years) {
        EXPECT_THAT(page, HasSubstr("<tr><td class=\"num\" title=\"" +
                                    html_escaped(year.explanations[0]) + "\">" +
                                    integer_text(year.row.year) + "</td>"));
        // Index 0 of explanations belongs to the year cell, so column c's explanation is at c + 1.
        // The same offset is used by the walk's own explanation test.
        for (std::size_t c = 0; c < amount_columns.size(); ++c) {
            const AmountColumn& column = amount_columns[c];
            EXPECT_THAT(page,
                        HasSubstr(" title=\"" + html_escaped(year.explanations[c + 1]) + "\">" +
                                  amount_text(column.amount, year.row.*column.value, uk) + "</td>"))
                << column.name;
        }
        // Beside the cost of the death benefit, what it is worked out from.
        EXPECT_THAT(page, HasSubstr("<td class=\"num basis\" title=\"" +
                                    html_escaped(year.sum_at_risk_explanation) + "\">" +
                                    currency_text(year.row.sum_at_risk, uk) +
                                    "</td><td class=\"num basis\" title=\"" +
                                    html_escaped(year.mortality_rate_explanation) + "\">0.01</td>" +
                                    "<td class=\"num\" title=\"Cost of death benefit = "));
    }
    // The death benefit group spans three columns: sum at risk, mortality rate, and the cost
    // derived from them.
    EXPECT_THAT(page, HasSubstr("<th scope=\"colgroup\" colspan=\"3\" class=\"group\">Death "
                                "benefit</th>"));
    EXPECT_THAT(page, HasSubstr("<th scope=\"col\" class=\"num\">Sum at risk</th><th "
                                "scope=\"col\" class=\"num\">Mortality rate</th><th "
                                "scope=\"col\" class=\"num\">Cost of death benefit</th>"));
    // The headers name each amount under the step that shows it.
    EXPECT_THAT(page, HasSubstr("<th scope=\"colgroup\" colspan=\"2\" class=\"group\">Buy "
                                "units</th>"));
    // The apostrophe in "year's" comes out as &#39;, so header text goes through the same escaping
    // as typed text.
    EXPECT_THAT(page, HasSubstr("<th scope=\"colgroup\" colspan=\"3\" class=\"group\">At the "
                                "year&#39;s end</th>"));
    // Each column under its title for people, never its CSV name.
    EXPECT_THAT(page, HasSubstr("<th scope=\"col\" class=\"num\">Sterling fund after invest</th>"));
    EXPECT_THAT(page, Not(HasSubstr(">sterling_after_invest<")));
    // The default policy walks five years of eight step lines each, giving 40 list items. The
    // count changes if either the term or the number of steps per year changes.
    EXPECT_EQ(count_of(page, "<li>Year "), 40u) << "every step's line, for the ones who cannot "
                                                   "hover";
}

TEST(HtmlReport, InjectionTextsStayText) {
    AssumptionTexts texts = texts_with(AssumptionBox::Premiums, "<script>alert(1)</script>");
    // This text tries to close an attribute and open a tag, so it tests escaping of quotes as well
    // as angle brackets.
    texts[static_cast<std::size_t>(AssumptionBox::Term)] = "\"><img src=x onerror=alert(1)>";
    const std::string page = html_report(content_of(texts), uk);
    EXPECT_THAT(page, Not(HasSubstr("<script")));
    EXPECT_THAT(page, Not(HasSubstr("<img")));
    // Escaped text still sits inside bdi, so escaping and direction isolation both apply to a
    // hostile string.
    EXPECT_THAT(page, HasSubstr("<td><bdi>&lt;script&gt;alert(1)&lt;/script&gt;</bdi></td>"));
    EXPECT_THAT(page,
                HasSubstr("<td><bdi>&quot;&gt;&lt;img src=x onerror=alert(1)&gt;</bdi></td>"));
    // Reset reads the premium first; its message quotes the text.
    EXPECT_THAT(page, HasSubstr("<strong>The walk stopped before any year was complete:</strong> "
                                "&quot;<bdi>&lt;script&gt;alert(1)&lt;/script&gt;</bdi>&quot; is "
                                "an invalid float.</p>"));
}

TEST(HtmlReport, AStoppedWalkShowsItsYearsAndTheMessage) {
    AssumptionTexts texts = texts_with(AssumptionBox::Term, "10");
    // With a 10-year term and these amounts, the expense growth overflows in year 3, leaving two
    // complete years.
    texts[static_cast<std::size_t>(AssumptionBox::RenewalE)] = "1e308";
    texts[static_cast<std::size_t>(AssumptionBox::IncreaseE)] = "1e308";
    const ReportContent content = content_of(texts);
    ASSERT_EQ(content.walk.years.size(), 2u);
    const std::string page = html_report(content, uk);
    EXPECT_THAT(page, HasSubstr("<strong>The walk stopped after 2 years:</strong> Floating point "
                                "overflow.</p>"));
    EXPECT_THAT(page, HasSubstr("walked through 2 years"));
    // A stopped walk gives no profit test, so the page explains why and draws no signature chart.
    EXPECT_THAT(page, HasSubstr("The profit test needs every year of the policy"));
    EXPECT_THAT(page, Not(HasSubstr("Profit signature")));
}

// A hand-made profit test for the page to display. The row fields run year, in force, cash flow,
// profit, reserve, profit after reserves, signature, discount, discounted signature and cumulative
// NPV. For example, year 2's signature is 0.99 × -20 = -19.8, and -19.8 / 1.21 = -16.36; adding
// that to 274.1 gives the cumulative 257.74.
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

// A typed text's direction marks stay inside it: U+202E (right-to-left
// override) would otherwise turn the page's own words after it around.
TEST(HtmlReport, EveryTypedTextIsolated) {
    // U+202E reverses the display of everything after it unless it is isolated, so it shows
    // whether bdi wraps each typed text.
    const std::string override_text = "\u202e1000";
    ReportContent content = content_of(texts_with(AssumptionBox::Premiums, override_text));
    content.profit.risk_discount_text = "\u202e0.1";
    std::string page = html_report(content, uk);
    EXPECT_THAT(page, HasSubstr("<td><bdi>" + override_text + "</bdi></td>"));
    EXPECT_THAT(page, HasSubstr(":</strong> &quot;<bdi>" + override_text +
                                "</bdi>&quot; is an invalid float.</p>"));
    // The risk discount text is typed too, so it is isolated inside its code element as well.
    EXPECT_THAT(page, HasSubstr("<code><bdi>\u202e0.1</bdi></code>"));
    // The profit test's message quotes the risk discount text; of two typed
    // texts the one quoted whole is taken, not one that it holds.
    content = content_of(texts_with(AssumptionBox::Term, "1"));
    content.profit = {"1x", false, std::nullopt, "\"1x\" is an invalid float", {}};
    page = html_report(content, uk);
    EXPECT_THAT(page, HasSubstr("stopped:</strong> &quot;<bdi>1x</bdi>&quot; is an invalid "
                                "float.</p>"));
}

// Paper and a touch screen have no hover: every word of it is for a screen
// with a pointer alone, and the others say where the explanations are.
TEST(HtmlReport, HoverIsForScreensOnly) {
    ReportContent content = content_of(default_assumption_texts());
    // A profit test is added so that both the walk and the profit table carry hover hints.
    content.profit = {"0.1", false, two_years(), std::nullopt, {}};
    const std::string page = html_report(content, uk);
    ASSERT_GE(count_of(page, "Hover"), 2u) << "the walk and the profit test";
    // Every "Hover" must sit inside a screen-only span, so that print and touch readers never see
    // an instruction they cannot follow.
    EXPECT_EQ(count_of(page, "Hover"), count_of(page, "<span class=\"screen-only\">Hover"));
    // Each hover hint needs one print-only and one touch-only alternative, so the three counts
    // must match.
    EXPECT_EQ(count_of(page, "<span class=\"print-only\">"), count_of(page, "Hover"));
    EXPECT_EQ(count_of(page, "<span class=\"touch-only\">Open the list"), 1u);
    EXPECT_EQ(count_of(page, "<span class=\"touch-only\">"), count_of(page, "Hover"));
    // Without this rule, hoverless screens would show the screen-only hints as well as the
    // touch-only ones.
    EXPECT_NE(page.find("@media screen and (hover: none) {\n  .screen-only { display: none; }"),
              std::string::npos);
}

// What the page shows of a typed text is read in the locale's character set,
// whatever the model made of the bytes. The C library's locale names that set
// on POSIX systems; Windows reads the ANSI code page, which no test sets.
#ifndef _WIN32
TEST(ReportContent, ShowsTypedTextsAsUtf8FromTheLocalesCharacterSet) {
    // The byte 0xA3 is the pound sign in ISO-8859-1 but is not valid UTF-8 on its own, so its
    // conversion depends on the locale.
    const std::string latin1_pound = "\xa3";
    const AssumptionTexts texts = texts_with(AssumptionBox::Premiums, latin1_pound + "1000");
    {
        const testing_support::LocaleEnvironment ascii{{"LC_ALL", "C"}};
        // The environment set just above only takes effect once setlocale reads it through the
        // empty locale name.
        std::setlocale(LC_ALL, "");
        const ReportContent content = report_content(texts, "0.1", false, uk);
        // ASCII has no character for 0xA3, so it becomes U+FFFD both in the shown text and in the
        // quoted failure message.
        EXPECT_EQ(content.texts[0], "\ufffd1000") << "no such character in ASCII";
        EXPECT_EQ(content.walk.failure, "\"\ufffd1000\" is an invalid float");
    }
    const testing_support::LocaleEnvironment latin1{{"LC_ALL", "en_GB.ISO-8859-1"}};
    // The Latin-1 locale may not be installed, so the test skips rather than failing on the host's
    // setup.
    if (!latin1.available())
        GTEST_SKIP() << latin1.missing() << " is not installed (scripts/test generates it)";
    std::setlocale(LC_ALL, "");
    // The risk discount text is converted from the locale's character set just like the box texts.
    const ReportContent content = report_content(texts, latin1_pound + "0.1", false, uk);
    EXPECT_EQ(content.texts[0], "\u00a31000");
    EXPECT_EQ(content.walk.failure, "\"\u00a31000\" is an invalid float");
    EXPECT_EQ(content.profit.risk_discount_text, "\u00a30.1");
}
#endif

TEST(HtmlReport, TheProfitTestAndItsSummary) {
    ReportContent content = content_of(texts_with(AssumptionBox::Term, "2"));
    ProfitExplanation explanation;
    explanation.years = {1, 2};
    explanation.rows.resize(2);
    // Stores a sentence at the figure's index within a row; any figure left without a sentence
    // falls back to its full value as its tooltip.
    const auto say = [&](std::size_t row, ProfitFigure figure, std::string sentence) {
        explanation.rows[row][static_cast<std::size_t>(figure)] = std::move(sentence);
    };
    say(0, ProfitFigure::InForce, "In force = 1: every policy starts year 1 in force");
    say(0, ProfitFigure::CashFlow, "Cash flow = 340");
    say(0, ProfitFigure::Signature, "Signature = in force 1 × 301.5 = 301.5");
    say(1, ProfitFigure::CashFlow, "Cash flow = -12.25");
    explanation.summary[static_cast<std::size_t>(ProfitSummary::Npv)] = "NPV = 257.74";
    // The risk discount text contains angle brackets so the header shows it escaped, and zeroise
    // is true so the header adds "zeroised".
    content.profit = {"<0.1>", true, two_years(), std::nullopt, explanation};
    const std::string page = html_report(content, uk);
    EXPECT_THAT(page, HasSubstr("at a risk discount rate of <code><bdi>&lt;0.1&gt;</bdi></code>, "
                                "zeroised"));
    // In the reader's terms: probabilities and discount factors to six
    // decimals, amounts to the penny; a figure without its sentence has its
    // full value as its tooltip.
    EXPECT_THAT(page, HasSubstr("<tr><td class=\"num\">2</td><td class=\"num\" "
                                "title=\"0.99\">0.990000</td>"));
    EXPECT_THAT(page, HasSubstr("<td class=\"num\" title=\"0.909090909090909\">0.909091</td>"));
    EXPECT_THAT(page, HasSubstr("<td class=\"num\" title=\"257.74\">£257.74</td></tr>"));
    EXPECT_THAT(page, HasSubstr("<tr data-name=\"npv\"><th scope=\"row\">Net present "
                                "value</th><td class=\"num\" data-value=\"257.74\""));
    // The margin 257.74 / 1900.5 ≈ 0.1356 is shown as 13.56 with a no-break space before the
    // percent sign. The data-value holds the shortest round-tripping text, and the title holds the
    // locale's general form.
    EXPECT_THAT(page, HasSubstr("<tr data-name=\"margin\"><th scope=\"row\">Profit margin</th><td "
                                "class=\"num\" data-value=\"" +
                                shortest_text(257.74 / 1900.5) + "\" title=\"" +
                                general_text(257.74 / 1900.5, uk) + "\">13.56\u00a0%</td>"));
    // With no IRR, the cell reads "none" and its data-value is empty rather than a number.
    EXPECT_THAT(page, HasSubstr("<tr data-name=\"irr\"><th scope=\"row\">Internal rate of "
                                "return</th><td class=\"num\" data-value=\"\">none</td>"));
    EXPECT_THAT(page, HasSubstr("data-name=\"payback_year\"><th scope=\"row\">Discounted payback "
                                "year</th><td class=\"num\" data-value=\"1\" title=\"1\">1</td>"));
    // Each figure's explanation as its tooltip.
    EXPECT_THAT(page, HasSubstr("<td class=\"num\" title=\"In force = 1: every policy starts year "
                                "1 in force\">1.000000</td><td class=\"num\" title=\"Cash flow = "
                                "340\">£340.00</td>"));
    EXPECT_THAT(page, HasSubstr("title=\"Signature = in force 1 × 301.5 = 301.5\">£301.50</td>"));
    EXPECT_THAT(page, HasSubstr("title=\"Cash flow = -12.25\">-£12.25</td>"));
    EXPECT_THAT(page, HasSubstr("data-value=\"257.74\" title=\"NPV = 257.74\">£257.74</td>"));
    // The chart's bars are the signature.
    EXPECT_THAT(page, HasSubstr("Profit signature: year 1 £302, year 2 -£20."));
}

TEST(HtmlReport, AFailedProfitTestSaysWhy) {
    ReportContent content = content_of(default_assumption_texts());
    content.profit = {"-1", false, std::nullopt, "Floating point division by zero", {}};
    const std::string page = html_report(content, uk);
    EXPECT_THAT(page, HasSubstr("<strong>The profit test stopped:</strong> Floating point "
                                "division by zero.</p>"));
    EXPECT_THAT(page, Not(HasSubstr("Profit signature")));
    // A failed profit test removes only its own chart; the funds chart is still drawn.
    EXPECT_EQ(count_of(page, "role=\"img\""), 1u) << "the funds are drawn all the same";
}

} // namespace
} // namespace unitfund
