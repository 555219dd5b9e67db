#pragma once

#include <QApplication>

#include <memory>

namespace unitfund {

// The application object, as `QApplication app(argc, argv)` makes it, with
// the application's name set to its title (the executable's file name
// without its last extension, which the error dialog shows).
//
// Where there is no display to show the window on, Qt would abort (exit
// status 134) after a page of advice about reinstalling; instead one line
// saying so, and suggesting a desktop or xvfb-run, goes to standard error
// and the process ends with exit status 1. What Qt says while it connects
// is held back until it has connected, and then passed on as it would have
// been.
std::unique_ptr<QApplication> start_application(int& argc, char** argv);

} // namespace unitfund
