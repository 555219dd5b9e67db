# format-check fails naming every tracked C++ file that differs from
# .clang-format; format-fix formats them. Both with clang-format 14, the
# version the tree is formatted with.
find_program(UNITFUND_CLANG_FORMAT NAMES clang-format-14 clang-format
             DOC "clang-format 14, for the format-check and format-fix targets")
set(format_command "${UNITFUND_CLANG_FORMAT}")
if(NOT UNITFUND_CLANG_FORMAT)
  set(format_command clang-format-14)
endif()
foreach(target IN ITEMS check fix)
  if(target STREQUAL fix)
    set(fix YES)
  else()
    set(fix NO)
  endif()
  add_custom_target(format-${target}
    COMMAND ${CMAKE_COMMAND} -DFORMAT_COMMAND=${format_command} -DFIX=${fix}
            -P ${PROJECT_SOURCE_DIR}/cmake/format.cmake
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "format-${target}: the tracked C++ files against .clang-format"
    VERBATIM)
endforeach()
