// The accelerators each shortcut of the context menu gets.
#include "ui/win32/shortcuts.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace unitfund::win32 {
namespace {

using Keys = std::vector<std::tuple<int, int>>; // modifiers without FVIRTKEY, virtual key

// Each accelerator must be a virtual-key entry carrying command 42, the id the test passes in.
// FVIRTKEY is stripped so the cases list only modifier flags, and the order is kept, so the
// comparison checks order as well as content.
Keys keys_of(const std::vector<ACCEL>& accelerators) {
    Keys keys;
    for (const ACCEL& a : accelerators) {
        EXPECT_TRUE(a.fVirt & FVIRTKEY);
        EXPECT_EQ(a.cmd, 42);
        keys.emplace_back(a.fVirt & ~FVIRTKEY, a.key);
    }
    return keys;
}

// A shortcut maps to every key that can type it: a lowercase letter gives its uppercase virtual
// key, and a symbol or digit also gives its numeric-keypad key.
TEST(Shortcuts, EachGivesEveryKeyThatTypesIt) {
    const struct {
        const char* shortcut;
        Keys keys;
    } cases[] = {
        {"Ctrl+S", {{FCONTROL, 'S'}}},
        {"Ctrl+Shift+C", {{FCONTROL | FSHIFT, 'C'}}},
        {"Ctrl+Z", {{FCONTROL, 'Z'}}},
        {"Ctrl+y", {{FCONTROL, 'Y'}}},
        {"Ctrl++", {{FCONTROL, VK_OEM_PLUS}, {FCONTROL | FSHIFT, VK_OEM_PLUS}, {FCONTROL, VK_ADD}}},
        {"Ctrl+-", {{FCONTROL, VK_OEM_MINUS}, {FCONTROL, VK_SUBTRACT}}},
        {"Ctrl+0", {{FCONTROL, '0'}, {FCONTROL, VK_NUMPAD0}}},
        {"Alt+Shift+7", {{FALT | FSHIFT, '7'}, {FALT | FSHIFT, VK_NUMPAD7}}},
        {"S", {{0, 'S'}}},
        // Not read: no key, or a key's name.
        {"Ctrl+", {}},
        {"Ctrl+F5", {}},
        {"", {}},
    };
    // The shortcut text is streamed on failure so the message names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(keys_of(accelerators_for(c.shortcut, 42)), c.keys) << c.shortcut;
}

} // namespace
} // namespace unitfund::win32
