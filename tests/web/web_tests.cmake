# The WebAssembly build's tests, run by node and by Chromium, each compared
# with the native build's output (UNITFUND_NATIVE_BUILD).

# The libraries' texts of every fuzz seed and of random cases, byte for byte
# the native build's.
include(${CMAKE_CURRENT_LIST_DIR}/texts_dump.cmake)
if(NOT TARGET texts_dump)
  message(FATAL_ERROR "The WebAssembly build's tests need LLVM's FuzzedDataProvider.h "
                      "(apt-get install libclang-rt-14-dev)")
endif()
target_link_options(texts_dump PRIVATE
  -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
add_test(NAME web_texts_same_as_native
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/same_texts.sh
                 ${UNITFUND_NATIVE_BUILD}/tests/web/texts_dump
                 ${UNITFUND_NODE} $<TARGET_FILE:texts_dump>
                 ${CMAKE_CURRENT_BINARY_DIR}/texts
                 ${PROJECT_SOURCE_DIR}/fuzz/corpus)

# The page in headless Chromium (Debian's chromium and chromium-driver,
# driven by Debian's python3 with python3-selenium), against the native
# table tool and web_oracle. It leaves the screenshots web-desktop.png and
# web-phone.png in its output folder (scripts/web-screenshot copies them to
# docs/).
find_program(UNITFUND_CHROMEDRIVER chromedriver)
find_program(UNITFUND_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(UNITFUND_CHROMEDRIVER AND UNITFUND_DEBIAN_PYTHON)
  add_test(NAME web_page_in_chromium
           COMMAND ${UNITFUND_DEBIAN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/page_test.py
                   $<TARGET_FILE_DIR:unitfund_program>/unitfund.html
                   ${UNITFUND_NATIVE_BUILD}/tests/web/web_oracle
                   ${UNITFUND_NATIVE_BUILD}/cli/unitfund-table
                   ${UNITFUND_CHROMEDRIVER} ${CMAKE_CURRENT_BINARY_DIR}/page)
  # axe-core, installed by scripts/test web (install_page_checker).
  set_tests_properties(web_page_in_chromium PROPERTIES TIMEOUT 900 RESOURCE_LOCK chromium
    ENVIRONMENT "UNITFUND_AXE=${CMAKE_BINARY_DIR}/npm/node_modules/axe-core/axe.min.js")
else()
  message(WARNING "The page's browser tests need chromium-driver and python3-selenium "
                  "(scripts/test web installs them); they are left out")
endif()
