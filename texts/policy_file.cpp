#include "texts/policy_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <toml++/toml.h>

#include "model/basis.h"
#include "model/conversions.h"
#include "model/errors.h"
#include "texts/exercise_file.h"
#include "texts/shortest_text.h"
#include "texts/toml_nesting.h"

namespace unitfund {

namespace {

// The file's numbers are read as the boxes read them with the default
// settings: "." the decimal point, "," the thousands separator.
const NumberSettings file_settings{};

constexpr std::string_view assumptions_table = "assumptions";
constexpr std::string_view basis_table = "basis";
constexpr std::string_view mortality_table = "mortality";
constexpr std::string_view exercise_table = "exercise";

constexpr std::array<std::string_view, 4> table_names = {assumptions_table, basis_table,
                                                         mortality_table, exercise_table};
constexpr std::array<std::string_view, 6> exercise_keys = {"title", "instructions", "ask",
                                                           "years", "show-me",      "mistakes"};
constexpr std::array<std::string_view, 6> basis_keys = {"allocations",      "expenses",
                                                        "withdrawals",      "surrender-penalty",
                                                        "surrender-charge", "death-benefit"};
constexpr std::array<std::string_view, 3> mortality_keys = {"all-ages", "standard", "table"};

constexpr std::string_view greater_text = "greater";
constexpr std::string_view sum_plus_fund_text = "sum-plus-fund";
constexpr std::string_view ultimate_text = "ultimate";

struct FileFault {
    PolicyFileError error;
};

[[noreturn]] void fail(std::string message, const toml::source_region& where) {
    PolicyFileError error{std::move(message), std::nullopt, std::nullopt};
    if (where.begin.line != 0) {
        error.line = where.begin.line;
        error.column = where.begin.column;
    }
    throw FileFault{std::move(error)};
}

std::string in_quotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Edit distance, for naming the known key nearest a mistyped one.
std::size_t distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

template <typename Names>
[[noreturn]] void unknown(std::string_view what, std::string_view name, const Names& known,
                          const toml::source_region& where) {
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

// The first byte that is not UTF-8 (strictly: no overlong forms, no
// surrogates, nothing above U+10FFFF), with its line and column.
std::optional<PolicyFileError> not_utf8(std::string_view bytes) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
        const unsigned char lead = byte(i);
        std::size_t length = 1;
        std::uint32_t low = 0;
        std::uint32_t code = lead;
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
        bool good = length != 0 && i + length <= bytes.size();
        for (std::size_t k = 1; good && k < length; ++k) {
            good = (byte(i + k) & 0xC0) == 0x80;
            code = (code << 6) | (byte(i + k) & 0x3F);
        }
        if (good && length > 1)
            good = code >= low && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (!good)
            return PolicyFileError{"the file is not UTF-8 text", line, column};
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

const std::string& string_value(const toml::node& node, const std::string& key) {
    if (const toml::value<std::string>* text = node.as_string())
        return text->get();
    fail(key + ": the value must be a text in quotation marks", node.source());
}

// Blanks and control characters at the ends mean nothing to the boxes.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
        text.remove_suffix(1);
    return text;
}

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A decimal text rewritten from one settings' form into another's, as a
// student there would type the same value: the decimal point changes, and
// where that would not read back to the same bits (a separator the other
// settings refuse), the shortest text of the value is written instead.
std::string decimal_text_in(std::string_view text, const NumberSettings& from,
                            const NumberSettings& to) {
    const double value = decimal_from_text(text, from);
    std::string rewritten(trimmed(text));
    std::replace(rewritten.begin(), rewritten.end(), from.decimal_separator, to.decimal_separator);
    try {
        if (same_bits(decimal_from_text(rewritten, to), value))
            return rewritten;
    } catch (const ConversionError&) {
    }
    rewritten = shortest_text(value);
    std::replace(rewritten.begin(), rewritten.end(), '.', to.decimal_separator);
    return rewritten;
}

// A file's decimal text in the locale's form; a text the boxes refuse is
// the error, at the value, naming the key.
std::string file_decimal(const toml::node& node, const std::string& key,
                         const NumberSettings& settings) {
    const std::string& text = string_value(node, key);
    try {
        return decimal_text_in(text, file_settings, settings);
    } catch (const ConversionError& error) {
        fail(key + ": " + error.message(), node.source());
    }
}

// A rate of death or withdrawal: a decimal text that is a probability.
std::string file_probability(const toml::node& node, const std::string& key,
                             const NumberSettings& settings) {
    std::string text = file_decimal(node, key, settings);
    const std::string& typed = string_value(node, key);
    if (!is_probability(decimal_from_text(typed, file_settings)))
        fail(key + ": " + not_a_probability(typed), node.source());
    return text;
}

using FileText = std::string (*)(const toml::node&, const std::string&, const NumberSettings&);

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

void read_assumptions(const toml::table& table, AssumptionTexts& boxes,
                      const NumberSettings& settings) {
    for (const auto& [key, node] : table) {
        // Emscripten's clang lets no lambda capture a structured binding, so
        // the key's name is taken out first.
        const std::string_view key_name = key.str();
        const auto info =
            std::find_if(assumption_infos.begin(), assumption_infos.end(),
                         [&](const AssumptionInfo& row) { return row.option_name == key_name; });
        if (info == assumption_infos.end()) {
            std::vector<std::string_view> names;
            for (const AssumptionInfo& row : assumption_infos)
                names.push_back(row.option_name);
            unknown("key in [assumptions]", key.str(), names, key.source());
        }
        const std::string name = "[assumptions] " + std::string(key.str());
        std::string& box = boxes[static_cast<std::size_t>(info->box)];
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
    for (const auto& [key, node] : table) {
        const std::string_view name = key.str();
        const std::string where = "[basis] " + std::string(name);
        if (name == "allocations") {
            basis.allocations = file_list(node, where, settings);
        } else if (name == "expenses") {
            basis.expenses = file_list(node, where, settings);
        } else if (name == "withdrawals") {
            basis.withdrawals = file_list(node, where, settings, file_probability);
        } else if (name == "surrender-penalty") {
            basis.surrender_penalty = file_decimal(node, where, settings);
        } else if (name == "surrender-charge") {
            basis.surrender_charge = file_decimal(node, where, settings);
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
    if (!basis.surrender_penalty.empty() && !basis.surrender_charge.empty())
        fail("[basis]: surrender-penalty and surrender-charge cannot both be given",
             table.source());
}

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
                for (const AgeRateText& row : mortality_columns(text)) {
                    const std::string at = where + ", age " + row.age + ": ";
                    try {
                        basis.ages.push_back(
                            {row.age, decimal_text_in(row.q, file_settings, settings)});
                    } catch (const ConversionError& error) {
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
    if (all_ages && standard)
        fail("[mortality]: all-ages and standard cannot both be given", table.source());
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
        std::vector<std::size_t> order(basis.ages.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const toml::source_position& first = age_sources[a].begin;
            const toml::source_position& second = age_sources[b].begin;
            return first.line != second.line ? first.line < second.line
                                             : first.column < second.column;
        });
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

// One entry of an exercise's `ask`: "buy-units" or "buy-units.bid-value".
AskedFigures asked_figures(std::string_view entry, const toml::source_region& where) {
    const std::size_t dot = entry.find('.');
    const std::string_view step_name = entry.substr(0, dot);
    const auto step = std::find_if(all_steps.begin(), all_steps.end(),
                                   [&](Step s) { return step_key(s) == step_name; });
    if (step == all_steps.end()) {
        std::vector<std::string_view> names;
        for (const Step s : all_steps)
            names.push_back(step_key(s));
        unknown("step in [exercise] ask", step_name, names, where);
    }
    AskedFigures asked{*step, std::nullopt};
    if (dot == std::string_view::npos)
        return asked;
    const std::string_view figure_name = entry.substr(dot + 1);
    std::vector<std::string_view> names;
    for (const Amount figure : figures_asked(*step)) {
        names.push_back(figure_key(figure));
        if (figure_key(figure) == figure_name)
            asked.figure = figure;
    }
    if (!asked.figure)
        unknown("figure of " + std::string(step_name) + " in [exercise] ask", figure_name, names,
                where);
    return asked;
}

Exercise read_exercise(const toml::table& table) {
    Exercise exercise;
    for (const auto& [key, node] : table) {
        const std::string_view name = key.str();
        const std::string where = "[exercise] " + std::string(name);
        if (name == "title" || name == "instructions") {
            const std::optional<std::string> text = node.value<std::string>();
            if (!node.is_string() || !text)
                fail(where + " must be a text in quotation marks", node.source());
            (name == "title" ? exercise.title : exercise.instructions) = *text;
        } else if (name == "ask") {
            const toml::array* array = node.as_array();
            if (!array)
                fail(where + " must be a list of steps or figures in quotation marks",
                     node.source());
            if (array->empty())
                fail(where + " is an empty list, which asks nothing: leave it out to ask every "
                             "figure",
                     node.source());
            for (const toml::node& item : *array) {
                if (!item.is_string())
                    fail(where + " must be a list of steps or figures in quotation marks",
                         item.source());
                exercise.asked.push_back(asked_figures(*item.value<std::string>(), item.source()));
            }
        } else if (name == "years") {
            const std::optional<std::int64_t> years =
                node.is_integer() ? node.value<std::int64_t>() : std::nullopt;
            if (!years || *years < 1 || *years > 1000)
                fail(where + " must be a whole number of years from 1 to 1000", node.source());
            exercise.years = static_cast<int>(*years);
        } else if (name == "show-me" || name == "mistakes") {
            if (!node.is_boolean())
                fail(where + " must be true or false", node.source());
            (name == "show-me" ? exercise.show_me : exercise.mistakes) = *node.value<bool>();
        } else {
            unknown("key in [exercise]", name, exercise_keys, key.source());
        }
    }
    return exercise;
}

PolicyTexts read_document(std::string_view bytes, const NumberSettings& settings,
                          std::optional<Exercise>* exercise = nullptr) {
    toml::table document;
    try {
        document = toml::parse(bytes);
    } catch (const toml::parse_error& error) {
        fail("not a policy file: " + std::string(error.description()), error.source());
    }
    PolicyTexts texts{default_assumption_texts(settings.decimal_separator), {}};
    for (const auto& [key, node] : document) {
        const std::string_view name = key.str();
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
        else if (Exercise read = read_exercise(*table); exercise)
            *exercise = std::move(read);
    }
    return texts;
}

// ---- Writing ----------------------------------------------------------

// A TOML basic string: quotation marks, backslashes and control characters
// escaped; everything else as it stands (the texts are UTF-8).
std::string toml_string(std::string_view text) {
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

// A locale's decimal text in the file's form, or its refusal naming `name`.
std::string written_decimal(std::string_view text, const NumberSettings& settings,
                            const std::string& name) {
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
        out += toml_string(
            written_decimal(texts[i], settings, name + ", year " + std::to_string(i + 1)));
    }
    return out + "]";
}

std::string write_document(const PolicyTexts& texts, const NumberSettings& settings) {
    std::string out = "# A unitfund policy. Numbers are texts with \".\" as the decimal point.\n"
                      "[assumptions]\n";
    for (const AssumptionInfo& info : assumption_infos) {
        const std::string& text = texts.boxes[static_cast<std::size_t>(info.box)];
        std::string written;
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
        read_basis(basis, settings);
    } catch (const BasisError& error) {
        throw FileFault{{error.message(), std::nullopt, std::nullopt}};
    }
    std::string table;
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
    if (basis.death_benefit != DeathBenefitForm::Greater)
        table += "death-benefit = " + toml_string(sum_plus_fund_text) + "\n";
    if (!table.empty())
        out += "\n[basis]\n" + table;

    std::string mortality;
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
    case MortalityChoice::AgesOnly:
        break;
    }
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

} // namespace

std::string PolicyFileError::text() const {
    if (line && column)
        return "line " + std::to_string(*line) + ", column " + std::to_string(*column) + ": " +
               message;
    if (line)
        return "line " + std::to_string(*line) + ": " + message;
    return message;
}

std::variant<ExerciseFile, PolicyFileError> read_exercise_file(std::string_view file_bytes,
                                                               const NumberSettings& settings) {
    if (file_bytes.size() > policy_file_max_bytes)
        return PolicyFileError{"the file is larger than 1 MB, too large for a policy file",
                               std::nullopt, std::nullopt};
    if (std::optional<PolicyFileError> bad = not_utf8(file_bytes))
        return *bad;
    if (const std::optional<TextPlace> other = beyond_ascii_outside_texts(file_bytes))
        return PolicyFileError{"a character beyond ASCII outside quotation marks; a policy file "
                               "has them only in its texts and comments",
                               other->line, other->column};
    if (const std::optional<TextPlace> deep = nested_too_deep(file_bytes, policy_file_max_depth))
        return PolicyFileError{"nested deeper than a policy file goes (a table, its key and a "
                               "list's item)",
                               deep->line, deep->column};
    try {
        ExerciseFile file;
        file.policy = read_document(file_bytes, settings, &file.exercise);
        return file;
    } catch (const FileFault& fault) {
        return fault.error;
    }
}

PolicyFileRead read_policy_file(std::string_view file_bytes, const NumberSettings& settings) {
    std::variant<ExerciseFile, PolicyFileError> read = read_exercise_file(file_bytes, settings);
    if (PolicyFileError* error = std::get_if<PolicyFileError>(&read))
        return std::move(*error);
    return std::move(std::get<ExerciseFile>(read).policy);
}

namespace {

// What a path names when it is no regular file: "a named pipe", or none.
// Opening a named pipe waits for a writer, and a device may never end, so
// such a file is refused before it is opened.
std::optional<std::string_view> not_a_regular_file(const std::filesystem::path& file) {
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

// The file's bytes, up to one beyond the limit, or why it cannot be read.
std::variant<std::string, PolicyFileError> file_bytes(const std::string& path) {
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
    if (!in)
        return cannot(std::strerror(errno));
    // One byte beyond the limit is enough to refuse the file.
    std::string bytes(policy_file_max_bytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        return cannot("read error");
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

} // namespace

std::variant<ExerciseFile, PolicyFileError> open_exercise_file(const std::string& path,
                                                               const NumberSettings& settings) {
    std::variant<std::string, PolicyFileError> bytes = file_bytes(path);
    if (PolicyFileError* error = std::get_if<PolicyFileError>(&bytes))
        return std::move(*error);
    return read_exercise_file(std::get<std::string>(bytes), settings);
}

PolicyFileRead open_policy_file(const std::string& path, const NumberSettings& settings) {
    std::variant<std::string, PolicyFileError> bytes = file_bytes(path);
    if (PolicyFileError* error = std::get_if<PolicyFileError>(&bytes))
        return std::move(*error);
    return read_policy_file(std::get<std::string>(bytes), settings);
}

std::variant<std::string, PolicyFileError> write_exercise_file(const PolicyTexts& texts,
                                                               const Exercise& exercise,
                                                               const NumberSettings& settings) {
    std::string out;
    try {
        out = write_document(texts, settings);
    } catch (const FileFault& fault) {
        return fault.error;
    }
    out += "\n[exercise]\n";
    out += "title = " + toml_string(exercise.title) + "\n";
    out += "instructions = " + toml_string(exercise.instructions) + "\n";
    if (!exercise.asked.empty()) {
        out += "ask = [";
        for (std::size_t i = 0; i < exercise.asked.size(); ++i) {
            const AskedFigures& asked = exercise.asked[i];
            std::string entry(step_key(asked.step));
            if (asked.figure)
                entry += "." + std::string(figure_key(*asked.figure));
            out += (i == 0 ? "" : ", ") + toml_string(entry);
        }
        out += "]\n";
    }
    if (exercise.years)
        out += "years = " + std::to_string(*exercise.years) + "\n";
    out += std::string("show-me = ") + (exercise.show_me ? "true" : "false") + "\n";
    out += std::string("mistakes = ") + (exercise.mistakes ? "true" : "false") + "\n";
    return out;
}

std::variant<std::string, PolicyFileError> write_policy_file(const PolicyTexts& texts,
                                                             const NumberSettings& settings) {
    try {
        return write_document(texts, settings);
    } catch (const FileFault& fault) {
        return fault.error;
    }
}

} // namespace unitfund
