#pragma once

#include <string_view>
#include <vector>

#include "texts/windows_api.h"

namespace unitfund::win32 {

// The accelerator-table entries for a shortcut as the toolkits spell it
// ("Ctrl+S", "Ctrl+Shift+C", "Ctrl++"), each sending `command`. A key has
// every key that types it: the digits and + and - also from the keypad, and
// + with or without Shift (it is shifted on many keyboards). A shortcut this
// cannot read gives none.
//   "Ctrl+S" -> {Ctrl 'S'}   "Ctrl+0" -> {Ctrl '0', Ctrl numpad 0}
//   "Ctrl++" -> {Ctrl VK_OEM_PLUS, Ctrl+Shift VK_OEM_PLUS, Ctrl VK_ADD}
std::vector<ACCEL> accelerators_for(std::string_view shortcut, WORD command);

} // namespace unitfund::win32
