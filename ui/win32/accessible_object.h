#pragma once

#include <string>

#include "texts/windows_api.h"

namespace unitfund::win32 {

// What a window says of its controls to assistive technology, and what it
// wants to know of their focus.
class AccessibleSource {
public:
    virtual ~AccessibleSource() = default;
    // The control's name and description as a screen reader reads them;
    // an empty description is none.
    virtual std::wstring accessible_name(HWND control) const = 0;
    virtual std::wstring accessible_description(HWND control) const = 0;
    // After the control has gained or lost the keyboard focus.
    virtual void focus_changed(HWND control, bool gained) = 0;
};

// Makes the control answer an automation client (AccessibleObjectFromWindow,
// and UI Automation through it) with the source's name and description; its
// role, state, place and all else stay the system's own for its class. The
// control's user data (GWLP_USERDATA) is taken for it; the source outlives
// the control.
void name_for_assistive_technology(HWND control, AccessibleSource& source);

// Tells assistive technology that the window's name has changed, so that a
// screen reader says it: an announcement.
void notify_name_changed(HWND window);

// Tells assistive technology that the window's description has changed.
void notify_description_changed(HWND window);

} // namespace unitfund::win32
