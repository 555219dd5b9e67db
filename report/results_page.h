#pragma once

#include <string>
#include <utility>
#include <vector>

namespace unitfund {

// A student's practice, as the results page shows it: every text already in
// the window's words and numbers.
struct ResultAttempt {
    std::string where;   // "Year 1, Buy units, Bid value"
    std::string typed;   // what was typed; empty for Show me
    std::string right;   // the right figure's text
    std::string outcome; // "right", "wrong", "shown"
    std::string mistake; // the mistake named, or empty
};

struct ResultsContent {
    std::string title; // the exercise's title, or "Practice"
    std::vector<std::pair<std::string, std::string>> assumptions; // caption, text
    std::vector<ResultAttempt> attempts;                          // in the order they were made
    std::string score;
};

// The results page: one self-contained HTML document (no scripts, no
// outside resources), printable on A4, every text escaped; the title,
// which is the exercise file's, isolated in the page's <title> and heading.
std::string results_page(const ResultsContent& content);

} // namespace unitfund
