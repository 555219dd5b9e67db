#include "ui/form1.h"

#include "ui_form1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QToolTip>
#include <QVBoxLayout>

#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "form/accessible.h"
#include "form/layout.h"
#include "texts/locale_settings.h"
#include "ui/application_icon.h"
#include "ui/caption_fit.h"
#include "ui/enter_clicks.h"
#include "ui/screen_place.h"

#ifdef Q_OS_WIN
#include <cwchar>
#include <windows.h>
#endif

namespace unitfund {

namespace {

// Every label is as big as its text on one line, with its top-left corner
// fixed; an empty label keeps one pixel so that it shows nothing.
void set_label_text(QLabel* label, const QString& text) {
    label->setText(text);
    label->resize(text.isEmpty() ? QSize(1, 1)
                                 : label->fontMetrics().size(Qt::TextSingleLine, text));
}

void set_label_text(QLabel* label, const std::string& text) {
    set_label_text(label, QString::fromStdString(text));
}

QString from_view(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The desktop's message font at the size it has at 96 dots per inch: the whole
// layout is in physical pixels, so a high logical DPI must not grow the text.
QFont small_font() {
    QFont font = QApplication::font("QMessageBox");
    if (font.pixelSize() <= 0)
        font.setPixelSize(qRound(font.pointSizeF() * 96.0 / 72.0));
    return font;
}

QFont large_font() {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(32);
    font.setWeight(QFont::Normal);
    return font;
}

// A box has no length limit of its own: Qt's default of 32,767 characters
// would cut a pasted text without a word, so the limit is the largest Qt
// takes.
void unlimit_boxes(const QWidget& form) {
    for (const Control& control : controls)
        if (control.kind == ControlKind::Box)
            form.findChild<QLineEdit*>(from_view(control.name))
                ->setMaxLength(std::numeric_limits<int>::max());
}

// "Policy file (*.unitfund)", one filter a type.
QStringList file_filters(std::span<const SaveType> types) {
    QStringList filters;
    for (const SaveType& type : types) {
        QStringList patterns;
        for (const std::string_view extension : type.extensions)
            if (!extension.empty())
                patterns << "*." + from_view(extension);
        filters << from_view(type.description) + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

// Where the display setting is kept between runs.
constexpr const char* penny_key = "display/figures_to_the_penny";
QSettings stored_settings() {
    return QSettings(QStringLiteral("unitfund"), QStringLiteral("unitfund"));
}

// A figure's answer box and its mark are named after its label.
QString answer_name(std::string_view label) {
    return from_view(label) + QStringLiteral("_answer");
}
QString mark_name(std::string_view label) {
    return from_view(label) + QStringLiteral("_mark");
}
// The mark's widest note, in design pixels, before it wraps.
constexpr int mark_width = 330;

bool is_policy_type(std::span<const SaveType> types) {
    return !types.empty() && types[0].description == policy_save_type.description;
}

// The smallest small text that reads at a glance, in pixels: below it a
// window too large for its screen scrolls instead of zooming out further.
constexpr int readable_text_pixels = 12;

} // namespace

TForm1::TForm1(NumberSettings settings, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TForm1>())
    , presenter_(*this, std::move(settings), QCoreApplication::applicationName().toStdString()) {
    use_own_accessibles();
    // The design's controls stand on a content widget inside a scroll area
    // that fills the window; it shows scroll bars only where the window is
    // kept smaller than its content, on a screen too small for it.
    scroller_ = new QScrollArea(this);
    scroller_->setObjectName(QStringLiteral("scroller"));
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->viewport()->setBackgroundRole(QPalette::Button);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller_);
    content_ = new QWidget;
    scroller_->setWidget(content_);
    ui->setupUi(content_);
    // A label's text is shown as it stands, never taken for markup, whoever
    // wrote it (the answer marks alone are drawn, from escaped words).
    for (QLabel* label : content_->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    content_->setObjectName(QStringLiteral("content"));
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(content_->windowTitle());
    content_->setBackgroundRole(QPalette::Button);
    content_->setAutoFillBackground(true);
    resize(content_->size());
    unlimit_boxes(*this);

    // A .ui file holds no pixel sizes, so both text styles are set here. The
    // small texts take the desktop's message font, smaller if a caption
    // would otherwise run into its box.
    QList<QLabel*> captions;
    for (const Control& control : controls)
        if (control.kind == ControlKind::Caption)
            captions << findChild<QLabel*>(from_view(control.name));
    small_font_ = fitted_caption_font(small_font(), captions);
    setFont(small_font_);
    for (const Control& control : controls)
        if (control.style == TextStyle::Large)
            this->control(control.name)->setFont(large_font());
    for (QLabel* label : findChildren<QLabel*>())
        set_label_text(label, label->text());

    // The fund frames stay beneath the texts written on them, whatever order
    // the controls are listed in.
    ui->Shape2->lower();
    ui->Shape1->lower();

    // A screen reader names each figure by its meaning and what it shows
    // (set_text); the boxes take their captions' names from the buddies set
    // in form1.ui.
    for (const std::string_view name : value_label_names) {
        QLabel* const label = findChild<QLabel*>(from_view(name));
        label->setAccessibleName(
            QString::fromStdString(spoken_figure(name, label->text().toStdString())));
    }
    new FocusRing(*content_);
    announcer_ = new Announcer(*this);
    // A control that takes the focus, from a key or a step, scrolls into view
    // where the window scrolls.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && content_->isAncestorOf(now))
            scroller_->ensureWidgetVisible(now, 16, 16);
    });
    const auto on_key = [this](const QKeySequence& keys, auto handler) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, handler);
    };
    on_key(QKeySequence(Qt::Key_F6), [this] { walk_figures(true); });
    on_key(QKeySequence(Qt::SHIFT | Qt::Key_F6), [this] { walk_figures(false); });
    on_key(QKeySequence(Qt::Key_F1), [this] { show_explanation(); });
    on_key(QKeySequence(Qt::Key_Escape), [this] {
        if (focusWidget() && figure_name(focusWidget()->objectName().toStdString()))
            leave_figures();
    });

    // Every action on the background's context menu, each with its
    // shortcut; no control of their own.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    for (std::size_t a = 0; a < form_actions.size(); ++a) {
        const ActionInfo& info = form_actions[a];
        auto* action = new QAction(from_view(info.text), this);
        QList<QKeySequence> keys{QKeySequence(from_view(info.shortcut))};
        // Plus shares its key with "=" on most keyboards.
        if (info.action == FormAction::ZoomIn)
            keys << QKeySequence(QStringLiteral("Ctrl+="));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setCheckable(info.action == FormAction::Practice ||
                             info.action == FormAction::PennyFigures);
        // A checkable action's own toggle is undone: the presenter says
        // whether it is checked.
        connect(action, &QAction::triggered, this, [this, info, action] {
            if (action->isCheckable())
                action->setChecked(!action->isChecked());
            presenter_.act(info.action);
        });
        addAction(action);
        actions_[a] = action;
    }
    // Practice's Show me, beside the step buttons, shown while practice is on.
    show_me_ = new QPushButton(from_view(show_me_caption), content_);
    show_me_->setObjectName(from_view(show_me_button_name));
    show_me_->hide();
    place_practice(zoom_);
    connect(show_me_, &QPushButton::clicked, this,
            [this] { presenter_.click(show_me_button_name); });
    presenter_.start();
    // A box that no longer holds the text of the last Reset is marked.
    for (const Control& control : controls)
        if (control.kind == ControlKind::Box) {
            const std::string_view name = control.name;
            connect(findChild<QLineEdit*>(from_view(name)), &QLineEdit::textChanged, this,
                    [this, name] { presenter_.box_edited(name); });
        }

    // Reset and every step's button, each forwarding its click by name.
    for (const Control& control : controls)
        if (control.kind == ControlKind::Button) {
            const std::string_view name = control.name;
            connect(findChild<QPushButton*>(from_view(name)), &QPushButton::clicked, this,
                    [this, name] { presenter_.click(name); });
        }

    // The keyboard walks the year: each step hands the focus on to the next,
    // and Enter presses the button that has it.
    for (QPushButton* button : findChildren<QPushButton*>())
        click_on_enter(*button);

    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    set_icon_after_first_frame(*this);
    // uic takes only the size of a top-level form, not its place; on a
    // screen too small for the whole frame there, it moves up and left.
    const QPoint designed(window_design.left, window_design.top);
    move(QGuiApplication::primaryScreen()->geometry().topLeft() + designed);
    // On a screen too small for the design the window opens zoomed out,
    // just enough for it to fit, as long as its texts still read; below
    // that it opens larger, and scrolls.
    place_on_screen(*this, designed, [this](const QRect& area) {
        const QSize frame = frame_extra(*this);
        presenter_.fit_to(area.width(), area.height(), frame.width(), frame.height(),
                          readable_zoom());
        fit_window();
    });
}

// The smallest zoom at which every small text is readable_text_pixels or
// more, the captions fitted before their boxes: as far as the window may
// zoom out on its own.
int TForm1::readable_zoom() const {
    int zoom = smallest_zoom;
    while (zoom < largest_zoom &&
           zoomed_caption_font(small_font_, zoom).pixelSize() < readable_text_pixels)
        zoom += zoom_step;
    return zoom;
}

// The window as large as its content at the zoom, but no larger than the
// work area with the window's frame: there the content scrolls, and the
// window makes room for the scroll bars it then shows.
void TForm1::fit_window() {
    const QSize content(zoomed(window_design.width, zoom_), zoomed(window_design.height, zoom_));
    content_->resize(content);
    const QScreen* screen = this->screen();
    if (!screen) {
        resize(content);
        return;
    }
    const QSize room = screen->availableGeometry().size() - frame_extra(*this);
    const Qt::Orientations bars = scroll_bars(content, room);
    QSize wanted = content;
    if (bars & Qt::Vertical)
        wanted.rwidth() += scroll_bar_extent();
    if (bars & Qt::Horizontal)
        wanted.rheight() += scroll_bar_extent();
    resize(wanted.boundedTo(room));
    show_scroll_bars();
}

int TForm1::scroll_bar_extent() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller_);
}

// The scroll bars that a window of `window` pixels needs for `content`: one
// where the content is larger, and the other as well where the first one's
// room leaves too little.
Qt::Orientations TForm1::scroll_bars(QSize content, QSize window) const {
    bool across = content.width() > window.width();
    bool down = content.height() > window.height();
    across = across || (down && content.width() > window.width() - scroll_bar_extent());
    down = down || (across && content.height() > window.height() - scroll_bar_extent());
    return (across ? Qt::Horizontal : Qt::Orientations()) |
           (down ? Qt::Vertical : Qt::Orientations());
}

// Shown or hidden by the window's size alone, never by what they showed
// before: a window that grows back to its content's size loses both.
void TForm1::show_scroll_bars() {
    const Qt::Orientations bars = scroll_bars(content_->size(), size());
    scroller_->setHorizontalScrollBarPolicy(bars & Qt::Horizontal ? Qt::ScrollBarAlwaysOn
                                                                  : Qt::ScrollBarAlwaysOff);
    scroller_->setVerticalScrollBarPolicy(bars & Qt::Vertical ? Qt::ScrollBarAlwaysOn
                                                              : Qt::ScrollBarAlwaysOff);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    show_scroll_bars();
}

TForm1::~TForm1() = default;

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange)
        presenter_.settings_changed(read_locale_settings());
    QWidget::changeEvent(event);
}

#ifdef Q_OS_WIN
// Qt does not turn a change of the regional settings into a LocaleChange, so
// the window listens for the system's notice itself.
bool TForm1::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    const MSG* msg = static_cast<const MSG*>(message);
    if (eventType == "windows_generic_MSG" && msg->message == WM_SETTINGCHANGE &&
        msg->lParam != 0 &&
        std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"intl") == 0)
        presenter_.settings_changed(read_locale_settings());
    return QWidget::nativeEvent(eventType, message, result);
}
#endif

QWidget* TForm1::control(std::string_view name) const {
    return findChild<QWidget*>(from_view(name));
}

std::string TForm1::box_text(std::string_view box) const {
    return findChild<QLineEdit*>(from_view(box))->text().toStdString();
}

void TForm1::set_box_text(std::string_view box, const std::string& text) {
    findChild<QLineEdit*>(from_view(box))->setText(QString::fromStdString(text));
}

void TForm1::set_text(std::string_view label, const std::string& text) {
    QLabel* const shown = findChild<QLabel*>(from_view(label));
    set_label_text(shown, text);
    shown->setAccessibleName(QString::fromStdString(spoken_figure(label, text)));
}

void TForm1::set_tooltip(std::string_view name, const std::string& text) {
    QWidget* const widget = control(name);
    widget->setToolTip(QString::fromStdString(text));
    widget->setAccessibleDescription(QString::fromStdString(text));
}

void TForm1::announce(const std::string& text) {
    announcer_->announce(QString::fromStdString(text));
}

// A figure takes the focus only from these keys, never from Tab or a click,
// so that the design's Tab order and the walk of the year stay as they are.
void TForm1::walk_figures(bool forward) {
    QWidget* const focused = focusWidget();
    const std::string current = focused ? focused->objectName().toStdString() : std::string();
    const std::optional<std::string_view> next =
        next_figure(current, forward, [this](std::string_view name) {
            return !findChild<QLabel*>(from_view(name))->text().isEmpty();
        });
    if (!next)
        return;
    if (!figure_name(current))
        before_figures_ = focused;
    control(*next)->setFocus(Qt::OtherFocusReason);
    show_explanation();
}

void TForm1::leave_figures() {
    QToolTip::hideText();
    if (before_figures_)
        before_figures_->setFocus(Qt::OtherFocusReason);
    before_figures_.clear();
}

// Beneath the control, so that it covers neither the control nor its caption.
void TForm1::show_explanation() {
    QWidget* const focused = focusWidget();
    if (!focused || focused->toolTip().isEmpty())
        return;
    QToolTip::showText(focused->mapToGlobal(QPoint(0, focused->height() + 4)), focused->toolTip(),
                       focused);
}

void TForm1::set_enabled(std::string_view button, bool enabled) {
    control(button)->setEnabled(enabled);
}

void TForm1::set_focus(std::string_view name) {
    control(name)->setFocus(Qt::OtherFocusReason);
}

void TForm1::set_action_enabled(FormAction action, bool enabled) {
    actions_[static_cast<std::size_t>(action)]->setEnabled(enabled);
}

DialogChoice TForm1::ask(const ErrorDialogContent& dialog) {
    return ask_error_dialog(this, dialog);
}

void TForm1::end_program() {
    std::_Exit(0);
}

std::optional<std::string> TForm1::ask_save_path(std::string_view suggested_name,
                                                 std::span<const SaveType> types) {
    // "HTML report (*.html *.htm)", one filter a type; the name takes the
    // chosen type's extension when it has none of its own.
    const QStringList filters = file_filters(types);
    QStringList suffixes;
    for (const SaveType& type : types)
        suffixes << from_view(type.extensions[0]);
    const bool policy = is_policy_type(types);
    const std::string_view type = types.empty() ? std::string_view{} : types[0].description;
    const bool results = type == results_save_type.description;
    const bool exercise = type == exercise_save_type.description;
    QFileDialog dialog(this,
                       policy     ? QStringLiteral("Save policy")
                       : results  ? QStringLiteral("Save results")
                       : exercise ? QStringLiteral("Save as exercise")
                                  : QStringLiteral("Save report"),
                       QDir::home().filePath(from_view(suggested_name)), filters.join(";;"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffixes.value(0));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        const qsizetype chosen = filters.indexOf(filter);
        if (chosen < 0)
            return;
        dialog.setDefaultSuffix(suffixes[chosen]);
        // The name shown follows the type, as "policy.html" becomes "policy.xlsx".
        const QString name = QFileInfo(dialog.selectedFiles().value(0)).completeBaseName();
        if (!name.isEmpty())
            dialog.selectFile(name + "." + suffixes[chosen]);
    });
    place_second_window_when_shown(dialog);
    dialog.setObjectName(policy     ? QStringLiteral("save_policy")
                         : results  ? QStringLiteral("save_results")
                         : exercise ? QStringLiteral("save_exercise")
                                    : QStringLiteral("save_report"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

void TForm1::copy_to_clipboard(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::optional<std::string> TForm1::ask_open_path(std::span<const SaveType> types) {
    QFileDialog dialog(this, QStringLiteral("Open policy"), QDir::homePath(),
                       file_filters(types).join(";;"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setObjectName(QStringLiteral("open_policy"));
    place_second_window_when_shown(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

void TForm1::show_basis(const BasisContent& content) {
    if (!basis_) {
        basis_ = new BasisWindow(this, presenter_);
        place_second_window_when_shown(*basis_);
        basis_->set_text_font(font());
        basis_->addActions(actions());
        basis_->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    basis_->show_content(content);
    basis_->show();
    basis_->raise();
    basis_->activateWindow();
}

void TForm1::update_basis(const BasisContent& content) {
    if (basis_ && basis_->isVisible())
        basis_->show_content(content);
}

void TForm1::set_basis_note(const std::string& note) {
    if (basis_ && basis_->isVisible())
        basis_->set_note(QString::fromStdString(note));
}

// A pale yellow behind the text, which keeps its own colour: it reads as
// well as the white.
void TForm1::set_marked(std::string_view name, bool marked) {
    QLineEdit* box = findChild<QLineEdit*>(from_view(name));
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base,
                     marked ? QColor(0xff, 0xf0, 0xb3) : this->palette().color(QPalette::Base));
    box->setPalette(palette);
    box->setProperty("marked", marked);
}

void TForm1::select_box(std::string_view name) {
    QLineEdit* box = findChild<QLineEdit*>(from_view(name));
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

// Every place and size from the layout table, both text styles and the
// tooltips' text, all scaled alike; each label then fits its text again.
void TForm1::set_zoom(int percent) {
    QFont large = large_font();
    large.setPixelSize(zoomed(large_text_height, percent));
    for (const Control& c : controls) {
        QWidget* widget = control(c.name);
        if (c.style == TextStyle::Large)
            widget->setFont(large);
        widget->move(zoomed(c.left, percent), zoomed(c.top, percent));
        if (c.kind == ControlKind::Box || c.kind == ControlKind::Button ||
            c.kind == ControlKind::Frame)
            widget->resize(zoomed(c.width, percent), zoomed(c.height, percent));
    }
    // The message font scaled, and fitted again to the scaled boxes.
    const QFont small = zoomed_caption_font(small_font_, percent);
    setFont(small);
    QToolTip::setFont(small);
    for (QLabel* label : findChildren<QLabel*>())
        set_label_text(label, label->text());
    zoom_ = percent;
    fit_window();
    // A larger window stays on its screen: moved up and left just enough.
    if (isVisible())
        if (const QScreen* screen = this->screen()) {
            move(screen_place(pos() - screen->geometry().topLeft(), size() + frame_extra(*this),
                              screen->geometry(), screen->availableGeometry()));
        }
    if (years_)
        years_->set_text_font(small);
    if (basis_)
        basis_->set_text_font(small);
    if (profit_)
        profit_->set_text_font(small);
    place_practice(percent);
}

// ---- Practice -------------------------------------------------------------

// Show me, and every answer box and mark made so far, at the zoom.
void TForm1::place_practice(int percent) {
    show_me_->setGeometry(zoomed(show_me_place.left, percent), zoomed(show_me_place.top, percent),
                          zoomed(show_me_place.width, percent),
                          zoomed(show_me_place.height, percent));
    QFont large = large_font();
    large.setPixelSize(zoomed(large_text_height, percent));
    for (const std::string_view label : value_label_names) {
        const Control& c = *find_control(label);
        if (QLineEdit* box = findChild<QLineEdit*>(answer_name(label))) {
            box->setFont(large);
            box->setGeometry(zoomed(c.left, percent), zoomed(c.top, percent),
                             zoomed(answer_box_width, percent), zoomed(answer_box_height, percent));
        }
        if (QLabel* mark = findChild<QLabel*>(mark_name(label))) {
            mark->move(zoomed(c.left, percent), zoomed(c.top + answer_box_height + 2, percent));
            mark->setMaximumWidth(zoomed(mark_width, percent));
            mark->adjustSize();
        }
    }
}

QLineEdit* TForm1::answer_box(std::string_view label) {
    if (QLineEdit* box = findChild<QLineEdit*>(answer_name(label)))
        return box;
    auto* box = new QLineEdit(content_);
    box->setObjectName(answer_name(label));
    box->setAccessibleName(QString::fromStdString(answer_box_name(label).value_or("")));
    box->hide();
    connect(box, &QLineEdit::returnPressed, this,
            [this, label] { presenter_.answer_entered(label); });
    place_practice(zoom_);
    return box;
}

QLabel* TForm1::answer_mark(std::string_view label) {
    if (QLabel* mark = findChild<QLabel*>(mark_name(label)))
        return mark;
    auto* mark = new QLabel(content_);
    mark->setObjectName(mark_name(label));
    mark->setWordWrap(true);
    mark->setAutoFillBackground(true);
    mark->hide();
    place_practice(zoom_);
    return mark;
}

void TForm1::set_action_checked(FormAction action, bool checked) {
    actions_[static_cast<std::size_t>(action)]->setChecked(checked);
}

void TForm1::set_answer_box(std::string_view label, bool open) {
    QLineEdit* box = answer_box(label);
    if (open)
        box->clear();
    box->setVisible(open);
    box->raise();
    control(label)->setVisible(!open);
}

std::string TForm1::answer_text(std::string_view label) const {
    const QLineEdit* box = findChild<QLineEdit*>(answer_name(label));
    return box ? box->text().toStdString() : std::string();
}

void TForm1::select_answer(std::string_view label) {
    QLineEdit* box = answer_box(label);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

// A tick, a cross or a dot, in the mark's colour, before the presenter's
// words; each colour reads on the window's background, and the glyphs differ
// in shape as well as colour.
void TForm1::set_answer_mark(std::string_view label, AnswerMark mark, const std::string& note) {
    QLabel* shown = answer_mark(label);
    QString glyph, colour;
    switch (mark) {
    case AnswerMark::None:
    case AnswerMark::Waiting:
        break;
    case AnswerMark::Right:
        glyph = QStringLiteral("\u2714");
        colour = QStringLiteral("#05661e");
        break;
    case AnswerMark::Wrong:
        glyph = QStringLiteral("\u2718");
        colour = QStringLiteral("#a00000");
        break;
    case AnswerMark::Shown:
        glyph = QStringLiteral("\u2022");
        colour = QStringLiteral("#444444");
        break;
    }
    const QString words = QString::fromStdString(note);
    const QString plain = glyph.isEmpty() ? words : glyph + " " + words;
    shown->setTextFormat(Qt::RichText);
    shown->setText(glyph.isEmpty() ? words.toHtmlEscaped()
                                   : "<span style=\"color:" + colour + "\"><b>" + glyph +
                                         "</b></span> " + words.toHtmlEscaped());
    shown->setAccessibleName(plain);
    shown->adjustSize();
    shown->setVisible(!plain.isEmpty());
    shown->raise();
    if (!note.empty())
        announce(note);
}

void TForm1::show_practice_button(bool shown) {
    show_me_->setVisible(shown);
}

void TForm1::set_score(const std::string& text) {
    score_ = text;
    if (years_)
        years_->set_score(QString::fromStdString(text));
}

void TForm1::show_message(const std::string& title, const std::string& text) {
    show_message_dialog(this, title, text);
}

bool TForm1::stored_penny_figures() const {
    return stored_settings().value(penny_key, false).toBool();
}

void TForm1::store_penny_figures(bool on) {
    stored_settings().setValue(penny_key, on);
}

void TForm1::show_years(const TextTable& table) {
    if (!years_) {
        years_ = new YearsWindow(this);
        place_second_window_when_shown(*years_);
        years_->set_text_font(font());
        years_->addActions(actions());
        years_->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    years_->show_table(table);
    years_->set_score(QString::fromStdString(score_));
    years_->show();
    years_->raise();
    years_->activateWindow();
}

void TForm1::update_years(const TextTable& table) {
    if (years_ && years_->isVisible())
        years_->show_table(table);
}

void TForm1::show_profit(const ProfitContent& content) {
    if (!profit_) {
        profit_ = new ProfitWindow(this);
        place_second_window_when_shown(*profit_);
        profit_->set_text_font(font());
        profit_->addActions(actions());
        profit_->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    profit_->show_content(content);
    profit_->show();
    profit_->raise();
    profit_->activateWindow();
}

void TForm1::update_profit(const ProfitContent& content) {
    if (profit_ && profit_->isVisible())
        profit_->show_content(content);
}

} // namespace unitfund
