#!/usr/bin/env bash
# Debian has no Qt for MinGW, so the window cannot be built for Windows here.
# This compiles its sources for syntax only with the MinGW compiler against
# the host's Qt 6 headers (the form's header made by the host's uic), which
# checks its Windows branches (the settings-change notice) with the Windows
# headers; nothing is linked or run. Warnings in our own code fail the check.
#   windows_syntax_check.sh CXX UIC QT_INCLUDE_DIR SOURCE_DIR WORK_DIR
set -euo pipefail
cxx=$1 uic=$2 qt=$3 src=$4 work=$5
mkdir -p "$work"
"$uic" "$src/ui/form1.ui" -o "$work/ui_form1.h"
for source in "$src"/ui/*.cpp; do
  echo "== $(basename "$source")"
  "$cxx" -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror \
    -I"$src" -I"$work" -isystem "$qt" -isystem "$qt/QtCore" -isystem "$qt/QtGui" \
    -isystem "$qt/QtWidgets" "$source"
done
