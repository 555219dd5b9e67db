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
#include <thread>

#include "model/number_settings.h"
#include "support/uk_settings.h"
#include "ui/form1.h"

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace unitfund::testing_support {

template <typename Widget> Widget* child(const QWidget& form, const char* name) {
    auto* widget = form.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}
inline QLabel* label(const QWidget& form, const char* name) {
    return child<QLabel>(form, name);
}
inline QLineEdit* box(const QWidget& form, const char* name) {
    return child<QLineEdit>(form, name);
}
inline QPushButton* button(const QWidget& form, const char* name) {
    return child<QPushButton>(form, name);
}

// Reset and the eight steps, in cycle order.
inline const char* const step_buttons[] = {"premiumbtn", "Button1", "Button2", "Button5",
                                           "Button7",    "Button3", "Button6", "Button4"};

// The twelve value texts, in the order of the window's table.
inline const char* const value_labels[] = {
    "premiumlabel",  "alloclabel", "Label24",  "bidlabel",   "Label26", "unitlabel",
    "sterlinglabel", "AMClabel",   "explabel", "deathlabel", "Label25", "Label27"};

inline QStringList value_texts(const QWidget& form) {
    QStringList texts;
    for (const char* name : value_labels)
        texts << label(form, name)->text();
    return texts;
}

// The buttons that are enabled, Reset included.
inline QStringList enabled_buttons(const QWidget& form) {
    QStringList names;
    if (button(form, "Resetbtn")->isEnabled())
        names << "Resetbtn";
    for (const char* name : step_buttons)
        if (button(form, name)->isEnabled())
            names << name;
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
    for (const char* name : step_buttons)
        click(form, {name});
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
            answer(*box);
        });
        timer.start(0);
    }

    bool shown = false;

private:
    QTimer timer;
};

inline QAbstractButton* dialog_button(const QMessageBox& box, const QString& text) {
    for (QAbstractButton* b : box.buttons())
        if (b->text() == text)
            return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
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
