/*
 * Produces a policy's .xlsx bytes in a build with the spreadsheet writer. policy_workbook first
 * refuses a basis the workbook's formulas cannot follow, then builds the content from the walk and
 * profit test, and only then hands it to xlsx_workbook with the destination's folder for scratch
 * files; policy failures are marked policy_error.
 */
#include "report/workbook.h"

#include "report/xlsx_workbook.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace unitfund {

const bool workbook_writer_available = true;

namespace {

// The folder of the file named: "." for a bare name, none for standard
// output.
std::string folder_of(std::string_view destination) {
    // No destination, or "-" for standard output, gives an empty folder, which leaves the writer
    // only the temporary folder.
    if (destination.empty() || destination == "-")
        return {};
    const std::size_t slash = destination.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    // "/out.xlsx" has its slash at 0, so the folder is "/"; "out/a.xlsx" gives "out".
    return slash == 0 ? std::string("/") : std::string(destination.substr(0, slash));
}

// The first basis item whose arithmetic the workbook's formulas do not yet
// follow, by its policy-file key: a workbook that left it out would
// recalculate other figures than the walk's, so none is written.
std::optional<std::string_view> item_beyond_the_formulas(const Basis& basis) {
    // Checked in this order, so a basis giving both premiums and commission is reported as
    // "premiums"; amc counts also when only its timing differs from End.
    const std::pair<bool, std::string_view> items[] = {
        {!basis.premiums.empty(), "premiums"},
        {!basis.fund_charges.empty(), "fund-charge"},
        {!basis.cover_charges.empty(), "cover-charge"},
        {!basis.amc.empty() || basis.amc_taken != AmcTaken::End, "amc"},
        {!basis.commission.empty(), "commission"},
        {!basis.fund_expenses.empty(), "fund-expenses"},
        {!basis.unit_i.empty(), "unit-i"},
        {basis.earned_i.has_value(), "earned-i"},
        {basis.death_expense.has_value(), "death-expense"},
        {!basis.fund_multiple.empty(), "fund-multiple"},
        {basis.surrender_expense.has_value(), "surrender-expense"},
        {basis.withdrawals_of != WithdrawalsOf::Survivors, "withdrawals-of"},
        {basis.maturity_guarantee.has_value(), "maturity-guarantee"},
    };
    for (const auto& [given, key] : items)
        if (given)
            return key;
    return std::nullopt;
}

} // namespace

std::variant<std::string, WorkbookFailure>
policy_workbook(const AssumptionTexts& texts, std::string_view risk_discount_text, bool zeroise,
                const NumberSettings& settings, std::string_view destination, const Basis& basis) {
    // Checked before the walk runs, so a basis the formulas cannot follow costs no work.
    if (const std::optional<std::string_view> key = item_beyond_the_formulas(basis))
        return WorkbookFailure{"the workbook's formulas do not follow the basis's " +
                                   std::string(*key) + " yet; the table, CSV and report do",
                               true};
    const std::variant<WorkbookContent, std::string> content =
        workbook_content(texts, risk_discount_text, zeroise, settings, basis);
    if (const std::string* failure = std::get_if<std::string>(&content))
        return WorkbookFailure{*failure, true};
    try {
        // Only WorkbookError becomes the writer's failure; any other exception passes to the
        // caller.
        return xlsx_workbook(std::get<WorkbookContent>(content), settings, folder_of(destination));
    } catch (const WorkbookError& error) {
        return WorkbookFailure{error.what(), false};
    }
}

} // namespace unitfund
