/*
 * Turns a finished profit test into sentences that show how each figure came about, reading every
 * operand from the years, the basis and the test's rows. explain_profit builds a YearTeller, which
 * asks for the ten sentences of each row in ProfitFigure order, then writes the five summary
 * sentences in ProfitSummary order. Each number is rendered by general_text under the caller's
 * settings. The teller and the summary lambdas only borrow their inputs, so `years` needs an entry
 * for each of the test's rows and everything must outlive the call. lines() then flattens the
 * result into the printed form.
 */
#include "texts/profit_explanation.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "texts/amount_text.h"
#include "texts/formula_signs.h"

namespace unitfund {

namespace {

// Copies a view into a std::string so that it can be joined with + to other strings.
std::string str(std::string_view text) {
    return std::string(text);
}

// The separator goes before every part but the first, so {"a", "b"} with "; " gives "a; b", and no
// parts give "".
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : str(separator)) + parts[i];
    return text;
}

// Writes one year's explanations; every number in general text.
class YearTeller {
public:
    // Keeps references to the basis, the test's rows and the settings rather than copies, so the
    // teller must not outlive them.
    YearTeller(std::span<const ProfitYear> years, const ProfitBasis& basis, const ProfitTest& test,
               const NumberSettings& settings)
        : years_(years)
        , basis_(basis)
        , rows_(test.rows)
        , settings_(settings) {}

    // Indexed by ProfitFigure.
    std::array<std::string, profit_figure_count> sentences(std::size_t t) const {
        // The order of this list must match ProfitFigure's enumerators, because callers read the
        // array by those indices through ProfitExplanation::of.
        return {in_force(t),       cash_flow(t), surrender(t), profit(t),     reserve(t),
                after_reserves(t), signature(t), discount(t),  discounted(t), cumulative(t)};
    }

private:
    // Every number in a sentence goes through here, so all of them share the window's general
    // number text.
    std::string n(double x) const { return general_text(x, settings_); }
    // "Signature = ": the figure's name opens its sentence.
    static std::string named(ProfitFigure figure) {
        return str(profit_figure_name(figure)) + " = ";
    }
    // Prints the row's own year field, not its position t.
    std::string year(std::size_t t) const { return integer_text(rows_[t].year); }
    // The chance of staying in force from year t to the next: "(1 − mortality
    // rate 0.01)", and with withdrawals "((1 − mortality rate 0.01) × (1 −
    // withdrawal rate 0.03))", as the test multiplies them. `whose` names the
    // year where it is not the sentence's own: "year 3's ".
    std::string survival(std::size_t t, const std::string& whose = "") const {
        const ProfitYear& y = years_[t];
        const std::string dying =
            "(1" + str(minus_sign) + whose + "mortality rate " + n(y.mortality_rate) + ")";
        // A year without withdrawals shows only the mortality factor, not a factor of (1 −
        // withdrawal rate 0).
        if (y.withdrawal_rate == 0)
            return dying;
        return "(" + dying + str(times_sign) + "(1" + str(minus_sign) + whose + "withdrawal rate " +
               n(y.withdrawal_rate) + "))";
    }

    std::string in_force(std::size_t t) const {
        // The first row has no earlier year to multiply from, so its sentence states the value
        // alone.
        if (t == 0)
            return named(ProfitFigure::InForce) + n(rows_[t].in_force) +
                   ": every policy starts year 1 in force";
        // This year's in force comes from last year's rates, so the survival factor is built for t
        // − 1 and names that year.
        if (years_[t - 1].withdrawal_rate != 0)
            return named(ProfitFigure::InForce) + "in force " + n(rows_[t - 1].in_force) +
                   str(times_sign) + survival(t - 1, "year " + year(t - 1) + "'s ") + " = " +
                   n(rows_[t].in_force);
        return named(ProfitFigure::InForce) + "in force " + n(rows_[t - 1].in_force) +
               str(times_sign) + "(1" + str(minus_sign) + "mortality rate " +
               n(years_[t - 1].mortality_rate) + " in year " + year(t - 1) +
               ") = " + n(rows_[t].in_force);
    }

    // All of these amounts are read from the year's input and the row; nothing is added up here.
    std::string cash_flow(std::size_t t) const {
        const ProfitYear& y = years_[t];
        return named(ProfitFigure::CashFlow) + "(non-allocation " + n(y.non_allocation) +
               " + bid/offer spread " + n(y.spread) + ")" + str(minus_sign) + "expenses " +
               n(y.expenses) + " = " + n(rows_[t].cash_flow);
    }

    // What the insurer keeps of the units of those who withdraw at the
    // year's end: of each policy in force at the start, 1 − q survive the
    // year and w of those withdraw.
    std::string surrender(std::size_t t) const {
        const ProfitYear& y = years_[t];
        const std::string value = n(rows_[t].surrender);
        // Without withdrawals the sentence states the value and the reason instead of a product
        // with a zero rate.
        if (y.withdrawal_rate == 0)
            return named(ProfitFigure::Surrender) + value + ": no withdrawals in year " + year(t);
        return named(ProfitFigure::Surrender) + "(1" + str(minus_sign) + "mortality rate " +
               n(y.mortality_rate) + ")" + str(times_sign) + "withdrawal rate " +
               n(y.withdrawal_rate) + str(times_sign) + "bid value less surrender value " +
               n(y.surrender_kept) + " = " + value;
    }

    std::string profit(std::size_t t) const {
        const ProfitYear& y = years_[t];
        // The surrender term appears only in years with withdrawals, matching the surrender
        // sentence above.
        const std::string kept =
            y.withdrawal_rate == 0 ? "" : " + surrender profit " + n(rows_[t].surrender);
        return named(ProfitFigure::Profit) + "(1 + interest " + n(basis_.sterling_i) + ")" +
               str(times_sign) + "cash flow " + n(rows_[t].cash_flow) + " + management charge " +
               n(y.amc) + str(minus_sign) + "cost of death benefit " + n(y.death_benefit) + kept +
               " = " + n(rows_[t].profit);
    }

    std::string reserve(std::size_t t) const {
        const std::string value = n(rows_[t].reserve);
        // Without zeroising, the sentence states the reserve as given.
        if (!basis_.zeroise)
            return str(profit_figure_name(ProfitFigure::Reserve)) + " = " + value +
                   ": not zeroised";
        // The last row has no next year whose survivors a reserve could be held for.
        if (t + 1 == rows_.size())
            return str(profit_figure_name(ProfitFigure::Reserve)) + " = " + value +
                   ": none is held after the last year";
        // Held for the next year's survivors, earning the sterling interest.
        const std::size_t next = t + 1;
        // The survival factor, reserve and profit are all the next year's, each labelled with that
        // year so that it is not read as this one's.
        const std::string next_years = "year " + year(next) + "'s ";
        return named(ProfitFigure::Reserve) + "max(0, (" + survival(next, next_years) +
               str(times_sign) + next_years + "reserve " + n(rows_[next].reserve) +
               str(minus_sign) + next_years + "profit " + n(rows_[next].profit) +
               ") / (1 + interest " + n(basis_.sterling_i) + ")) = " + value;
    }

    std::string after_reserves(std::size_t t) const {
        const ProfitRow& row = rows_[t];
        const std::string value = n(row.profit_after_reserves);
        // Without zeroising, the profit after reserves is the profit itself.
        if (!basis_.zeroise)
            return named(ProfitFigure::ProfitAfterReserves) + "profit " + value + ": not zeroised";
        // When the previous row holds a positive reserve, the sentence credits that reserve with
        // covering this year's loss and gives no formula.
        if (t > 0 && rows_[t - 1].reserve > 0)
            return named(ProfitFigure::ProfitAfterReserves) + value + ": the reserve " +
                   n(rows_[t - 1].reserve) + " held from year " + year(t - 1) + " meets the loss";
        // Otherwise this year's reserve, scaled by this year's survival, is taken off the profit.
        return named(ProfitFigure::ProfitAfterReserves) + "profit " + n(row.profit) +
               str(minus_sign) + survival(t) + str(times_sign) + "reserve " + n(row.reserve) +
               " = " + value;
    }

    std::string signature(std::size_t t) const {
        const ProfitRow& row = rows_[t];
        return named(ProfitFigure::Signature) + "in force " + n(row.in_force) + str(times_sign) +
               "profit after reserves " + n(row.profit_after_reserves) + " = " + n(row.signature);
    }

    std::string discount(std::size_t t) const {
        // The first factor divides 1, and each later one divides the previous row's factor: at a
        // rate of 0.1, 1 / 1.1 = 0.909..., then 0.909... / 1.1 = 0.826....
        const std::string before = t == 0 ? n(1) : n(rows_[t - 1].discount);
        return named(ProfitFigure::Discount) + before + " / (1 + risk discount rate " +
               n(basis_.risk_discount) + ") = " + n(rows_[t].discount);
    }

    std::string discounted(std::size_t t) const {
        const ProfitRow& row = rows_[t];
        return named(ProfitFigure::DiscountedSignature) + "signature " + n(row.signature) +
               str(times_sign) + "discount " + n(row.discount) + " = " +
               n(row.discounted_signature);
    }

    std::string cumulative(std::size_t t) const {
        const ProfitRow& row = rows_[t];
        // The running sum starts from 0 before the first row.
        const std::string before = t == 0 ? n(0) : n(rows_[t - 1].cumulative_npv);
        return named(ProfitFigure::CumulativeNpv) + before + " + discounted signature " +
               n(row.discounted_signature) + " = " + n(row.cumulative_npv);
    }

    std::span<const ProfitYear> years_;
    const ProfitBasis& basis_;
    const std::vector<ProfitRow>& rows_;
    const NumberSettings& settings_;
};

// Why there is no IRR: the signature must change sign exactly once, and a
// sum with an infinite signature is never 0.
std::string no_irr_reason(int sign_changes) {
    // Only counts of 0 and 1 get their own reasons; any other count is stated as a number.
    if (sign_changes == 0)
        return "the signature never changes sign";
    if (sign_changes == 1)
        return "a signature is infinite";
    return "the signature changes sign " + integer_text(sign_changes) + " times, not once";
}

// Which signatures the sign count, the IRR and the payback took as 0, and
// why; empty when none was.
std::string residue_note(const ProfitTest& test, const std::function<std::string(double)>& n) {
    std::vector<std::string> each;
    // residue_years counts from 1, so year 1 reads rows[0].
    for (const std::int32_t year : test.residue_years)
        each.push_back("year " + integer_text(year) + ", " +
                       n(test.rows[static_cast<std::size_t>(year - 1)].signature));
    // The empty result lets callers append the note unconditionally.
    if (each.empty())
        return {};
    // The leading "; " lets the note be appended straight onto a sentence, and the wording follows
    // the count: one year gives "; the signature of year 1, -5.68E-14, counts as 0: ...".
    return std::string(each.size() == 1 ? "; the signature of " : "; the signatures of ") +
           joined(each, "; ") + (each.size() == 1 ? ", counts" : ", count") +
           " as 0: a rounding residue of the amounts it was worked out from, within 2^-48 of "
           "the largest";
}

} // namespace

ProfitExplanation explain_profit(std::span<const ProfitYear> years, const ProfitBasis& basis,
                                 const ProfitTest& test, const NumberSettings& settings) {
    // Renders numbers the same way as the teller does, for the summary and the residue note.
    const auto n = [&](double x) { return general_text(x, settings); };
    const YearTeller teller(years, basis, test, settings);
    ProfitExplanation explanation;
    // Copied so that lines() can drop the surrender sentence when the test had no withdrawals.
    explanation.withdrawals = test.withdrawals;
    for (std::size_t t = 0; t < test.rows.size(); ++t) {
        explanation.years.push_back(test.rows[t].year);
        explanation.rows.push_back(teller.sentences(t));
    }
    // Writes a summary slot by its ProfitSummary index.
    const auto say = [&](ProfitSummary figure, std::string sentence) {
        explanation.summary[static_cast<std::size_t>(figure)] = std::move(sentence);
    };

    say(ProfitSummary::Npv, "NPV = the discounted signatures added in year order = " + n(test.npv));

    // Premiums come at the start of each year, so each is discounted by the
    // factor of the year before.
    std::vector<std::string> terms;
    // The same basis premium is used for every year, scaled by that row's in force.
    for (std::size_t t = 0; t < test.rows.size(); ++t)
        terms.push_back("(premium " + n(basis.premiums) + str(times_sign) + "in force " +
                        n(test.rows[t].in_force) + ")" + str(times_sign) + "discount " +
                        (t == 0 ? n(1) : n(test.rows[t - 1].discount)));
    // With no rows the sum reads as 0 rather than as an empty expression.
    say(ProfitSummary::EpvPremiums,
        "EPV of premiums = " + (terms.empty() ? n(0) : joined(terms, " + ")) + " = " +
            n(test.epv_premiums));

    say(ProfitSummary::Margin, test.margin ? "Margin = NPV " + n(test.npv) + " / EPV of premiums " +
                                                 n(test.epv_premiums) + " = " + n(*test.margin)
                                           : str("Margin: none, as the EPV of premiums is 0"));

    say(ProfitSummary::Irr, test.irr
                                ? "IRR = " + n(*test.irr) +
                                      ": the rate j at which the signatures S_t / (1 + j)^t add up "
                                      "to 0, the only one as the signature changes sign once"
                                : "IRR: none, as " + no_irr_reason(test.signature_sign_changes));
    // The note is built once and goes onto the IRR sentence whether or not an IRR was found.
    const std::string residues = residue_note(test, n);
    explanation.summary[static_cast<std::size_t>(ProfitSummary::Irr)] += residues;

    if (test.payback_year) {
        // Turns the payback year, counted from 1, into a row index: payback year 3 is row 2.
        const std::size_t from = static_cast<std::size_t>(*test.payback_year - 1);
        std::string line = "Payback year = " + integer_text(*test.payback_year) +
                           ": the cumulative NPV is at least 0 from year " +
                           integer_text(*test.payback_year) + " to the end";
        // Payback in the first row has no earlier cumulative NPV to cite.
        if (from > 0)
            line += ", after " + n(test.rows[from - 1].cumulative_npv) + " in year " +
                    integer_text(test.rows[from - 1].year);
        say(ProfitSummary::PaybackYear, line + residues);
    } else if (test.rows.empty()) {
        say(ProfitSummary::PaybackYear, "Payback year: none, as no year was walked");
    } else {
        say(ProfitSummary::PaybackYear,
            "Payback year: none, as the final NPV " + n(test.npv) + " is negative" + residues);
    }
    return explanation;
}

std::vector<std::string> ProfitExplanation::lines() const {
    std::vector<std::string> lines;
    // The surrender sentence is skipped unless the test had withdrawals; each row is labelled with
    // its stored year.
    for (std::size_t t = 0; t < rows.size(); ++t) {
        std::vector<std::string> told;
        for (std::size_t f = 0; f < profit_figure_count; ++f)
            if (withdrawals || static_cast<ProfitFigure>(f) != ProfitFigure::Surrender)
                told.push_back(rows[t][f]);
        lines.push_back("Year " + integer_text(years[t]) + ": " + joined(told, "; "));
    }
    // The summary lines follow the year lines, in ProfitSummary order.
    lines.insert(lines.end(), summary.begin(), summary.end());
    return lines;
}

std::vector<std::string> explain_profit_test(std::span<const ProfitYear> years,
                                             const ProfitBasis& basis, const ProfitTest& test,
                                             const NumberSettings& settings) {
    // Builds the whole explanation and keeps only its lines.
    return explain_profit(years, basis, test, settings).lines();
}

} // namespace unitfund
