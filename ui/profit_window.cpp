#include "ui/profit_window.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/accessibility.h"

namespace unitfund {

namespace {

QString text_of(const std::string& text) {
    return QString::fromStdString(text);
}

QTableWidget* read_only_table(QWidget* owner, const char* name) {
    auto* table = new QTableWidget(owner);
    table->setObjectName(QString::fromLatin1(name));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    walk_by_keys(*table);
    // Whole: the window scrolls, not the tables in it.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return table;
}

QTableWidgetItem* item_of(const TableCell& cell, Qt::Alignment alignment) {
    return explained_cell(text_of(cell.text), text_of(cell.tooltip), alignment);
}

// Every row shown, no scroll bar: the table as tall as its rows.
void fit_height(QTableWidget& table) {
    int height =
        2 * table.frameWidth() +
        (table.horizontalHeader()->isHidden() ? 0 : table.horizontalHeader()->sizeHint().height());
    for (int r = 0; r < table.rowCount(); ++r)
        height += table.rowHeight(r);
    int width = 2 * table.frameWidth();
    for (int c = 0; c < table.columnCount(); ++c)
        width += table.columnWidth(c);
    table.setFixedSize(width, height);
}

} // namespace

// The signature as a bar a year from a zero line, up for a profit and down
// for a loss, each bar's figure and explanation as its tooltip. The heights
// are the presenter's shares of the largest bar. It takes the keyboard after
// the tables: Left and Right (Home and End) move the current bar, marked in
// the highlight's colour, its tooltip shown beneath the chart, clear of every
// bar, and its text heard as the chart's description.
class SignatureBars : public QWidget {
public:
    explicit SignatureBars(QWidget* owner)
        : QWidget(owner) {
        setObjectName(QStringLiteral("signature_bars"));
        setAccessibleName(text_of(std::string(profit_chart_title)));
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(140);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void set_bars(std::vector<SignatureBar> bars) {
        bars_ = std::move(bars);
        if (current_ >= bars_.size())
            current_ = 0;
        setVisible(!bars_.empty());
        tell();
        update();
    }

    std::size_t current() const { return current_; }

    // Where each bar stands, as painted.
    QRect bar_rect(std::size_t index) const {
        const QRect plot = plot_area();
        const int slot = plot.width() / std::max<int>(1, int(bars_.size()));
        const int width = std::max(2, slot * 3 / 5);
        const int left = plot.left() + int(index) * slot + (slot - width) / 2;
        const int half = plot.height() / 2;
        const int zero = plot.top() + (has_loss() ? half : plot.height());
        const int reach = has_loss() ? half : plot.height();
        const int height = int(std::lround(std::fabs(bars_[index].share) * reach));
        return bars_[index].share >= 0 ? QRect(left, zero - height, width, height)
                                       : QRect(left, zero, width, height);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect plot = plot_area();
        const QFontMetrics metrics(font());
        const int zero = has_loss() ? plot.top() + plot.height() / 2 : plot.bottom();
        // The report's signature colour, with a darker outline that keeps
        // the bars apart from the background without colour.
        const QColor fill(0x7f, 0xc9, 0xa8);
        for (std::size_t i = 0; i < bars_.size(); ++i) {
            const QRect bar = bar_rect(i);
            painter.fillRect(bar, fill);
            painter.setPen(QColor(0x2f, 0x6f, 0x55));
            painter.drawRect(bar.adjusted(0, 0, -1, -1));
            painter.setPen(palette().color(QPalette::WindowText));
            const QRect label(bar.center().x() - 40, height() - metrics.height(), 80,
                              metrics.height());
            painter.drawText(label, Qt::AlignCenter, QString::number(bars_[i].year));
        }
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawLine(plot.left(), zero, plot.right(), zero);
        // The current bar's slot, its year included, framed while the
        // keyboard is here, in the desktop's highlight (a system colour, so
        // a high-contrast theme keeps it).
        if (hasFocus() && current_ < bars_.size()) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(slot_rect(current_).adjusted(1, 1, -1, -1));
        }
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(event);
            for (std::size_t i = 0; i < bars_.size(); ++i)
                if (slot_rect(i).contains(help->pos())) {
                    QToolTip::showText(help->globalPos(), text_of(bars_[i].tip), this);
                    return true;
                }
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        return QWidget::event(event);
    }

    void keyPressEvent(QKeyEvent* key) override {
        std::size_t next = current_;
        switch (key->key()) {
        case Qt::Key_Left:
            next = current_ > 0 ? current_ - 1 : 0;
            break;
        case Qt::Key_Right:
            next = std::min(current_ + 1, bars_.empty() ? 0 : bars_.size() - 1);
            break;
        case Qt::Key_Home:
            next = 0;
            break;
        case Qt::Key_End:
            next = bars_.empty() ? 0 : bars_.size() - 1;
            break;
        default:
            QWidget::keyPressEvent(key);
            return;
        }
        current_ = next;
        tell();
        update();
    }

    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        tell();
        update();
    }

    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        QToolTip::hideText();
        tell();
        update();
    }

private:
    bool has_loss() const {
        return std::any_of(bars_.begin(), bars_.end(),
                           [](const SignatureBar& bar) { return bar.share < 0; });
    }
    QRect plot_area() const {
        const int label = QFontMetrics(font()).height() + 4;
        return QRect(8, 4, width() - 16, height() - 8 - label);
    }
    // A bar's whole column, from the top to its year beneath.
    QRect slot_rect(std::size_t index) const {
        const QRect plot = plot_area();
        const int slot = plot.width() / std::max<int>(1, int(bars_.size()));
        return QRect(plot.left() + int(index) * slot, 0, slot, height());
    }

    // With the keyboard here, the current bar's text is the chart's
    // description (a change a screen reader is told of) and its tooltip is
    // up; else the description is every year's figure: "Year 1, £342.61;
    // Year 2, £10.72".
    void tell() {
        if (hasFocus() && current_ < bars_.size()) {
            const QString tip = text_of(bars_[current_].tip);
            setAccessibleDescription(tip);
            const QRect slot = slot_rect(current_);
            QToolTip::showText(mapToGlobal(QPoint(slot.left(), height() + 4)), tip, this);
            return;
        }
        QStringList figures;
        for (const SignatureBar& bar : bars_)
            figures << text_of(bar.name);
        setAccessibleDescription(figures.join(QStringLiteral("; ")));
    }

    std::vector<SignatureBar> bars_;
    std::size_t current_ = 0;
};

ProfitWindow::ProfitWindow(QWidget* owner)
    : QWidget(owner, Qt::Window)
    , basis_(new QLabel(this))
    , message_(new QLabel(this))
    , table_(read_only_table(this, "profit_table"))
    , summary_(read_only_table(this, "profit_summary"))
    , chart_title_(new QLabel(text_of(std::string(profit_chart_title)), this))
    , bars_(new SignatureBars(this)) {
    setObjectName(QStringLiteral("profit_test"));
    setWindowTitle(text_of(std::string(profit_window_title)));
    basis_->setObjectName(QStringLiteral("profit_basis"));
    message_->setObjectName(QStringLiteral("profit_message"));
    // The message may quote a typed or a file's text: shown, never followed.
    basis_->setTextFormat(Qt::PlainText);
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    table_->setAlternatingRowColors(true);
    table_->setAccessibleName(text_of(std::string(profit_table_title)));
    summary_->setAccessibleName(text_of(std::string(profit_summary_title)));
    summary_->horizontalHeader()->hide();
    summary_->setColumnCount(2);
    summary_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The keyboard goes to the tables; the window scrolls to the cell that
    // becomes current.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* page = new QWidget(scroll);
    scroll->setWidget(page);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    for (QWidget* part : {static_cast<QWidget*>(basis_), static_cast<QWidget*>(message_),
                          static_cast<QWidget*>(table_), static_cast<QWidget*>(summary_),
                          static_cast<QWidget*>(chart_title_), static_cast<QWidget*>(bars_)})
        part->setParent(page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(basis_);
    layout->addWidget(message_);
    layout->addWidget(table_, 0, Qt::AlignLeft);
    layout->addWidget(summary_, 0, Qt::AlignLeft);
    layout->addWidget(chart_title_);
    layout->addWidget(bars_);
    layout->addStretch(1);
    for (QTableWidget* walked : {table_, summary_})
        connect(walked, &QTableWidget::currentCellChanged, scroll,
                [scroll, walked](int row, int column) {
                    const QRect cell = walked->visualItemRect(walked->item(row, column));
                    if (!cell.isValid())
                        return;
                    const QPoint centre =
                        walked->viewport()->mapTo(scroll->widget(), cell.center());
                    scroll->ensureVisible(centre.x(), centre.y(), cell.width() / 2 + 8,
                                          cell.height() / 2 + 8);
                });
    // The tables, then the chart.
    setTabOrder(table_, summary_);
    setTabOrder(summary_, bars_);
    new FocusRing(*this);
    close_on_escape(*this);
}

const QWidget& ProfitWindow::chart() const {
    return *bars_;
}

std::size_t ProfitWindow::current_bar() const {
    return bars_->current();
}

QRect ProfitWindow::bar_rect(std::size_t index) const {
    return bars_->bar_rect(index);
}

void ProfitWindow::set_text_font(const QFont& font) {
    setFont(font);
    for (QTableWidget* table : {table_, summary_}) {
        table->setFont(font);
        table->horizontalHeader()->setFont(font);
        table->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 8);
        table->resizeColumnsToContents();
        fit_height(*table);
    }
}

void ProfitWindow::show_content(const ProfitContent& content) {
    basis_->setText(text_of(content.basis));
    message_->setText(text_of(content.message));
    message_->setVisible(!content.message.empty());
    const bool ran = !content.table.rows.empty();
    for (QWidget* part : {static_cast<QWidget*>(table_), static_cast<QWidget*>(summary_),
                          static_cast<QWidget*>(chart_title_)})
        part->setVisible(ran);

    table_->setColumnCount(int(content.table.header.size()));
    table_->setRowCount(int(content.table.rows.size()));
    QStringList header;
    for (const std::string& name : content.table.header)
        header << text_of(name);
    table_->setHorizontalHeaderLabels(header);
    for (std::size_t r = 0; r < content.table.rows.size(); ++r)
        for (std::size_t c = 0; c < content.table.rows[r].size(); ++c)
            table_->setItem(int(r), int(c), item_of(content.table.rows[r][c], Qt::AlignRight));
    table_->resizeColumnsToContents();
    fit_height(*table_);

    summary_->setRowCount(int(content.summary.size()));
    for (std::size_t r = 0; r < content.summary.size(); ++r) {
        summary_->setItem(int(r), 0, item_of({content.summary[r].title, {}}, Qt::AlignLeft));
        summary_->setItem(int(r), 1, item_of(content.summary[r].value, Qt::AlignRight));
    }
    summary_->resizeColumnsToContents();
    fit_height(*summary_);
    bars_->set_bars(content.bars);

    // As wide as the whole table where the screen allows, the first time.
    if (sized_)
        return;
    sized_ = true;
    int width = std::max(table_->width() + 40, 480);
    const auto* scroll = static_cast<const QScrollArea*>(layout()->itemAt(0)->widget());
    int height = scroll->widget()->sizeHint().height() + 4;
    if (const QScreen* shown_on = screen()) {
        width = std::min(width, shown_on->availableGeometry().width() - 40);
        height = std::min(height, shown_on->availableGeometry().height() - 40);
    }
    resize(width, height);
}

} // namespace unitfund
