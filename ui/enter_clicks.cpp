/*
 * Installs, on each button, an event filter owned by that button, which turns Return and keypad
 * Enter presses into a click.
 */
#include "ui/enter_clicks.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

namespace unitfund {

namespace {

class EnterClicks : public QObject {
public:
    explicit EnterClicks(QAbstractButton& button)
        : QObject(&button)
        , button_(button) {
        button.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &button_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (!key->isAutoRepeat() && button_.isEnabled())
            button_.click();
        // Both keys are consumed even when repeated or when the button is disabled, so they never
        // reach the button or its window.
        return true;
    }

private:
    QAbstractButton& button_;
};

} // namespace

void click_on_enter(QAbstractButton& button) {
    new EnterClicks(button);
}

} // namespace unitfund
