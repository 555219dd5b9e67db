// --policy A --compare B --report FILE: the two policies side by side, each
// row where they differ marked.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "cli/library_run.h"
#include "support/case_names.h"
#include "support/read_file.h"
#include "support/scratch_path.h"

namespace unitfund {
namespace {

namespace fs = std::filesystem;

class TwoPolicyFiles {
public:
    TwoPolicyFiles() {
        folder_ = scratch_path("compare");
        fs::create_directories(folder_);
    }
    ~TwoPolicyFiles() { fs::remove_all(folder_); }

    std::string file(const std::string& name, const std::string& text) const {
        const fs::path path = folder_ / name;
        std::ofstream(path) << text;
        return path.string();
    }
    std::string page_path() const { return (folder_ / "compare.html").string(); }

private:
    fs::path folder_;
};

// The data-name of every row marked as one where the two differ, in order.
std::vector<std::string> marked_rows(const std::string& page) {
    std::vector<std::string> names;
    const std::regex marked("<tr data-name=\"([^\"]*)\" class=\"differs\"><td class=\"mark\"[^>]*>"
                            "≠</td>");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), marked);
         it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

struct CompareCase {
    const char* name;
    const char* second; // the second file; the first is the default policy
    std::vector<std::string> marked;
};

void PrintTo(const CompareCase& c, std::ostream* os) {
    *os << c.name;
}

class Compare : public ::testing::TestWithParam<CompareCase> {};

TEST_P(Compare, MarksExactlyTheRowsThatDiffer) {
    const TwoPolicyFiles files;
    const std::string a = files.file("a.unitfund", "[assumptions]\npremiums = \"1000\"\n");
    const std::string b = files.file("b.unitfund", GetParam().second);
    const Output output = run({"--policy", a, "--compare", b, "--report", files.page_path()});
    ASSERT_EQ(output.status, 0) << output.err;
    EXPECT_EQ(output.out, "");
    const std::string page = testing_support::read_file(files.page_path());
    EXPECT_EQ(marked_rows(page), GetParam().marked);
    // The class and the visible mark go together: neither without the other.
    const auto count = [&page](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = page.find(text); at != std::string::npos;
             at = page.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("\" class=\"differs\"><td"), GetParam().marked.size());
    EXPECT_EQ(count("≠</td>"), GetParam().marked.size());
}

INSTANTIATE_TEST_SUITE_P(
    SideBySide, Compare,
    ::testing::Values(CompareCase{"SamePolicyTwice", "[assumptions]\npremiums = \"1000\"\n", {}},
                      // Every year's funds and premiums paid, and the profit that follows.
                      CompareCase{"ChangedPremium",
                                  "[assumptions]\npremiums = \"2000\"\n",
                                  {"premiums", "year-1", "year-2", "year-3", "year-4", "year-5",
                                   "npv", "epv_premiums", "margin"}},
                      // The five years they share are the same; the sixth is only the second's.
                      CompareCase{"LongerTerm",
                                  "[assumptions]\nterm = \"6\"\n",
                                  {"term", "year-6", "npv", "epv_premiums", "margin"}},
                      // The basis as written differs, though it gives the design's figures.
                      CompareCase{
                          "SameRatesWrittenOut", "[mortality]\nall-ages = \"0.01\"\n", {"basis"}}),
    testing_support::by_case_name);

// Each side is walked on its own file's basis, the first as the second: a
// file that gives every basis item, compared with itself, differs nowhere.
TEST(Compare, APolicyWithEveryBasisItemIsTheSameAsItself) {
    const TwoPolicyFiles files;
    const std::string a = files.file("a.unitfund", R"([assumptions]
term = "4"
age = "59"
[basis]
allocations = ["0.75", "1.05"]
expenses = ["150", "75", "25"]
withdrawals = ["0.1", "0.05"]
surrender-charge = "0.02"
death-benefit = "sum-plus-fund"
[mortality]
all-ages = "0.02"
60 = "0.03"
)");
    const Output output = run({"--policy", a, "--compare", a, "--report", files.page_path()});
    ASSERT_EQ(output.status, 0) << output.err;
    const std::string page = testing_support::read_file(files.page_path());
    EXPECT_EQ(marked_rows(page), std::vector<std::string>{});
    // And the basis is that of the file, not the design's: the page of the
    // policy alone holds the same NPV.
    const Output alone = run({"--policy", a, "--report", "-"});
    const std::regex npv("<tr data-name=\"npv\"[^\n]*?<td class=\"[^\"]*\"[^>]*>([^<]*)</td>");
    std::smatch compared;
    ASSERT_TRUE(std::regex_search(page, compared, npv)) << page;
    EXPECT_NE(alone.out.find(compared[1].str()), std::string::npos) << compared[1];
}

// A fault in either file is said with that file's name, and no page is written.
TEST(CompareErrors, NameTheFileAtFault) {
    const TwoPolicyFiles files;
    const std::string good = files.file("good.unitfund", "");
    const std::string bad = files.file("bad.unitfund", "[assumptions]\npremium = \"1\"\n");
    for (const auto& [first, second] : {std::pair{good, bad}, std::pair{bad, good}}) {
        const Output output =
            run({"--policy", first, "--compare", second, "--report", files.page_path()});
        EXPECT_EQ(output.status, 1);
        EXPECT_TRUE(output.err.starts_with("unitfund-table: " + bad + ": ")) << output.err;
        EXPECT_FALSE(fs::exists(files.page_path()));
    }
    // A walk that stops is shown on the page and said after its file's name.
    const std::string stops = files.file("stops.unitfund", "[assumptions]\npremiums = \"1e308\"\n"
                                                           "allocation1 = \"1e308\"\n");
    const Output output =
        run({"--policy", good, "--compare", stops, "--report", files.page_path()});
    EXPECT_EQ(output.status, 1);
    EXPECT_TRUE(output.err.starts_with("unitfund-table: " + stops + ": ")) << output.err;
    EXPECT_NE(testing_support::read_file(files.page_path()).find("the walk stopped"),
              std::string::npos);
}

TEST(CompareErrors, NeedsAPolicyAndAReport) {
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{"--compare", "b.unitfund", "--report", "-"},
          std::vector<std::string_view>{"--policy", "a.unitfund", "--compare", "b.unitfund"},
          std::vector<std::string_view>{"--policy", "a.unitfund", "--compare="}}) {
        const Output output = run(args);
        EXPECT_EQ(output.status, 2);
        EXPECT_NE(output.err.find("--compare"), std::string::npos) << output.err;
    }
}

} // namespace
} // namespace unitfund
