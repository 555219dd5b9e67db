# The web stage of scripts/test: the page built with Emscripten (preset web)
# and its tests, which compare it with the native build. Source it after
# common.sh; it defines stage_web.

stage_web() {
  need_packages "${BUILD_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
  need_locales en_GB.UTF-8 de_DE.UTF-8
  # The native programs that the WebAssembly build is compared with, and the
  # check of its number conversions against the standard library's.
  cmake --preset default -S "$ROOT" >/dev/null
  cmake --build --preset default --parallel "$(nproc)" \
    --target unitfund-table texts_dump web_oracle number_chars_tests
  ctest --preset default -R 'DoubleWritten|DoubleRead'
  configure_and_build web
  install_page_checker
  ctest --preset web
}

# install_page_checker: the accessibility checker the browser tests run in
# the page (axe-core from npm, at the version tests/web/package-lock.json
# pins), installed under build/web/npm.
install_page_checker() {
  local dir="$ROOT/build/web/npm"
  mkdir -p "$dir"
  cp "$ROOT/tests/web/package.json" "$ROOT/tests/web/package-lock.json" "$dir/"
  (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund) >&2
}

# package_page: builds the page (preset web) and copies it beside the Debian
# package as build/package/unitfund-VERSION.html; prints its path.
package_page() {
  local version page
  configure_and_build web
  version=$(sed -n 's/^project(unitfund VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
  page="$ROOT/build/package/unitfund-$version.html"
  mkdir -p "$ROOT/build/package"
  cp "$ROOT/build/web/web/unitfund.html" "$page"
  echo "$page"
}
