#include "report/workbook.h"

#include "report/xlsx_workbook.h"

namespace unitfund {

const bool workbook_writer_available = true;

std::variant<std::string, WorkbookFailure>
policy_workbook(const AssumptionTexts& texts, std::string_view risk_discount_text, bool zeroise,
                const NumberSettings& settings, const Basis& basis) {
    const std::variant<WorkbookContent, std::string> content =
        workbook_content(texts, risk_discount_text, zeroise, settings, basis);
    if (const std::string* failure = std::get_if<std::string>(&content))
        return WorkbookFailure{*failure, true};
    try {
        return xlsx_workbook(std::get<WorkbookContent>(content), settings);
    } catch (const WorkbookError& error) {
        return WorkbookFailure{error.what(), false};
    }
}

} // namespace unitfund
