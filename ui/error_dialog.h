#pragma once

#include <string_view>

class QWidget;

namespace unitfund {

// Reports the errors that the window's handlers raise, one at a time, in a
// modal dialog: the message with its two choices, the error icon, the
// application's name as title, and the buttons "&OK" (the default; Escape and
// the close box count as OK) and "Abort".
class ErrorDialog {
public:
    explicit ErrorDialog(QWidget* parent)
        : parent_(parent) {}

    // Returns once the user has chosen OK. Abort ends the process at once with
    // exit code 0, and so does an error raised while the dialog is up: the
    // dialog runs an event loop of its own, and an error reported from inside
    // it has no sound state to go on with.
    void report(std::string_view message);

private:
    QWidget* parent_;
    bool reporting_ = false;
};

} // namespace unitfund
