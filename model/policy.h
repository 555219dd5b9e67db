#pragma once

#include <cstdint>
#include <variant>

#include "assumptions.h"
#include "basis.h"
#include "number_settings.h"
#include "step_results.h"
#include "steps.h"

namespace unitfund {

struct PolicyState {
    std::int32_t YEAR = 0;        // current policy year; 0 before the first premium
    double PREMIUMS_PAID = 0;     // total of premiums received so far
    double UNIT_FUND = 0;         // bid value of the policyholder's units
    double STERLING_FUND = 0;     // the insurer's non-unit cash; may go negative
    double ACTUAL_PREMIUM = 0;    // premium received in the current year
    double ACTUAL_ALLOCATION = 0; // part of it allocated to units, at offer price
    double BID_PRICE = 0;         // bid value of the units bought with it

    friend bool operator==(const PolicyState&, const PolicyState&) = default;
};

// What any one step returned, for code that runs the steps by their Step.
using StepResult = std::variant<PremiumPaid, UnitsAllocated, UnitsBought, Invested, ExpensesPaid,
                                YearRolled, AmcPaid, DeathBenefitPaid>;
static_assert(std::variant_size_v<StepResult> == step_count, "one result per step, in cycle order");

// The step that returned the result: the alternatives are in cycle order.
inline Step step_of(const StepResult& result) {
    return static_cast<Step>(result.index());
}

// What Allocate units works out in a policy year, from the assumptions and
// the basis alone: the one place the allocation rule is written.
UnitsAllocated units_allocated(const Assumptions& assumptions, const Basis& basis,
                               std::int32_t year);

// One policy walked through its years. Before the first reset every field is
// zero and no step is available.
//
// Every operation either completes or changes nothing: an invalid text, an
// arithmetic fault or a missing mortality rate throws (see errors.h) and
// leaves the assumptions, the state and the available steps as they were.
// Running a step that is not available throws StepNotAvailable.
class Policy {
public:
    // Starts a fresh policy at year 0 with empty funds from the box texts
    // and the basis beyond them (read_basis gives one from its texts);
    // afterwards Pay Premium is the only available step.
    void reset(const AssumptionTexts& texts, const NumberSettings& settings,
               const Basis& basis = {});

    PremiumPaid payPremium();
    UnitsAllocated allocateUnits();
    UnitsBought buyUnits();
    Invested invest();
    ExpensesPaid payExpenses();
    YearRolled rollOneYear();
    AmcPaid payAmc();
    DeathBenefitPaid deathBenefit();

    // The step named, as the function above of that step runs it.
    StepResult run(Step step);

    const Assumptions& assumptions() const { return assumptions_; }
    const Basis& basis() const { return basis_; }
    const PolicyState& state() const { return state_; }
    StepSet available() const { return available_; }

    // Where the walk stands: its state and the steps that may run next,
    // without the assumptions. A position this policy stood at since its last
    // reset, given back to return_to, puts it there again (Undo).
    struct Position {
        PolicyState state;
        StepSet available;
    };
    Position position() const { return {state_, available_}; }
    void return_to(const Position& position) {
        state_ = position.state;
        available_ = position.available;
    }

private:
    void require(Step step) const;
    void advance(Step done, Step next);

    Assumptions assumptions_;
    Basis basis_;
    MortalityRates rates_{mortality_rates({})};
    PolicyState state_;
    StepSet available_;
};

} // namespace unitfund
