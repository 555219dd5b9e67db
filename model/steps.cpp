#include "model/steps.h"

namespace unitfund {

std::string_view step_caption(Step step) {
    switch (step) {
    case Step::PayPremium:
        return "Pay Premium";
    case Step::AllocateUnits:
        return "Allocate units";
    case Step::BuyUnits:
        return "Buy units";
    case Step::Invest:
        return "Invest";
    case Step::PayExpenses:
        return "Pay expenses";
    case Step::RollOneYear:
        return "Roll one year";
    case Step::PayAmc:
        return "Pay AMC";
    case Step::DeathBenefit:
        break;
    }
    return "Death benefit";
}

} // namespace unitfund
