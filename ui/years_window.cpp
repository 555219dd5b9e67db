/*
 * Shows a TextTable in a separate top-level window: a read-only QTableWidget with the score label
 * beneath it in a vertical layout. show_table rebuilds every cell and, the first time only,
 * resizes the window to fit the table. set_text_font and set_score change the look without
 * rebuilding the cells.
 */
#include "ui/years_window.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/accessibility.h"

namespace unitfund {

namespace {

// Reads the bytes as UTF-8.
QString text_of(const std::string& text) {
    return QString::fromStdString(text);
}

// The focus mark's width and a pixel.
constexpr int focus_margin = 3;

} // namespace

// Qt::Window makes this a top-level window of its own, while owner stays its parent.
YearsWindow::YearsWindow(QWidget* owner)
    : QWidget(owner, Qt::Window)
    , table_(new QTableWidget(this))
    , score_(new QLabel(this)) {
    setObjectName(QStringLiteral("years_so_far"));
    setWindowTitle(QStringLiteral("Years so far"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->setAlternatingRowColors(true);
    walk_by_keys(*table_);
    table_->setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    // Room round the table for the focus mark.
    layout->setContentsMargins(focus_margin, focus_margin, focus_margin, focus_margin);
    layout->setSpacing(0);
    layout->addWidget(table_);
    score_->setObjectName(QStringLiteral("score"));
    score_->setContentsMargins(6, 4, 6, 4);
    score_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until set_score gets a text; a hidden widget takes no room in the layout.
    score_->hide();
    layout->addWidget(score_);
    new FocusRing(*this);
    close_on_escape(*this);
}

void YearsWindow::set_score(const QString& text) {
    score_->setText(text);
    score_->setVisible(!text.isEmpty());
}

void YearsWindow::set_text_font(const QFont& font) {
    setFont(font);
    table_->setFont(font);
    table_->horizontalHeader()->setFont(font);
    // Each row is the font's line height plus 8 pixels, and show_table reads this height to size
    // the window; the columns are then refit to the new text widths.
    table_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 8);
    table_->resizeColumnsToContents();
}

void YearsWindow::show_table(const TextTable& table) {
    // The counts are set before the items, because setItem needs the cell to exist already.
    table_->setColumnCount(int(table.header.size()));
    table_->setRowCount(int(table.rows.size()));
    QStringList header;
    for (const std::string& name : table.header)
        header << text_of(name);
    table_->setHorizontalHeaderLabels(header);
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
            table_->setItem(int(r), int(c),
                            explained_cell(text_of(table.rows[r][c].text),
                                           text_of(table.rows[r][c].tooltip), Qt::AlignRight));
        }
    table_->resizeColumnsToContents();
    if (!table.rows.empty())
        table_->scrollToBottom();
    // As big as the whole table where the screen allows, the first time.
    if (sized_)
        return;
    sized_ = true;
    // The table's frame and the layout's focus margins, on both sides: with a frame width of 1, 2
    // * (1 + 3) = 8.
    const int frame = 2 * (table_->frameWidth() + focus_margin);
    int width = frame + table_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < table_->columnCount(); ++c)
        width += table_->columnWidth(c);
    const int row = table_->verticalHeader()->defaultSectionSize();
    // Six rows' height, plus the header and a horizontal scroll bar.
    int height = frame + table_->horizontalHeader()->sizeHint().height() +
                 table_->horizontalScrollBar()->sizeHint().height() + row * 6;
    // screen() can be null, and then the size is left unclamped.
    if (const QScreen* shown_on = screen()) {
        width = std::min(width, shown_on->availableGeometry().width() - 40);
        height = std::min(height, shown_on->availableGeometry().height() / 2);
    }
    resize(width, height);
}

} // namespace unitfund
