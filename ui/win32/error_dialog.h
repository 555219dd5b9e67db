#pragma once

#include "form/view.h"
#include "texts/windows_api.h"

namespace unitfund::win32 {

// How the error dialog is shown: the task dialog of the common controls
// (version 6, which the manifest asks for), or, where the system has none, a
// prompt window of the program's own with the same title, text, icon,
// buttons and default.
enum class DialogKind { TaskDialog, Prompt };

// Whether this process can show a task dialog: comctl32 exports
// TaskDialogIndirect (version 6 does).
bool task_dialog_available();

// Shows the dialog the presenter worded, modal over `owner`: its title, the
// error icon, no heading, its text and its two buttons, the default one
// chosen first. Escape, Alt+F4 and the close box answer as the default does.
// A message too tall for half the work area (a pasted text of 100,000
// characters) shows in the prompt window whatever the kind, in a scrolling
// read-only box from which it can be selected and copied, so that the dialog
// and its buttons stay inside the work area. Returns the button chosen.
DialogChoice ask_error_dialog(HWND owner, const ErrorDialogContent& dialog, DialogKind kind);

// The task dialog where there is one, else the prompt window.
DialogChoice ask_error_dialog(HWND owner, const ErrorDialogContent& dialog);

// The control identifiers of the two buttons, in the dialog's order, in
// either kind of dialog.
inline constexpr int first_button_id = 100;

} // namespace unitfund::win32
