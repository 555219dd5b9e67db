/*
 * Tests the actuarial basis. The first tests cover by-year lists, withdrawal rates, surrender
 * values after a penalty and Makeham ultimate mortality. Later ones cover reading pasted mortality
 * tables and the Basis window's texts, and how the basis feeds a policy run step by step into a
 * profit test. Each parameterised suite pairs a case name with an input and an expected error
 * message, and an empty message means the input must be accepted. PrintTo and by_case_name label
 * each case by that name. The two walk tests drive Policy by repeatedly running the first step in
 * all_steps that policy.available() contains, until none is left, and gather each year's figures
 * from the step results.
 */
#include "model/basis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <ostream>
#include <string>
#include <vector>

#include "model/errors.h"
#include "model/policy.h"
#include "model/profit_test.h"
#include "support/case_names.h"
#include "support/texts_with.h"

namespace unitfund {
namespace {

using B = AssumptionBox;
using testing_support::texts_with;

// Years count from 1. Year 1 gives the first entry, and any year past the end gives the last (year
// 9 gives 25). An empty list or year 0 gives no value at all.
TEST(Basis, ByYearListsRepeatTheirLastEntry) {
    const std::vector<double> expenses = {150, 75, 25};
    EXPECT_EQ(repeating_entry(expenses, 1), 150);
    EXPECT_EQ(repeating_entry(expenses, 3), 25);
    EXPECT_EQ(repeating_entry(expenses, 9), 25);
    EXPECT_FALSE(repeating_entry({}, 1));
    EXPECT_FALSE(repeating_entry(expenses, 0));
}

// Unlike the by-year lists, withdrawals do not repeat, so year 3 past a two-entry list gives 0.
// The third argument is the term, and in year 2 of a 2-year term the rate is 0 because the policy
// matures that year.
TEST(Basis, WithdrawalsStopAfterTheListAndInTheYearOfMaturity) {
    Basis basis;
    basis.withdrawals = {0.1, 0.2};
    EXPECT_EQ(withdrawal_rate_in_year(basis, 1, 5), 0.1);
    EXPECT_EQ(withdrawal_rate_in_year(basis, 2, 5), 0.2);
    EXPECT_EQ(withdrawal_rate_in_year(basis, 3, 5), 0);
    EXPECT_EQ(withdrawal_rate_in_year(basis, 2, 2), 0); // matures instead
}

// Amount takes off a fixed 50, and Rate takes off a share of the bid value: 1000 x 0.02 = 20,
// leaving 980. A penalty larger than the value, such as 50 against 30 or 150% of 30, leaves 0
// rather than a negative value.
TEST(Basis, SurrenderValueIsTheBidValueLessThePenaltyNeverBelowZero) {
    using K = SurrenderPenalty::Kind;
    EXPECT_EQ(surrender_value({K::None, 0}, 1000), 1000);
    EXPECT_EQ(surrender_value({K::Amount, 50}, 1000), 950);
    EXPECT_EQ(surrender_value({K::Rate, 0.02}, 1000), 980);
    EXPECT_EQ(surrender_value({K::Amount, 50}, 30), 0);
    EXPECT_EQ(surrender_value({K::Rate, 1.5}, 30), 0);
}

// Age 40 is checked against the worked value above. Age 0 is checked against the same formula with
// 1.124^0 = 1, and the last check asks that the rate rise with age.
TEST(Basis, StandardUltimateTableFollowsMakehamsLaw) {
    // mu = 0.00022 + 2.7e-6 x 1.124^40 x 0.124 / ln 1.124 = 0.00052735947...;
    // q = 1 - e^-mu = 0.00052722044...
    EXPECT_NEAR(makeham_ultimate_rate(40), 0.00052722044, 1e-11);
    EXPECT_NEAR(makeham_ultimate_rate(0), 1 - std::exp(-0.00022 - 2.7e-6 * 0.124 / std::log(1.124)),
                1e-15);
    EXPECT_LT(makeham_ultimate_rate(60), makeham_ultimate_rate(61));
}

// A default MortalityBasis covers ages 0 to 100 and gives 0.01 at 55. q is indexed by age and
// holds no value where no rate is given, and coverage reports the given ages as runs of
// consecutive ages. An all-ages rate fills every age not listed, while a listed age overrides it:
// 0.03 at 60, 0.02 at 61.
TEST(Basis, MortalityRatesAndWhatTheyCover) {
    EXPECT_EQ(mortality_rates({}).coverage(), "ages 0 to 100");
    EXPECT_EQ(mortality_rates({}).q[55], 0.01);
    MortalityBasis gappy;
    gappy.ages = {{40, 0.1}, {41, 0.2}, {50, 0.3}};
    const MortalityRates rates = mortality_rates(gappy);
    EXPECT_EQ(rates.coverage(), "ages 40 to 41 and 50 to 50");
    EXPECT_FALSE(rates.q[42]);
    MortalityBasis over;
    over.all_ages = 0.02;
    over.ages = {{60, 0.03}};
    EXPECT_EQ(*mortality_rates(over).q[60], 0.03);
    EXPECT_EQ(*mortality_rates(over).q[61], 0.02);
}

// One pasted mortality table, with the exact message mortality_columns must raise, naming the
// table line it fails on.
struct ColumnsCase {
    const char* name;
    const char* text;
    const char* message; // empty: accepted
};
// Prints only the name, so a failing case is labelled without its raw text and control characters.
void PrintTo(const ColumnsCase& c, std::ostream* os) {
    *os << c.name;
}

class MortalityColumns : public ::testing::TestWithParam<ColumnsCase> {};

// The fields are C strings, so a first character of NUL means an empty message and the text must
// parse. Otherwise the call must throw a BasisError whose item is "mortality" and whose message
// matches exactly; any other exception escapes and fails the test.
TEST_P(MortalityColumns, ReadsOrSaysWhichLineIsWrong) {
    const ColumnsCase& c = GetParam();
    if (*c.message == '\0') {
        EXPECT_NO_THROW(mortality_columns(c.text));
        return;
    }
    try {
        mortality_columns(c.text);
        FAIL() << "accepted";
    } catch (const BasisError& error) {
        EXPECT_EQ(error.message(), c.message);
        EXPECT_EQ(error.item(), "mortality");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MortalityColumns,
    ::testing::Values(
        ColumnsCase{"CsvWithHeader", "age,q\r\n40,0.001\r\n41,0.002\r\n", ""},
        ColumnsCase{"SpreadsheetPasteWithDecimalCommas", "40\t0,001\n\n41\t0,002\n", ""},
        ColumnsCase{"CrAloneEndsALine", "age,q\r40,0.001\r\r41,0.002\r", ""},
        ColumnsCase{"CrAloneCountsItsLines", "age,q\r40,0.1\r42,0.1",
                    "mortality table, line 3: age 42 follows 40; age 41 is missing"},
        ColumnsCase{"EndsMixed", "40,0.1\r\n41,0.1\r42,0.1\n41,0.1",
                    "mortality table, line 4: age 41 comes after 42; the ages must rise by one"},
        ColumnsCase{"Duplicated", "age,q\n40,0.1\n40,0.2\n",
                    "mortality table, line 3: age 40 is given twice"},
        ColumnsCase{"Missing", "40,0.1\n41,0.1\n43,0.1\n",
                    "mortality table, line 3: age 43 follows 41; age 42 is missing"},
        ColumnsCase{"Falling", "41,0.1\n40,0.1\n",
                    "mortality table, line 2: age 40 comes after 41; the ages must rise by one"},
        ColumnsCase{"OneColumn", "40\n",
                    "mortality table, line 1: expected two columns, age and rate"},
        ColumnsCase{"AgeAbove100", "101,0.5\n",
                    "mortality table, line 1: \"101\" is not an age from 0 to 100"}),
    testing_support::by_case_name);

// The rows stay as text with the header dropped, and the result is the same whichever line end is
// used, a trailing one included.
TEST(MortalityColumns, EachLineEndGivesTheSameRows) {
    const std::vector<AgeRateText> rows = {{"40", "0.001"}, {"41", "0.002"}};
    for (const char* end : {"\n", "\r\n", "\r"}) {
        const std::string text = std::string("age,q") + end + "40,0.001" + end + "41,0.002" + end;
        EXPECT_EQ(mortality_columns(text), rows) << testing_support::quoted(end);
    }
}

// A rate of death or of withdrawal is a probability, in the file and the
// Basis window alike: 0 and 1 are, anything beyond is refused naming the item.
struct RateCase {
    const char* name;
    BasisTexts texts;
    const char* message; // empty: accepted
};
void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.name;
}

// Texts whose only mortality is the given all-ages rate.
BasisTexts all_ages(const char* q) {
    BasisTexts texts;
    texts.mortality = MortalityChoice::AllAges;
    texts.all_ages = q;
    return texts;
}
// Texts with the single listed age 60 at the given rate; the mortality choice keeps its default.
BasisTexts at_age(const char* q) {
    BasisTexts texts;
    texts.ages = {{"60", q}};
    return texts;
}
BasisTexts withdrawals(std::vector<std::string> rates) {
    BasisTexts texts;
    texts.withdrawals = std::move(rates);
    return texts;
}

class Probability : public ::testing::TestWithParam<RateCase> {};

// A refusal here must carry Fault::InvalidBasis, as against the InvalidFloat fault raised for text
// that is not a number at all.
TEST_P(Probability, IsFrom0To1) {
    const RateCase& c = GetParam();
    if (*c.message == '\0') {
        EXPECT_NO_THROW(read_basis(c.texts, NumberSettings{}));
        return;
    }
    try {
        read_basis(c.texts, NumberSettings{});
        FAIL() << "accepted";
    } catch (const BasisError& error) {
        EXPECT_EQ(error.message(), c.message);
        EXPECT_EQ(error.fault(), Fault::InvalidBasis);
    }
}

// The bounds are inclusive and exact, so 1 is accepted and 1.0000001 is not. Messages quote the
// text as typed and name the item with its age or its year, counting from 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Probability,
    ::testing::Values(RateCase{"DeathCertain", all_ages("1"), ""},
                      RateCase{"NoDeaths", all_ages("0"), ""},
                      RateCase{"EveryoneWithdraws", withdrawals({"0", "1"}), ""},
                      RateCase{"DeathRateAboveOne", all_ages("2"),
                               "all-ages: \"2\" is not a probability from 0 to 1"},
                      RateCase{"DeathRateJustAboveOne", all_ages("1.0000001"),
                               "all-ages: \"1.0000001\" is not a probability from 0 to 1"},
                      RateCase{"DeathRateAtAnAgeBelowZero", at_age("-0.01"),
                               "mortality, age 60: \"-0.01\" is not a probability from 0 to 1"},
                      RateCase{"WithdrawalAboveOne", withdrawals({"2", "0.5"}),
                               "withdrawals, year 1: \"2\" is not a probability from 0 to 1"},
                      RateCase{"WithdrawalBelowZero", withdrawals({"0.1", "-3"}),
                               "withdrawals, year 2: \"-3\" is not a probability from 0 to 1"}),
    testing_support::by_case_name);

// A text the number reader refuses keeps the reader's message and its InvalidFloat fault, prefixed
// with the item and year. A penalty and a charge given together are refused. So is an age given
// twice, even when one copy has a leading blank, so ages are compared by value rather than as raw
// text. Empty texts read to a default Basis.
TEST(ReadBasis, NamesTheItemOfATextTheBoxesRefuse) {
    BasisTexts texts;
    texts.expenses = {"150", "7 5"};
    try {
        read_basis(texts, NumberSettings{});
        FAIL() << "accepted";
    } catch (const BasisError& error) {
        EXPECT_EQ(error.message(), "expenses, year 2: \"7 5\" is an invalid float");
        EXPECT_EQ(error.fault(), Fault::InvalidFloat);
    }
    BasisTexts both;
    both.surrender_penalty = "50";
    both.surrender_charge = "0.02";
    EXPECT_THROW(read_basis(both, NumberSettings{}), BasisError);
    BasisTexts twice;
    twice.mortality = MortalityChoice::AgesOnly;
    twice.ages = {{"60", "0.1"}, {" 60", "0.2"}};
    EXPECT_THROW(read_basis(twice, NumberSettings{}), BasisError);
    EXPECT_EQ(read_basis({}, NumberSettings{}), Basis{});
}

// A policy whose only cash flows are the management charge and what the
// insurer keeps of the surrender values, so the working is short:
// premium 1000 all allocated at no spread, AMC 1%, no growth, no interest, no
// expenses, SA 0, q = 0.02, withdrawals 10 %, 20 %, 50 % (the last never
// used: year 3 is the term's), penalty £50.
//   year 1: fund 1000, AMC 10, fund 990; K = 0.98 x 0.1 x 50 = 4.9; PR = 14.9
//           p = 0.98 x 0.9 = 0.882
//   year 2: fund 1990, AMC 19.9, fund 1970.1; K = 0.98 x 0.2 x 50 = 9.8;
//           PR = 29.7; P = 0.882; p = 0.98 x 0.8 = 0.784
//   year 3: fund 2970.1, AMC 29.701; K = 0; PR = 29.701; P = 0.691488
//   signature 14.9, 26.1954, 20.538084... ; at 10 %: NPV = 14.9 / 1.1 +
//   26.1954 / 1.21 + 20.53808489 / 1.331 = 50.52614...
TEST(BasisWalk, WithdrawalsEnterTheProfitTestWithBothDecrements) {
    // These fix the premium, spread, interest rates, term and sum assured, so that only the AMC
    // and the kept surrender penalties produce cash flows.
    const AssumptionTexts texts = texts_with({{B::Premiums, "1000"},
                                              {B::BoSpread, "0"},
                                              {B::Amc, "0.01"},
                                              {B::UnitI, "0"},
                                              {B::SterlingI, "0"},
                                              {B::Term, "3"},
                                              {B::Sa, "0"}});
    Basis basis;
    // Single-entry allocation and expense lists repeat into every year.
    basis.allocations = {1};
    basis.expenses = {0};
    basis.mortality.all_ages = 0.02;
    basis.withdrawals = {0.1, 0.2, 0.5};
    basis.penalty = {SurrenderPenalty::Kind::Amount, 50};
    Policy policy;
    policy.reset(texts, NumberSettings{}, basis);
    std::vector<ProfitYear> years;
    // year is reused across years: each step result overwrites its fields, and DeathBenefitPaid,
    // the last record of a year, pushes a copy.
    ProfitYear year{};
    // Each pass runs the first step, in all_steps order, that the policy currently offers. The
    // loop ends once none is offered, after the term's last year.
    while (!policy.available().empty()) {
        const StepResult result =
            policy.run(*std::find_if(all_steps.begin(), all_steps.end(),
                                     [&](Step s) { return policy.available().contains(s); }));
        if (const auto* a = std::get_if<UnitsAllocated>(&result))
            year.non_allocation = a->non_allocation;
        if (const auto* e = std::get_if<ExpensesPaid>(&result)) {
            year.expenses = e->expenses;
            EXPECT_TRUE(e->from_basis);
        }
        if (const auto* m = std::get_if<AmcPaid>(&result))
            year.amc = m->amc_cash;
        if (const auto* d = std::get_if<DeathBenefitPaid>(&result)) {
            year.death_benefit = d->death_benefit;
            year.mortality_rate = d->mortality_rate;
            year.withdrawal_rate = d->withdrawal_rate;
            year.surrender_kept = d->surrender_kept;
            years.push_back(year);
        }
    }
    // surrender_kept is the penalty per withdrawing policy, 50. The year-3 rate is 0 because year
    // 3 is the term's last, so the 0.5 entry is never used.
    ASSERT_EQ(years.size(), 3u);
    EXPECT_EQ(years[0].surrender_kept, 50);
    EXPECT_EQ(years[2].withdrawal_rate, 0);

    // The expected rows follow the working above. The kept penalty is weighted by those who
    // survive and withdraw, 0.98 x 0.1 x 50 = 4.9 in year 1, and the profits are weighted by
    // in_force and discounted at 10%.
    const ProfitTest test =
        profit_test(years, {.premiums = 1000, .sterling_i = 0, .risk_discount = 0.1});
    const double expected_surrender[] = {4.9, 9.8, 0};
    const double expected_profit[] = {14.9, 29.7, 29.701};
    const double expected_in_force[] = {1, 0.882, 0.691488};
    for (std::size_t t = 0; t < 3; ++t) {
        EXPECT_NEAR(test.rows[t].surrender, expected_surrender[t], 1e-9) << t;
        EXPECT_NEAR(test.rows[t].profit, expected_profit[t], 1e-9) << t;
        EXPECT_NEAR(test.rows[t].in_force, expected_in_force[t], 1e-12) << t;
    }
    // The third term is written as in_force times profit, 0.691488 x 29.701 = 20.538084..., the
    // same figure as the signature above.
    EXPECT_NEAR(test.npv, 14.9 / 1.1 + 26.1954 / 1.21 + 0.691488 * 29.701 / 1.331, 1e-9);

    // Zeroising: a reserve is held only against a loss, and there is none.
    const ProfitTest zeroised = profit_test(
        years, {.premiums = 1000, .sterling_i = 0, .risk_discount = 0.1, .zeroise = true});
    // With zeroise set, year 1 has a zero reserve because no year shows a loss.
    EXPECT_EQ(zeroised.rows[0].reserve, 0);
}

// Rates for ages 60 and 61 only, from the table; premium 100 all allocated,
// nothing else moving, SA 1000, age 60.5 (attained age 60 in year 1).
//   greater:       year 1 (1000 - 100) x 0.1 = 90;  year 2 (1000 - 200) x 0.2 = 160
//   sum-plus-fund: year 1 1000 x 0.1 = 100;          year 2 1000 x 0.2 = 200
//   a third year reaches age 62, which has no rate
struct TableCase {
    const char* name;
    DeathBenefitForm form;
    double cost1, cost2;
};
void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.name;
}
class TableMortality : public ::testing::TestWithParam<TableCase> {};

// The table covers only ages 60 and 61, so the year-3 run must throw MortalityError. The test
// keeps the two costs paid before the throw and checks that the failed step left the policy in
// year 3.
TEST_P(TableMortality, DeathCostsFollowTheTableAndTheForm) {
    const TableCase& c = GetParam();
    const AssumptionTexts texts = texts_with({{B::Premiums, "100"},
                                              {B::BoSpread, "0"},
                                              {B::Amc, "0"},
                                              {B::UnitI, "0"},
                                              {B::SterlingI, "0"},
                                              {B::Term, "3"},
                                              {B::Sa, "1000"},
                                              {B::Age, "60.5"}});
    BasisTexts basis_texts;
    basis_texts.allocations = {"1"};
    basis_texts.expenses = {"0"};
    basis_texts.mortality = MortalityChoice::AgesOnly;
    // The table goes through mortality_columns as a pasted one would, header included.
    basis_texts.ages = mortality_columns("age,q\n60,0.1\n61,0.2\n");
    basis_texts.death_benefit = c.form;
    Policy policy;
    policy.reset(texts, NumberSettings{}, read_basis(basis_texts, NumberSettings{}));
    std::vector<double> costs;
    try {
        while (!policy.available().empty()) {
            const StepResult result =
                policy.run(*std::find_if(all_steps.begin(), all_steps.end(),
                                         [&](Step s) { return policy.available().contains(s); }));
            if (const auto* d = std::get_if<DeathBenefitPaid>(&result))
                costs.push_back(d->death_benefit);
        }
        FAIL() << "ran past the table";
    } catch (const MortalityError& error) {
        EXPECT_EQ(error.message(), "No mortality rate for age 62; the table covers ages 60 to 61");
    }
    // costs is declared outside the try block, so the costs gathered before the throw are still
    // there to check.
    ASSERT_EQ(costs.size(), 2u);
    EXPECT_DOUBLE_EQ(costs[0], c.cost1);
    EXPECT_DOUBLE_EQ(costs[1], c.cost2);
    EXPECT_EQ(policy.state().YEAR, 3); // the failed step changed nothing
}

// Greater pays the sum assured less the fund, while SumPlusFund pays the whole sum assured on top
// of the fund. With q of 0.1 then 0.2, this gives the costs worked above.
INSTANTIATE_TEST_SUITE_P(Forms, TableMortality,
                         ::testing::Values(TableCase{"Greater", DeathBenefitForm::Greater, 90, 160},
                                           TableCase{"SumPlusFund", DeathBenefitForm::SumPlusFund,
                                                     100, 200}),
                         testing_support::by_case_name);

} // namespace
} // namespace unitfund
