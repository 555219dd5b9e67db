#pragma once

// The policy's year as a second, plain reading of its rules, for the checks
// that must see a wrong figure: binary64 arithmetic written out step by step
// in the rules' order, the faults read from the processor's exception flags
// (not from the operands and results, as the model reads them), the next
// step kept as a plain "what follows what", and every mortality rate 0.01.
// Only the assumption values come from the model, already converted
// from their texts; the conversions have checks of their own.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "model/assumptions.h"
#include "model/errors.h"
#include "model/steps.h"

namespace unitfund::testing_support {

// What stopped a step: an arithmetic fault, or NoMortalityRate.
struct PlainFailure {
    Fault fault;
    std::string message; // as the user reads it, without the dialog's full stop
};

struct PlainState {
    std::int32_t year = 0;
    double premiums_paid = 0, unit_fund = 0, sterling_fund = 0;
    double actual_premium = 0, actual_allocation = 0, bid_price = 0;
};

// The amounts the steps show; each step sets its own and leaves the others.
struct PlainShown {
    double premium = 0;                        // Pay Premium
    double allocation = 0, non_allocation = 0; // Allocate units
    double bid_value = 0, spread = 0;          // Buy units
    double expenses = 0;                       // Pay expenses
    double amc_cash = 0;                       // Pay AMC
    double death_benefit = 0;                  // Death benefit
};

class PlainPolicy {
public:
    // A fresh policy at year 0 with empty funds; the amounts of the current
    // year's allocation and purchase stay, as the rules say.
    void reset(const Assumptions& assumptions) {
        a_ = assumptions;
        state_.year = 0;
        state_.premiums_paid = state_.unit_fund = state_.sterling_fund = 0;
        next_ = Step::PayPremium;
    }

    std::optional<Step> next() const { return next_; }
    const PlainState& state() const { return state_; }
    const PlainShown& shown() const { return shown_; }

    // Runs the next step (the caller asks for no other): nothing when it
    // ran, or its fault, after which nothing has changed.
    std::optional<PlainFailure> run(Step step) {
        PlainState s = state_;
        PlainShown shown = shown_;
        std::optional<Step> next;
        try {
            next = run(step, s, shown);
        } catch (const PlainFailure& failure) {
            return failure;
        }
        state_ = s;
        shown_ = shown;
        next_ = next;
        return std::nullopt;
    }

private:
    static constexpr double mortality_rate = 0.01; // at every age the table holds

    // One operation, with the faults the processor flags for it. The
    // operands pass through volatile objects so that the operation can be
    // moved neither before the flags are cleared nor after they are read.
    template <typename Operation> static double flagged(Operation operation, double x, double y) {
        volatile double vx = x, vy = y;
        std::feclearexcept(FE_ALL_EXCEPT);
        volatile double result = operation(vx, vy);
        const int flags = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
        if (flags & FE_INVALID)
            invalid();
        if (flags & FE_DIVBYZERO)
            throw PlainFailure{Fault::DivisionByZero, "Floating point division by zero"};
        if (flags & FE_OVERFLOW)
            throw PlainFailure{Fault::Overflow, "Floating point overflow"};
        return result;
    }
    static double add(double x, double y) {
        return flagged([](double a, double b) { return a + b; }, x, y);
    }
    static double sub(double x, double y) {
        return flagged([](double a, double b) { return a - b; }, x, y);
    }
    static double mul(double x, double y) {
        return flagged([](double a, double b) { return a * b; }, x, y);
    }
    static double log(double x) {
        return flagged([](double a, double) { return std::log(a); }, x, 0);
    }
    static double exp(double x) {
        return flagged([](double a, double) { return std::exp(a); }, x, 0);
    }
    [[noreturn]] static void invalid() {
        throw PlainFailure{Fault::InvalidOperation, "Invalid floating point operation"};
    }

    std::optional<Step> run(Step step, PlainState& s, PlainShown& shown) const {
        switch (step) {
        case Step::PayPremium:
            s.year += 1;
            s.actual_premium = a_.PREMIUMS;
            s.premiums_paid = add(s.premiums_paid, s.actual_premium);
            shown.premium = a_.PREMIUMS;
            return Step::AllocateUnits;
        case Step::AllocateUnits: {
            const double rate = s.year == 1 ? a_.ALLOCATION1 : a_.ALLOCATION2;
            shown.allocation = mul(rate, a_.PREMIUMS);
            shown.non_allocation = sub(a_.PREMIUMS, shown.allocation);
            s.actual_allocation = shown.allocation;
            return Step::BuyUnits;
        }
        case Step::BuyUnits:
            s.bid_price = mul(sub(1, a_.BO_SPREAD), s.actual_allocation);
            shown.bid_value = s.bid_price;
            shown.spread = sub(s.actual_allocation, s.bid_price);
            return Step::Invest;
        case Step::Invest:
            s.unit_fund = add(s.unit_fund, s.bid_price);
            s.sterling_fund =
                sub(add(sub(add(s.sterling_fund, s.actual_allocation), s.bid_price), a_.PREMIUMS),
                    s.actual_allocation);
            return Step::PayExpenses;
        case Step::PayExpenses:
            if (s.year == 1) {
                shown.expenses = a_.INITIAL_E;
            } else {
                // The renewal expense grown for the years after year 2; the
                // logarithm is taken in year 2 too.
                const double years = static_cast<double>(s.year - 2);
                const double growth = exp(mul(log(add(1, a_.INCREASE_E)), years));
                shown.expenses = mul(a_.RENEWAL_E, growth);
            }
            s.sterling_fund = sub(s.sterling_fund, shown.expenses);
            return Step::RollOneYear;
        case Step::RollOneYear:
            s.unit_fund = mul(add(1, a_.UNIT_I), s.unit_fund);
            s.sterling_fund = mul(add(1, a_.STERLING_I), s.sterling_fund);
            return Step::PayAmc;
        case Step::PayAmc:
            shown.amc_cash = mul(a_.AMC, s.unit_fund);
            s.unit_fund = sub(s.unit_fund, shown.amc_cash);
            s.sterling_fund = add(s.sterling_fund, shown.amc_cash);
            return Step::DeathBenefit;
        case Step::DeathBenefit:
            return death_benefit(s, shown);
        }
        return std::nullopt;
    }

    std::optional<Step> death_benefit(PlainState& s, PlainShown& shown) const {
        const double excess = sub(a_.SA, s.unit_fund);
        if (std::isnan(excess))
            invalid(); // a sum at risk that cannot be compared with 0
        const double at_risk = excess < 0 ? 0 : excess;
        // Truncation toward zero; 2^63 and beyond has no 64-bit integer.
        if (!(std::fabs(a_.AGE) < 9223372036854775808.0))
            invalid();
        __extension__ typedef __int128 Wide;
        const Wide age = Wide{static_cast<std::int64_t>(a_.AGE)} + s.year - 1;
        if (age < 0 || age > 100)
            throw PlainFailure{Fault::NoMortalityRate, "No mortality rate for age " + decimal(age) +
                                                           "; the table covers ages 0 to 100"};
        shown.death_benefit = mul(at_risk, mortality_rate);
        s.sterling_fund = sub(s.sterling_fund, shown.death_benefit);
        if (s.year < a_.TERM)
            return Step::PayPremium;
        return std::nullopt;
    }

    template <typename Wide> static std::string decimal(Wide n) {
        const bool negative = n < 0;
        std::string digits;
        do {
            const int digit = static_cast<int>(n % 10);
            digits.insert(digits.begin(), static_cast<char>('0' + (digit < 0 ? -digit : digit)));
            n /= 10;
        } while (n != 0);
        return negative ? "-" + digits : digits;
    }

    Assumptions a_;
    PlainState state_;
    PlainShown shown_;
    std::optional<Step> next_;
};

} // namespace unitfund::testing_support
