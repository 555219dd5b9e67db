/*
 * Looks a step's caption up in that step's row of step_infos.
 */
#include "model/steps.h"

#include "model/step_table.h"

namespace unitfund {

std::string_view step_caption(Step step) {
    return step_info(step).caption;
}

} // namespace unitfund
