#include "model/profit_test.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "model/checked_arithmetic.h"
#include "model/internal_rate.h"

namespace unitfund {

namespace ck = checked;

namespace {

// The reserve, 0 unless positive: written so that a -0 quotient gives +0,
// and a NaN one is an invalid comparison, as in the steps.
double at_least_zero(double x) {
    return ck::less(0, x) ? x : 0;
}

// The figure, or 0 where it is a rounding residue of amounts that cancel,
// the amounts all finite, as the checked arithmetic that made them left them.
// A NaN figure stays as it is, for the sign test to report.
double settled(double figure, std::initializer_list<double> amounts) {
    double largest = 0;
    for (const double amount : amounts)
        largest = std::max(largest, std::fabs(amount));
    return std::fabs(figure) <= residue_limit * largest ? 0 : figure;
}

// The first year from which the cumulative NPV stays >= 0 to the end, found
// from the end backwards; none when the last one is negative. The NPVs are
// summed again from the settled discounted signatures, each sum settled too.
std::optional<std::int32_t> payback_year_of(const std::vector<ProfitRow>& rows,
                                            const std::vector<double>& signature) {
    std::vector<double> cumulative(rows.size());
    double npv = 0;
    for (std::size_t t = 0; t < rows.size(); ++t) {
        const double discounted = signature[t] == 0 ? 0 : rows[t].discounted_signature;
        const double sum = ck::add(npv, discounted);
        npv = settled(sum, {npv, discounted});
        cumulative[t] = npv;
    }
    std::optional<std::int32_t> year;
    for (std::size_t t = rows.size(); t-- > 0;) {
        if (ck::less(cumulative[t], 0))
            break;
        year = rows[t].year;
    }
    return year;
}

// x + y, or x as it stands where y is 0: an item the basis does not give
// leaves the figure as the design works it out, to the bit.
double plus(double x, double y) {
    return y == 0 ? x : ck::add(x, y);
}
double minus(double x, double y) {
    return y == 0 ? x : ck::sub(x, y);
}

// The chance that a policy in force at the start of the year is still in
// force at the start of the next.
double staying_in_force(const ProfitYear& y) {
    if (y.withdrawals_of_in_force)
        return ck::sub(ck::sub(1, y.mortality_rate), y.withdrawal_rate);
    return ck::mul(ck::sub(1, y.mortality_rate), ck::sub(1, y.withdrawal_rate));
}

} // namespace

std::string default_risk_discount_text(const NumberSettings& settings) {
    return default_text_for(risk_discount_default, settings.decimal_separator);
}

ProfitTest profit_test(std::span<const ProfitYear> years, const ProfitBasis& basis) {
    const std::size_t n = years.size();
    const double interest_factor = ck::add(1, basis.sterling_i);

    // p_t: the chance that a policy in force at the start of year t is still
    // in force at the start of the next; times 1 exactly where w_t is 0.
    std::vector<double> staying(n);
    for (std::size_t t = 0; t < n; ++t)
        staying[t] = staying_in_force(years[t]);

    ProfitTest test;
    test.rows.resize(n);
    std::vector<ProfitRow>& rows = test.rows;
    for (std::size_t t = 0; t < n; ++t) {
        const ProfitYear& y = years[t];
        ProfitRow& row = rows[t];
        row.year = static_cast<std::int32_t>(t + 1);
        row.in_force = t == 0 ? 1 : ck::mul(rows[t - 1].in_force, staying[t - 1]);
        const double amc_at_start = y.amc_at_start ? y.amc : 0;
        const double amc_at_end = y.amc_at_start ? 0 : y.amc;
        const double income =
            plus(plus(plus(ck::add(y.non_allocation, y.spread), y.fund_charge), y.cover_charge),
                 amc_at_start);
        row.cash_flow = minus(minus(ck::sub(income, y.expenses), y.commission), y.fund_expenses);
        row.profit =
            ck::sub(ck::add(ck::mul(interest_factor, row.cash_flow), amc_at_end), y.death_benefit);
        row.profit = minus(plus(row.profit, y.earned_interest), y.maturity_cost);
        row.surrender = 0;
        if (y.withdrawal_rate != 0) {
            test.withdrawals = true;
            // Of each policy in force at the start, 1 - q survive the year and
            // w of those withdraw (or w of them withdraw, beside those who
            // die), leaving the insurer the rest of the units.
            const double withdrawing =
                y.withdrawals_of_in_force
                    ? y.withdrawal_rate
                    : ck::mul(ck::sub(1, y.mortality_rate), y.withdrawal_rate);
            row.surrender = ck::mul(withdrawing, minus(y.surrender_kept, y.surrender_expense));
            row.profit = ck::add(row.profit, row.surrender);
        }
    }

    // Reserves, from the last year back: each one, earning STERLING_I for a
    // year, meets the next year's loss together with the reserve that the
    // survivors must then hold. None is held after the last year.
    if (basis.zeroise) {
        for (std::size_t t = n; t-- > 1;) {
            const double needed = ck::sub(ck::mul(staying[t], rows[t].reserve), rows[t].profit);
            rows[t - 1].reserve = at_least_zero(ck::div(needed, interest_factor));
        }
    }

    double discount = 1; // D_0
    double npv = 0;
    for (std::size_t t = 0; t < n; ++t) {
        ProfitRow& row = rows[t];
        if (!basis.zeroise) {
            row.profit_after_reserves = row.profit;
        } else if (t > 0 && ck::less(0, rows[t - 1].reserve)) {
            row.profit_after_reserves = 0; // the reserve released meets the loss
        } else {
            row.profit_after_reserves = ck::sub(row.profit, ck::mul(staying[t], row.reserve));
        }
        row.signature = ck::mul(row.in_force, row.profit_after_reserves);
        discount = ck::div(discount, ck::add(1, basis.risk_discount));
        row.discount = discount;
        row.discounted_signature = ck::mul(row.signature, row.discount);
        npv = ck::add(npv, row.discounted_signature);
        row.cumulative_npv = npv;
    }
    test.npv = npv;

    // Premiums are paid at the start of each year, by those then in force.
    double epv = 0;
    for (std::size_t t = 0; t < n; ++t) {
        const double discount_at_start = t == 0 ? 1 : rows[t - 1].discount;
        const double premium = years[t].premium.value_or(basis.premiums);
        epv = ck::add(epv, ck::mul(ck::mul(premium, rows[t].in_force), discount_at_start));
    }
    test.epv_premiums = epv;
    if (epv != 0)
        test.margin = ck::div(npv, epv);

    // The signature as the sign count, the IRR and the payback read it.
    std::vector<double> signature(n);
    for (std::size_t t = 0; t < n; ++t) {
        const ProfitYear& y = years[t];
        const ProfitRow& row = rows[t];
        // Each amount was already worked out, checked, on the way to the signature.
        const double largest = std::max(
            {std::fabs(y.non_allocation + y.spread), std::fabs(y.expenses),
             std::fabs(interest_factor * row.cash_flow), std::fabs(y.amc),
             std::fabs(y.death_benefit), std::fabs(row.surrender), std::fabs(row.profit),
             std::fabs(staying[t] * row.reserve), std::fabs(y.fund_charge),
             std::fabs(y.cover_charge), std::fabs(y.commission), std::fabs(y.fund_expenses),
             std::fabs(y.earned_interest), std::fabs(y.maturity_cost)});
        signature[t] = settled(row.signature, {row.in_force * largest});
        if (signature[t] == 0 && row.signature != 0)
            test.residue_years.push_back(row.year);
    }
    test.signature_sign_changes = sign_changes(signature);
    test.irr = internal_rate_of_return(signature);
    test.payback_year = payback_year_of(rows, signature);
    return test;
}

} // namespace unitfund
