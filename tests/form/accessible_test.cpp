// What assistive technology is told of the window's controls, for the views
// that name their controls themselves.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "form/accessible.h"
#include "support/case_names.h"

namespace unitfund {
namespace {

struct NameCase {
    std::string_view control, text, name;
};
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.control << "_" << testing_support::quoted(c.text);
}

class AccessibleName : public ::testing::TestWithParam<NameCase> {};

TEST_P(AccessibleName, IsTheFiguresMeaningTheBoxsCaptionOrTheText) {
    EXPECT_EQ(accessible_name(GetParam().control, GetParam().text), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, AccessibleName,
    ::testing::Values(
        // A figure: its meaning, then what it shows; its meaning alone when blank.
        NameCase{"unitlabel", "£503", "Unit fund, £503"}, NameCase{"Label25", "", "Premiums paid"},
        // A box: its caption, whatever it holds, the caption's spaces kept.
        NameCase{"Edit2", "0.5", "Allocation  (Yr 1)"}, NameCase{"Edit12", "", "Yr 2"},
        NameCase{"Edit13", "40", "age"},
        // Anything else: the text it shows.
        NameCase{"Resetbtn", "Reset", "Reset"}, NameCase{"Label12", "Unit Fund", "Unit Fund"}));

// Practice's answer box: its figure's meaning; no figure, no name.
TEST(AnswerBoxName, IsTheFiguresMeaningAsAnAnswer) {
    EXPECT_EQ(answer_box_name("bidlabel"), "Bid value, your answer");
    EXPECT_EQ(answer_box_name("Label27"), "Year, your answer");
    EXPECT_EQ(answer_box_name("Edit1"), std::nullopt);
}

} // namespace
} // namespace unitfund
