# texts_dump, for either build. It reads the walk's seeds as the fuzz target
# does, with LLVM's FuzzedDataProvider: a header of clang's own, linked alone
# into a folder of the build's so that no other of clang's headers is seen.
file(GLOB fuzzed_data_provider
     /usr/lib/llvm-*/lib/clang/*/include/fuzzer/FuzzedDataProvider.h)
if(NOT fuzzed_data_provider)
  message(STATUS "LLVM's FuzzedDataProvider.h missing (libclang-rt-14-dev): texts_dump is left out")
  return()
endif()
list(GET fuzzed_data_provider 0 fuzzed_data_provider)
set(fuzzed_data_include ${CMAKE_CURRENT_BINARY_DIR}/fuzzed_data/include)
file(MAKE_DIRECTORY ${fuzzed_data_include}/fuzzer)
configure_file(${fuzzed_data_provider} ${fuzzed_data_include}/fuzzer/FuzzedDataProvider.h COPYONLY)

add_executable(texts_dump ${CMAKE_CURRENT_LIST_DIR}/texts_dump.cpp)
target_link_libraries(texts_dump PRIVATE unitfund_report)
target_include_directories(texts_dump PRIVATE ${PROJECT_SOURCE_DIR})
target_include_directories(texts_dump SYSTEM PRIVATE ${fuzzed_data_include})
