#pragma once

#include <QRect>
#include <QWidget>

#include <cstddef>

#include "form/profit_form.h"

class QLabel;
class QTableWidget;

namespace unitfund {

class SignatureBars;

// "Profit test": the insurer's view of the last Reset's policy, as the
// presenter words it (profit_form.h): what it was worked out on, the table,
// the summary and the profit signature as bars, each figure with its
// explanation as its tooltip; or the message where there is no test.
class ProfitWindow : public QWidget {
public:
    explicit ProfitWindow(QWidget* owner);

    void show_content(const ProfitContent& content);
    // The window's small text style, at the main window's zoom.
    void set_text_font(const QFont& font);
    const QTableWidget& table() const { return *table_; }
    const QTableWidget& summary() const { return *summary_; }
    const QLabel& message() const { return *message_; }
    // The signature's bars, the keyboard's current one, and where a bar
    // stands in the chart.
    const QWidget& chart() const;
    std::size_t current_bar() const;
    QRect bar_rect(std::size_t index) const;

private:
    QLabel* basis_;
    QLabel* message_;
    QTableWidget* table_;
    QTableWidget* summary_;
    QLabel* chart_title_;
    SignatureBars* bars_;
    bool sized_ = false;
};

} // namespace unitfund
