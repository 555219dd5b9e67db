# Shared by the scripts: installs what a fresh Debian 12 machine lacks.
# Source it; it defines need_packages and sets ROOT to the repository's top.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# need_packages PKG...: installs those of the packages that are not installed.
need_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
      || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  as_root apt-get -o DPkg::Lock::Timeout=600 update -q
  as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
}

# What building and testing need (mandoc and man-db lint the manual pages;
# libxlsxwriter writes the table tool's workbook).
BUILD_PACKAGES=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev
                qt6-base-dev fonts-liberation locales
                desktop-file-utils appstream mandoc man-db libxlsxwriter-dev)

# What the Debian package needs: CPack's DEB generator finds the programs
# with file and their libraries with dpkg-shlibdeps (dpkg-dev); the release
# build brings the benchmarks, and with them the first-frame plugin that
# the package test starts the installed window with; lintian checks it.
PACKAGE_PACKAGES=(file dpkg-dev libbenchmark-dev lintian)

# What the Windows build and its tests need: the MinGW-w64 compiler with
# POSIX threads, GoogleTest's sources, wine to run the tests and a virtual X
# display for wine's windows; NSIS for the installer, python3 for turning
# the window's screenshots into PNG files.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix googletest wine wine64 xvfb xauth nsis python3)
# Where Debian's wine64 keeps wine64 and wineserver (not on the PATH).
WINE_DIR=/usr/lib/wine

# What the tests need besides: a real browser and PDF tools for the report's
# tests, zlib for reading the browser's screenshots, and the spreadsheet
# program that recalculates the workbook's formulas.
TEST_PACKAGES=(chromium poppler-utils zlib1g-dev libreoffice-calc-nogui)

# need_locales NAME...: generates the listed UTF-8 locales when missing.
need_locales() {
  local missing=()
  local loc
  for loc in "$@"; do
    locale -a 2>/dev/null | grep -qix "${loc/UTF-8/utf8}" || missing+=("$loc")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  for loc in "${missing[@]}"; do
    grep -q "^${loc} UTF-8" /etc/locale.gen 2>/dev/null \
      || echo "${loc} UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
  done
  as_root locale-gen
}

# configure_and_build PRESET: configures (once) and builds that preset.
configure_and_build() {
  local preset=$1
  cmake --preset "$preset" -S "$ROOT" >/dev/null
  cmake --build --preset "$preset" --parallel "$(nproc)"
}

# start_virtual_display: starts Xvfb on a free display number, exports
# DISPLAY for it and sets XVFB_PID; stop_virtual_display ends it.
start_virtual_display() {
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  local i
  for i in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  export DISPLAY=":$n"
}
stop_virtual_display() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  XVFB_PID=
}

# winepath_of PATH: the path as a Windows program under wine names it (wine
# maps the whole file system to drive Z:).
winepath_of() {
  local path
  path=$(realpath -m "$1")
  echo "Z:${path//\//\\}"
}
