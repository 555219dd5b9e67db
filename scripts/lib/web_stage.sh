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
  ctest --preset web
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
