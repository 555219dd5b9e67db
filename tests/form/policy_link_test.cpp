// A policy carried by a link, through the presenter.
#include <gtest/gtest.h>

#include <string>

#include "form/presenter.h"
#include "form/recording_view.h"
#include "texts/policy_link.h"

namespace unitfund {
namespace {

using testing_support::Started;

// The link is copied from a window with a typed term, an added basis year and an expense of 150,
// so both the boxes and the basis must come through. The base already carries a #policy= fragment;
// the copied link keeps its path and query and puts a fresh policy fragment after them.
TEST(PolicyLink, CopiedThenOpenedGivesTheSameBoxesAndBasis) {
    Started from;
    from.type(AssumptionBox::Term, "4");
    from.presenter.add_year();
    from.presenter.edit_year(0, YearColumn::Expense, "150");
    from.presenter.copy_policy_link("file:///x/unitfund.html?lang=en-GB#policy=old");
    ASSERT_EQ(from.view.clipboard.size(), 1u);
    const std::string& link = from.view.clipboard.back();
    ASSERT_TRUE(link.starts_with("file:///x/unitfund.html?lang=en-GB#policy=")) << link;
    // Everything from '#' on decodes back to exactly the text the presenter would save as a file.
    EXPECT_EQ(policy_link_bytes(link.substr(link.find('#'))), from.presenter.policy_text());

    Started to;
    // Only the fragment is handed to the second window, which must open it without any dialog.
    to.presenter.open_policy_link(link.substr(link.find('#')));
    EXPECT_TRUE(to.view.dialogs.empty());
    EXPECT_EQ(to.view.boxes, from.view.boxes);
    EXPECT_EQ(to.presenter.basis_form(), from.presenter.basis_form());
}

TEST(PolicyLink, ABadOneIsReportedAndChangesNothingAndNoneDoesNothing) {
    Started started;
    const auto boxes = started.view.boxes;
    // A fragment that is not a policy link is passed over silently, with no dialog.
    started.presenter.open_policy_link("#section-2");
    EXPECT_TRUE(started.view.dialogs.empty());
    // Two kinds of bad link: a payload that is not base64url text, and one that decodes but whose
    // term value is not quoted. Each message names the policy "link", as a file would be named.
    for (const auto& [fragment, text] :
         {std::pair{std::string("#policy=W2Fz*"),
                    std::string("Cannot open the policy \"link\": the link is cut short or "
                                "altered: its policy is not base64url text")},
          std::pair{policy_link_fragment("[assumptions]\nterm = 4\n"),
                    std::string("Cannot open the policy \"link\": line 2, column 8: "
                                "[assumptions] term: the value must be a text in quotation "
                                "marks")}}) {
        started.presenter.open_policy_link(fragment);
        ASSERT_FALSE(started.view.dialogs.empty());
        // starts_with is used because the dialog's text goes on after this sentence and its CR LF.
        EXPECT_TRUE(started.view.dialogs.back().text.starts_with(text + ".\r\n"))
            << started.view.dialogs.back().text;
    }
    // Neither the ignored fragment nor the refused ones changed any box.
    EXPECT_EQ(started.view.boxes, boxes);
}

TEST(PolicyLink, ATextThatWouldNotReadIsReportedAndNothingIsCopied) {
    Started started;
    started.type(AssumptionBox::Premiums, "abc");
    // Copying reads the boxes first; "abc" in Premiums fails there, so one dialog is shown and the
    // clipboard stays empty.
    started.presenter.copy_policy_link("file:///x/unitfund.html");
    EXPECT_TRUE(started.view.clipboard.empty());
    ASSERT_EQ(started.view.dialogs.size(), 1u);
}

} // namespace
} // namespace unitfund
