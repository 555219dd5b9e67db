#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/assumptions.h"
#include "model/basis.h"
#include "model/number_settings.h"
#include "model/profit_test.h"
#include "report/profit_run.h"
#include "report/walk_columns.h"

namespace unitfund {

// Everything the workbook holds of one policy: the assumptions as typed and
// as read, the walk of a policy that ran its term, and its profit test.
struct WorkbookContent {
    AssumptionTexts texts;
    std::string risk_discount_text;
    Assumptions assumptions; // the numbers the texts gave, and the mortality table
    std::vector<YearRow> rows;
    ProfitRun profit; // its test is there
    Basis basis;      // what the policy adds to the boxes
};

// The workbook's content, or the message of the first failure: the walk's
// (a bad text, the arithmetic, the mortality table), then the risk discount
// text's, then the profit test's, as the report orders them. A workbook is
// made only of a policy that ran its term.
std::variant<WorkbookContent, std::string>
workbook_content(const AssumptionTexts& texts, std::string_view risk_discount_text, bool zeroise,
                 const NumberSettings& settings, const Basis& basis = {});

// The workbook could not be made (a file-size limit, no temporary folder
// that takes a file); what() is the reason, whole: "File too large", "the
// temporary folder \"/tmp\": No space left on device".
class WorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The names that the workbook gives the assumption cells, indexed by
// AssumptionBox: the model's own field names, PREMIUMS ... AGE.
std::string_view assumption_cell_name(AssumptionBox box);

// The longest typed text that a cell shows whole; a longer one shows its
// first bytes and how long it was (a spreadsheet cell holds at most 32767
// characters).
inline constexpr std::size_t longest_cell_text = 32000;

// The whole workbook as the bytes of an .xlsx file, in three sheets whose
// every figure is a formula, in the order the model computes it, with the
// program's own value stored as its result:
// - "Assumptions": each box's caption, its value (a number in a cell named
//   after the model's field: PREMIUMS, ALLOCATION1, ..., AGE) and its text as
//   typed (a string, whatever it holds); the risk discount rate
//   (RISK_DISCOUNT); whether reserves are held (ZEROISE, TRUE or FALSE); the
//   mortality table Q by age (Q_AGE), 0 to 100.
// - "Walk": the walk's columns (amount_columns), one row a year, each header
//   with a note that says how the column is worked out, and the mortality
//   rate each year used.
// - "Profit test": the profit test's columns (profit_columns), the running
//   totals its summary needs, the summary (summary_lines), and a chart of the
//   two funds and the signature.
// Money is shown in the locale's currency symbol and patterns, rates in the
// general format. The file is made in memory where the system allows, and
// the writer's own scratch files (each gone as soon as it is made) in
// `destination_folder`, the folder the workbook is saved to, or where that
// takes no file (or is "") in the temporary folder (TMPDIR). Throws
// WorkbookError when the workbook cannot be made.
std::string xlsx_workbook(const WorkbookContent& content, const NumberSettings& settings,
                          const std::string& destination_folder = "");

} // namespace unitfund
