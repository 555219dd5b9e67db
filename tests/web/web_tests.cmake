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
