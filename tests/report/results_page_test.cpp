#include "report/results_page.h"

#include <gtest/gtest.h>

#include <string>

#include "report/html_text.h"
#include "support/case_names.h"
#include "support/hostile_texts.h"

namespace unitfund {
namespace {

using testing_support::HostileText;

// The exercise's title is a file's text: in the tab's title and the heading
// it is escaped and isolated, so that no markup opens and no direction mark
// turns the page's own words around.
class ResultsPageTitle : public ::testing::TestWithParam<HostileText> {};

TEST_P(ResultsPageTitle, IsEscapedAndIsolated) {
    ResultsContent content;
    content.title = GetParam().text;
    content.score = "1 of 1 right";
    const std::string page = results_page(content);
    const std::string title = html_escaped(GetParam().text);
    EXPECT_NE(page.find("<title>\u2068" + title + "\u2069 – results</title>"), std::string::npos)
        << page;
    EXPECT_NE(page.find("<h1><bdi>" + title + "</bdi></h1>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<h1 style"), std::string::npos);
    EXPECT_EQ(page.find("<img"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Texts, ResultsPageTitle,
                         ::testing::ValuesIn(testing_support::hostile_texts()),
                         testing_support::by_case_name);

} // namespace
} // namespace unitfund
