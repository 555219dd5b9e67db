/*
 * Holds the descriptive table of assumption boxes and turns box texts into Assumptions. Each table
 * row gives a box its control name, label, default text, key, field name, description, form and an
 * accessor for the read value. A compile-time check keeps row i on box i, so code may index the
 * table, the texts and the boxes interchangeably. default_assumption_texts fills the boxes from
 * the table's defaults under a chosen decimal separator. getdata converts each text in reading
 * order, tags a failure with its box, and fills the mortality rates with one constant.
 */
#include "model/assumptions.h"

#include "model/conversions.h"
#include "model/errors.h"

#include <algorithm>

namespace unitfund {

// Each row's accessor returns its field as a double; for Term it widens the integer, so callers
// can treat every box alike.
constexpr std::array<AssumptionInfo, assumption_count> assumption_infos = {{
    {AssumptionBox::Premiums, "Edit1", "Premiums", "1000", "premiums", "PREMIUMS",
     "Premium paid at the start of every year", AssumptionForm::Money,
     [](const Assumptions& a) { return a.PREMIUMS; }},
    {AssumptionBox::Allocation1, "Edit2", "Allocation  (Yr 1)", "0.5", "allocation1", "ALLOCATION1",
     "Allocation rate in year 1", AssumptionForm::Number,
     [](const Assumptions& a) { return a.ALLOCATION1; }},
    {AssumptionBox::Allocation2, "Edit12", "Yr 2", "0.99", "allocation2", "ALLOCATION2",
     "Allocation rate from year 2", AssumptionForm::Number,
     [](const Assumptions& a) { return a.ALLOCATION2; }},
    {AssumptionBox::BoSpread, "Edit3", "Bid Offer Spread", "0.05", "bo-spread", "BO_SPREAD",
     "Bid/offer spread", AssumptionForm::Number, [](const Assumptions& a) { return a.BO_SPREAD; }},
    {AssumptionBox::Amc, "Edit4", "Annual M anagement Charge", "0.01", "amc", "AMC",
     "Annual management charge", AssumptionForm::Number,
     [](const Assumptions& a) { return a.AMC; }},
    {AssumptionBox::UnitI, "Edit5", "Return on Unit Fund", "0.07", "unit-i", "UNIT_I",
     "Return on the unit fund", AssumptionForm::Number,
     [](const Assumptions& a) { return a.UNIT_I; }},
    {AssumptionBox::SterlingI, "Edit6", "Interest on Sterling Fund", "0.02", "sterling-i",
     "STERLING_I", "Interest on the sterling fund", AssumptionForm::Number,
     [](const Assumptions& a) { return a.STERLING_I; }},
    {AssumptionBox::InitialE, "Edit7", "Initial Expenses", "150", "initial-e", "INITIAL_E",
     "Expenses in year 1", AssumptionForm::Money, [](const Assumptions& a) { return a.INITIAL_E; }},
    {AssumptionBox::RenewalE, "Edit8", "Annual Expenses", "30", "renewal-e", "RENEWAL_E",
     "Expenses in year 2", AssumptionForm::Money, [](const Assumptions& a) { return a.RENEWAL_E; }},
    {AssumptionBox::IncreaseE, "Edit9", "increasing at ", "0.05", "increase-e", "INCREASE_E",
     "Yearly increase of the expenses after year 2", AssumptionForm::Number,
     [](const Assumptions& a) { return a.INCREASE_E; }},
    {AssumptionBox::Term, "Edit10", "Term", "5", "term", "TERM", "Term in years",
     AssumptionForm::Integer, [](const Assumptions& a) { return double(a.TERM); }},
    {AssumptionBox::Sa, "Edit11", "Sum assured", "5000", "sa", "SA", "Sum assured",
     AssumptionForm::Money, [](const Assumptions& a) { return a.SA; }},
    {AssumptionBox::Age, "Edit13", "age", "60", "age", "AGE", "Age at the start of year 1",
     AssumptionForm::Number, [](const Assumptions& a) { return a.AGE; }},
}};

namespace {

// Runs inside the static_assert below, so a row out of order stops the build. Otherwise a default
// text or label would silently land on the wrong box.
constexpr bool rows_follow_boxes() {
    for (std::size_t i = 0; i < assumption_infos.size(); ++i)
        if (static_cast<std::size_t>(assumption_infos[i].box) != i)
            return false;
    return true;
}

} // namespace

static_assert(rows_follow_boxes(), "one row per box, in the order of AssumptionBox");

// Every '.' becomes the separator, so the defaults read back under the user's settings. For
// example, "0.05" with ',' gives "0,05", while "1000" has no '.' and stays as it is.
std::string default_text_for(std::string_view default_text, char decimal_separator) {
    std::string text(default_text);
    std::replace(text.begin(), text.end(), '.', decimal_separator);
    return text;
}

// Writes by each row's box rather than by loop position. The two agree only because of the
// static_assert above.
AssumptionTexts default_assumption_texts(char decimal_separator) {
    AssumptionTexts texts;
    for (const AssumptionInfo& info : assumption_infos)
        texts[static_cast<std::size_t>(info.box)] =
            default_text_for(info.default_text, decimal_separator);
    return texts;
}

// Throws at the first box whose conversion refuses its text; the remaining boxes are never read.
// Term goes through the integer conversion and every other box through the decimal one.
Assumptions getdata(const AssumptionTexts& texts, const NumberSettings& settings) {
    // A text that is no number is reported with its box.
    const auto read = [&](AssumptionBox box, const auto& convert) {
        const std::size_t index = static_cast<std::size_t>(box);
        try {
            return convert(texts[index]);
        } catch (const ConversionError& error) {
            // Keeps the fault and message of the conversion and adds the box index, so a caller
            // can point at the box that failed.
            throw ConversionError(error.fault(), error.message(), index);
        }
    };
    const auto decimal = [&](AssumptionBox box) {
        return read(box,
                    [&](const std::string& text) { return decimal_from_text(text, settings); });
    };
    // Designated initialisers run in declaration order, which is the order the
    // boxes are read in, so the first invalid box is the one reported.
    Assumptions a{
        .PREMIUMS = decimal(AssumptionBox::Premiums),
        .ALLOCATION1 = decimal(AssumptionBox::Allocation1),
        .ALLOCATION2 = decimal(AssumptionBox::Allocation2),
        .BO_SPREAD = decimal(AssumptionBox::BoSpread),
        .AMC = decimal(AssumptionBox::Amc),
        .UNIT_I = decimal(AssumptionBox::UnitI),
        .STERLING_I = decimal(AssumptionBox::SterlingI),
        .INITIAL_E = decimal(AssumptionBox::InitialE),
        .RENEWAL_E = decimal(AssumptionBox::RenewalE),
        .INCREASE_E = decimal(AssumptionBox::IncreaseE),
        .TERM = read(AssumptionBox::Term,
                     [](const std::string& text) { return integer_from_text(text); }),
        .SA = decimal(AssumptionBox::Sa),
        .AGE = decimal(AssumptionBox::Age),
    };
    // Q is not read from any box; every entry gets the same rate whatever the texts say.
    a.Q.fill(mortality_rate_at_every_age);
    return a;
}

} // namespace unitfund
