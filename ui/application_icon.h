#pragma once

#include <QIcon>

class QWidget;

namespace unitfund {

// The application's icon, :/icons/unitfund-<size>.png in six sizes (16 to
// 256 pixels). Making it reads nothing: each size is decoded, as PNG (the
// format is given, so no image plugin is loaded to guess it), only when a
// picture of about that size is first asked for.
QIcon application_icon();

// Gives `window` the application's icon once its first frame is painted, so
// that the window system's copy of every size (which X11 takes when the icon
// is set) is made after the user already sees the window.
void set_icon_after_first_frame(QWidget& window);

} // namespace unitfund
