# Shared by the scripts: installs what a fresh Debian 12 machine lacks.
# Source it; it defines need_packages and sets ROOT to the repository's top.
# Installing writes only to standard error, apt's own output included, so
# that a script whose standard output is its result (scripts/package prints
# the .deb's path) prints that alone on a machine that lacks everything.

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
  echo "Installing: ${missing[*]}" >&2
  as_root apt-get -o DPkg::Lock::Timeout=600 update -q >&2
  as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}" >&2
}

# What building and testing need (mandoc and man-db lint the manual pages;
# libxlsxwriter writes the table tool's workbook; toml++ reads and writes the
# policy files; shared-mime-info checks the policy file's MIME type;
# clang-format 14, which is Debian 12's, checks the tree's formatting).
BUILD_PACKAGES=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev
                qt6-base-dev fonts-liberation locales
                desktop-file-utils appstream mandoc man-db libxlsxwriter-dev
                libtomlplusplus-dev shared-mime-info clang-format git)

# What the Debian package needs: CPack's DEB generator finds the programs
# with file and their libraries with dpkg-shlibdeps (dpkg-dev); lintian
# checks it.
PACKAGE_PACKAGES=(file dpkg-dev lintian)

# What the Windows build and its tests need: the MinGW-w64 compiler with
# POSIX threads, GoogleTest's sources, wine to run the tests and a virtual X
# display for wine's windows; NSIS for the installer, python3 for turning
# the window's screenshots into PNG files.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix googletest wine wine64 xvfb xauth nsis python3)
# Where Debian's wine64 keeps wine64 and wineserver (not on the PATH).
WINE_DIR=/usr/lib/wine

# What the tests need besides: a real browser and PDF tools for the report's
# tests, libpng for reading the browser's screenshots, zlib for reading the
# workbook's zip, and the spreadsheet program that recalculates its formulas;
# a virtual display, a session bus and AT-SPI for reading the window as a
# screen reader does, and xdotool for the keys and clicks that open its
# dialogs (a press through AT-SPI waits as long as a modal dialog is up).
TEST_PACKAGES=(chromium poppler-utils libpng-dev zlib1g-dev libreoffice-calc-nogui
               xvfb xauth dbus at-spi2-core python3-pyatspi xdotool)

# need_locales NAME.CHARSET...: generates the listed locales when missing,
# each in its character set (en_GB.UTF-8, en_GB.ISO-8859-1).
need_locales() {
  local missing=()
  local loc charset listed
  for loc in "$@"; do
    # locale -a names the set in lower case without dashes: en_GB.iso88591.
    charset=${loc#*.}
    listed="${loc%%.*}.$(printf '%s' "$charset" | tr -d '-' | tr '[:upper:]' '[:lower:]')"
    locale -a 2>/dev/null | grep -qix "$listed" || missing+=("$loc")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  for loc in "${missing[@]}"; do
    grep -q "^${loc} ${loc#*.}" /etc/locale.gen 2>/dev/null \
      || echo "${loc} ${loc#*.}" | as_root tee -a /etc/locale.gen >/dev/null
  done
  as_root locale-gen >&2
}

# configure_and_build PRESET: configures (once) and builds that preset; the
# build's progress goes to standard error, as an install's does.
configure_and_build() {
  local preset=$1
  cmake --preset "$preset" -S "$ROOT" >/dev/null
  cmake --build --preset "$preset" --parallel "$(nproc)" >&2
}

# start_virtual_display [WIDTHxHEIGHT]: starts Xvfb (1600x1000 unless told)
# on a free display number, exports DISPLAY for it and sets XVFB_PID;
# stop_virtual_display ends it.
start_virtual_display() {
  local size=${1:-1600x1000}
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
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

# What the page build and its browser tests need: Debian's emscripten (its
# libc++ lacks the double conversions of <charconv>, which fast_float and
# {fmt} stand in for), LLVM's FuzzedDataProvider for reading the fuzz seeds
# alike on both builds, and Chromium driven by Selenium. Debian's python3
# sees python3-selenium; a python3 earlier on the PATH may not.
WEB_PACKAGES=(emscripten libfast-float-dev libfmt-dev libclang-rt-14-dev libtomlplusplus-dev
              chromium chromium-driver python3-selenium)
