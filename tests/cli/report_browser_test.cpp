// The report as a real browser shows it: Chromium, headless, loaded each
// report once (render_report.sh, the fixture these tests require) and left
// its DOM, a screenshot and prints; these tests read them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/svg_chart.h"
#include "support/png_image.h"
#include "support/text_parts.h"

namespace unitfund {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Reads the whole file in binary, so the CRLFs of CSV files stay. If the file is missing, a
// failure is recorded and the text is empty.
std::string output(const std::string& name) {
    std::ifstream in(std::string(BROWSER_OUTPUT) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name << " is missing: did render_report.sh run?";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using testing_support::split;

// The text that markup as the browser serialises it stands for: the
// references it writes (&amp; &lt; &gt; &quot; &nbsp;) and numeric ones.
std::string unescaped(std::string_view markup) {
    // The named references are looked up by string_view without making a string, because of
    // std::less<>.
    static const std::map<std::string, std::string, std::less<>> named = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\u00a0"}};
    std::string text;
    for (std::size_t i = 0; i < markup.size(); ++i) {
        const std::size_t end = markup.find(';', i);
        // An '&' with no ';' anywhere after it is kept as plain text.
        if (markup[i] != '&' || end == std::string_view::npos) {
            text += markup[i];
            continue;
        }
        // The text between '&' and ';'. For example, "&#x41;" is hex 0x41, the letter A, and
        // "&#60;" is decimal 60, '<'.
        const std::string_view name = markup.substr(i + 1, end - i - 1);
        if (const auto found = named.find(name); found != named.end()) {
            text += found->second;
        } else if (name.starts_with('#')) {
            const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            const unsigned long code =
                std::stoul(std::string(name.substr(hex ? 2 : 1)), nullptr, hex ? 16 : 10);
            // The cast to char keeps one byte only, so any code at 0x80 or above is flagged rather
            // than mangled silently.
            EXPECT_LT(code, 0x80u) << "only ASCII references are expected: " << name;
            text += static_cast<char>(code);
        } else {
            ADD_FAILURE() << "unknown reference &" << name << ";";
        }
        // This jumps to the ';', and the loop's ++i moves past it.
        i = end;
    }
    return text;
}

// An element's attribute value, unescaped; nothing when it has none.
std::optional<std::string> attribute(std::string_view start_tag, std::string_view name) {
    // The leading blank keeps "data-title=" from matching a search for "title". Values are taken
    // to be in double quotes, as the browser serialises them.
    const std::string key = ' ' + std::string(name) + "=\"";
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

// The cells of each row of a table body's markup: rows hold only cells, and
// cells only text.
std::vector<std::vector<Cell>> body_rows(const std::string& markup, std::string_view table_tag) {
    // Only the first element matching the tag is read, and only the first tbody after it.
    const std::size_t table = markup.find(table_tag);
    EXPECT_NE(table, std::string::npos) << table_tag;
    if (table == std::string::npos)
        return {};
    const std::size_t body = markup.find("<tbody>", table);
    const std::size_t body_end = markup.find("</tbody>", body);
    std::vector<std::vector<Cell>> rows;
    // find returns npos when there is no further row, and npos is past body_end, so the loop ends.
    for (std::size_t row = markup.find("<tr", body); row < body_end;
         row = markup.find("<tr", row + 1)) {
        const std::size_t row_end = markup.find("</tr>", row);
        std::vector<Cell> cells;
        for (std::size_t cell = markup.find("<td", row); cell < row_end;
             cell = markup.find("<td", cell + 1)) {
            // The cell's text starts after the '>' that closes its start tag. The text must hold
            // no markup of its own.
            const std::size_t text = markup.find('>', cell) + 1;
            cells.push_back({markup.substr(cell, text - cell),
                             unescaped(markup.substr(text, markup.find("</td>", text) - text))});
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

// The table tool's table: columns at least two blanks apart, a cell's own
// blanks never two in a row.
std::vector<std::vector<std::string>> text_table_rows(const std::string& table) {
    // The split is at every two blanks, with leading blanks left by right alignment stripped and
    // empty pieces dropped. For example, "   1         1" gives "1" and "1", while "Premiums paid"
    // stays one cell.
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
    // The header is one line, the first that is not empty.
    rows.erase(rows.begin()); // the header
    return rows;
}

TEST(ChromiumDom, TheWalkHasARowAYearWithTheTablesTexts) {
    const std::string dom = output("default.dom");
    const auto page_rows = body_rows(dom, "<table class=\"walk\">");
    const auto table_rows = text_table_rows(output("default.txt"));
    // The default walk has five years.
    ASSERT_EQ(table_rows.size(), 5u);
    ASSERT_EQ(page_rows.size(), table_rows.size());
    for (std::size_t r = 0; r < table_rows.size(); ++r) {
        std::vector<std::string> texts;
        for (const Cell& cell : page_rows[r])
            texts.push_back(cell.text);
        EXPECT_EQ(texts, table_rows[r]) << "year " << r + 1;
    }
}

// Every figure's tooltip is one of --explain's sentences for its year.
TEST(ChromiumDom, EveryFigureExplainedAsByExplain) {
    // The key is the text before a line's first ", ". The sentences are what follows its first ":
    // ", split at "; ". Lines without both are skipped. The keys must read "Year N" to match the
    // lookup below.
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
        // The first cell holds the year number, and it too must carry a title.
        const std::string year = "Year " + row.front().text;
        for (const Cell& cell : row) {
            const std::optional<std::string> title = attribute(cell.start_tag, "title");
            ASSERT_TRUE(title) << year << ": " << cell.start_tag;
            EXPECT_TRUE(sentences_by_year[year].contains(*title)) << year << ": " << *title;
        }
    }
}

// The summary's figures are those of --profit --csv, shown as --profit shows them.
TEST(ChromiumDom, TheProfitSummaryIsTheCsvs) {
    // The blank line between the rows and the summary is "\r\n\r\n".
    const std::vector<std::string> csv_sections = split(output("profit.csv"), "\r\n\r\n");
    ASSERT_EQ(csv_sections.size(), 2u) << "the rows, then the summary";
    std::vector<std::string> summary = split(csv_sections[1], "\r\n");
    ASSERT_EQ(summary.front(), "name,value");
    summary.erase(summary.begin());
    // The CSV's final CRLF leaves an empty last piece.
    if (summary.back().empty())
        summary.pop_back();
    const std::string dom = output("default.dom");
    const std::string profit_text = output("profit.txt");
    ASSERT_EQ(summary.size(), 5u);
    for (const std::string& line : summary) {
        const std::string name = line.substr(0, line.find(','));
        const std::string value = line.substr(line.find(',') + 1);
        // Each summary row is found by its data-name. Its first cell's data-value must be the
        // CSV's text exactly, and its shown text must be what the --profit table prints after the
        // name.
        const std::size_t row = dom.find("<tr data-name=\"" + name + "\">");
        ASSERT_NE(row, std::string::npos) << name;
        const std::size_t cell = dom.find("<td", row);
        const std::string start_tag = dom.substr(cell, dom.find('>', cell) + 1 - cell);
        EXPECT_EQ(attribute(start_tag, "data-value"), value) << name;
        const std::size_t text = cell + start_tag.size();
        const std::string shown = unescaped(dom.substr(text, dom.find("</td>", text) - text));
        // --profit's summary line: the name, blanks, the figure's text.
        for (const std::string& text_line : split(profit_text, "\n")) {
            if (text_line.starts_with(name + " ")) {
                // The figure's text starts at the first non-blank after the name.
                EXPECT_EQ(text_line.substr(text_line.find_first_not_of(' ', name.size())), shown)
                    << name;
            }
        }
    }
    // One row a year, as many as the CSV's.
    EXPECT_EQ(body_rows(dom, "<table class=\"profit\">").size(),
              split(csv_sections[0], "\r\n").size() - 1);
}

TEST(ChromiumDom, ThePageSaysItsLanguageAndAllowsNoScript) {
    const std::string dom = output("default.dom");
    const std::string locale = output("default.locale");
    // Only an en_GB locale pins the language to "en"; any other locale needs just some lang
    // attribute.
    EXPECT_THAT(dom, HasSubstr(locale.starts_with("en_GB") ? "<html lang=\"en\">" : "<html lang="));
    // The policy allows no source at all except inline styles, and the page may hold no script
    // element.
    EXPECT_THAT(dom, HasSubstr("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                               "'none'; style-src 'unsafe-inline';"));
    EXPECT_THAT(dom, Not(HasSubstr("<script")));
    // The chart is there, as one image for screen readers.
    EXPECT_THAT(dom, HasSubstr("role=\"img\""));
    EXPECT_THAT(dom,
                HasSubstr("<desc id=\"chart-description\">Unit fund at the year's end: year 1"));
}

// The injection report is rendered with hostile texts typed into the boxes. They must come back as
// literal text, and inside the error message as escaped text.
TEST(ChromiumDom, InjectionTextsMakeNoElementOfTheirOwn) {
    const std::string dom = output("injection.dom");
    EXPECT_THAT(dom, Not(HasSubstr("<script")));
    EXPECT_THAT(dom, Not(HasSubstr("<img")));
    EXPECT_THAT(dom, Not(HasSubstr("onerror=\"")));
    const std::vector<std::vector<Cell>> boxes = body_rows(dom, "<div class=\"assumptions\">");
    // 13 assumption boxes, one to a row. Box 0 is Premiums and box 10 is Term.
    ASSERT_EQ(boxes.size(), 13u);
    EXPECT_EQ(boxes[0].at(0).text, "<script>alert(1)</script>") << "the Premiums box";
    EXPECT_EQ(boxes[10].at(0).text, "\"><img src=x onerror=alert(1)>") << "the Term box";
    EXPECT_THAT(dom, HasSubstr("\"&lt;script&gt;alert(1)&lt;/script&gt;\" is an invalid float."));
    if (output("injection.locale").starts_with("de_CH")) {
        EXPECT_THAT(dom, HasSubstr("<html lang=\"de\">"));
    }
}

// Reads "#rrggbb", skipping the '#'. For example, "#ff8000" is {255, 128, 0}.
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
    // The screenshot is 1280 pixels wide.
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
    // At least one pixel must be other than white.
    EXPECT_LT(white, static_cast<std::ptrdiff_t>(image->pixels.size())) << "a blank page";
}

struct PageBox {
    double width, height;
};
// Reads "Page size: W x H" from the print's info. The box stays zero if the two numbers do not
// parse.
PageBox page_size(const std::string& info) {
    const std::size_t at = info.find("Page size:");
    EXPECT_NE(at, std::string::npos) << info;
    PageBox box{};
    std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &box.width, &box.height);
    return box;
}
int page_count(const std::string& info) {
    const std::size_t at = info.find("Pages:");
    // Skips the six characters of "Pages:"; stoi skips the blanks after them. When the text is
    // absent, the result is -1.
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

struct Word {
    double x_max;
    std::string text;
};
// Every <word> in the bounding-box file, with its right edge (xMax) and its unescaped text. A word
// with no xMax reads as 0.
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

// The parameter is the paper's name, which begins each printed file's name.
class ChromiumPrint : public ::testing::TestWithParam<std::string> {};

// The default report on at most two pages, the walk's last column whole on the
// first, nothing past the paper's edge, the chart on one page.
TEST_P(ChromiumPrint, TheDefaultReportOnTwoPagesNoColumnCutOff) {
    const std::string info = output(GetParam() + ".info");
    EXPECT_LE(page_count(info), 2) << info;
    const PageBox paper = page_size(info);
    // The widths are in points: about 595.3 for A4 and 612 for letter.
    EXPECT_NEAR(paper.width, GetParam() == "a4" ? 595.3 : 612, 1) << info;

    const std::vector<Word> words = first_page_words(output(GetParam() + ".page1.html"));
    ASSERT_FALSE(words.empty());
    // The header may wrap: its two words then end at the same right edge.
    bool last_header = false;
    // Every pair of words is tried. A "Premiums" and a "paid" whose right edges are within 2
    // points of each other stand for the header of the last column.
    for (const Word& premiums : words)
        for (const Word& paid : words)
            last_header |= premiums.text == "Premiums" && paid.text == "paid" &&
                           std::abs(premiums.x_max - paid.x_max) < 2;
    EXPECT_TRUE(last_header) << "the walk's last column, \"Premiums paid\", on page 1";
    for (const Word& word : words)
        EXPECT_LE(word.x_max, paper.width) << word.text << " runs off the page";

    // The legend and the axis title of the chart on the same page.
    bool chart_whole = false;
    // The printed text has one form feed between pages. The chart is whole when a single page
    // holds both its legend and its axis title.
    for (const std::string& page : split(output(GetParam() + ".txt"), "\f"))
        chart_whole |= page.find("Profit signature") != std::string::npos &&
                       page.find("Policy year") != std::string::npos;
    EXPECT_TRUE(chart_whole);
}

// Each instance is named after its paper.
INSTANTIATE_TEST_SUITE_P(Paper, ChromiumPrint, ::testing::Values("letter", "a4"),
                         [](const auto& info) { return info.param; });

// The long report's walk runs for eighty years. Every page showing "£1000", which only the walk's
// rows show, must repeat the walk's header "At the year's end".
TEST(ChromiumPrintLong, RepeatsTheWalksHeadersOnEveryPageOfIt) {
    std::size_t pages_with_years = 0;
    for (const std::string& page : split(output("long.txt"), "\f")) {
        // Only the walk's rows show the premium as pound text.
        if (page.find("\u00a31000") == std::string::npos)
            continue;
        ++pages_with_years;
        EXPECT_THAT(page, HasSubstr("At the year's end")) << "page with years but no head";
    }
    EXPECT_GE(pages_with_years, 2u) << "eighty years take more than a page";
}

} // namespace
} // namespace unitfund
