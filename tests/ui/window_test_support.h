#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "form/layout.h"
#include "model/number_settings.h"
#include "support/uk_settings.h"
#include "ui/form1.h"

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace unitfund::testing_support {

inline QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A widget a test asked for by a name the window or dialog does not have, or
// that belongs to a widget of another kind. The lookups below record the
// failure with the name and then throw this, so that the one test stops there
// (GoogleTest catches the exception in the test body) instead of following a
// null pointer and ending the whole binary with every test after it.
class NoSuchWidget : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void no_such_widget(const std::string& what) {
    ADD_FAILURE() << what;
    throw NoSuchWidget(what);
}

// Never null.
template <typename Widget> Widget* child(const QWidget& form, std::string_view name) {
    if (auto* widget = form.findChild<Widget*>(qtext(name)))
        return widget;
    no_such_widget(std::string("the window has no ") + Widget::staticMetaObject.className() +
                   " named \"" + std::string(name) + '"');
}
inline QLabel* label(const QWidget& form, std::string_view name) {
    return child<QLabel>(form, name);
}
inline QLineEdit* box(const QWidget& form, std::string_view name) {
    return child<QLineEdit>(form, name);
}
inline QPushButton* button(const QWidget& form, std::string_view name) {
    return child<QPushButton>(form, name);
}

// The eight steps' buttons, in cycle order, and the twelve value texts, in
// the order of the window's table: the window's own lists.
inline constexpr const auto& step_buttons = step_button_names;
inline constexpr const auto& value_labels = value_label_names;

inline QStringList value_texts(const QWidget& form) {
    QStringList texts;
    for (const std::string_view name : value_labels)
        texts << label(form, name)->text();
    return texts;
}

// The buttons that are enabled, Reset included.
inline QStringList enabled_buttons(const QWidget& form) {
    QStringList names;
    if (button(form, "Resetbtn")->isEnabled())
        names << "Resetbtn";
    for (const std::string_view name : step_buttons)
        if (button(form, name)->isEnabled())
            names << qtext(name);
    return names;
}

// Clicks the buttons in order; each must be enabled when its turn comes.
inline void click(const QWidget& form, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        QPushButton* b = button(form, name);
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
    }
}

inline void walk_year(const QWidget& form) {
    for (const std::string_view name : step_buttons) {
        QPushButton* b = button(form, name);
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
    }
}

// Never null.
inline QAbstractButton* dialog_button(const QMessageBox& box, const QString& text) {
    for (QAbstractButton* b : box.buttons())
        if (b->text() == text)
            return b;
    no_such_widget("the dialog has no button \"" + text.toStdString() + '"');
}

inline void press_ok(QMessageBox& box) {
    dialog_button(box, "&OK")->click();
}

// Gives the dialog to the answer from inside Qt's event loop, which no
// exception may leave: a missing button has failed the test already, and
// closing the dialog lets it go on.
inline void answer_dialog(QMessageBox& box, const std::function<void(QMessageBox&)>& answer) {
    try {
        answer(box);
    } catch (const NoSuchWidget&) {
        box.reject();
    }
}

// Answers the next error dialog from inside its own event loop: the timer
// fires once the dialog is shown and running. Destroying it cancels an
// answer that was never needed.
class DialogAnswer {
public:
    explicit DialogAnswer(std::function<void(QMessageBox&)> answer) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [this, answer = std::move(answer)] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << "no error dialog is up";
            shown = true;
            answer_dialog(*box, answer);
        });
        timer.start(0);
    }

    bool shown = false;

private:
    QTimer timer;
};

// The usual answer: `look` sees the dialog, then OK is pressed.
inline std::function<void(QMessageBox&)> ok_after(std::function<void(QMessageBox&)> look) {
    return [look = std::move(look)](QMessageBox& box) {
        look(box);
        press_ok(box);
    };
}

// OK, once the dialog's text is kept in `text`.
inline std::function<void(QMessageBox&)> ok_keeping_text(QString& text) {
    return ok_after([&text](QMessageBox& box) { text = box.text(); });
}

// A death test's child must end by itself; if it hangs (say, behind a dialog
// that nobody answers), a watchdog thread aborts it after a minute, and the
// end by a signal fails the test.
inline void end_a_hung_child() {
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(60));
        std::abort();
    }).detach();
}

} // namespace unitfund::testing_support
