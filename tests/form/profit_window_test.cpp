// The Profit test window's content, through a view that records what the
// presenter tells it.
#include <gtest/gtest.h>

#include "form/presenter.h"
#include "form/recording_view.h"
#include "report/profit_table.h"
#include "support/published_question.h"

namespace unitfund {
namespace {

using testing_support::Started;

// A figure's column in the window's table: after the year, in the report's order.
std::size_t column_of(ProfitFigure figure) {
    for (std::size_t c = 0; c < profit_columns.size(); ++c)
        if (profit_columns[c].kind == figure)
            return c + 1;
    return 0;
}
const std::size_t cash_flow = column_of(ProfitFigure::CashFlow);
const std::size_t profit = column_of(ProfitFigure::Profit);
const std::size_t signature = column_of(ProfitFigure::Signature);
const std::size_t discount = column_of(ProfitFigure::Discount);

TEST(ProfitWindow, UnavailableUntilTheFirstReset) {
    Started s;
    EXPECT_FALSE(s.view.actions.count(FormAction::ProfitTest));
    s.presenter.act(FormAction::ProfitTest);
    EXPECT_FALSE(s.view.profit_shown);
    EXPECT_FALSE(s.presenter.profit_test_content());
    // A Reset that fails does not make it available either.
    s.type(AssumptionBox::Premiums, "abc");
    s.presenter.click("Resetbtn");
    EXPECT_FALSE(s.view.actions.count(FormAction::ProfitTest));
}

// The default policy's test, as the table tool's --profit prints it
// (profit 342.614175 in year 1, npv 423.225093779223, no IRR, payback in
// year 1), in the report's terms and with each figure's explanation.
TEST(ProfitWindow, ShowsTheLastResetsProfitTestTableSummaryAndBars) {
    Started s;
    s.presenter.click("Resetbtn");
    ASSERT_TRUE(s.view.actions.count(FormAction::ProfitTest));
    s.presenter.act(FormAction::ProfitTest);
    ASSERT_TRUE(s.view.profit_shown);
    const ProfitContent& content = *s.view.profit_shown;
    EXPECT_EQ(content.basis,
              "Per policy in force at the start, at a risk discount rate of 0.1, without "
              "reserves.");
    EXPECT_TRUE(content.message.empty());
    ASSERT_EQ(content.table.header.size(), profit_columns.size() + 1);
    EXPECT_EQ(content.table.header[0], "Year");
    EXPECT_EQ(content.table.header[profit], "Profit");
    ASSERT_EQ(content.table.rows.size(), 5u);
    EXPECT_EQ(content.table.rows[0][0].text, "1");
    EXPECT_EQ(content.table.rows[0][cash_flow].text, "£375.00");
    EXPECT_EQ(content.table.rows[0][profit].text, "£342.61");
    EXPECT_TRUE(content.table.rows[0][profit].tooltip.starts_with("Profit = "));
    EXPECT_TRUE(content.table.rows[0][profit].tooltip.ends_with("342.614175"));
    EXPECT_EQ(content.table.rows[0][discount].text, "0.909091"); // a factor

    ASSERT_EQ(content.summary.size(), 5u);
    EXPECT_EQ(content.summary[0].title, "Net present value");
    EXPECT_EQ(content.summary[0].value.text, "£423.23");
    EXPECT_TRUE(content.summary[0].value.tooltip.starts_with("NPV = "));
    EXPECT_EQ(content.summary[3].value.text, "none"); // the IRR
    EXPECT_TRUE(content.summary[3].value.tooltip.starts_with("IRR: none"));
    EXPECT_EQ(content.summary[4].value.text, "1");

    ASSERT_EQ(content.bars.size(), 5u);
    double largest = 0;
    for (const SignatureBar& bar : content.bars) {
        EXPECT_GE(bar.share, -1);
        EXPECT_LE(bar.share, 1);
        largest = std::max(largest, std::abs(bar.share));
    }
    EXPECT_EQ(largest, 1);
    EXPECT_EQ(content.bars[0].value, content.table.rows[0][signature]);
    EXPECT_EQ(content.bars[2].name, "Year 3, " + content.table.rows[2][signature].text);
    EXPECT_EQ(content.bars[2].tip,
              content.bars[2].name + ": " + content.table.rows[2][signature].tooltip);
}

// The published question opened from its file: the profits worked in
// exact fractions (-32.4699375 in year 2, -1032.66860703125 in year 3) and
// the NPV at 10 % of the years 1 to 3, -397.0851996742..., each window
// shows from this content.
TEST(ProfitWindow, ShowsThePublishedQuestionsProfits) {
    Started s;
    s.presenter.open_policy("question.unitfund", testing_support::published_question);
    s.presenter.click("Resetbtn");
    s.presenter.act(FormAction::ProfitTest);
    ASSERT_TRUE(s.view.profit_shown);
    const ProfitContent& content = *s.view.profit_shown;
    ASSERT_TRUE(content.message.empty()) << content.message;
    ASSERT_EQ(content.table.rows.size(), 3u);
    EXPECT_EQ(content.table.rows[1][profit].text, "-\u00a332.47");
    EXPECT_EQ(content.table.rows[2][profit].text, "-\u00a31,032.67");
    EXPECT_EQ(content.summary[0].value.text, "-\u00a3397.09");
}

// The window follows Reset, not the boxes: a typed premium changes nothing
// until Reset, a Reset that fails leaves the last one's test, and a window
// never opened is not worked out for.
TEST(ProfitWindow, EveryResetThatWorksUpdatesAnOpenedWindow) {
    Started s;
    s.presenter.click("Resetbtn");
    EXPECT_FALSE(s.view.profit_updated) << "never opened";
    s.presenter.act(FormAction::ProfitTest);
    const ProfitContent first = *s.view.profit_shown;

    s.type(AssumptionBox::Premiums, "2000");
    s.presenter.click("premiumbtn");
    EXPECT_FALSE(s.view.profit_updated) << "a step does not change the policy's test";
    s.presenter.click("Resetbtn");
    ASSERT_TRUE(s.view.profit_updated);
    EXPECT_NE(s.view.profit_updated->table.rows[0][profit].text, first.table.rows[0][profit].text);
    EXPECT_EQ(s.view.profit_updated, s.presenter.profit_test_content());

    s.view.profit_updated.reset();
    s.type(AssumptionBox::Premiums, "abc");
    s.presenter.click("Resetbtn");
    EXPECT_FALSE(s.view.profit_updated);
    s.presenter.act(FormAction::ProfitTest);
    EXPECT_EQ(s.view.profit_shown->table.rows[0][cash_flow].text, "£900.00")
        << "the last good Reset's";
}

// A walk that stops before its term has no test: the window says why.
TEST(ProfitWindow, AWalkThatStopsEarlySaysWhyInsteadOfATable) {
    Started s;
    s.type(AssumptionBox::Premiums, "1e308");
    s.type(AssumptionBox::Allocation1, "1e308");
    s.presenter.click("Resetbtn");
    s.presenter.act(FormAction::ProfitTest);
    ASSERT_TRUE(s.view.profit_shown);
    const ProfitContent& content = *s.view.profit_shown;
    EXPECT_TRUE(content.table.rows.empty());
    EXPECT_TRUE(content.summary.empty());
    EXPECT_TRUE(content.bars.empty());
    EXPECT_TRUE(content.message.starts_with(
        "The profit test needs every year of the policy, and the walk stopped before any year "
        "was complete: "))
        << content.message;
}

} // namespace
} // namespace unitfund
