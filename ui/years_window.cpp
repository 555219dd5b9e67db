#include "ui/years_window.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace unitfund {

namespace {

QString text_of(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

YearsWindow::YearsWindow(QWidget* owner)
    : QWidget(owner, Qt::Window)
    , table_(new QTableWidget(this)) {
    setObjectName(QStringLiteral("years_so_far"));
    setWindowTitle(QStringLiteral("Years so far"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->setAlternatingRowColors(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
    resize(1000, 260);
}

void YearsWindow::show_table(const TextTable& table) {
    table_->setColumnCount(int(table.header.size()));
    table_->setRowCount(int(table.rows.size()));
    QStringList header;
    for (const std::string& name : table.header)
        header << text_of(name);
    table_->setHorizontalHeaderLabels(header);
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(text_of(table.rows[r][c].text));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setToolTip(text_of(table.rows[r][c].tooltip));
            table_->setItem(int(r), int(c), item);
        }
    table_->resizeColumnsToContents();
    if (!table.rows.empty())
        table_->scrollToBottom();
}

} // namespace unitfund
