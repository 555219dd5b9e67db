/*
 * Turns a step's result into sentences that show how each amount was reached, using only numbers
 * the result carries. Each public overload that takes NumberSettings wraps it with a FigureStyle
 * into a Forms. The Forms overloads choose pound or currency text through the local pound_text and
 * currency_text, which switch to currency_penny_text in Penny style. explain on a StepResult
 * visits the variant and calls the overload for whichever result it holds, and event_line joins
 * one step's explanations into a log line.
 */
#include "texts/explanation.h"

#include <stdexcept>
#include <utility>

#include "texts/amount_text.h"
#include "texts/amounts.h"
#include "texts/formula_signs.h"

namespace unitfund {

namespace {

// The signs of the written formulas, shared with the profit test's.
constexpr std::string_view minus = minus_sign;
constexpr std::string_view times = times_sign;

// "Bid value = " + formula: every explanation opens with its amount's name.
Explanation said(Amount amount, std::string_view rest) {
    // The returned Explanation carries the amount as well as its text, so callers can match each
    // sentence to its label.
    std::string text(amount_name(amount));
    text += rest;
    return {amount, std::move(text)};
}

// Lets a string_view take part in + chains, which need a std::string operand on one side.
std::string str(std::string_view text) {
    return std::string(text);
}

// The number settings with the style the amounts are written in: to the
// penny, every amount is currency text with pence, as the window shows it.
struct Forms {
    // Held by reference, so a Forms must not outlive the settings it wraps. Here each Forms is a
    // temporary made in the call that uses it.
    const NumberSettings& settings;
    FigureStyle style;
    // The conversion lets a Forms be passed where NumberSettings is expected, as in every
    // general_text(rate, settings) call below.
    operator const NumberSettings&() const { return settings; }
};

// Shadows unitfund::pound_text, hence the qualified call. In Design style the allocation reads
// "£500"; in Penny style it reads "£500.00".
std::string pound_text(double amount, const Forms& forms) {
    return forms.style == FigureStyle::Penny ? currency_penny_text(amount, forms.settings)
                                             : unitfund::pound_text(amount, forms.settings);
}

std::string currency_text(double amount, const Forms& forms) {
    return forms.style == FigureStyle::Penny ? currency_penny_text(amount, forms.settings)
                                             : unitfund::currency_text(amount, forms.settings);
}

} // namespace

// The count is taken from the year rather than from premiums_paid divided by the premium. In year
// 3 with a £500 premium it reads "3 premiums of £500"; year 1 takes the singular.
Explanations explain(const PremiumPaid& paid, const Forms& settings) {
    const std::string premium = pound_text(paid.premium, settings);
    const std::string year = integer_text(paid.year);
    // Reset clears the total and the year together, and each premium adds one
    // to both, so the year counts the premiums in the total.
    const std::string count =
        paid.year == 1 ? str("1 premium") : integer_text(paid.year) + " premiums";
    return {
        said(Amount::Premium, " = " + premium + ", paid at the start of year " + year),
        said(Amount::PremiumsPaid, " = " + count + " of " + premium + " = " +
                                       currency_text(paid.premiums_paid, settings)),
        said(Amount::Year, " = " + year + ": each premium begins a new policy year"),
    };
}

Explanations explain(const UnitsAllocated& allocated, const Forms& settings) {
    // A rate from the basis names its year whatever that year is. Otherwise year 1 uses the
    // first-year rate and any later year the later-year rate: year 2 without a basis rate gives
    // "later-year allocation rate ".
    const std::string rate_name =
        allocated.rate_from_basis
            ? "allocation rate of year " + integer_text(allocated.year) + " from the basis "
        : allocated.year == 1 ? "first-year allocation rate "
                              : "later-year allocation rate ";
    const std::string premium = pound_text(allocated.premium, settings);
    const std::string allocation = pound_text(allocated.allocation, settings);
    return {
        said(Amount::Allocation, " = " + rate_name + general_text(allocated.rate, settings) +
                                     str(times) + "premium " + premium + " = " + allocation),
        said(Amount::NonAllocation, " = premium " + premium + str(minus) + "allocation " +
                                        allocation + " = " +
                                        pound_text(allocated.non_allocation, settings)),
    };
}

// Both sentences reuse the same bid text, so the spread reads as allocation less the very bid
// value just shown.
Explanations explain(const UnitsBought& bought, const Forms& settings) {
    const std::string allocation = pound_text(bought.allocation, settings);
    const std::string bid = pound_text(bought.bid_value, settings);
    return {
        said(Amount::BidValue, " = (1" + str(minus) + "bid/offer spread " +
                                   general_text(bought.bo_spread, settings) + ")" + str(times) +
                                   "allocation " + allocation + " = " + bid),
        said(Amount::Spread, " = allocation " + allocation + str(minus) + "bid value " + bid +
                                 " = " + pound_text(bought.spread, settings)),
    };
}

Explanations explain(const Invested& invested, const Forms& settings) {
    const std::string allocation = pound_text(invested.allocation, settings);
    const std::string bid = pound_text(invested.bid_value, settings);
    // The model adds and takes the four amounts one by one; grouped in pairs
    // they show what the sterling fund keeps: the spread and the premium that
    // buys no units.
    return {
        said(Amount::UnitFund, " = " + currency_text(invested.unit_before, settings) +
                                   " + bid value " + bid + " = " +
                                   currency_text(invested.unit_after, settings)),
        said(Amount::SterlingFund,
             " = " + currency_text(invested.sterling_before, settings) + " + spread (allocation " +
                 allocation + str(minus) + "bid value " + bid + ") + non-allocation (premium " +
                 pound_text(invested.premium, settings) + str(minus) + "allocation " + allocation +
                 ") = " + currency_text(invested.sterling_after, settings)),
    };
}

// The expense shown is read from the result and is not recomputed from the formula text.
Explanations explain(const ExpensesPaid& paid, const Forms& settings) {
    const std::string expenses = currency_text(paid.expenses, settings);
    // Written as the model reckons it: every year but the first grows the
    // renewal expense from year 2.
    const std::string formula =
        paid.from_basis ? "expenses of year " + integer_text(paid.year) + " from the basis " +
                              pound_text(paid.expenses, settings)
        : paid.year == 1 ? "initial expenses " + pound_text(paid.initial_e, settings) + " (year 1)"
                         : "annual expenses " + pound_text(paid.renewal_e, settings) + str(times) +
                               "(1 + increase " + general_text(paid.increase_e, settings) +
                               ")^(year " + integer_text(paid.year) + str(minus) + "2)";
    return {
        said(Amount::Expenses, " = " + formula + " = " + expenses),
        said(Amount::SterlingFund, " = " + currency_text(paid.sterling_before, settings) +
                                       str(minus) + "expenses " + expenses + " = " +
                                       currency_text(paid.sterling_after, settings)),
    };
}

// The unit fund grows by the fund return and the sterling fund by its interest rate. Each sentence
// shows the fund before and after, taken from the result.
Explanations explain(const YearRolled& rolled, const Forms& settings) {
    return {
        said(Amount::UnitFund, " = (1 + return " + general_text(rolled.unit_i, settings) + ")" +
                                   str(times) + currency_text(rolled.unit_before, settings) +
                                   " = " + currency_text(rolled.unit_after, settings)),
        said(Amount::SterlingFund, " = (1 + interest " + general_text(rolled.sterling_i, settings) +
                                       ")" + str(times) +
                                       currency_text(rolled.sterling_before, settings) + " = " +
                                       currency_text(rolled.sterling_after, settings)),
    };
}

// The same charge text appears three times: as the charge, as taken from the unit fund, and as
// added to the sterling fund. This shows the money only moves between the funds.
Explanations explain(const AmcPaid& paid, const Forms& settings) {
    const std::string charge = currency_text(paid.amc_cash, settings);
    return {
        said(Amount::ManagementCharge,
             " = AMC " + general_text(paid.amc_rate, settings) + str(times) + "unit fund " +
                 currency_text(paid.unit_before, settings) + " = " + charge),
        said(Amount::UnitFund, " = " + currency_text(paid.unit_before, settings) + str(minus) +
                                   "management charge " + charge + " = " +
                                   currency_text(paid.unit_after, settings)),
        said(Amount::SterlingFund, " = " + currency_text(paid.sterling_before, settings) +
                                       " + management charge " + charge + " = " +
                                       currency_text(paid.sterling_after, settings)),
    };
}

Explanations explain(const DeathBenefitPaid& paid, const Forms& settings) {
    const std::string sum_assured = pound_text(paid.sum_assured, settings);
    const std::string unit_fund = currency_text(paid.unit_fund, settings);
    // A unit fund above the sum assured leaves nothing at risk: the policy
    // pays out the fund on death, and the insurer adds nothing to it.
    const std::string why =
        paid.form == DeathBenefitForm::SumPlusFund
            ? " (the sum assured " + sum_assured + ", paid on top of the unit fund " + unit_fund +
                  ")"
        : paid.unit_fund > paid.sum_assured
            ? " (the unit fund " + unit_fund + " exceeds the sum assured " + sum_assured + ")"
            : " (sum assured " + sum_assured + str(minus) + "unit fund " + unit_fund + ")";
    const std::string cost = currency_text(paid.death_benefit, settings);
    // The attained age indexes a table of ages 0 to 100, so it fits.
    const std::string age = integer_text(static_cast<std::int32_t>(paid.age_index));
    // " from the basis" is appended only when the rate came from the basis. Otherwise the rate is
    // the mortality table's at the shown age.
    return {
        said(Amount::DeathBenefit,
             " = sum at risk " + currency_text(paid.sum_at_risk, settings) + why + str(times) +
                 "mortality rate " + general_text(paid.mortality_rate, settings) + " at age " +
                 age + (paid.rate_from_basis ? " from the basis" : "") + " = " + cost),
        said(Amount::SterlingFund, " = " + currency_text(paid.sterling_before, settings) +
                                       str(minus) + "cost of death benefit " + cost + " = " +
                                       currency_text(paid.sterling_after, settings)),
    };
}

// The check is the same strict comparison as in the death benefit explanation, so a fund equal to
// the sum assured is written as a subtraction. The sum at risk itself is read from the result.
std::string explain_sum_at_risk(const DeathBenefitPaid& paid, const Forms& settings) {
    const std::string sum_assured = pound_text(paid.sum_assured, settings);
    const std::string unit_fund = currency_text(paid.unit_fund, settings);
    const std::string at_risk = currency_text(paid.sum_at_risk, settings);
    if (paid.unit_fund > paid.sum_assured)
        return "Sum at risk = " + at_risk + ": the unit fund " + unit_fund +
               " exceeds the sum assured " + sum_assured;
    return "Sum at risk = sum assured " + sum_assured + str(minus) + "unit fund " + unit_fund +
           " = " + at_risk;
}

std::string explain_mortality_rate(const DeathBenefitPaid& paid, const Forms& settings) {
    // The attained age indexes a table of ages 0 to 100, so it fits.
    return "Mortality rate = " + general_text(paid.mortality_rate, settings) +
           ": the mortality table's yearly rate at age " +
           integer_text(static_cast<std::int32_t>(paid.age_index));
}

// The texts come from the state Reset leaves, not from fixed zeros, so they show whatever that
// state holds, in the chosen style.
Explanations explain_reset(const PolicyState& state, const Forms& settings) {
    return {
        said(Amount::UnitFund,
             " = " + currency_text(state.UNIT_FUND, settings) + ": a new policy holds no units"),
        said(Amount::SterlingFund,
             " = " + currency_text(state.STERLING_FUND, settings) + ": a new policy holds no cash"),
        said(Amount::PremiumsPaid, " = " + currency_text(state.PREMIUMS_PAID, settings) +
                                       ": no premium has been paid yet"),
        said(Amount::Year,
             " = " + integer_text(state.YEAR) + ": the first premium begins policy year 1"),
    };
}

// Needs no settings, since no numbers appear. The funds are said directly because Reset, not a
// step, first writes them.
Explanations explain_start() {
    // The step that shows each is the figure table's.
    const auto until = [](Amount amount, std::string_view what) {
        // own_step(amount) is dereferenced, so each amount passed to until must have a step that
        // shows it.
        return said(amount,
                    ": none yet; " + str(step_caption(*own_step(amount))) + " shows " + str(what));
    };
    return {
        until(Amount::Premium, "the premium paid at the start of each year"),
        until(Amount::Allocation, "the part of the premium that buys units"),
        until(Amount::NonAllocation, "the part of the premium that buys no units"),
        until(Amount::BidValue, "the bid value of the units bought"),
        until(Amount::Spread, "the difference between the offer and bid values"),
        said(Amount::UnitFund, ": none yet; Reset starts a policy"),
        said(Amount::SterlingFund, ": none yet; Reset starts a policy"),
        until(Amount::ManagementCharge, "the charge taken from the unit fund"),
        until(Amount::Expenses, "this year's expenses"),
        until(Amount::DeathBenefit, "this year's cost of the life cover"),
    };
}

// The first explanation follows the colon after a space, and later ones after "; ". With no
// explanations the line ends at "Year 2, Pay AMC:".
std::string event_line(std::int32_t year, Step step, const Explanations& explanations) {
    std::string line = "Year " + integer_text(year) + ", " + str(step_caption(step)) + ":";
    std::string_view separator = " ";
    for (const Explanation& explanation : explanations) {
        line += separator;
        line += explanation.text;
        separator = "; ";
    }
    return line;
}

Explanations explain(const StepResult& result, const Forms& settings) {
    // The generic lambda resolves to the Forms overload for each alternative, so every result type
    // in StepResult needs one for this to compile.
    return std::visit([&](const auto& shown) { return explain(shown, settings); }, result);
}

// The per-result NumberSettings overloads always use Design style. Only the StepResult and reset
// entry points let the caller pick Penny.
Explanations explain(const PremiumPaid& r, const NumberSettings& s) {
    return explain(r, Forms{s, FigureStyle::Design});
}
Explanations explain(const UnitsAllocated& r, const NumberSettings& s) {
    return explain(r, Forms{s, FigureStyle::Design});
}
Explanations explain(const UnitsBought& r, const NumberSettings& s) {
    return explain(r, Forms{s, FigureStyle::Design});
}
Explanations explain(const Invested& r, const NumberSettings& s) {
    return explain(r, Forms{s, FigureStyle::Design});
}
Explanations explain(const ExpensesPaid& r, const NumberSettings& s) {
    return explain(r, Forms{s, FigureStyle::Design});
}
Explanations explain(const YearRolled& r, const NumberSettings& s) {
    return explain(r, Forms{s, FigureStyle::Design});
}
Explanations explain(const AmcPaid& r, const NumberSettings& s) {
    return explain(r, Forms{s, FigureStyle::Design});
}
Explanations explain(const DeathBenefitPaid& r, const NumberSettings& s) {
    return explain(r, Forms{s, FigureStyle::Design});
}
std::string explain_sum_at_risk(const DeathBenefitPaid& paid, const NumberSettings& s) {
    return explain_sum_at_risk(paid, Forms{s, FigureStyle::Design});
}
std::string explain_mortality_rate(const DeathBenefitPaid& paid, const NumberSettings& s) {
    return explain_mortality_rate(paid, Forms{s, FigureStyle::Design});
}
Explanations explain_reset(const PolicyState& state, const NumberSettings& s, FigureStyle style) {
    return explain_reset(state, Forms{s, style});
}
Explanations explain(const StepResult& result, const NumberSettings& s, FigureStyle style) {
    return explain(result, Forms{s, style});
}
Explanations explain(const StepResult& result, const NumberSettings& s) {
    return explain(result, s, FigureStyle::Design);
}

} // namespace unitfund
