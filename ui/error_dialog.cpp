#include "ui/error_dialog.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <QtMath>

#include <algorithm>
#include <climits>

#include "ui/screen_place.h"

namespace unitfund {

namespace {

// Beyond this many characters a message is not measured for the usual
// dialog: it is too long for it.
constexpr qsizetype label_length_limit = 2000;

// Whether the text has a run of more than this many characters without a
// blank or a line break. Wrapping such a run at word boundaries first looks
// for one along the whole run, which grows with the square of its length
// (minutes for a pasted megabyte); wrapping anywhere takes a second.
bool has_long_run(const QString& text) {
    constexpr qsizetype longest_word = 10000;
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > longest_word)
            return true;
    }
    return false;
}

// Beyond this many characters a text is not laid out to find its height: it
// is taller than any screen.
constexpr qsizetype measured_height_length = 50000;

// The height of the text laid out as the text box lays it out, `width`
// pixels wide with the box's margins.
int text_height(const QString& text, const QFont& font, QTextOption::WrapMode wrap, int width) {
    QTextDocument document;
    document.setDefaultFont(font);
    QTextOption option;
    option.setWrapMode(wrap);
    document.setDefaultTextOption(option);
    document.setPlainText(text);
    document.setTextWidth(width);
    return qCeil(document.size().height());
}

// The message box of the toolkit, kept within the screen's available area
// whatever its text: a message that is wider than the box's usual width once
// wrapped at blanks (a pasted text may have none), or taller than half the
// area, is shown instead in a read-only text box that wraps anywhere and
// scrolls, sized to fit the area, from which it can be selected and copied.
// text() is the message either way.
class ErrorBox : public QMessageBox {
public:
    explicit ErrorBox(QWidget* parent)
        : QMessageBox(parent) {}

    void setMessage(const QString& text) {
        setText(text);
        if (!fits_as_label(text))
            show_in_text_box(text);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (!event->spontaneous())
            fit_into_area();
    }

private:
    QRect area() const {
        const QScreen* shown_on = parentWidget() ? parentWidget()->screen() : screen();
        return shown_on->availableGeometry();
    }

    // Around the dialog: the window system's frame. Until the dialog has
    // been framed its own margins are not known, so the main window's are
    // taken, which the same window manager drew.
    QMargins frame_margins() const {
        const auto margins_of = [](const QWidget& w) {
            const QRect frame = w.frameGeometry();
            const QRect inner = w.geometry();
            return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                            frame.right() - inner.right(), frame.bottom() - inner.bottom());
        };
        const QMargins own = margins_of(*this);
        if (!own.isNull() || !parentWidget())
            return own;
        return margins_of(*parentWidget()->window());
    }

    // The usual message box wraps its text at blanks within about 500
    // pixels.
    bool fits_as_label(const QString& text) const {
        if (text.size() > label_length_limit)
            return false;
        const QRect limit(0, 0, std::min(500, area().width() / 2), area().height() / 2);
        const QRect needed = QFontMetrics(font()).boundingRect(QRect(0, 0, limit.width(), INT_MAX),
                                                               Qt::TextWordWrap, text);
        return needed.width() <= limit.width() && needed.height() <= limit.height();
    }

    void show_in_text_box(const QString& text) {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        text_box_ = new QTextEdit(this);
        text_box_->setObjectName(QStringLiteral("error_text"));
        text_box_->setReadOnly(true);
        text_box_->setAcceptRichText(false);
        text_box_->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
        text_box_->setLineWrapMode(QTextEdit::WidgetWidth);
        const QTextOption::WrapMode wrap = has_long_run(text)
                                               ? QTextOption::WrapAnywhere
                                               : QTextOption::WrapAtWordBoundaryOrAnywhere;
        text_box_->setWordWrapMode(wrap);
        text_box_->setPlainText(text);
        // Tab reaches it, so that the keyboard alone can scroll and read the
        // whole message; a screen reader names it by the dialog's title.
        text_box_->setFocusPolicy(Qt::StrongFocus);
        text_box_->setAccessibleName(windowTitle());
        // A little wider than the usual box's text, and as tall as the text
        // up to half the area; the dialog is fitted to the area once shown.
        const int width = std::min(560, area().width() * 2 / 3);
        const int frame = 2 * text_box_->frameWidth();
        const int most = area().height() / 2;
        const int height =
            text.size() > measured_height_length
                ? most
                : std::min(most, frame + text_height(
                                             text, text_box_->font(), wrap,
                                             width - frame -
                                                 style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
        text_box_->setFixedSize(width, height);
        if (label) {
            label->hide();
            delete layout()->replaceWidget(label, text_box_);
        }
    }

    // The whole dialog, frame included, within the area, beside the main
    // window or over its diagram.
    void fit_into_area() {
        const QRect available = area();
        const QMargins frame = frame_margins();
        const QSize room(available.width() - frame.left() - frame.right(),
                         available.height() - frame.top() - frame.bottom());
        if (text_box_) {
            layout()->activate();
            QSize size = layout()->totalMinimumSize();
            const QSize over(std::max(0, size.width() - room.width()),
                             std::max(0, size.height() - room.height()));
            text_box_->setFixedSize(std::max(80, text_box_->width() - over.width()),
                                    std::max(40, text_box_->height() - over.height()));
            layout()->activate();
            setFixedSize(layout()->totalMinimumSize());
        }
        // Where every second window goes: clear of the step buttons.
        place_second_window(*this);
    }

    QTextEdit* text_box_ = nullptr;
};

} // namespace

DialogChoice ask_error_dialog(QWidget* parent, const ErrorDialogContent& dialog) {
    ErrorBox box(parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(QString::fromStdString(dialog.title));
    // The message quotes what the user typed: show it as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setMessage(QString::fromStdString(dialog.text));
    // One role for both buttons, so that no platform's button order puts
    // Abort first.
    QPushButton* buttons[2];
    for (std::size_t b = 0; b < dialog.buttons.size(); ++b)
        buttons[b] = box.addButton(
            QString::fromUtf8(dialog.buttons[b].data(), qsizetype(dialog.buttons[b].size())),
            QMessageBox::ActionRole);
    box.setDefaultButton(buttons[dialog.default_button]);
    box.setEscapeButton(buttons[dialog.default_button]);
    // The keyboard starts on the default button, whatever else takes it.
    buttons[dialog.default_button]->setFocus(Qt::OtherFocusReason);
    // The icon shows the dialog's kind, which its title does not say.
    if (auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        icon->setAccessibleName(
            QString::fromUtf8(error_icon_name.data(), qsizetype(error_icon_name.size())));
    box.exec();
    return box.clickedButton() == buttons[1] ? DialogChoice::Abort : DialogChoice::Ok;
}

void show_message_dialog(QWidget* parent, const std::string& title, const std::string& text) {
    ErrorBox box(parent);
    box.setObjectName(QStringLiteral("exercise_message"));
    box.setIcon(QMessageBox::Information);
    box.setWindowTitle(QString::fromStdString(title));
    // The text is a file's, written by someone else: never markup, links or images.
    box.setTextFormat(Qt::PlainText);
    box.setMessage(QString::fromStdString(text));
    QPushButton* ok = box.addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    // The keyboard starts on OK, and Tab reaches a scrolling text.
    ok->setFocus(Qt::OtherFocusReason);
    box.exec();
}

} // namespace unitfund
