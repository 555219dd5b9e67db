/*
 * Reads a policy document from a path or from bytes into the texts of the boxes, and writes those
 * texts back as a TOML document. Reading goes file_bytes (refusing non-regular files, reading one
 * byte past the limit), then refused (size, UTF-8, non-ASCII outside texts, depth), then
 * read_document, which parses with toml++ and hands each table to its reader. Every number in the
 * file is a text in the default settings' form, rewritten into the user's form by decimal_text_in,
 * and writing runs the same rewriting the other way. Faults are thrown as FileFault wherever they
 * are found and turned into a PolicyFileError value by read_policy_file and write_policy_file.
 */
#include "texts/policy_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "model/conversions.h"
#include "model/errors.h"
#include "texts/policy_document.h"
#include "texts/shortest_text.h"
#include "texts/toml_nesting.h"

namespace unitfund {

namespace {

using policy_document::exercise_table;
using policy_document::fail;
using policy_document::FileFault;
using policy_document::toml_string;
using policy_document::unknown;

// The file's numbers are read as the boxes read them with the default
// settings: "." the decimal point, "," the thousands separator.
const NumberSettings file_settings{};

// The table and key names are each spelled once here because reading, writing and the nearest-key
// suggestions all use them.
constexpr std::string_view assumptions_table = "assumptions";
constexpr std::string_view basis_table = "basis";
constexpr std::string_view mortality_table = "mortality";

// The order matters to unknown: on a tie in edit distance, the name listed first is the one
// suggested.
constexpr std::array<std::string_view, 4> table_names = {assumptions_table, basis_table,
                                                         mortality_table, exercise_table};
// These three keys are written only when their value differs from the default, so a file that
// lacks them reads back the same.
constexpr std::string_view amc_taken_key = "amc-taken";
constexpr std::string_view withdrawals_of_key = "withdrawals-of";
constexpr std::string_view cover_discounted_key = "cover-charge-discounted";

// The basis's lists by policy year after the design's three, and its items
// of one text, each with the member of BasisTexts that holds it, in the
// order a file is written.
struct ListKey {
    std::string_view key;
    // A pointer to the BasisTexts member that reading fills and writing reads, so the one table
    // drives both directions.
    std::vector<std::string> BasisTexts::*texts;
    // Each comment begins with two blanks, so that it can be appended directly after the closing
    // bracket of the written list.
    std::string_view comment; // after the list in a file written
};
// This text is also appended after the by-year surrender lists when they are written.
constexpr std::string_view last_repeating = "  # by policy year, the last repeating";
// Reading finds a row by its key, so only writing depends on this order: it is the order of these
// keys in a written [basis].
constexpr std::array<ListKey, 8> by_year_keys = {{
    {"premiums", &BasisTexts::premiums, "  # by policy year, the last repeating; \"0\": none"},
    {"fund-charge", &BasisTexts::fund_charges, last_repeating},
    {"cover-charge", &BasisTexts::cover_charges, "  # per unit of the sum at risk, by policy year"},
    {"amc", &BasisTexts::amc, last_repeating},
    {"commission", &BasisTexts::commission, "  # a rate of the premium, by policy year"},
    {"fund-expenses", &BasisTexts::fund_expenses, "  # a rate of the fund, by policy year"},
    {"unit-i", &BasisTexts::unit_i, last_repeating},
    {"fund-multiple", &BasisTexts::fund_multiple, last_repeating},
}};
// The keys whose value is a single decimal text rather than a list by year.
struct TextKey {
    std::string_view key;
    std::string BasisTexts::*text;
};
constexpr std::array<TextKey, 4> one_text_keys = {{
    {"earned-i", &BasisTexts::earned_i},
    {"death-expense", &BasisTexts::death_expense},
    {"surrender-expense", &BasisTexts::surrender_expense},
    {"maturity-guarantee", &BasisTexts::maturity_guarantee},
}};

// Every key of [basis], for naming the nearest to a mistyped one.
constexpr auto basis_keys = [] {
    // The counts 6 and 3 must match the six names listed here and the three keys added at the end.
    // The by-year and one-text keys follow from their tables' sizes.
    std::array<std::string_view, 6 + by_year_keys.size() + one_text_keys.size() + 3> keys = {
        "allocations",       "expenses",         "withdrawals",
        "surrender-penalty", "surrender-charge", "death-benefit"};
    std::size_t i = 6;
    for (const ListKey& row : by_year_keys)
        keys[i++] = row.key;
    for (const TextKey& row : one_text_keys)
        keys[i++] = row.key;
    keys[i++] = amc_taken_key;
    keys[i++] = withdrawals_of_key;
    keys[i++] = cover_discounted_key;
    return keys;
}();

// A choice of two words, each with its value; the first is the default.
template <typename Choice> struct Words {
    std::string_view first;
    Choice first_choice;
    std::string_view second;
    Choice second_choice;
};
constexpr Words<AmcTaken> amc_taken_words = {"end", AmcTaken::End, "start", AmcTaken::Start};
constexpr Words<WithdrawalsOf> withdrawals_of_words = {"survivors", WithdrawalsOf::Survivors,
                                                       "in-force", WithdrawalsOf::InForce};
// Only the named keys are listed. A key of digits is an age, so a misspelt key is never told that
// an age is nearest.
constexpr std::array<std::string_view, 3> mortality_keys = {"all-ages", "standard", "table"};

// The words of death-benefit and of standard. Reading and writing share them, so a written file
// reads back.
constexpr std::string_view greater_text = "greater";
constexpr std::string_view sum_plus_fund_text = "sum-plus-fund";
constexpr std::string_view ultimate_text = "ultimate";

} // namespace

// A region whose begin line is 0 carries no place, so the error then has neither line nor column.
[[noreturn]] void policy_document::fail(std::string message, const toml::source_region& where) {
    PolicyFileError error{std::move(message), std::nullopt, std::nullopt};
    if (where.begin.line != 0) {
        error.line = where.begin.line;
        error.column = where.begin.column;
    }
    throw FileFault{std::move(error)};
}

namespace {

std::string in_quotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Edit distance, for naming the known key nearest a mistyped one.
std::size_t distance(std::string_view a, std::string_view b) {
    // The Levenshtein distance, kept in one row: row[j] is the distance between a's first i
    // characters and b's first j. `diagonal` keeps the previous row's row[j-1]. For example,
    // "amc-take" against "amc-taken" gives 1, for one insertion.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // The three choices are deleting, inserting, and substituting; a substitution costs 0
            // when the two characters agree.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

[[noreturn]] void policy_document::unknown(std::string_view what, std::string_view name,
                                           std::span<const std::string_view> known,
                                           const toml::source_region& where) {
    // `nearest` starts empty, so the first candidate is always taken. Only a strictly smaller
    // distance replaces it, so a tie keeps the candidate listed earlier.
    std::string_view nearest;
    std::size_t best = 0;
    for (const std::string_view candidate : known) {
        const std::size_t d = distance(name, candidate);
        if (nearest.empty() || d < best) {
            nearest = candidate;
            best = d;
        }
    }
    fail("unknown " + std::string(what) + " " + in_quotes(name) + "; the nearest known is " +
             in_quotes(nearest),
         where);
}

namespace {

// The first byte that is not UTF-8 (strictly: no overlong forms, no
// surrogates, nothing above U+10FFFF), with its line and column.
std::optional<PolicyFileError> not_utf8(std::string_view bytes) {
    // The column counts characters, not bytes: it advances once per decoded sequence, so a
    // two-byte character takes one column.
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
        const unsigned char lead = byte(i);
        std::size_t length = 1;
        std::uint32_t low = 0;
        std::uint32_t code = lead;
        // Lead bytes C0 and C1 could only begin overlong two-byte forms, and F5 and above could
        // only exceed U+10FFFF, so these are refused along with stray continuation bytes (80 to
        // BF). All of them leave length 0.
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, low = 0x80, code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, low = 0x800, code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, low = 0x10000, code = lead & 0x07;
        } else {
            length = 0;
        }
        // A sequence cut off by the end of the bytes fails here, before any byte beyond the end is
        // read.
        bool good = length != 0 && i + length <= bytes.size();
        for (std::size_t k = 1; good && k < length; ++k) {
            good = (byte(i + k) & 0xC0) == 0x80;
            // Each continuation byte must have the form 10xxxxxx and contributes its low six bits
            // to the code point.
            code = (code << 6) | (byte(i + k) & 0x3F);
        }
        // The lower bound refuses overlong forms: E0 80 80 decodes to 0, which is below 0x800. F4
        // 90 80 80 decodes to 0x110000, which is above the limit. ED A0 80 decodes to 0xD800, a
        // surrogate.
        if (good && length > 1)
            good = code >= low && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (!good)
            return PolicyFileError{"the file is not UTF-8 text", line, column};
        // Only a line feed starts a new line, so a carriage return before it counts as one more
        // column.
        if (lead == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        i += length;
    }
    return std::nullopt;
}

// Returns a reference into the parsed node, which stays valid only as long as the document does.
// Any value that is not a string fails at the value's place.
const std::string& string_value(const toml::node& node, const std::string& key) {
    if (const toml::value<std::string>* text = node.as_string())
        return text->get();
    fail(key + ": the value must be a text in quotation marks", node.source());
}

// Blanks and control characters at the ends mean nothing to the boxes.
std::string_view trimmed(std::string_view text) {
    // Every byte up to and including the space is trimmed, so all ASCII control characters go.
    // Bytes above 0x7F are kept, so a no-break space at either end stays.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
        text.remove_suffix(1);
    return text;
}

// Compares the bits rather than the values, so 0.0 and -0.0 count as different, where == would
// call them equal.
bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A decimal text rewritten from one settings' form into another's, as a
// student there would type the same value: the decimal point changes, and
// where that would not read back to the same bits (a separator the other
// settings refuse), the shortest text of the value is written instead.
std::string decimal_text_in(std::string_view text, const NumberSettings& from,
                            const NumberSettings& to) {
    // A text that `from` refuses throws ConversionError out of this function; the callers turn it
    // into a fault that names the key.
    const double value = decimal_from_text(text, from);
    std::string rewritten(trimmed(text));
    // Only the decimal separator is swapped; any thousands separator stays as typed. For example,
    // file "1,234.5" becomes "1,234,5" for a decimal comma, which may not read back as 1234.5, so
    // the check below decides.
    std::replace(rewritten.begin(), rewritten.end(), from.decimal_separator, to.decimal_separator);
    try {
        if (same_bits(decimal_from_text(rewritten, to), value))
            return rewritten;
    } catch (const ConversionError&) {
    }
    // The fallback is the value's shortest text, with its '.' turned into the target's decimal
    // separator.
    rewritten = shortest_text(value);
    std::replace(rewritten.begin(), rewritten.end(), '.', to.decimal_separator);
    return rewritten;
}

// A file's decimal text in the locale's form; a text the boxes refuse is
// the error, at the value, naming the key.
std::string file_decimal(const toml::node& node, const std::string& key,
                         const NumberSettings& settings) {
    // string_value comes first, so a value that is not a text fails with its own message before
    // any conversion is tried.
    const std::string& text = string_value(node, key);
    try {
        return decimal_text_in(text, file_settings, settings);
    } catch (const ConversionError& error) {
        // fail throws FileFault, which this catch does not catch, so the fault leaves the
        // function.
        fail(key + ": " + error.message(), node.source());
    }
}

// A rate of death or withdrawal: a decimal text that is a probability.
std::string file_probability(const toml::node& node, const std::string& key,
                             const NumberSettings& settings) {
    // The conversion runs first, so a refused text reports its conversion error rather than a
    // probability error. The probability is judged on the text as typed in the file's form.
    std::string text = file_decimal(node, key, settings);
    const std::string& typed = string_value(node, key);
    if (!is_probability(decimal_from_text(typed, file_settings)))
        fail(key + ": " + not_a_probability(typed), node.source());
    return text;
}

using FileText = std::string (*)(const toml::node&, const std::string&, const NumberSettings&);

// `read` lets withdrawals use file_probability instead of file_decimal. Items are named by their
// 1-based place, for example "[basis] amc, item 3".
std::vector<std::string> file_list(const toml::node& node, const std::string& key,
                                   const NumberSettings& settings, FileText read = file_decimal) {
    const toml::array* array = node.as_array();
    if (!array)
        fail(key + ": the value must be a list of texts, [\"1\", \"2\"]", node.source());
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < array->size(); ++i)
        texts.push_back(read(*array->get(i), key + ", item " + std::to_string(i + 1), settings));
    return texts;
}

template <typename Choice>
Choice file_choice(const toml::node& node, const std::string& key, const Words<Choice>& words) {
    const std::string& word = string_value(node, key);
    if (word == words.first)
        return words.first_choice;
    if (word == words.second)
        return words.second_choice;
    fail(key + ": " + in_quotes(word) + " is neither " + in_quotes(words.first) + " nor " +
             in_quotes(words.second),
         node.source());
}

void read_assumptions(const toml::table& table, AssumptionTexts& boxes,
                      const NumberSettings& settings) {
    // toml++ visits the keys of a table in sorted order, not in file order. unknown never returns,
    // so `info` is always a found row below.
    for (const auto& [key, node] : table) {
        // Emscripten's clang lets no lambda capture a structured binding, so
        // the key's name is taken out first.
        const std::string_view key_name = key.str();
        const auto info =
            std::find_if(assumption_infos.begin(), assumption_infos.end(),
                         [&](const AssumptionInfo& row) { return row.option_name == key_name; });
        if (info == assumption_infos.end()) {
            // The list of known names is built only on this failing path.
            std::vector<std::string_view> names;
            for (const AssumptionInfo& row : assumption_infos)
                names.push_back(row.option_name);
            unknown("key in [assumptions]", key.str(), names, key.source());
        }
        const std::string name = "[assumptions] " + std::string(key.str());
        // The boxes are indexed by the AssumptionBox value of the matching row.
        std::string& box = boxes[static_cast<std::size_t>(info->box)];
        // The term is kept exactly as typed and only checked to be an integer; every other box is
        // rewritten into the locale's decimal form.
        if (info->box == AssumptionBox::Term) {
            const std::string& text = string_value(node, name);
            try {
                integer_from_text(text); // the integer grammar has no locale form
            } catch (const ConversionError& error) {
                fail(name + ": " + error.message(), node.source());
            }
            box = text;
        } else {
            box = file_decimal(node, name, settings);
        }
    }
}

void read_basis_table(const toml::table& table, BasisTexts& basis, const NumberSettings& settings) {
    // TOML forbids a key given twice, so each branch runs at most once for each table.
    for (const auto& [key, node] : table) {
        const std::string_view name = key.str();
        const std::string where = "[basis] " + std::string(name);
        if (name == "allocations") {
            basis.allocations = file_list(node, where, settings);
        } else if (name == "expenses") {
            basis.expenses = file_list(node, where, settings);
        } else if (name == "withdrawals") {
            basis.withdrawals = file_list(node, where, settings, file_probability);
        } else if (name == "surrender-penalty" || name == "surrender-charge") {
            const bool amount = name == "surrender-penalty";
            // One text for every year, or a list by year.
            if (node.is_array())
                (amount ? basis.surrender_penalty_by_year : basis.surrender_charge_by_year) =
                    file_list(node, where, settings);
            else
                (amount ? basis.surrender_penalty : basis.surrender_charge) =
                    file_decimal(node, where, settings);
        } else if (const auto list =
                       std::find_if(by_year_keys.begin(), by_year_keys.end(),
                                    [&](const ListKey& row) { return row.key == name; });
                   list != by_year_keys.end()) {
            basis.*(list->texts) = file_list(node, where, settings);
        } else if (const auto text =
                       std::find_if(one_text_keys.begin(), one_text_keys.end(),
                                    [&](const TextKey& row) { return row.key == name; });
                   text != one_text_keys.end()) {
            basis.*(text->text) = file_decimal(node, where, settings);
        } else if (name == amc_taken_key) {
            basis.amc_taken = file_choice(node, where, amc_taken_words);
        } else if (name == withdrawals_of_key) {
            basis.withdrawals_of = file_choice(node, where, withdrawals_of_words);
        } else if (name == cover_discounted_key) {
            if (!node.is_boolean())
                fail(where + ": the value must be true or false", node.source());
            // The value is present, because is_boolean was checked just above.
            basis.cover_charge_discounted = *node.value<bool>();
        } else if (name == "death-benefit") {
            const std::string& form = string_value(node, where);
            if (form == greater_text)
                basis.death_benefit = DeathBenefitForm::Greater;
            else if (form == sum_plus_fund_text)
                basis.death_benefit = DeathBenefitForm::SumPlusFund;
            else
                fail(where + ": " + in_quotes(form) + " is neither " + in_quotes(greater_text) +
                         " nor " + in_quotes(sum_plus_fund_text),
                     node.source());
        } else {
            unknown("key in [basis]", name, basis_keys, key.source());
        }
    }
    // This is checked after the loop because the two keys may come in either order. Either form of
    // each key counts as given.
    if ((!basis.surrender_penalty.empty() || !basis.surrender_penalty_by_year.empty()) &&
        (!basis.surrender_charge.empty() || !basis.surrender_charge_by_year.empty()))
        fail("[basis]: surrender-penalty and surrender-charge cannot both be given",
             table.source());
    // What the basis cannot hold (a negative guarantee), said at its key.
    try {
        // The texts are already in the locale's form, so the check runs with `settings`. A fault
        // whose item is a key of this table is reported at that key; any other fault is reported
        // at the table.
        read_basis(basis, settings);
    } catch (const BasisError& error) {
        if (const toml::node* node = table.get(error.item()))
            fail("[basis] " + error.message(), node->source());
        fail(error.message(), table.source());
    }
}

// Any run of digits is an age key, leading zeros included ("007"). The empty key is not.
bool is_age_key(std::string_view key) {
    return !key.empty() &&
           std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void read_mortality(const toml::table& table, BasisTexts& basis, const NumberSettings& settings) {
    bool all_ages = false;
    bool standard = false;
    // Where each age came from: its key, or the key of the table that holds it.
    std::vector<toml::source_region> age_sources;
    for (const auto& [key, node] : table) {
        const std::string_view name = key.str();
        const std::string where = "[mortality] " + std::string(name);
        if (name == "all-ages") {
            basis.all_ages = file_probability(node, where, settings);
            all_ages = true;
        } else if (name == "standard") {
            if (string_value(node, where) != ultimate_text)
                fail(where + ": the one standard table is " + in_quotes(ultimate_text),
                     node.source());
            standard = true;
        } else if (name == "table") {
            const std::string& text = string_value(node, where);
            try {
                // mortality_columns splits the text into age and rate rows and throws BasisError
                // for a layout it refuses. Every row from the text shares the source of the
                // "table" key.
                for (const AgeRateText& row : mortality_columns(text)) {
                    const std::string at = where + ", age " + row.age + ": ";
                    try {
                        basis.ages.push_back(
                            {row.age, decimal_text_in(row.q, file_settings, settings)});
                    } catch (const ConversionError& error) {
                        // The FileFault thrown inside is not a BasisError, so it passes through
                        // the catch below unchanged.
                        fail(at + error.message(), node.source());
                    }
                    if (!is_probability(decimal_from_text(row.q, file_settings)))
                        fail(at + not_a_probability(row.q), node.source());
                    age_sources.push_back(key.source());
                }
            } catch (const BasisError& error) {
                fail(where + ": " + error.message(), node.source());
            }
        } else if (is_age_key(name)) {
            basis.ages.push_back({std::string(name), file_probability(node, where, settings)});
            age_sources.push_back(key.source());
        } else {
            unknown("key in [mortality]", name, mortality_keys, key.source());
        }
    }
    // Checked after the loop, since the two keys may come in either order.
    if (all_ages && standard)
        fail("[mortality]: all-ages and standard cannot both be given", table.source());
    // standard wins over all-ages, and all-ages over ages alone. With all-ages and listed ages
    // both present, the choice is AllAges and the ages are kept. With no mortality keys at all,
    // the choice is the design's.
    basis.mortality = standard             ? MortalityChoice::StandardUltimate
                      : all_ages           ? MortalityChoice::AllAges
                      : basis.ages.empty() ? MortalityChoice::Design
                                           : MortalityChoice::AgesOnly;
    // An age out of range or given twice, said before anything is shown, at
    // the key that gives it: in the file's order (the reader keeps keys
    // sorted), the first age that fails read with those before it. There
    // are at most 101 ages, so the search stops soon.
    try {
        read_basis(basis, settings);
    } catch (const BasisError& error) {
        // Sorts the ages into file order by their source positions. The sort is stable, so rows of
        // one table text, which share a position, keep their read order.
        std::vector<std::size_t> order(basis.ages.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const toml::source_position& first = age_sources[a].begin;
            const toml::source_position& second = age_sources[b].begin;
            return first.line != second.line ? first.line < second.line
                                             : first.column < second.column;
        });
        // Only ages are judged, and they are added one at a time. The first age whose addition
        // fails is reported at its own key. If none fails, the fault lies elsewhere and is
        // reported at the table.
        BasisTexts ages_so_far;
        ages_so_far.mortality = MortalityChoice::AgesOnly;
        for (const std::size_t i : order) {
            ages_so_far.ages.push_back(basis.ages[i]);
            try {
                read_basis(ages_so_far, settings);
            } catch (const BasisError& at_age) {
                fail(at_age.message(), age_sources[i]);
            }
        }
        fail(error.message(), table.source());
    }
}

} // namespace

PolicyTexts
policy_document::read_document(std::string_view bytes, const NumberSettings& settings,
                               const std::function<void(const toml::table&)>& read_exercise) {
    toml::table document;
    try {
        // toml++ throws parse_error for text that is not TOML, a key given twice included.
        document = toml::parse(bytes);
    } catch (const toml::parse_error& error) {
        fail("not a policy file: " + std::string(error.description()), error.source());
    }
    // Boxes the file leaves out keep their defaults, written with the locale's decimal separator.
    PolicyTexts texts{default_assumption_texts(settings.decimal_separator), {}};
    for (const auto& [key, node] : document) {
        const std::string_view name = key.str();
        // The name is checked before the type, so a misspelt table is named as unknown before
        // anything else.
        if (std::find(table_names.begin(), table_names.end(), name) == table_names.end())
            unknown("table", name, table_names, key.source());
        const toml::table* table = node.as_table();
        if (!table)
            fail(in_quotes(name) + " must be a table, [" + std::string(name) + "]", node.source());
        if (name == assumptions_table)
            read_assumptions(*table, texts.boxes, settings);
        else if (name == basis_table)
            read_basis_table(*table, texts.basis, settings);
        else if (name == mortality_table)
            read_mortality(*table, texts.basis, settings);
        else if (read_exercise)
            read_exercise(*table);
    }
    return texts;
}

// ---- Writing ----------------------------------------------------------

std::string policy_document::toml_string(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            static constexpr char hex[] = "0123456789ABCDEF";
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

namespace {

// A locale's decimal text in the file's form, or its refusal naming `name`.
std::string written_decimal(std::string_view text, const NumberSettings& settings,
                            const std::string& name) {
    // The texts come from the boxes, not from a file, so the fault has no place; it names the box
    // instead.
    try {
        return decimal_text_in(text, settings, file_settings);
    } catch (const ConversionError& error) {
        throw FileFault{{name + ": " + error.message(), std::nullopt, std::nullopt}};
    }
}

std::string written_list(const std::vector<std::string>& texts, const NumberSettings& settings,
                         const std::string& name) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i != 0)
            out += ", ";
        // Items are named by policy year, for example "amc, year 2".
        out += toml_string(
            written_decimal(texts[i], settings, name + ", year " + std::to_string(i + 1)));
    }
    return out + "]";
}

} // namespace

std::string policy_document::write_document(const PolicyTexts& texts,
                                            const NumberSettings& settings) {
    std::string out = "# A unitfund policy. Numbers are texts with \".\" as the decimal point.\n"
                      "[assumptions]\n";
    for (const AssumptionInfo& info : assumption_infos) {
        const std::string& text = texts.boxes[static_cast<std::size_t>(info.box)];
        std::string written;
        // The term is written exactly as typed, as reading keeps it, after checking that it is an
        // integer.
        if (info.box == AssumptionBox::Term) {
            try {
                integer_from_text(text);
            } catch (const ConversionError& error) {
                throw FileFault{
                    {std::string(info.caption) + ": " + error.message(), std::nullopt, {}}};
            }
            written = text;
        } else {
            written = written_decimal(text, settings, std::string(trimmed(info.caption)));
        }
        out += std::string(info.option_name) + " = " + toml_string(written) + "\n";
    }
    const BasisTexts& basis = texts.basis;
    // Whatever read_basis refuses is not written.
    try {
        // The check runs before any of [basis] is written, so a basis it refuses writes no file,
        // and the fault has no place.
        read_basis(basis, settings);
    } catch (const BasisError& error) {
        throw FileFault{{error.message(), std::nullopt, std::nullopt}};
    }
    std::string table;
    // Each key is written only when its text or list is not empty, so the reader leaves everything
    // left out at its default.
    if (!basis.allocations.empty())
        table += "allocations = " + written_list(basis.allocations, settings, "allocations") +
                 "  # by policy year, the last repeating\n";
    if (!basis.expenses.empty())
        table += "expenses = " + written_list(basis.expenses, settings, "expenses") +
                 "  # by policy year, the last repeating\n";
    if (!basis.withdrawals.empty())
        table += "withdrawals = " + written_list(basis.withdrawals, settings, "withdrawals") +
                 "  # by policy year, none beyond the list\n";
    if (!basis.surrender_penalty.empty())
        table +=
            "surrender-penalty = " +
            toml_string(written_decimal(basis.surrender_penalty, settings, "surrender-penalty")) +
            "\n";
    if (!basis.surrender_charge.empty())
        table +=
            "surrender-charge = " +
            toml_string(written_decimal(basis.surrender_charge, settings, "surrender-charge")) +
            "\n";
    if (!basis.surrender_penalty_by_year.empty())
        table += "surrender-penalty = " +
                 written_list(basis.surrender_penalty_by_year, settings, "surrender-penalty") +
                 std::string(last_repeating) + "\n";
    if (!basis.surrender_charge_by_year.empty())
        table += "surrender-charge = " +
                 written_list(basis.surrender_charge_by_year, settings, "surrender-charge") +
                 std::string(last_repeating) + "\n";
    if (basis.death_benefit != DeathBenefitForm::Greater)
        table += "death-benefit = " + toml_string(sum_plus_fund_text) + "\n";
    for (const ListKey& row : by_year_keys) {
        const std::vector<std::string>& list = basis.*(row.texts);
        if (!list.empty())
            table += std::string(row.key) + " = " +
                     written_list(list, settings, std::string(row.key)) + std::string(row.comment) +
                     "\n";
    }
    if (basis.cover_charge_discounted)
        table += std::string(cover_discounted_key) + " = true\n";
    if (basis.amc_taken != amc_taken_words.first_choice)
        table += std::string(amc_taken_key) + " = " + toml_string(amc_taken_words.second) + "\n";
    for (const TextKey& row : one_text_keys) {
        const std::string& text = basis.*(row.text);
        if (!text.empty())
            table += std::string(row.key) + " = " +
                     toml_string(written_decimal(text, settings, std::string(row.key))) + "\n";
    }
    if (basis.withdrawals_of != withdrawals_of_words.first_choice)
        table += std::string(withdrawals_of_key) + " = " +
                 toml_string(withdrawals_of_words.second) + "\n";
    if (!table.empty())
        out += "\n[basis]\n" + table;

    std::string mortality;
    // Each choice writes the key that read_mortality uses to choose it. Without the all-ages line,
    // a Design basis with listed ages would read back as AgesOnly.
    switch (basis.mortality) {
    case MortalityChoice::Design:
        // The design's rate at every age, written so that the listed ages
        // read over it again.
        if (!basis.ages.empty())
            mortality +=
                "all-ages = " + toml_string(shortest_text(mortality_rate_at_every_age)) + "\n";
        break;
    case MortalityChoice::AllAges:
        mortality +=
            "all-ages = " + toml_string(written_decimal(basis.all_ages, settings, "all-ages")) +
            "\n";
        break;
    case MortalityChoice::StandardUltimate:
        mortality += "standard = " + toml_string(ultimate_text) + "\n";
        break;
    // With no all-ages or standard key, read_mortality reads the listed ages back as AgesOnly.
    case MortalityChoice::AgesOnly:
        break;
    }
    // A copy sorted by numeric age, so that a file lists its ages in order. Each key goes through
    // stoi, so "007" is written as 7.
    std::vector<AgeRateText> ages = basis.ages;
    std::stable_sort(ages.begin(), ages.end(), [](const AgeRateText& a, const AgeRateText& b) {
        return std::stoi(std::string(trimmed(a.age))) < std::stoi(std::string(trimmed(b.age)));
    });
    for (const AgeRateText& age : ages) {
        const std::string key(trimmed(age.age));
        mortality += std::to_string(std::stoi(key)) + " = " +
                     toml_string(written_decimal(age.q, settings, "mortality, age " + key)) + "\n";
    }
    if (!mortality.empty())
        out += "\n[mortality]\n" + mortality;
    return out;
}

// Gives the line and column, the line alone, or only the message, according to which of the two
// are set.
std::string PolicyFileError::text() const {
    if (line && column)
        return "line " + std::to_string(*line) + ", column " + std::to_string(*column) + ": " +
               message;
    if (line)
        return "line " + std::to_string(*line) + ": " + message;
    return message;
}

std::optional<PolicyFileError> policy_document::refused(std::string_view bytes) {
    // Size is checked first, so an oversized file is refused without being scanned. The order of
    // the checks decides which fault is reported when several apply.
    if (bytes.size() > policy_file_max_bytes)
        return PolicyFileError{"the file is larger than 1 MB, too large for a policy file",
                               std::nullopt, std::nullopt};
    if (std::optional<PolicyFileError> bad = not_utf8(bytes))
        return bad;
    if (const std::optional<TextPlace> other = beyond_ascii_outside_texts(bytes))
        return PolicyFileError{"a character beyond ASCII outside quotation marks; a policy file "
                               "has them only in its texts and comments",
                               other->line, other->column};
    // The depth is checked on the raw bytes, before the parser ever sees them.
    if (const std::optional<TextPlace> deep = nested_too_deep(bytes, policy_file_max_depth))
        return PolicyFileError{"nested deeper than a policy file goes (a table, its key and a "
                               "list's item)",
                               deep->line, deep->column};
    return std::nullopt;
}

PolicyFileRead read_policy_file(std::string_view file_bytes, const NumberSettings& settings) {
    // No exercise reader is passed, so an [exercise] table is only checked to be a table.
    if (std::optional<PolicyFileError> bad = policy_document::refused(file_bytes))
        return std::move(*bad);
    try {
        return policy_document::read_document(file_bytes, settings);
    } catch (const FileFault& fault) {
        return fault.error;
    }
}

namespace {

// What a path names when it is no regular file: "a named pipe", or none.
// Opening a named pipe waits for a writer, and a device may never end, so
// such a file is refused before it is opened.
std::optional<std::string_view> not_a_regular_file(const std::filesystem::path& file) {
    // The error_code form never throws. A missing or unreadable path falls to default and is left
    // for opening to report.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    switch (status.type()) {
    case std::filesystem::file_type::directory:
        return "a directory";
    case std::filesystem::file_type::fifo:
        return "a named pipe";
    case std::filesystem::file_type::socket:
        return "a socket";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
        return "a device";
    default:
        return std::nullopt; // a regular file, or one that cannot be opened
    }
}

} // namespace

std::variant<std::string, PolicyFileError> policy_document::file_bytes(const std::string& path) {
    // The bytes of `path` are taken as UTF-8 through u8string, so a name beyond ASCII reads alike
    // on every platform.
    const std::filesystem::path file(std::u8string(path.begin(), path.end()));
    if (const std::optional<std::string_view> kind = not_a_regular_file(file))
        return PolicyFileError{in_quotes(path) + " is " + std::string(*kind) +
                                   ", not a policy file",
                               std::nullopt, std::nullopt};
    std::ifstream in(file, std::ios::binary);
    const auto cannot = [&](const std::string& reason) {
        return PolicyFileError{"cannot read " + in_quotes(path) + ": " + reason, std::nullopt,
                               std::nullopt};
    };
    // The reason given is strerror of errno as the failed open left it.
    if (!in)
        return cannot(std::strerror(errno));
    // One byte beyond the limit is enough to refuse the file.
    std::string bytes(policy_file_max_bytes + 1, '\0');
    // A short file sets eof and fail but not bad, so only bad counts as an error. gcount trims the
    // buffer to what was read. A file longer than the limit comes back with exactly one byte too
    // many, which refused rejects by size.
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        return cannot("read error");
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

PolicyFileRead open_policy_file(const std::string& path, const NumberSettings& settings) {
    // The path's faults and the document's faults reach the caller the same way, as a
    // PolicyFileError.
    std::variant<std::string, PolicyFileError> bytes = policy_document::file_bytes(path);
    if (PolicyFileError* error = std::get_if<PolicyFileError>(&bytes))
        return std::move(*error);
    return read_policy_file(std::get<std::string>(bytes), settings);
}

std::variant<std::string, PolicyFileError> write_policy_file(const PolicyTexts& texts,
                                                             const NumberSettings& settings) {
    try {
        // Any FileFault thrown while writing ends the write, and its error is returned in place of
        // the text.
        return policy_document::write_document(texts, settings);
    } catch (const FileFault& fault) {
        return fault.error;
    }
}

} // namespace unitfund
