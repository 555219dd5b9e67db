#pragma once

#include <string>
#include <string_view>

#include "model/basis.h"
#include "model/number_settings.h"
#include "report/html_report.h"

namespace unitfund {

// One of two policies set side by side: its name (the file's, as given),
// what its own report shows, and its basis beyond the boxes as the lines of
// a policy file ("[basis]\nallocations = [\"0.5\", \"0.99\"]\n"; empty for
// the design's basis).
struct ComparedPolicy {
    std::string name;
    ReportContent content;
    std::string basis_text;
};

// The basis beyond the boxes as a policy file writes it, without the
// [assumptions] table; empty for the design's basis or one that would not
// be written.
std::string basis_file_text(const BasisTexts& basis, const NumberSettings& settings);

// Two policies side by side on one HTML5 page that needs nothing else, as
// the report is (html_report): their assumptions (the boxes' texts and the
// basis beyond them), their year-end funds a row a year, and their profit
// summaries, in parallel columns under the two names. Each row where the
// two differ has the class "differs" and a visible mark (≠) in its first
// cell, with the cells that differ in bold, so that it shows without colour
// and in print; a year that only one policy has differs too. Amounts are
// compared by value, each cell's full value in its tooltip; texts as typed.
// A walk or profit test that stopped shows its message under its policy.
// Every row has a data-name: the box's option name ("premiums"), "basis",
// "year-N", or the summary figure's name ("npv").
std::string compare_report(const ComparedPolicy& a, const ComparedPolicy& b,
                           const NumberSettings& settings);

} // namespace unitfund
