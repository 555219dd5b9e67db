#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "model/assumptions.h"
#include "model/basis.h"
#include "model/number_settings.h"

namespace unitfund {

// The workbook of a policy (xlsx_workbook.h), for the front ends, whether or
// not this build has the writer: the one place where that is decided, by
// CMake (workbook_xlsx.cpp where libxlsxwriter is found, workbook_absent.cpp
// elsewhere, as in the Windows build).

// Whether this build writes workbooks.
extern const bool workbook_writer_available;

// Why there is no workbook: the policy's own message (a bad text, the
// arithmetic, the mortality table, the risk discount text, the profit
// test), or the writer's reason, whole (a file-size limit, no temporary
// folder that takes a file).
struct WorkbookFailure {
    std::string message;
    bool policy_error; // the policy's message, not the writer's
};

// The .xlsx file's bytes for the policy on that basis, with the profit test
// at that risk discount rate, with or without reserves, to be saved at
// `destination` (a file's name, whose folder takes the writer's scratch
// files; "" or "-" for none). Without the writer, always a failure of the
// writer.
std::variant<std::string, WorkbookFailure>
policy_workbook(const AssumptionTexts& texts, std::string_view risk_discount_text, bool zeroise,
                const NumberSettings& settings, std::string_view destination = "",
                const Basis& basis = {});

} // namespace unitfund
