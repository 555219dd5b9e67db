#pragma once

// Policy and exercise files built to crash, hang or mislead a reader, with
// what every reader must say of each: the same table goes through the file
// reader, the window's Open, a link and the table tool, so that a reader
// that skips a check fails here. fuzz/corpus/policy seeds the fuzzer with
// the same files.

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace unitfund::testing_support {

struct HostileFile {
    const char* name;
    std::string bytes;
    std::string text; // PolicyFileError::text()
};
inline void PrintTo(const HostileFile& file, std::ostream* os) {
    *os << file.name;
}

// `count` copies of `part`, joined by `between`.
inline std::string repeated(const std::string& part, std::size_t count,
                            const std::string& between = "") {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += (i == 0 ? "" : between) + part;
    return text;
}

inline std::vector<HostileFile> hostile_files() {
    const std::string too_deep =
        "nested deeper than a policy file goes (a table, its key and a list's item)";
    const std::string not_a_probability = " is not a probability from 0 to 1";
    // 20,000 levels: enough to overflow the stack of a reader that recurses.
    constexpr std::size_t levels = 20000;
    return {
        {"DeepDottedKey", repeated("a", levels, ".") + " = 1\n", "line 1, column 7: " + too_deep},
        {"DeepHeader", "[" + repeated("a", levels, ".") + "]\n", "line 1, column 8: " + too_deep},
        {"DeepKeyUnderAHeader", "[basis]\nexpenses.a.b = \"1\"\n",
         "line 2, column 12: " + too_deep},
        {"DeepLists", "x = " + repeated("[", levels) + repeated("]", levels) + "\n",
         "line 1, column 7: " + too_deep},
        {"ListInAList", "[basis]\nexpenses = [[\"1\"]]\n", "line 2, column 13: " + too_deep},
        {"DeepInlineTables", "x = " + repeated("{a = ", levels) + "1" + repeated("}", levels),
         "line 1, column 15: " + too_deep},
        // toml++ takes U+0283 outside a text for a point it holds unreachable.
        {"CharacterBeyondAsciiInAHeader", "[taro0\xca\x83Lity]\nst60aLi\"\n",
         "line 1, column 7: a character beyond ASCII outside quotation marks; a policy file has "
         "them only in its texts and comments"},
        {"DeathRateAboveOne", "[mortality]\nall-ages = \"2\"\n",
         "line 2, column 12: [mortality] all-ages: \"2\"" + not_a_probability},
        {"DeathRateAtAnAgeAboveOne", "[mortality]\n60 = \"1.5\"\n",
         "line 2, column 6: [mortality] 60: \"1.5\"" + not_a_probability},
        {"DeathRateInATableBelowZero", "[mortality]\ntable = \"age,q\\n60,-0.1\"\n",
         "line 2, column 9: [mortality] table, age 60: \"-0.1\"" + not_a_probability},
        {"WithdrawalRateAboveOne", "[basis]\nwithdrawals = [\"2\", \"0.5\"]\n",
         "line 2, column 16: [basis] withdrawals, item 1: \"2\"" + not_a_probability},
        {"WithdrawalRateBelowZero", "[basis]\nwithdrawals = [\"0.1\", \"-3\"]\n",
         "line 2, column 23: [basis] withdrawals, item 2: \"-3\"" + not_a_probability},
        {"AgeGivenTwiceByItsKeys", "[mortality]\n60 = \"0.1\"\n060 = \"0.2\"\n",
         "line 3, column 1: mortality: age 60 is given twice"},
        {"AgeOutOfRangeByItsKey", "[mortality]\nall-ages = \"0.01\"\n101 = \"0.1\"\n",
         "line 3, column 1: mortality: \"101\" is not an age from 0 to 100"},
        {"AskingNothing", "[exercise]\nask = []\n",
         "line 2, column 7: [exercise] ask is an empty list, which asks nothing: leave it out to "
         "ask every figure"},
        {"YearsJustAboveTheLimit", "[exercise]\nyears = 1001\n",
         "line 2, column 9: [exercise] years must be a whole number of years from 1 to 1000"},
        {"YearsFarAboveTheLimit", "[exercise]\nyears = 100000\n",
         "line 2, column 9: [exercise] years must be a whole number of years from 1 to 1000"},
    };
}

} // namespace unitfund::testing_support
