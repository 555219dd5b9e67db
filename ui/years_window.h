#pragma once

#include <QWidget>

#include "report/table_text.h"

class QLabel;
class QTableWidget;

namespace unitfund {

// "Years so far": the years already walked, a row each, and the year under
// way in a last row, each figure with its explanation as its tooltip. It
// shows what it is given; the window's own actions (Copy the walk among
// them) work from it too.
class YearsWindow : public QWidget {
public:
    explicit YearsWindow(QWidget* owner);

    void show_table(const TextTable& table);
    // Practice's score beneath the table; an empty text hides it.
    void set_score(const QString& text);
    const QLabel& score() const { return *score_; }
    // The window's small text style, at the main window's zoom.
    void set_text_font(const QFont& font);
    const QTableWidget& table() const { return *table_; }

private:
    QTableWidget* table_;
    QLabel* score_;
    bool sized_ = false;
};

} // namespace unitfund
