/*
 * Reads and writes the [exercise] table of a policy file. read_exercise_file lets policy_document
 * refuse the bytes first, then reads the document. It hands the [exercise] table, when there is
 * one, to read_exercise, which checks each key and turns each `ask` entry into a step and an
 * optional figure through asked_figures. A FileFault raised while reading is caught and returned
 * as a PolicyFileError value. write_exercise_file writes the policy's text and then appends the
 * table under the same keys read_exercise accepts.
 */
#include "texts/exercise_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "texts/policy_document.h"

namespace unitfund {

namespace {

using policy_document::fail;
using policy_document::FileFault;
using policy_document::toml_string;
using policy_document::unknown;

struct StepKey {
    Step step;
    std::string_view key;
};
// The table is indexed by step_index in step_key, so its rows must follow Step's order; the
// static_assert below stops a build whose rows drift from it.
constexpr std::array<StepKey, step_count> step_keys = {{
    {Step::PayPremium, "pay-premium"},
    {Step::AllocateUnits, "allocate-units"},
    {Step::BuyUnits, "buy-units"},
    {Step::Invest, "invest"},
    {Step::PayExpenses, "pay-expenses"},
    {Step::RollOneYear, "roll-one-year"},
    {Step::PayAmc, "pay-amc"},
    {Step::DeathBenefit, "death-benefit"},
}};
static_assert(rows_follow_steps(step_keys), "one key per step, in the order of Step");

// Used only to offer the nearest known key when an unknown key is refused, so it must list the
// same keys the branches of read_exercise accept.
constexpr std::array<std::string_view, 6> exercise_keys = {"title", "instructions", "ask",
                                                           "years", "show-me",      "mistakes"};

// One entry of an exercise's `ask`: "buy-units" or "buy-units.bid-value".
AskedFigures asked_figures(std::string_view entry, const toml::source_region& where) {
    // With no dot, find gives npos and substr(0, npos) keeps the whole entry, so the entry names
    // the step alone. "buy-units.bid-value" splits at index 9 into "buy-units" and "bid-value".
    const std::size_t dot = entry.find('.');
    const std::string_view step_name = entry.substr(0, dot);
    const auto step = std::find_if(all_steps.begin(), all_steps.end(),
                                   [&](Step s) { return step_key(s) == step_name; });
    // The code below dereferences step, so it relies on unknown not returning. The names passed to
    // unknown are every step's key, for suggesting the nearest one.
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
    // Only figures this step asks are accepted. A figure key belonging to another step is refused
    // as unknown here. The loop also collects the allowed keys for that error.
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
    // Keys are handled in the table's order. A key that is absent leaves Exercise's default:
    // show-me and mistakes stay true, years stays none, and asked stays empty, which asks every
    // figure.
    for (const auto& [key, node] : table) {
        const std::string_view name = key.str();
        const std::string where = "[exercise] " + std::string(name);
        if (name == "title" || name == "instructions") {
            const std::optional<std::string> text = node.value<std::string>();
            // Both checks must pass before text is dereferenced; fail is relied on not to return.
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
                // The value is dereferenced only after is_string has passed for this item. Entries
                // keep their file order, and duplicates are kept.
                exercise.asked.push_back(asked_figures(*item.value<std::string>(), item.source()));
            }
        } else if (name == "years") {
            // Only a TOML integer is taken; a float such as 2.0 gives nullopt and is refused. The
            // range check runs on the 64-bit value before the cast, so no out-of-range number
            // reaches int.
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
            // Any key not matched above ends reading, so a misspelt key cannot be silently
            // ignored.
            unknown("key in [exercise]", name, exercise_keys, key.source());
        }
    }
    return exercise;
}

} // namespace

std::string_view step_key(Step step) {
    // step_index maps the enum to its row; this relies on the row order checked by the
    // static_assert.
    return step_keys[step_index(step)].key;
}

bool Exercise::asks(Step step, Amount figure) const {
    // An empty list is the file's absent `ask`, meaning every figure of every step.
    if (asked.empty())
        return true;
    return std::any_of(asked.begin(), asked.end(), [&](const AskedFigures& a) {
        // An entry without a figure matches every figure of its step. For example, {BuyUnits,
        // none} asks BuyUnits' bid value as well as its spread.
        return a.step == step && (!a.figure || *a.figure == figure);
    });
}

std::variant<ExerciseFile, PolicyFileError> read_exercise_file(std::string_view file_bytes,
                                                               const NumberSettings& settings) {
    // Refusal happens before any parsing, and its error is returned as it stands.
    if (std::optional<PolicyFileError> bad = policy_document::refused(file_bytes))
        return std::move(*bad);
    try {
        ExerciseFile file;
        // The callback fills file.exercise only when the document has an [exercise] table, so a
        // plain policy file leaves it none.
        file.policy =
            policy_document::read_document(file_bytes, settings, [&](const toml::table& table) {
                file.exercise = read_exercise(table);
            });
        return file;
    } catch (const FileFault& fault) {
        // Every refusal met while reading, whether from the policy part or the [exercise] table,
        // arrives here as the same error type.
        return fault.error;
    }
}

std::variant<ExerciseFile, PolicyFileError> open_exercise_file(const std::string& path,
                                                               const NumberSettings& settings) {
    std::variant<std::string, PolicyFileError> bytes = policy_document::file_bytes(path);
    // A failure to read the file is passed on unchanged, and nothing is parsed.
    if (PolicyFileError* error = std::get_if<PolicyFileError>(&bytes))
        return std::move(*error);
    return read_exercise_file(std::get<std::string>(bytes), settings);
}

std::variant<std::string, PolicyFileError> write_exercise_file(const PolicyTexts& texts,
                                                               const Exercise& exercise,
                                                               const NumberSettings& settings) {
    std::string out;
    try {
        // Only the policy part is guarded; its error is returned, and no [exercise] text is
        // written after it.
        out = policy_document::write_document(texts, settings);
    } catch (const FileFault& fault) {
        return fault.error;
    }
    // The leading newline starts the header on its own line after the policy's text.
    out += "\n[exercise]\n";
    out += "title = " + toml_string(exercise.title) + "\n";
    out += "instructions = " + toml_string(exercise.instructions) + "\n";
    // An empty list is written as no `ask` key at all, since reading refuses an empty list.
    if (!exercise.asked.empty()) {
        out += "ask = [";
        for (std::size_t i = 0; i < exercise.asked.size(); ++i) {
            const AskedFigures& asked = exercise.asked[i];
            std::string entry(step_key(asked.step));
            if (asked.figure)
                entry += "." + std::string(figure_key(*asked.figure));
            // {BuyUnits, BidValue} is written as "buy-units.bid-value", and later entries are
            // joined with ", ". The result is, for example, ask = ["buy-units",
            // "roll-one-year.unit-fund"].
            out += (i == 0 ? "" : ", ") + toml_string(entry);
        }
        out += "]\n";
    }
    // Years is written only when set, so an exercise over the policy's term has no key. Show-me
    // and mistakes are written every time, even at their defaults.
    if (exercise.years)
        out += "years = " + std::to_string(*exercise.years) + "\n";
    out += std::string("show-me = ") + (exercise.show_me ? "true" : "false") + "\n";
    out += std::string("mistakes = ") + (exercise.mistakes ? "true" : "false") + "\n";
    return out;
}

} // namespace unitfund
