// A policy or exercise file of arbitrary bytes, as a teacher's post or a
// link would bring it. The reader must answer every input without a crash,
// a stack overflow or a leak (the sanitizers watch), and what it accepts
// must hold:
// - every rate of death or withdrawal in the basis is a probability, and an
//   exercise's years lie in 1 to 1000;
// - written back and read again, the file gives the same boxes, the same
//   basis to the bit (the ages in any order) and the same exercise.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz/property.h"
#include "model/basis.h"
#include "texts/exercise_file.h"
#include "texts/policy_file.h"

namespace {

using namespace unitfund;
using fuzzing::require;

Basis sorted(Basis basis) {
    std::sort(basis.mortality.ages.begin(), basis.mortality.ages.end(),
              [](const AgeRate& a, const AgeRate& b) { return a.age < b.age; });
    return basis;
}

bool every_rate_is_a_probability(const Basis& basis) {
    const MortalityRates rates = mortality_rates(basis.mortality);
    return std::all_of(basis.withdrawals.begin(), basis.withdrawals.end(), is_probability) &&
           std::all_of(rates.q.begin(), rates.q.end(),
                       [](const std::optional<double>& q) { return !q || is_probability(*q); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const NumberSettings settings{};
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto read = read_exercise_file(bytes, settings);
    const ExerciseFile* file = std::get_if<ExerciseFile>(&read);
    if (file == nullptr)
        return 0;

    Basis basis;
    try {
        basis = read_basis(file->policy.basis, settings);
    } catch (const BasisError&) {
        require(false, "a basis the file reader accepts reads");
    }
    require(every_rate_is_a_probability(basis), "every rate of an accepted file is a probability");
    if (file->exercise && file->exercise->years)
        require(*file->exercise->years >= 1 && *file->exercise->years <= 1000,
                "an exercise's years lie in 1 to 1000");

    const Exercise exercise = file->exercise.value_or(Exercise{});
    const auto written = write_exercise_file(file->policy, exercise, settings);
    require(std::holds_alternative<std::string>(written), "an accepted file is written back");
    const auto again = read_exercise_file(std::get<std::string>(written), settings);
    require(std::holds_alternative<ExerciseFile>(again), "a written file reads");
    const ExerciseFile& back = std::get<ExerciseFile>(again);
    require(back.policy.boxes == file->policy.boxes, "written and read, the boxes are the same");
    require(sorted(read_basis(back.policy.basis, settings)) == sorted(basis),
            "written and read, the basis is the same");
    require(back.exercise == exercise, "written and read, the exercise is the same");
    return 0;
}
