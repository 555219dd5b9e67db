/*
 * Builds the basis window: a years table, the surrender and death-benefit choices, and the
 * mortality choice with its line edits and ages table, plus buttons and a note, all inside a
 * scroll area. Every user edit, click and paste goes straight to the presenter, which answers with
 * a BasisContent that show_content writes back into the widgets. While show_content fills the
 * tables, showing_ is set, so the cellChanged signals it causes are not sent back as edits. The
 * window sizes itself to its content only the first time content is shown.
 */
#include "ui/basis_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "form/presenter.h"
#include "ui/accessibility.h"

namespace unitfund {

namespace {

// The length is passed explicitly, so the view needs no terminating null.
QString text_of(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QPushButton* button(BasisButton which) {
    auto* made = new QPushButton(text_of(basis_button_texts[static_cast<std::size_t>(which)]));
    // Auto-default is off, so focusing the button never makes it the default that Enter would
    // press.
    made->setAutoDefault(false);
    return made;
}

template <typename Choice, std::size_t N>
QButtonGroup* choices(QWidget* owner, QVBoxLayout* layout,
                      const std::array<ChoiceInfo<Choice>, N>& infos) {
    auto* group = new QButtonGroup(owner);
    for (const ChoiceInfo<Choice>& info : infos) {
        auto* radio = new QRadioButton(text_of(info.text));
        // Each radio's id is its choice's enum value. The idClicked handlers cast it back, and
        // show_content uses it to find the button to check.
        group->addButton(radio, static_cast<int>(info.choice));
        layout->addWidget(radio);
    }
    return group;
}

QTableWidget* table(QWidget* owner, const QStringList& titles) {
    // No rows yet: show_content sets the row count from the content.
    auto* made = new QTableWidget(0, int(titles.size()), owner);
    made->setHorizontalHeaderLabels(titles);
    // Row numbers are hidden, because the years table shows its own year column.
    made->verticalHeader()->hide();
    made->horizontalHeader()->setStretchLastSection(true);
    made->setSelectionBehavior(QAbstractItemView::SelectRows);
    made->setSelectionMode(QAbstractItemView::SingleSelection);
    return made;
}

void set_cell(QTableWidget& table, int row, int column, const std::string& text, bool editable) {
    // setItem takes the new item and replaces any item the cell already had.
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Read-only only when asked, which show_content does for the year number.
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    table.setItem(row, column, item);
}

} // namespace

BasisWindow::BasisWindow(QWidget* owner, FormPresenter& presenter)
    : QWidget(owner, Qt::Window)
    , presenter_(presenter) {
    const BasisWindowTexts& texts = basis_window_texts;
    setObjectName(QStringLiteral("basis"));
    setWindowTitle(text_of(texts.title));

    // Year by year: the year, then a column per list.
    QStringList year_titles{text_of(year_column_title)};
    for (const ColumnInfo& column : year_columns)
        year_titles << text_of(column.title);
    years_ = table(this, year_titles);
    years_->setObjectName(QStringLiteral("basis_years"));
    years_->setAccessibleName(text_of(texts.years));
    for (std::size_t c = 0; c < year_columns.size(); ++c)
        years_->horizontalHeaderItem(int(c) + 1)->setToolTip(text_of(year_columns[c].tooltip));
    // The buttons are made in BasisButton order, so buttons_[b] is the button for enum value b.
    // The layouts below take them as children.
    for (std::size_t b = 0; b < buttons_.size(); ++b)
        buttons_[b] = button(static_cast<BasisButton>(b));
    auto* years_box = new QGroupBox(text_of(texts.years));
    auto* years_layout = new QVBoxLayout(years_box);
    years_layout->addWidget(years_);
    auto* year_buttons = new QHBoxLayout;
    year_buttons->addWidget(buttons_[std::size_t(BasisButton::AddYear)]);
    year_buttons->addWidget(buttons_[std::size_t(BasisButton::RemoveYear)]);
    year_buttons->addStretch();
    years_layout->addLayout(year_buttons);

    // Surrender and death benefit, side by side.
    auto* surrender_box = new QGroupBox(text_of(texts.surrender));
    auto* surrender_layout = new QVBoxLayout(surrender_box);
    penalty_ = choices(this, surrender_layout, penalty_choices);
    penalty_text_ = new QLineEdit;
    penalty_text_->setObjectName(QStringLiteral("basis_penalty"));
    auto* penalty_row = new QFormLayout;
    penalty_row->addRow(text_of(texts.penalty), penalty_text_);
    surrender_layout->addLayout(penalty_row);
    auto* death_box = new QGroupBox(text_of(texts.death_benefit));
    auto* death_layout = new QVBoxLayout(death_box);
    death_benefit_ = choices(this, death_layout, death_benefit_choices);
    death_layout->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(surrender_box);
    middle->addWidget(death_box);

    // Mortality: the choice, the rate at every age, the ages over it.
    auto* mortality_box = new QGroupBox(text_of(texts.mortality));
    auto* mortality_layout = new QVBoxLayout(mortality_box);
    mortality_ = choices(this, mortality_layout, mortality_choices);
    all_ages_ = new QLineEdit;
    all_ages_->setObjectName(QStringLiteral("basis_all_ages"));
    auto* all_ages_row = new QFormLayout;
    all_ages_row->addRow(text_of(texts.all_ages), all_ages_);
    mortality_layout->addLayout(all_ages_row);
    auto* ages_caption = new QLabel(text_of(texts.ages));
    mortality_layout->addWidget(ages_caption);
    QStringList age_titles;
    for (const ColumnInfo& column : age_columns)
        age_titles << text_of(column.title);
    ages_ = table(this, age_titles);
    ages_->setObjectName(QStringLiteral("basis_ages"));
    // The table's screen-reader name is the text of the caption above it.
    ages_->setAccessibleName(ages_caption->text());
    for (std::size_t c = 0; c < age_columns.size(); ++c)
        ages_->horizontalHeaderItem(int(c))->setToolTip(text_of(age_columns[c].tooltip));
    mortality_layout->addWidget(ages_);
    auto* age_buttons = new QHBoxLayout;
    for (const BasisButton b :
         {BasisButton::AddAge, BasisButton::RemoveAge, BasisButton::PasteAges})
        age_buttons->addWidget(buttons_[std::size_t(b)]);
    age_buttons->addStretch();
    buttons_[std::size_t(BasisButton::PasteAges)]->setToolTip(text_of(texts.paste));
    mortality_layout->addLayout(age_buttons);

    note_ = new QLabel;
    note_->setObjectName(QStringLiteral("basis_note"));

    // On a screen too short for it all, the window scrolls.
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The scroll area itself never takes focus, so Tab goes straight to the controls.
    scroll_->setFocusPolicy(Qt::NoFocus);
    auto* page = new QWidget(scroll_);
    scroll_->setWidget(page);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);
    auto* layout = new QVBoxLayout(page);
    // Stretch 1 on the two table boxes sends extra height to them, not to the choices or the note.
    layout->addWidget(years_box, 1);
    layout->addLayout(middle);
    layout->addWidget(mortality_box, 1);
    layout->addWidget(note_);
    // The focus mark of the main window, around whichever control has it.
    new FocusRing(*this);

    // Every edit to the presenter; while content is shown, none.
    connect(years_, &QTableWidget::cellChanged, this, [this](int row, int column) {
        // Column 0, the read-only year number, is never an edit; column c is YearColumn c - 1.
        if (!showing_ && column > 0)
            presenter_.edit_year(std::size_t(row), static_cast<YearColumn>(column - 1),
                                 years_->item(row, column)->text().toStdString());
    });
    connect(ages_, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (!showing_)
            presenter_.edit_age(std::size_t(row), static_cast<AgeColumn>(column),
                                ages_->item(row, column)->text().toStdString());
    });
    // textEdited fires for typing but not for setText, so show_content's updates are not echoed
    // back to the presenter.
    connect(penalty_text_, &QLineEdit::textEdited, this,
            [this](const QString& text) { presenter_.edit_penalty(text.toStdString()); });
    connect(all_ages_, &QLineEdit::textEdited, this,
            [this](const QString& text) { presenter_.edit_all_ages(text.toStdString()); });
    // idClicked comes from user clicks, not from setChecked in show_content, so no guard is needed
    // here.
    connect(penalty_, &QButtonGroup::idClicked, this,
            [this](int id) { presenter_.choose_penalty(static_cast<SurrenderPenalty::Kind>(id)); });
    connect(death_benefit_, &QButtonGroup::idClicked, this,
            [this](int id) { presenter_.choose_death_benefit(static_cast<DeathBenefitForm>(id)); });
    connect(mortality_, &QButtonGroup::idClicked, this,
            [this](int id) { presenter_.choose_mortality(static_cast<MortalityChoice>(id)); });
    connect(buttons_[std::size_t(BasisButton::AddYear)], &QPushButton::clicked, this,
            [this] { presenter_.add_year(); });
    connect(buttons_[std::size_t(BasisButton::RemoveYear)], &QPushButton::clicked, this,
            [this] { presenter_.remove_year(); });
    connect(buttons_[std::size_t(BasisButton::AddAge)], &QPushButton::clicked, this,
            [this] { presenter_.add_age(); });
    connect(buttons_[std::size_t(BasisButton::RemoveAge)], &QPushButton::clicked, this,
            [this] { remove_age(); });
    connect(buttons_[std::size_t(BasisButton::PasteAges)], &QPushButton::clicked, this,
            [this] { paste_ages(); });
    // Ctrl+V in the ages' table pastes the two columns too.
    auto* paste = new QAction(ages_);
    paste->setShortcut(QKeySequence::Paste);
    // WidgetShortcut: Ctrl+V pastes ages only while the ages table has the focus, so the line
    // edits keep their own paste.
    paste->setShortcutContext(Qt::WidgetShortcut);
    connect(paste, &QAction::triggered, this, [this] { paste_ages(); });
    ages_->addAction(paste);
}

// The row selected, or the last.
void BasisWindow::remove_age() {
    // With no current row the last row is taken. An empty table gives -1, and nothing is sent.
    const int row = ages_->currentRow() >= 0 ? ages_->currentRow() : ages_->rowCount() - 1;
    if (row >= 0)
        presenter_.remove_age(std::size_t(row));
}

void BasisWindow::paste_ages() {
    // The whole clipboard text goes to the presenter as it is; the window reads none of it.
    presenter_.paste_ages(QApplication::clipboard()->text().toStdString());
}

// Rows as tall as the text needs, and room for six of them in each table.
void BasisWindow::set_text_font(const QFont& font) {
    setFont(font);
    // Rows are eight pixels taller than the font. A 14-pixel font gives 22-pixel rows and a
    // minimum height of the header plus 132 plus both frames.
    const int row = QFontMetrics(font).height() + 8;
    for (QTableWidget* table : {years_, ages_}) {
        table->setFont(font);
        table->horizontalHeader()->setFont(font);
        table->verticalHeader()->setDefaultSectionSize(row);
        table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() + 6 * row +
                                2 * table->frameWidth());
    }
}

void BasisWindow::set_note(const QString& note) {
    note_->setText(note);
}

void BasisWindow::show_content(const BasisContent& content) {
    // Set until every widget is filled, so that setItem's cellChanged signals are not taken for
    // edits.
    showing_ = true;
    years_->setRowCount(int(content.years.size()));
    for (std::size_t r = 0; r < content.years.size(); ++r) {
        // Years are numbered from 1, not 0.
        set_cell(*years_, int(r), 0, std::to_string(r + 1), false);
        for (std::size_t c = 0; c < year_column_count; ++c)
            set_cell(*years_, int(r), int(c) + 1, content.years[r][c], true);
    }
    ages_->setRowCount(int(content.ages.size()));
    for (std::size_t r = 0; r < content.ages.size(); ++r) {
        set_cell(*ages_, int(r), 0, content.ages[r].age, true);
        set_cell(*ages_, int(r), 1, content.ages[r].q, true);
    }
    // Each content value is the id of one radio in its group, as choices assigned them.
    penalty_->button(static_cast<int>(content.penalty))->setChecked(true);
    death_benefit_->button(static_cast<int>(content.death_benefit))->setChecked(true);
    mortality_->button(static_cast<int>(content.mortality))->setChecked(true);
    // Text is set only when it differs, so a field the user is typing in, which already matches,
    // keeps its cursor and undo history.
    if (penalty_text_->text().toStdString() != content.penalty_text)
        penalty_text_->setText(QString::fromStdString(content.penalty_text));
    penalty_text_->setEnabled(content.penalty_text_enabled);
    if (all_ages_->text().toStdString() != content.all_ages)
        all_ages_->setText(QString::fromStdString(content.all_ages));
    all_ages_->setEnabled(content.all_ages_enabled);
    buttons_[std::size_t(BasisButton::RemoveYear)]->setEnabled(content.remove_year_enabled);
    buttons_[std::size_t(BasisButton::RemoveAge)]->setEnabled(content.remove_age_enabled);
    set_note(QString::fromStdString(content.note));
    showing_ = false;

    // As big as its content where the screen allows, the first time.
    if (sized_)
        return;
    sized_ = true;
    const QSize whole = scroll_->widget()->sizeHint();
    QSize size = whole;
    // Bounded by the screen's available area less 40 pixels each way. Without a screen, the
    // content's own size is used.
    if (const QScreen* shown_on = screen())
        size = size.boundedTo(shown_on->availableGeometry().size() - QSize(40, 40));
    // Cut short, it scrolls: room for the scroll bar beside it.
    if (size.height() < whole.height())
        size.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Content of 700 by 1200 on an available area 1040 high gives 700 by 1000. Being shorter than
    // the content, it widens by the scroll bar's extent, for example 16, to 716.
    resize(size);
}

} // namespace unitfund
