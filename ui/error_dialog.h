#pragma once

#include <string>

#include "form/view.h"

class QWidget;

namespace unitfund {

// Shows the error dialog the presenter worded, modal over the whole
// application: the text, the error icon, the title, and the buttons in their
// order, the default one also taking Escape and the close box. A message too
// long for the usual dialog shows in a scrolling box that fits the screen.
// Returns the button chosen.
DialogChoice ask_error_dialog(QWidget* parent, const ErrorDialogContent& dialog);

// Shows a message with an OK button, modal over `parent`, its text as plain
// text (it may come from a file: no markup is followed), in the same
// scrolling box as a long error where it is too long for the usual one.
void show_message_dialog(QWidget* parent, const std::string& title, const std::string& text);

} // namespace unitfund
