#!/usr/bin/env bash
# fresh_machine_test.sh SOURCE_DIR: the scripts as a machine that has never
# seen the project runs them. Stand-ins first on the PATH report every
# package and locale missing, print what apt and locale-gen print on both
# streams, and install nothing; cmake and cpack stand in for the builds,
# leaving the files that a build leaves. need_packages, need_locales and
# scripts/package run in full on a copy of the scripts; the test checks that
# standard output holds only what each prints as its result (nothing, or the
# .deb's path) and that every package each one needs was asked for.
set -euo pipefail

source_dir=$(cd "${1:?usage: fresh_machine_test.sh SOURCE_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A copy of the scripts, so that their ROOT (and the build/ they write) is
# the copy's.
root="$work/tree"
mkdir -p "$root"
cp -r "$source_dir/scripts" "$source_dir/CMakeLists.txt" "$root/"
version=$(sed -n 's/^project(unitfund VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")

bin="$work/bin"
mkdir -p "$bin"
export STAND_IN_LOG="$work/asked" STAND_IN_ROOT="$root" STAND_IN_VERSION="$version"
: >"$STAND_IN_LOG"

stand_in() {
  printf '#!/usr/bin/env bash\nset -euo pipefail\n%s\n' "$2" >"$bin/$1"
  chmod +x "$bin/$1"
}
# Noise on both streams, as apt and the build tools print it.
noise='echo "Reading package lists... Done"; echo "W: $(basename "$0"): noise on standard error" >&2'

# A user who is not root: every install goes through sudo.
stand_in id '[ "${1:-}" = -u ] && { echo 1000; exit 0; }; exec /usr/bin/id "$@"'
# sudo runs the stand-ins; what it would append to a system file is logged.
stand_in sudo 'if [ "$1" = tee ]; then sed "s/^/tee /" >>"$STAND_IN_LOG"; else exec "$@"; fi'
stand_in dpkg-query '
echo "dpkg-query: no packages found matching ${!#}" >&2
exit 1'
stand_in apt-get "$noise"'
install=no
for arg in "$@"; do
  case $arg in
    install) install=yes ;;
    -*|*=*) ;;
    *) [ "$install" = yes ] && echo "install $arg" >>"$STAND_IN_LOG" ;;
  esac
done'
stand_in locale '
[ "${1:-}" = -a ] && printf "C\nC.utf8\nPOSIX\n"
echo "locale: Cannot set LC_ALL to default locale" >&2'
stand_in locale-gen "$noise"'
echo locale-gen >>"$STAND_IN_LOG"'
# The builds: what each leaves behind where scripts/package looks for it.
stand_in cmake "$noise"'
case "$1 ${2:-}" in
  "--build --preset") if [ "$3" = web ]; then
                        mkdir -p "$STAND_IN_ROOT/build/web/web"
                        touch "$STAND_IN_ROOT/build/web/web/unitfund.html"
                      fi ;;
  "--preset "*) mkdir -p "$STAND_IN_ROOT/build/$2" ;;
  "--build "*) case " $* " in
                 *" windows_zip "*) touch "$2/unitfund-$STAND_IN_VERSION-windows-x86_64.zip" \
                                      "$2/unitfund-$STAND_IN_VERSION-setup.exe" ;;
               esac ;;
  "-S "*) while [ $# -gt 1 ]; do
            if [ "$1" = -B ]; then mkdir -p "$2"; fi
            shift
          done ;;
esac'
stand_in cpack "$noise"'
touch "unitfund_${STAND_IN_VERSION}_amd64.deb"'

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run NAME COMMAND...: runs it with the stand-ins first on the PATH, its
# standard output in $work/NAME.out; a failure is reported with its errors.
run() {
  local name=$1
  shift
  : >"$STAND_IN_LOG"
  if ! PATH="$bin:$PATH" "$@" >"$work/$name.out" 2>"$work/$name.err"; then
    fail "$name failed:"
    cat "$work/$name.err" >&2
  fi
}

# expect_output NAME LINE: standard output was that line alone (nothing at
# all when LINE is empty).
expect_output() {
  if ! { [ -n "$2" ] && printf '%s\n' "$2" || true; } | cmp -s - "$work/$1.out"; then
    fail "$1 printed on standard output:"
    sed 's/^/  | /' "$work/$1.out" >&2
    echo "  where only this was expected: ${2:-(nothing)}" >&2
  fi
}

# expect_asked NAME LINE...: the stand-ins were asked for each LINE.
expect_asked() {
  local name=$1 line
  shift
  for line in "$@"; do
    grep -qxF "$line" "$STAND_IN_LOG" || fail "$name never asked for: $line"
  done
}

# The package lists, as the scripts name them.
# shellcheck source=/dev/null
source "$root/scripts/lib/common.sh"
prefixed() {
  local prefix=$1
  shift
  printf "$prefix %s\n" "$@"
}

run need_packages bash -c 'source "$1/scripts/lib/common.sh"; need_packages cmake g++ nsis' _ "$root"
expect_output need_packages ""
expect_asked need_packages "install cmake" "install g++" "install nsis"

run need_locales bash -c 'source "$1/scripts/lib/common.sh"
  need_locales en_GB.UTF-8 en_GB.ISO-8859-1' _ "$root"
expect_output need_locales ""
expect_asked need_locales locale-gen

run package "$root/scripts/package"
expect_output package "$root/build/package/unitfund_${version}_amd64.deb"
mapfile -t wanted < <(prefixed install "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" \
                        "${WEB_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}")
expect_asked package "${wanted[@]}"

[ "$failures" -eq 0 ] || exit 1
echo "need_packages, need_locales and scripts/package print only their results"
