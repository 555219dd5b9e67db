/*
 * Turns the typed texts of a policy basis into numbers and answers the questions the projection
 * asks of a Basis in each policy year. read_basis reads each list and optional text through
 * read_decimal, which rewraps a ConversionError as a BasisError naming the item and year, and it
 * also checks the rules that span several items. mortality_columns splits pasted or CSV age/rate
 * text into AgeRateText rows, whose rates read_basis reads later. The lookups (repeating_entry,
 * entry_or, allocation_rate, withdrawal_rate_in_year, surrender_value) take a policy year counted
 * from 1, and mortality_rates lays a MortalityBasis out as a 101-entry table by attained age.
 */
#include "model/basis.h"

#include <algorithm>
#include <cmath>

#include "model/checked_arithmetic.h"
#include "model/conversions.h"

namespace unitfund {

namespace ck = checked;

std::optional<double> repeating_entry(std::span<const double> by_year, std::int32_t year) {
    if (by_year.empty() || year < 1)
        return std::nullopt;
    // Year is at least 1 here, so year - 1 cannot wrap when cast to size_t; the min clamps a year
    // past the list to its last entry: with 3 entries, year 7 gives index 6, clamped to 2.
    const std::size_t index = static_cast<std::size_t>(year - 1);
    return by_year[std::min(index, by_year.size() - 1)];
}

double entry_or(std::span<const double> by_year, std::int32_t year, double otherwise) {
    const std::optional<double> entry = repeating_entry(by_year, year);
    // An empty list and a year below 1 both give `otherwise`.
    return entry ? *entry : otherwise;
}

// A non-empty by_year list wins over `value` in every year, so when both are set `value` is not
// used.
double SurrenderPenalty::in_year(std::int32_t year) const {
    return entry_or(by_year, year, value);
}

AllocationRate allocation_rate(const Assumptions& assumptions, const Basis& basis,
                               std::int32_t year) {
    // Once the list is non-empty it covers every year, its last entry repeating, so both
    // allocation boxes are ignored in all years and from_basis is true.
    if (const std::optional<double> by_year = repeating_entry(basis.allocations, year))
        return {*by_year, true};
    return {year == 1 ? assumptions.ALLOCATION1 : assumptions.ALLOCATION2, false};
}

double withdrawal_rate_in_year(const Basis& basis, std::int32_t year, std::int32_t term) {
    // At the end of the last year every survivor takes the maturity value.
    if (year < 1 || year >= term)
        return 0;
    const std::size_t index = static_cast<std::size_t>(year - 1);
    // Unlike the other by-year lists, the last entry does not repeat: with withdrawals {0.1, 0.05}
    // and term 10, year 2 gives 0.05 and year 3 gives 0.
    return index < basis.withdrawals.size() ? basis.withdrawals[index] : 0;
}

double surrender_value(const SurrenderPenalty& penalty, double fund, std::int32_t year) {
    double value = fund;
    // Amount subtracts the year's amount and Rate subtracts the year's rate times the fund: Rate
    // 0.02 on 1000 gives 1000 - 20 = 980.
    switch (penalty.kind) {
    case SurrenderPenalty::Kind::None:
        break;
    case SurrenderPenalty::Kind::Amount:
        value = ck::sub(fund, penalty.in_year(year));
        break;
    case SurrenderPenalty::Kind::Rate:
        value = ck::sub(fund, ck::mul(penalty.in_year(year), fund));
        break;
    }
    // A penalty larger than the fund is floored here: Amount 50 on a fund of 30 gives -20, which
    // is returned as 0.
    return ck::less(value, 0) ? 0 : value;
}

double makeham_ultimate_rate(std::int32_t age) {
    constexpr double A = 0.00022;
    constexpr double B = 2.7e-6;
    constexpr double c = 1.124;
    // The force is Makeham's A + B c^t integrated over t from x to x + 1, and 1 - exp(-force)
    // turns it into a one-year probability of death.
    const double force = A + B * std::pow(c, age) * (c - 1) / std::log(c);
    return 1 - std::exp(-force);
}

std::string MortalityRates::coverage() const {
    std::string ranges;
    std::size_t age = 0;
    // Walks the table once, collecting each maximal run of ages that hold a rate; rates at 40 to
    // 43 and 50 to 60 give "ages 40 to 43 and 50 to 60".
    while (age < q.size()) {
        if (!q[age]) {
            ++age;
            continue;
        }
        const std::size_t first = age;
        // This stops at the first age without a rate, so age - 1 is the last age of the run.
        while (age < q.size() && q[age])
            ++age;
        if (!ranges.empty())
            ranges += " and ";
        ranges += std::to_string(first) + " to " + std::to_string(age - 1);
    }
    // A table with no rate at any age reports "no ages" rather than an empty list.
    return ranges.empty() ? "no ages" : "ages " + ranges;
}

MortalityRates mortality_rates(const MortalityBasis& mortality) {
    MortalityRates rates;
    for (std::size_t age = 0; age < rates.q.size(); ++age) {
        // The base is chosen in this order: the Makeham table, then the one rate for all ages,
        // then the design's 0.01. The design's rate applies only when no ages are listed; with
        // ages listed and no base, the other ages stay without a rate.
        if (mortality.standard_ultimate)
            rates.q[age] = makeham_ultimate_rate(static_cast<std::int32_t>(age));
        else if (mortality.all_ages)
            rates.q[age] = *mortality.all_ages;
        else if (mortality.ages.empty())
            rates.q[age] = mortality_rate_at_every_age;
    }
    // Listed ages are laid over the base after it is filled, so a listed rate replaces the base's
    // rate at that age; an age outside 0 to 100 is skipped.
    for (const AgeRate& entry : mortality.ages)
        if (entry.age >= 0 && static_cast<std::size_t>(entry.age) < rates.q.size())
            rates.q[static_cast<std::size_t>(entry.age)] = entry.q;
    return rates;
}

std::vector<AssumptionBox> boxes_replaced(const Basis& basis) {
    // One at a time: GCC 12's optimiser takes an insert of a list into an
    // empty vector for an overflow.
    std::vector<AssumptionBox> boxes;
    // The boxes come out in the order these checks run (allocations, expenses, premiums, AMC, unit
    // return), not in AssumptionBox order.
    if (!basis.allocations.empty())
        for (const AssumptionBox box : {AssumptionBox::Allocation1, AssumptionBox::Allocation2})
            boxes.push_back(box);
    if (!basis.expenses.empty())
        for (const AssumptionBox box :
             {AssumptionBox::InitialE, AssumptionBox::RenewalE, AssumptionBox::IncreaseE})
            boxes.push_back(box);
    if (!basis.premiums.empty())
        boxes.push_back(AssumptionBox::Premiums);
    if (!basis.amc.empty())
        boxes.push_back(AssumptionBox::Amc);
    if (!basis.unit_i.empty())
        boxes.push_back(AssumptionBox::UnitI);
    return boxes;
}

bool is_probability(double rate) {
    // NaN fails both comparisons, so it is not a probability.
    return rate >= 0 && rate <= 1;
}

std::string not_a_probability(std::string_view text) {
    return "\"" + std::string(text) + "\" is not a probability from 0 to 1";
}

bool BasisTexts::is_design() const {
    // True only when every list and text is empty and every choice holds its default; read_basis
    // turns such texts into the design's Basis.
    return *this == BasisTexts{};
}

namespace {

// "40" -> 40; digits only, 0 to 100 (leading zeros allowed); else none.
std::optional<std::int32_t> age_from_text(std::string_view text) {
    // An age of at most 100 never needs more than three characters: "040" reads as 40, while
    // "0040" is refused.
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    std::int32_t age = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        age = age * 10 + (c - '0');
    }
    if (age > 100)
        return std::nullopt;
    return age;
}

std::string not_an_age(std::string_view text) {
    return "\"" + std::string(text) + "\" is not an age from 0 to 100";
}

// A text read by the decimal conversion, its refusal naming the item.
double read_decimal(std::string_view text, const NumberSettings& settings, const char* item,
                    const std::string& where) {
    try {
        return decimal_from_text(text, settings);
    } catch (const ConversionError& error) {
        // The conversion's fault is kept, and only the message gains the location, such as
        // "expenses, year 2: " before the conversion's own text.
        throw BasisError(error.fault(), item, where + ": " + error.message());
    }
}

// A rate of death or withdrawal: a decimal text, and a probability.
double read_probability(std::string_view text, const NumberSettings& settings, const char* item,
                        const std::string& where) {
    const double rate = read_decimal(text, settings, item, where);
    // The range check runs on the converted value, but the message quotes the text as typed.
    if (!is_probability(rate))
        throw BasisError(Fault::InvalidBasis, item, where + ": " + not_a_probability(text));
    return rate;
}

using ReadText = double (*)(std::string_view, const NumberSettings&, const char*,
                            const std::string&);

std::vector<double> read_by_year(const std::vector<std::string>& texts,
                                 const NumberSettings& settings, const char* item,
                                 ReadText read = read_decimal) {
    std::vector<double> values;
    values.reserve(texts.size());
    // Years count from 1 in the location, so the second text of "expenses" is reported as
    // "expenses, year 2"; the first bad text throws and ends the loop.
    for (std::size_t i = 0; i < texts.size(); ++i)
        values.push_back(
            read(texts[i], settings, item, std::string(item) + ", year " + std::to_string(i + 1)));
    return values;
}

std::string_view trimmed(std::string_view text) {
    // Only space, tab and CR count as blank, so a CR that a CR LF line leaves behind is stripped
    // along with spaces.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// An item of one text: none when the text is empty.
std::optional<double> read_optional(const std::string& text, const NumberSettings& settings,
                                    const char* item) {
    // An empty text is an item not given: it is never converted, so it raises no error.
    if (text.empty())
        return std::nullopt;
    return read_decimal(text, settings, item, item);
}

// A surrender penalty of one kind: one text, its value in every year, or
// its values by year.
SurrenderPenalty surrender_penalty_of(const std::string& text,
                                      const std::vector<std::string>& by_year,
                                      SurrenderPenalty::Kind kind, const NumberSettings& settings,
                                      const char* item) {
    SurrenderPenalty penalty;
    penalty.kind = kind;
    // The one text and the by-year list are both read when given, and in_year then prefers the
    // list.
    if (!text.empty())
        penalty.value = read_decimal(text, settings, item, item);
    penalty.by_year = read_by_year(by_year, settings, item);
    return penalty;
}

} // namespace

Basis read_basis(const BasisTexts& texts, const NumberSettings& settings) {
    Basis basis;
    basis.allocations = read_by_year(texts.allocations, settings, "allocations");
    basis.expenses = read_by_year(texts.expenses, settings, "expenses");
    basis.withdrawals = read_by_year(texts.withdrawals, settings, "withdrawals", read_probability);
    // An item counts as given when either its one text or its by-year list is non-empty.
    const bool amount =
        !texts.surrender_penalty.empty() || !texts.surrender_penalty_by_year.empty();
    const bool rate = !texts.surrender_charge.empty() || !texts.surrender_charge_by_year.empty();
    // This is checked before either penalty's texts are read, so giving both is refused with this
    // message even when one of those texts would also be refused.
    if (amount && rate)
        throw BasisError(Fault::InvalidBasis, "surrender-charge",
                         "surrender-penalty and surrender-charge cannot both be given");
    if (amount)
        basis.penalty =
            surrender_penalty_of(texts.surrender_penalty, texts.surrender_penalty_by_year,
                                 SurrenderPenalty::Kind::Amount, settings, "surrender-penalty");
    if (rate)
        basis.penalty =
            surrender_penalty_of(texts.surrender_charge, texts.surrender_charge_by_year,
                                 SurrenderPenalty::Kind::Rate, settings, "surrender-charge");
    basis.death_benefit = texts.death_benefit;

    MortalityBasis& mortality = basis.mortality;
    switch (texts.mortality) {
    case MortalityChoice::Design:
        // Listed ages under the design need a base for the other ages: setting all_ages to 0.01
        // keeps those ages at the design's rate, where mortality_rates would otherwise leave them
        // without one. With no ages listed the mortality stays the design's, and mortality_rates
        // still gives 0.01 at every age.
        if (!texts.ages.empty())
            mortality.all_ages = mortality_rate_at_every_age;
        break;
    case MortalityChoice::AllAges:
        mortality.all_ages = read_probability(texts.all_ages, settings, "mortality", "all-ages");
        break;
    case MortalityChoice::StandardUltimate:
        mortality.standard_ultimate = true;
        break;
    case MortalityChoice::AgesOnly:
        break;
    }
    // age_from_text bounds ages to 0 to 100, so every index into this 101-entry array is in range;
    // a second listing of age 60 throws "mortality: age 60 is given twice".
    std::array<bool, mortality_table_size> seen{};
    for (const AgeRateText& entry : texts.ages) {
        // The age is trimmed before it is checked, but the rate text goes to read_probability as
        // typed.
        const std::string_view age_text = trimmed(entry.age);
        const std::optional<std::int32_t> age = age_from_text(age_text);
        if (!age)
            throw BasisError(Fault::InvalidBasis, "mortality",
                             "mortality: " + not_an_age(age_text));
        const std::string where = "mortality, age " + std::to_string(*age);
        if (seen[static_cast<std::size_t>(*age)])
            throw BasisError(Fault::InvalidBasis, "mortality",
                             "mortality: age " + std::to_string(*age) + " is given twice");
        seen[static_cast<std::size_t>(*age)] = true;
        mortality.ages.push_back({*age, read_probability(entry.q, settings, "mortality", where)});
    }

    // These items are read after mortality, so a bad mortality text is reported before a bad
    // premium.
    basis.premiums = read_by_year(texts.premiums, settings, "premiums");
    basis.fund_charges = read_by_year(texts.fund_charges, settings, "fund-charge");
    basis.cover_charges = read_by_year(texts.cover_charges, settings, "cover-charge");
    basis.cover_charge_discounted = texts.cover_charge_discounted;
    basis.amc = read_by_year(texts.amc, settings, "amc");
    basis.amc_taken = texts.amc_taken;
    basis.commission = read_by_year(texts.commission, settings, "commission");
    basis.fund_expenses = read_by_year(texts.fund_expenses, settings, "fund-expenses");
    basis.unit_i = read_by_year(texts.unit_i, settings, "unit-i");
    basis.earned_i = read_optional(texts.earned_i, settings, "earned-i");
    basis.death_expense = read_optional(texts.death_expense, settings, "death-expense");
    basis.fund_multiple = read_by_year(texts.fund_multiple, settings, "fund-multiple");
    basis.surrender_expense = read_optional(texts.surrender_expense, settings, "surrender-expense");
    basis.withdrawals_of = texts.withdrawals_of;
    basis.maturity_guarantee =
        read_optional(texts.maturity_guarantee, settings, "maturity-guarantee");
    // The guarantee is compared after conversion, but the message quotes the trimmed text:
    // "maturity-guarantee: -5000 is below 0".
    if (basis.maturity_guarantee && *basis.maturity_guarantee < 0)
        throw BasisError(Fault::InvalidBasis, "maturity-guarantee",
                         "maturity-guarantee: " + std::string(trimmed(texts.maturity_guarantee)) +
                             " is below 0");
    return basis;
}

std::vector<AgeRateText> mortality_columns(std::string_view text) {
    std::vector<AgeRateText> rows;
    std::optional<std::int32_t> last_age;
    std::size_t line_number = 0;
    while (!text.empty()) {
        // A line ends at LF, CR LF or a CR alone (as some spreadsheets write).
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        // When there is no line end, the rest of the text is the last line; otherwise `after`
        // steps past the line-end character.
        std::size_t after = end == std::string_view::npos ? text.size() : end + 1;
        // A CR directly followed by LF is one line end; without this step, "\r\n" would count as
        // two, and every later line number in a message would be off by one.
        if (end != std::string_view::npos && text[end] == '\r' && after < text.size() &&
            text[after] == '\n')
            ++after;
        text = text.substr(after);
        // Blank lines still count, so the line numbers in messages match the lines of the pasted
        // text.
        ++line_number;
        if (trimmed(line).empty())
            continue;
        const std::string where = "mortality table, line " + std::to_string(line_number) + ": ";
        // A spreadsheet pastes a tab between the columns, and a rate may then
        // hold a decimal comma; a CSV file has a comma (or a semicolon).
        const char separator = line.find('\t') != std::string_view::npos  ? '\t'
                               : line.find(';') != std::string_view::npos ? ';'
                                                                          : ',';
        // The chosen separator must occur exactly once: "40,0,001" has a second comma and is
        // refused as not two columns, so a decimal comma needs tab or semicolon columns.
        const std::size_t split = line.find(separator);
        const std::size_t second =
            split == std::string_view::npos ? split : line.find(separator, split + 1);
        if (split == std::string_view::npos || second != std::string_view::npos)
            throw BasisError(Fault::InvalidBasis, "mortality",
                             where + "expected two columns, age and rate");
        const std::string_view age_text = trimmed(line.substr(0, split));
        const std::string_view q_text = trimmed(line.substr(split + 1));
        // Only the first non-blank line can be a header; once a row is read, "age" in the first
        // column is refused as not an age.
        if (rows.empty() && !last_age) {
            std::string lower(age_text);
            for (char& c : lower)
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            if (lower == "age")
                continue; // the header
        }
        const std::optional<std::int32_t> age = age_from_text(age_text);
        if (!age)
            throw BasisError(Fault::InvalidBasis, "mortality", where + not_an_age(age_text));
        // The first age may be any from 0 to 100, and each later age must be exactly one more than
        // the age before it.
        if (last_age) {
            if (*age <= *last_age)
                throw BasisError(Fault::InvalidBasis, "mortality",
                                 where + "age " + std::to_string(*age) +
                                     (*age == *last_age
                                          ? " is given twice"
                                          : " comes after " + std::to_string(*last_age) +
                                                "; the ages must rise by one"));
            // This is reached only for an age more than one above the last: 41 then 43 reports
            // that age 42 is missing.
            if (*age != *last_age + 1)
                throw BasisError(Fault::InvalidBasis, "mortality",
                                 where + "age " + std::to_string(*age) + " follows " +
                                     std::to_string(*last_age) + "; age " +
                                     std::to_string(*last_age + 1) + " is missing");
        }
        last_age = age;
        // The rows keep the trimmed texts and the rate is not read here, so a bad rate is reported
        // only by read_basis, with its age in the message.
        rows.push_back({std::string(age_text), std::string(q_text)});
    }
    return rows;
}

} // namespace unitfund
