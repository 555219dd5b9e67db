#pragma once

class QAbstractButton;

namespace unitfund {

// Makes Enter and the keypad's Enter click `button` while it has the focus,
// as Space does (Qt's own push buttons do so only in dialogs). A key held
// down clicks once, as Space does.
void click_on_enter(QAbstractButton& button);

} // namespace unitfund
