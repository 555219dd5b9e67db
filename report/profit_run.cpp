/*
 * Builds a profit test from a policy walk. The walk's rows are copied into the test's year
 * records, and the first row's premium and interest, the read risk discount rate and the zeroise
 * choice make its basis. run_profit_test walks first and returns the walk's failure without a
 * test. profit_test_of_walk starts from rows already walked. A PolicyError from reading the rate
 * or from the test becomes the run's failure message.
 */
#include "report/profit_run.h"

#include "model/conversions.h"
#include "model/errors.h"
#include "report/walk.h"

namespace unitfund {

// One ProfitYear per row in the same order, so years[i] is row i's year.
std::vector<ProfitYear> profit_years(std::span<const YearRow> rows) {
    std::vector<ProfitYear> years;
    years.reserve(rows.size());
    for (const YearRow& row : rows)
        years.push_back({.non_allocation = row.non_allocation,
                         .spread = row.spread,
                         .expenses = row.expenses,
                         .amc = row.amc,
                         .death_benefit = row.death_benefit,
                         .mortality_rate = row.mortality_rate,
                         .withdrawal_rate = row.withdrawal_rate,
                         .surrender_kept = row.surrender_kept,
                         .premium = row.premium,
                         .fund_charge = row.fund_charge,
                         .cover_charge = row.cover_charge,
                         .amc_at_start = row.amc_at_start,
                         .commission = row.commission,
                         .fund_expenses = row.fund_expenses,
                         .earned_interest = row.earned_interest,
                         .maturity_cost = row.maturity_cost,
                         .surrender_expense = row.surrender_expense,
                         .withdrawals_of_in_force = row.withdrawals_of_in_force});
    return years;
}

ProfitRun run_profit_test(const AssumptionTexts& texts, std::string_view risk_discount_text,
                          bool zeroise, const NumberSettings& settings, const Basis& basis) {
    const PolicyWalk walk = walk_policy(texts, settings, {}, basis);
    if (walk.failure) {
        ProfitRun run;
        // Only the message is carried; years, basis and test stay empty.
        run.failure = walk.failure;
        return run;
    }
    return profit_test_of_walk(walk.rows, risk_discount_text, zeroise, settings);
}

ProfitRun profit_test_of_walk(std::span<const YearRow> rows, std::string_view risk_discount_text,
                              bool zeroise, const NumberSettings& settings) {
    ProfitRun run;
    // Years are filled before the rate is read, so a run that fails on the risk discount text
    // still carries them.
    run.years = profit_years(rows);
    // A walk that ran to its end completed year 1 at least; every year
    // showed the same premium and credited the same interest.
    if (!rows.empty()) {
        run.basis.premiums = rows.front().premium;
        run.basis.sterling_i = rows.front().sterling_i;
    }
    run.basis.zeroise = zeroise;
    try {
        // The rate is read before the test runs, so a bad rate text stops it there; on either
        // failure run.test stays empty.
        run.basis.risk_discount = decimal_from_text(risk_discount_text, settings);
        run.test = profit_test(run.years, run.basis);
    } catch (const PolicyError& error) {
        run.failure = error.message();
    }
    return run;
}

} // namespace unitfund
