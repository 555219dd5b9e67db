// The report as a real browser shows it: Chromium, headless, loaded each
// report once (render_report.sh, the fixture these tests require) and left
// its DOM, a screenshot and prints; these tests read them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "report/profit_table.h"
#include "report/svg_chart.h"
#include "support/png_image.h"
#include "support/text_parts.h"
#include "support/uk_settings.h"
#include "texts/amount_text.h"
#include "texts/utf8.h"

namespace unitfund {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string output(const std::string& name) {
    std::ifstream in(std::string(BROWSER_OUTPUT) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name << " is missing: did render_report.sh run?";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using testing_support::split;

// The text that markup as the browser serialises it stands for: the
// references it writes (&amp; &lt; &gt; &quot; &nbsp;) and numeric ones.
std::string unescaped(std::string_view markup) {
    static const std::map<std::string, std::string, std::less<>> named = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\u00a0"}};
    std::string text;
    for (std::size_t i = 0; i < markup.size(); ++i) {
        const std::size_t end = markup.find(';', i);
        if (markup[i] != '&' || end == std::string_view::npos) {
            text += markup[i];
            continue;
        }
        const std::string_view name = markup.substr(i + 1, end - i - 1);
        if (const auto found = named.find(name); found != named.end()) {
            text += found->second;
        } else if (name.starts_with('#')) {
            const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            const unsigned long code =
                std::stoul(std::string(name.substr(hex ? 2 : 1)), nullptr, hex ? 16 : 10);
            EXPECT_LT(code, 0x80u) << "only ASCII references are expected: " << name;
            text += static_cast<char>(code);
        } else {
            ADD_FAILURE() << "unknown reference &" << name << ";";
        }
        i = end;
    }
    return text;
}

// An element's attribute value, unescaped; nothing when it has none.
std::optional<std::string> attribute(std::string_view start_tag, std::string_view name) {
    std::string key = " ";
    key.append(name).append("=\"");
    const std::size_t at = start_tag.find(key);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::size_t from = at + key.size();
    return unescaped(start_tag.substr(from, start_tag.find('"', from) - from));
}

struct Cell {
    std::string start_tag; // "<td class=... title=...>"
    std::string text;      // unescaped
};

// Markup without its tags: the text a cell shows, isolated or not.
std::string without_tags(std::string_view markup) {
    std::string text;
    for (std::size_t i = 0; i < markup.size(); ++i) {
        if (markup[i] == '<')
            i = markup.find('>', i);
        else
            text += markup[i];
    }
    return text;
}

// The cells of each row of a table body's markup: rows hold only cells, and
// cells only text, perhaps isolated (<bdi>).
std::vector<std::vector<Cell>> body_rows(const std::string& markup, std::string_view table_tag) {
    const std::size_t table = markup.find(table_tag);
    EXPECT_NE(table, std::string::npos) << table_tag;
    if (table == std::string::npos)
        return {};
    const std::size_t body = markup.find("<tbody>", table);
    const std::size_t body_end = markup.find("</tbody>", body);
    std::vector<std::vector<Cell>> rows;
    for (std::size_t row = markup.find("<tr", body); row < body_end;
         row = markup.find("<tr", row + 1)) {
        const std::size_t row_end = markup.find("</tr>", row);
        std::vector<Cell> cells;
        for (std::size_t cell = markup.find("<td", row); cell < row_end;
             cell = markup.find("<td", cell + 1)) {
            const std::size_t text = markup.find('>', cell) + 1;
            cells.push_back(
                {markup.substr(cell, text - cell),
                 unescaped(without_tags(markup.substr(text, markup.find("</td>", text) - text)))});
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

// The table tool's table: columns at least two blanks apart, a cell's own
// blanks never two in a row.
std::vector<std::vector<std::string>> text_table_rows(const std::string& table) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : split(table, "\n")) {
        if (line.empty())
            continue;
        std::vector<std::string> cells;
        for (std::string cell : split(line, "  ")) {
            cell.erase(0, cell.find_first_not_of(' '));
            if (!cell.empty())
                cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    rows.erase(rows.begin()); // the header
    return rows;
}

// The cells that only the report shows: what the cost of the death benefit
// rests on.
bool report_only(const Cell& cell) {
    return cell.start_tag.find("basis") != std::string::npos;
}

TEST(ChromiumDom, TheWalkHasARowAYearWithTheTablesTexts) {
    const std::string dom = output("default.dom");
    const auto page_rows = body_rows(dom, "<table class=\"walk\">");
    const auto table_rows = text_table_rows(output("default.txt"));
    ASSERT_EQ(table_rows.size(), 5u);
    ASSERT_EQ(page_rows.size(), table_rows.size());
    for (std::size_t r = 0; r < table_rows.size(); ++r) {
        std::vector<std::string> texts;
        for (const Cell& cell : page_rows[r])
            if (!report_only(cell))
                texts.push_back(cell.text);
        EXPECT_EQ(texts, table_rows[r]) << "year " << r + 1;
    }
}

// Beside the cost of the death benefit, the sum at risk and the mortality
// rate it was worked out from, each explained with its own figure.
TEST(ChromiumDom, TheWalkShowsWhatTheDeathBenefitRestsOn) {
    for (const auto& row : body_rows(output("default.dom"), "<table class=\"walk\">")) {
        std::vector<Cell> basis;
        std::copy_if(row.begin(), row.end(), std::back_inserter(basis), report_only);
        ASSERT_EQ(basis.size(), 2u);
        const std::string at_risk = attribute(basis[0].start_tag, "title").value_or("");
        EXPECT_TRUE(at_risk.starts_with("Sum at risk = ")) << at_risk;
        EXPECT_TRUE(at_risk.ends_with("= " + basis[0].text) ||
                    at_risk.starts_with("Sum at risk = " + basis[0].text + ":"))
            << at_risk;
        EXPECT_EQ(basis[1].text, "0.01");
        EXPECT_THAT(attribute(basis[1].start_tag, "title").value_or(""),
                    HasSubstr("Mortality rate = 0.01: the mortality table's yearly rate at age "));
    }
}

// Every figure's tooltip is one of --explain's sentences for its year.
TEST(ChromiumDom, EveryFigureExplainedAsByExplain) {
    std::map<std::string, std::set<std::string>> sentences_by_year; // "Year 1" -> sentences
    for (const std::string& line : split(output("default.explain"), "\n")) {
        const std::size_t comma = line.find(", ");
        const std::size_t colon = line.find(": ");
        if (comma == std::string::npos || colon == std::string::npos)
            continue;
        for (const std::string& sentence : split(line.substr(colon + 2), "; "))
            sentences_by_year[line.substr(0, comma)].insert(sentence);
    }
    const auto rows = body_rows(output("default.dom"), "<table class=\"walk\">");
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        const std::string year = "Year " + row.front().text;
        for (const Cell& cell : row) {
            if (report_only(cell))
                continue;
            const std::optional<std::string> title = attribute(cell.start_tag, "title");
            ASSERT_TRUE(title) << year << ": " << cell.start_tag;
            EXPECT_TRUE(sentences_by_year[year].contains(*title)) << year << ": " << *title;
        }
    }
}

// A CSV's sections: the rows, then "name,value" and the summary.
struct ProfitCsv {
    std::vector<std::vector<std::string>> rows; // without the header
    std::vector<std::pair<std::string, std::string>> summary;
};
ProfitCsv profit_csv(const std::string& csv) {
    const std::vector<std::string> sections = split(csv, "\r\n\r\n");
    EXPECT_EQ(sections.size(), 2u) << "the rows, then the summary";
    ProfitCsv parsed;
    std::vector<std::string> rows = split(sections.at(0), "\r\n");
    for (std::size_t r = 1; r < rows.size(); ++r)
        parsed.rows.push_back(split(rows[r], ","));
    std::vector<std::string> summary = split(sections.at(1), "\r\n");
    EXPECT_EQ(summary.front(), "name,value");
    for (std::size_t l = 1; l < summary.size(); ++l)
        if (!summary[l].empty())
            parsed.summary.emplace_back(summary[l].substr(0, summary[l].find(',')),
                                        summary[l].substr(summary[l].find(',') + 1));
    return parsed;
}

const NumberSettings uk = testing_support::uk_settings();

struct ProfitPage {
    std::string dom, csv;
};
void PrintTo(const ProfitPage& page, std::ostream* os) {
    *os << page.dom;
}
class ChromiumProfit : public ::testing::TestWithParam<ProfitPage> {};

// The summary's figures are those of --profit --csv: each cell holds the
// CSV's value, and shows it in the reader's terms, to the penny or as a
// percentage to two decimals, agreeing with it to the digits shown.
TEST_P(ChromiumProfit, TheSummaryIsTheCsvsInTheReadersTerms) {
    const ProfitCsv csv = profit_csv(output(GetParam().csv));
    const std::string dom = output(GetParam().dom);
    ASSERT_EQ(csv.summary.size(), summary_lines.size());
    for (std::size_t f = 0; f < summary_lines.size(); ++f) {
        const SummaryLine& line = summary_lines[f];
        const auto& [name, value] = csv.summary[f];
        ASSERT_EQ(name, line.name);
        const std::size_t row = dom.find("<tr data-name=\"" + name + "\">");
        ASSERT_NE(row, std::string::npos) << name;
        const std::size_t cell = dom.find("<td", row);
        const std::string start_tag = dom.substr(cell, dom.find('>', cell) + 1 - cell);
        EXPECT_EQ(attribute(start_tag, "data-value"), value) << name;
        const std::size_t text = cell + start_tag.size();
        const std::string shown = unescaped(dom.substr(text, dom.find("</td>", text) - text));
        if (value.empty()) {
            EXPECT_EQ(shown, "none") << name;
            continue;
        }
        const double full = std::strtod(value.c_str(), nullptr);
        EXPECT_EQ(shown, figure_text(line.form, full, uk)) << name;
        EXPECT_THAT(attribute(start_tag, "title").value_or(""), HasSubstr(general_text(full, uk)))
            << name << ": the full value in the tooltip";
        if (line.form == FigureForm::Percent) {
            ASSERT_TRUE(shown.ends_with("\u00a0%")) << name << ": " << shown;
            const double percent = std::strtod(shown.c_str(), nullptr);
            EXPECT_NEAR(percent, full * 100, 0.005 + 1e-9) << name << ": " << shown;
            EXPECT_EQ(shown.find('.'), shown.size() - 6) << name << ": two decimals, " << shown;
        }
    }
}

// Every figure of the rows in the reader's terms, its full value in its tooltip.
TEST_P(ChromiumProfit, TheRowsInTheReadersTermsTheirFullValuesInTheTooltips) {
    const ProfitCsv csv = profit_csv(output(GetParam().csv));
    const auto rows = body_rows(output(GetParam().dom), "<table class=\"profit\">");
    ASSERT_EQ(rows.size(), csv.rows.size());
    const std::vector<ProfitColumn> columns = shown_profit_columns(false);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), 1 + columns.size());
        EXPECT_EQ(rows[r][0].text, csv.rows[r][0]);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const double full = std::strtod(csv.rows[r][c + 1].c_str(), nullptr);
            const Cell& cell = rows[r][c + 1];
            EXPECT_EQ(cell.text, figure_text(columns[c].form, full, uk))
                << columns[c].name << ", year " << r + 1;
            EXPECT_THAT(attribute(cell.start_tag, "title").value_or(""),
                        HasSubstr(general_text(full, uk)))
                << columns[c].name << ", year " << r + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Reports, ChromiumProfit,
                         ::testing::Values(ProfitPage{"default.dom", "profit.csv"},
                                           ProfitPage{"irr.dom", "irr.csv"}),
                         [](const auto& param_info) {
                             return param_info.param.dom.substr(0, param_info.param.dom.find('.'));
                         });

// The IRR, where there is one, and the margin as percentages.
TEST(ChromiumDom, TheMarginAndTheIrrArePercentages) {
    const std::string dom = output("irr.dom");
    EXPECT_THAT(dom, HasSubstr("<th scope=\"row\">Internal rate of return</th><td class=\"num\" "
                               "data-value=\"0.1200446220879"));
    EXPECT_THAT(dom, HasSubstr(">12.00&nbsp;%</td>")) << "the DOM writes U+00A0 so";
    EXPECT_THAT(dom, HasSubstr(">0.15&nbsp;%</td>"));
}

TEST(ChromiumDom, ThePageSaysItsLanguageAndAllowsNoScript) {
    // The page's words are English, whatever the locale.
    const std::string dom = output("default.dom");
    EXPECT_THAT(dom, HasSubstr("<html lang=\"en\">"));
    EXPECT_THAT(dom, HasSubstr("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                               "'none'; style-src 'unsafe-inline';"));
    EXPECT_THAT(dom, Not(HasSubstr("<script")));
    // The chart is there, as one image for screen readers.
    EXPECT_THAT(dom, HasSubstr("role=\"img\""));
    EXPECT_THAT(dom,
                HasSubstr("<desc id=\"chart-description\">Unit fund at the year's end: year 1"));
}

TEST(ChromiumDom, InjectionTextsMakeNoElementOfTheirOwn) {
    const std::string dom = output("injection.dom");
    EXPECT_THAT(dom, Not(HasSubstr("<script")));
    EXPECT_THAT(dom, Not(HasSubstr("<img")));
    EXPECT_THAT(dom, Not(HasSubstr("onerror=\"")));
    const std::vector<std::vector<Cell>> boxes = body_rows(dom, "<div class=\"assumptions\">");
    ASSERT_EQ(boxes.size(), 13u + 1u) << "the boxes, and the mortality rate";
    EXPECT_EQ(boxes[0].at(0).text, "<script>alert(1)</script>") << "the Premiums box";
    EXPECT_EQ(boxes[10].at(0).text, "\"><img src=x onerror=alert(1)>") << "the Term box";
    EXPECT_THAT(dom, HasSubstr("\"<bdi>&lt;script&gt;alert(1)&lt;/script&gt;</bdi>\" is an invalid "
                               "float."));
    EXPECT_THAT(dom, HasSubstr("<html lang=\"en\">")) << "under " << output("injection.locale");
}

// A typed text's right-to-left override stays inside it: the program's own
// sentence after it reads as written.
TEST(ChromiumDom, ATypedTextsDirectionStaysInsideIt) {
    const std::string dom = output("bidi.dom");
    EXPECT_THAT(dom, HasSubstr("<td><bdi>\u202e1000</bdi></td>"));
    EXPECT_THAT(dom, HasSubstr("\"<bdi>\u202e1000</bdi>\" is an invalid float."));
}

// Under a locale whose character set is Latin-1, a typed "£" is its byte
// 0xA3, and the UTF-8 page shows it as "£".
TEST(ChromiumDom, ATextTypedInLatin1ShowsAsTyped) {
    const std::string locale = output("latin1.locale");
    if (locale.find_first_not_of(" \n") == std::string::npos)
        GTEST_SKIP() << "no Latin-1 locale is installed (scripts/test generates en_GB.ISO-8859-1)";
    const std::string dom = output("latin1.dom");
    EXPECT_TRUE(code_points(dom)) << "the page is UTF-8";
    EXPECT_THAT(dom, HasSubstr("<td><bdi>\u00a31000</bdi></td>"));
    EXPECT_THAT(dom, HasSubstr("\"<bdi>\u00a31000</bdi>\" is an invalid float."));
}

std::array<std::uint8_t, 3> rgb(std::string_view colour) {
    const auto channel = [&](std::size_t at) {
        return static_cast<std::uint8_t>(std::stoi(std::string(colour.substr(at, 2)), nullptr, 16));
    };
    return {channel(1), channel(3), channel(5)};
}

TEST(ChromiumScreenshot, ShowsTheChartsMarksInTheirColours) {
    const std::optional<testing_support::RgbImage> image =
        testing_support::read_png(output("default.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 1280u);
    const auto count = [&](std::string_view colour) {
        return std::count(image->pixels.begin(), image->pixels.end(), rgb(colour));
    };
    // Each line is three pixels wide and has its markers; the bars are wide.
    EXPECT_GE(count(unit_fund_colour), 300) << unit_fund_colour;
    EXPECT_GE(count(sterling_fund_colour), 300) << sterling_fund_colour;
    EXPECT_GE(count(signature_colour), 300) << signature_colour;
    const auto white = std::count(image->pixels.begin(), image->pixels.end(),
                                  std::array<std::uint8_t, 3>{255, 255, 255});
    EXPECT_LT(white, static_cast<std::ptrdiff_t>(image->pixels.size())) << "a blank page";
}

struct PageBox {
    double width, height;
};
PageBox page_size(const std::string& info) {
    const std::size_t at = info.find("Page size:");
    EXPECT_NE(at, std::string::npos) << info;
    PageBox box{};
    std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &box.width, &box.height);
    return box;
}
int page_count(const std::string& info) {
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

struct Word {
    double x_max;
    std::string text;
};
std::vector<Word> first_page_words(const std::string& bbox) {
    std::vector<Word> words;
    for (std::size_t at = bbox.find("<word "); at != std::string::npos;
         at = bbox.find("<word ", at + 1)) {
        const std::size_t text = bbox.find('>', at) + 1;
        const std::string start_tag = bbox.substr(at, text - at);
        words.push_back({std::stod(attribute(start_tag, "xMax").value_or("0")),
                         unescaped(bbox.substr(text, bbox.find("</word>", text) - text))});
    }
    return words;
}

class ChromiumPrint : public ::testing::TestWithParam<std::string> {};

// The default report on at most three pages, the walk's last column whole on
// the first, nothing past the paper's edge, the chart on one page.
TEST_P(ChromiumPrint, TheDefaultReportOnThreePagesNoColumnCutOff) {
    const std::string info = output(GetParam() + ".info");
    EXPECT_LE(page_count(info), 3) << info;
    const PageBox paper = page_size(info);
    EXPECT_NEAR(paper.width, GetParam() == "a4" ? 595.3 : 612, 1) << info;

    const std::vector<Word> words = first_page_words(output(GetParam() + ".page1.html"));
    ASSERT_FALSE(words.empty());
    // The header may wrap: its two words then end at the same right edge.
    bool last_header = false;
    for (const Word& premiums : words)
        for (const Word& paid : words)
            last_header |= premiums.text == "Premiums" && paid.text == "paid" &&
                           std::abs(premiums.x_max - paid.x_max) < 2;
    EXPECT_TRUE(last_header) << "the walk's last column, \"Premiums paid\", on page 1";
    for (const Word& word : words)
        EXPECT_LE(word.x_max, paper.width) << word.text << " runs off the page";

    // The legend and the axis title of the chart on the same page.
    bool chart_whole = false;
    for (const std::string& page : split(output(GetParam() + ".txt"), "\f"))
        chart_whole |= page.find("Profit signature") != std::string::npos &&
                       page.find("Policy year") != std::string::npos;
    EXPECT_TRUE(chart_whole);
}

// A text that pdftotext laid out in lines and columns, as one run of words.
std::string words_of(const std::string& text) {
    std::string run;
    bool blank = true;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\f';
        if (space && !blank)
            run += ' ';
        if (!space)
            run += c;
        blank = space;
    }
    return run;
}

// Paper has no tooltips: every explanation is printed, the walk's and the
// profit test's, and nothing asks the reader to hover.
TEST_P(ChromiumPrint, HoldsEveryExplanationAndNoHover) {
    const std::string printed = output(GetParam() + ".txt");
    EXPECT_THAT(printed, Not(HasSubstr("Hover")));
    EXPECT_THAT(printed, Not(HasSubstr("hover")));
    // Each step's line begins "Year 3, Buy units:"; two columns of them
    // interleave on the printed lines, so each opening is looked for alone.
    const std::string words = words_of(printed);
    const std::vector<std::string> explained = split(output("default.explain"), "\n");
    std::size_t lines = 0;
    for (const std::string& line : explained) {
        if (line.empty())
            continue;
        ++lines;
        EXPECT_THAT(words, HasSubstr(line.substr(0, line.find(':') + 1))) << line;
    }
    EXPECT_EQ(lines, 40u);
    for (const char* opening :
         {"Year 1: In force = 1: every policy starts year 1 in force",
          "Year 5: In force = in force", "NPV = the discounted signatures",
          "EPV of premiums = (premium 1000", "Margin = NPV",
          "IRR: none, as the signature never changes sign", "Payback year = 1: the cumulative NPV"})
        EXPECT_THAT(words, HasSubstr(opening));
}

// A walk's printed row: its year, then the premium in pound text; the printed
// explanations quote the premium too, but after words.
const std::regex walk_row(R"((^|\n) *[0-9]+ +\xc2\xa31000 )");

// No page holds only a part of a table or of the summary: the walk's rows are
// on one page, and so are the profit test's with its summary.
TEST_P(ChromiumPrint, KeepsEachTableAndTheSummaryOnOnePage) {
    const std::vector<std::string> pages = split(output(GetParam() + ".txt"), "\f");
    std::set<std::size_t> walk;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::string& page = pages[p];
        const auto rows = std::distance(std::sregex_iterator(page.begin(), page.end(), walk_row),
                                        std::sregex_iterator());
        if (rows > 0) {
            EXPECT_EQ(rows, 5) << "page " << p + 1 << " holds a part of the walk";
            walk.insert(p);
        }
    }
    EXPECT_EQ(walk.size(), 1u) << "the walk's rows";
    // The profit test's rows by their cumulative NPV to the penny, which only
    // the table writes so; then the summary's five lines.
    std::set<std::size_t> profit;
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const char* part :
             {"\u00a3311.47", "\u00a3320.33", "\u00a3343.27", "\u00a3378.18", "\u00a3423.23",
              "Net present value", "Expected present value of the premiums", "Profit margin",
              "Internal rate of return", "Discounted payback year"})
            if (pages[p].find(part) != std::string::npos)
                profit.insert(p);
    EXPECT_EQ(profit.size(), 1u) << "the profit test's rows and its summary";
}

INSTANTIATE_TEST_SUITE_P(Paper, ChromiumPrint, ::testing::Values("letter", "a4"),
                         [](const auto& param_info) { return param_info.param; });

TEST(ChromiumPrintLong, RepeatsTheWalksHeadersOnEveryPageOfIt) {
    std::size_t pages_with_years = 0;
    for (const std::string& page : split(output("long.txt"), "\f")) {
        if (!std::regex_search(page, walk_row))
            continue;
        ++pages_with_years;
        EXPECT_THAT(page, HasSubstr("At the year's end")) << "page with years but no head";
    }
    EXPECT_GE(pages_with_years, 2u) << "eighty years take more than a page";
}

// What the page that framed the reports measured: one fact a line, its
// kind, the report and width it was laid out at ("default@390"), then its
// figures.
struct Fact {
    std::string kind, at;
    std::vector<std::string> fields;
    double number(std::size_t i) const { return std::stod(fields.at(i)); }
};
const std::vector<Fact>& layout() {
    static const std::vector<Fact> facts = [] {
        const std::string dom = output("layout.dom");
        const std::string start = "<pre id=\"measurements\">";
        const std::size_t from = dom.find(start);
        const std::size_t to = dom.find("</pre>", from);
        std::vector<Fact> parsed;
        if (from == std::string::npos || to == std::string::npos)
            return parsed;
        const std::string text = dom.substr(from + start.size(), to - from - start.size());
        for (const std::string& line : split(unescaped(text), "\n")) {
            std::vector<std::string> fields = split(line, "\t");
            if (fields.size() < 2)
                continue;
            parsed.push_back({fields[0], fields[1], {fields.begin() + 2, fields.end()}});
        }
        return parsed;
    }();
    return facts;
}
std::vector<Fact> facts(std::string_view kind, std::string_view at_prefix) {
    std::vector<Fact> found;
    for (const Fact& fact : layout())
        if (fact.kind == kind && fact.at.starts_with(at_prefix))
            found.push_back(fact);
    return found;
}
constexpr std::array<std::string_view, 3> widths = {"@1280", "@1024", "@390"};
constexpr std::array<std::string_view, 4> laid_out = {"default", "french", "huge", "long"};

TEST(ChromiumLayout, EveryReportWasMeasuredAtEveryWidth) {
    for (const std::string_view report : laid_out)
        for (const std::string_view width : widths)
            EXPECT_EQ(facts("page", std::string(report) + std::string(width)).size(), 1u)
                << report << width;
}

// At 1280 and 1024 pixels wide the default report shows everything, in the
// United Kingdom's amounts and in France's wider ones: no box overflows, no
// table scrolls.
TEST(ChromiumLayout, NothingHiddenAt1280And1024) {
    for (const std::string_view width :
         {"default@1280", "default@1024", "french@1280", "french@1024"}) {
        SCOPED_TRACE(width);
        const std::vector<Fact> pages = facts("page", width);
        ASSERT_EQ(pages.size(), 1u);
        const Fact& page = pages.front();
        EXPECT_LE(page.number(0), page.number(1)) << "the page scrolls sideways";
        for (const char* kind : {"overflow", "scrolls"})
            for (const Fact& fact : facts(kind, width))
                ADD_FAILURE() << kind << " " << fact.fields.at(0) << ": " << fact.fields.at(1)
                              << " wide in " << fact.fields.at(2);
    }
}

// On a phone the page itself never scrolls sideways, whatever the amounts:
// a wide table scrolls in its own box, its Year column kept in view.
TEST(ChromiumLayout, OnAPhoneOnlyTheWideTablesScrollTheirYearsInView) {
    for (const std::string_view report : laid_out) {
        const std::string at = std::string(report) + "@390";
        SCOPED_TRACE(at);
        const std::vector<Fact> pages = facts("page", at);
        ASSERT_EQ(pages.size(), 1u);
        const Fact& page = pages.front();
        EXPECT_LE(page.number(0), page.number(1)) << "the page scrolls sideways";
        for (const Fact& fact : facts("overflow", at))
            ADD_FAILURE() << fact.fields.at(0) << " overflows: " << fact.fields.at(1) << " in "
                          << fact.fields.at(2);
        for (const Fact& fact : facts("scrolls", at))
            EXPECT_EQ(fact.fields.at(0), "div.scroll");
        EXPECT_GE(facts("scrolls", at).size(), 2u) << "the walk and the profit test";
        // Scrolled to their ends, the tables still show their years at the left.
        const std::vector<Fact> sticky = facts("sticky", at);
        EXPECT_EQ(sticky.size(), 2u);
        for (const Fact& fact : sticky) {
            EXPECT_NEAR(fact.number(1), 0, 1) << fact.fields.at(0) << ": the year cell moved";
            EXPECT_NEAR(fact.number(2), 0, 1) << fact.fields.at(0) << ": not scrolled to its end";
        }
    }
}

// The chart's texts at least 11 pixels high at every width, a phone's too.
TEST(ChromiumLayout, ChartTextsReadableAtEveryWidth) {
    for (const std::string_view width : widths) {
        const std::vector<Fact> texts = facts("text", "default" + std::string(width));
        EXPECT_GE(texts.size(), 20u) << width;
        for (const Fact& text : texts)
            EXPECT_GE(text.number(0), 11) << width << ": \"" << text.fields.at(1) << "\"";
    }
    for (const Fact& text : facts("text", ""))
        EXPECT_GE(text.number(0), 11) << text.at << ": \"" << text.fields.at(1) << "\"";
}

// The default policy's second year makes the insurer £10.72 while its unit
// fund grows to nearly £5,000: on the signature's own scale the year's bar
// is plain to see.
TEST(ChromiumLayout, ASignatureOfTenPoundsIsSeen) {
    for (const std::string_view width : widths) {
        const std::vector<Fact> bars = facts("bar", "default" + std::string(width));
        ASSERT_EQ(bars.size(), 5u) << width;
        EXPECT_EQ(bars[1].fields.at(0), "2");
        EXPECT_GE(bars[1].number(1), 8) << width << ": year 2's bar";
    }
}

// With a premium of 1e75 the chart is whole: no mark of negative size and
// none outside the picture, at any width; nor for eighty years.
TEST(ChromiumLayout, TheChartStaysInsideItsPictureForAnyAmounts) {
    for (const std::string_view report : laid_out)
        for (const std::string_view width : widths) {
            const std::string at = std::string(report) + std::string(width);
            EXPECT_EQ(facts("picture", at).size(), 1u) << at << ": a chart was drawn";
            for (const Fact& fact : facts("negative", at))
                ADD_FAILURE() << at << ": " << fact.fields.at(0) << " " << fact.fields.at(1) << "="
                              << fact.fields.at(2);
            for (const Fact& fact : facts("outside", at))
                ADD_FAILURE() << at << ": " << fact.fields.at(0) << " outside the picture by "
                              << fact.fields.at(1) << " " << fact.fields.at(2) << " "
                              << fact.fields.at(3) << " " << fact.fields.at(4) << ": "
                              << fact.fields.at(5);
        }
}

} // namespace
} // namespace unitfund
