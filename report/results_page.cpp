/*
 * Builds the results page as one HTML string: a head whose content security policy allows only the
 * inline style, then the title, the score, a table of the policy's assumptions and a table of
 * every attempt in order. Each text from the content passes through html_escaped before it is
 * placed in the page.
 */
#include "report/results_page.h"

#include "report/html_text.h"

namespace unitfund {

namespace {

// Rows are classed by outcome, and only the cell classed "o" is coloured. The print rules keep a
// row from splitting across pages.
constexpr std::string_view style =
    R"(body{font-family:Arial,"Liberation Sans",sans-serif;margin:2em;color:#000;background:#fff}
h1{font-size:1.5em}h2{font-size:1.2em;margin-top:1.5em}
table{border-collapse:collapse}th,td{border:1px solid #666;padding:.25em .6em;text-align:left}
td.n{text-align:right;font-variant-numeric:tabular-nums}
tr.right td.o{color:#05661e}tr.wrong td.o{color:#a00000}tr.shown td.o{color:#555}
.score{font-weight:bold}
@media print{body{margin:0}@page{size:A4;margin:15mm}tr{break-inside:avoid}}
)";

// The class is placed unescaped, and the only classes passed here are the literals "n" and "o".
std::string cell(std::string_view text, std::string_view css_class = {}) {
    std::string out = css_class.empty() ? "<td>" : "<td class=\"" + std::string(css_class) + "\">";
    return out + html_escaped(text) + "</td>";
}

} // namespace

std::string results_page(const ResultsContent& content) {
    const std::string title = html_escaped(content.title);
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
        // A title holds no markup: the exercise's title is isolated by the
        // characters that <bdi> stands for, so that its direction marks
        // cannot turn " – results" around.
        "'unsafe-inline'\">\n<title>\u2068" +
        title + "\u2069 – results</title>\n<style>\n" + std::string(style) +
        "</style>\n</head>\n<body>\n";
    // The bdi element isolates the title's direction in the heading, just as the isolate
    // characters do in the page's title.
    page += "<h1><bdi>" + title + "</bdi></h1>\n";
    page += "<p class=\"score\">" + html_escaped(content.score) + "</p>\n";
    page += "<h2>The policy</h2>\n<table>\n";
    for (const auto& [caption, text] : content.assumptions)
        page += "<tr><th scope=\"row\">" + html_escaped(caption) + "</th>" + cell(text, "n") +
                "</tr>\n";
    page += "</table>\n<h2>Every answer</h2>\n<table>\n<thead><tr><th>Figure</th><th>Typed</th>"
            "<th>Right figure</th><th>Outcome</th><th>Mistake</th></tr></thead>\n<tbody>\n";
    // The escaped outcome becomes the row's class, so "right", "wrong" and "shown" pick up the
    // matching colours and any other outcome stays uncoloured.
    for (const ResultAttempt& attempt : content.attempts)
        page += "<tr class=\"" + html_escaped(attempt.outcome) + "\">" + cell(attempt.where) +
                cell(attempt.typed, "n") + cell(attempt.right, "n") + cell(attempt.outcome, "o") +
                cell(attempt.mistake) + "</tr>\n";
    page += "</tbody>\n</table>\n</body>\n</html>\n";
    return page;
}

} // namespace unitfund
