/*
 * Turns a shortcut written as text, with modifiers joined by "+" before a single character key,
 * into accelerator entries that all send one command; any other form gives an empty list.
 */
#include "ui/win32/shortcuts.h"

namespace unitfund::win32 {

std::vector<ACCEL> accelerators_for(std::string_view shortcut, WORD command) {
    BYTE modifiers = FVIRTKEY;
    // The modifiers come first, each with its "+"; what is left is the key,
    // which may itself be "+".
    for (;;) {
        // Each size check leaves at least one character for the key, so "Ctrl++" gives the key
        // "+", while a bare "Ctrl+" stays whole and is rejected.
        if (shortcut.starts_with("Ctrl+") && shortcut.size() > 5) {
            modifiers |= FCONTROL;
            shortcut.remove_prefix(5);
        } else if (shortcut.starts_with("Shift+") && shortcut.size() > 6) {
            modifiers |= FSHIFT;
            shortcut.remove_prefix(6);
        } else if (shortcut.starts_with("Alt+") && shortcut.size() > 4) {
            modifiers |= FALT;
            shortcut.remove_prefix(4);
        } else {
            break;
        }
    }
    // More than one character left, as in "F5", or none, gives no accelerators.
    if (shortcut.size() != 1)
        return {};
    const char key = shortcut[0];
    const auto accel = [&](BYTE extra, WORD virtual_key) {
        return ACCEL{static_cast<BYTE>(modifiers | extra), virtual_key, command};
    };
    if (key >= 'A' && key <= 'Z')
        return {accel(0, static_cast<WORD>(key))};
    // A lowercase letter maps to the uppercase letter's code, which is the letter's virtual key.
    if (key >= 'a' && key <= 'z')
        return {accel(0, static_cast<WORD>(key - 'a' + 'A'))};
    // A digit binds both the top-row key and the keypad key.
    if (key >= '0' && key <= '9')
        return {accel(0, static_cast<WORD>(key)),
                accel(0, static_cast<WORD>(VK_NUMPAD0 + key - '0'))};
    if (key == '+')
        return {accel(0, VK_OEM_PLUS), accel(FSHIFT, VK_OEM_PLUS), accel(0, VK_ADD)};
    if (key == '-')
        return {accel(0, VK_OEM_MINUS), accel(0, VK_SUBTRACT)};
    return {};
}

} // namespace unitfund::win32
