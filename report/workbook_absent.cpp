/*
 * Makes every workbook request fail in a build without the writer: the flag reads false, and the
 * failure is marked as the writer's, not the policy's.
 */
#include "report/workbook.h"

namespace unitfund {

const bool workbook_writer_available = false;

std::variant<std::string, WorkbookFailure> policy_workbook(const AssumptionTexts&, std::string_view,
                                                           bool, const NumberSettings&,
                                                           std::string_view, const Basis&) {
    return WorkbookFailure{"this build has no spreadsheet writer", false};
}

} // namespace unitfund
