#include "report/workbook.h"

#include "report/xlsx_workbook.h"

namespace unitfund {

const bool workbook_writer_available = true;

namespace {

// The folder of the file named: "." for a bare name, none for standard
// output.
std::string folder_of(std::string_view destination) {
    if (destination.empty() || destination == "-")
        return {};
    const std::size_t slash = destination.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    return slash == 0 ? std::string("/") : std::string(destination.substr(0, slash));
}

} // namespace

std::variant<std::string, WorkbookFailure>
policy_workbook(const AssumptionTexts& texts, std::string_view risk_discount_text, bool zeroise,
                const NumberSettings& settings, std::string_view destination, const Basis& basis) {
    const std::variant<WorkbookContent, std::string> content =
        workbook_content(texts, risk_discount_text, zeroise, settings, basis);
    if (const std::string* failure = std::get_if<std::string>(&content))
        return WorkbookFailure{*failure, true};
    try {
        return xlsx_workbook(std::get<WorkbookContent>(content), settings, folder_of(destination));
    } catch (const WorkbookError& error) {
        return WorkbookFailure{error.what(), false};
    }
}

} // namespace unitfund
