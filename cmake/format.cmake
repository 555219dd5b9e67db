# Checks or applies the tree's .clang-format over every tracked C++ file.
#   cmake -DFORMAT_COMMAND=clang-format-14 -DFIX=NO  -P cmake/format.cmake   (format-check)
#   cmake -DFORMAT_COMMAND=clang-format-14 -DFIX=YES -P cmake/format.cmake   (format-fix)
# Run from the tree's top; the targets of the same names do that.
cmake_minimum_required(VERSION 3.25)

if(NOT FORMAT_COMMAND)
  message(FATAL_ERROR "format.cmake: FORMAT_COMMAND names no clang-format")
endif()
find_program(GIT_COMMAND git REQUIRED)

# The files git tracks, so that build trees and generated sources stay out.
execute_process(
  COMMAND "${GIT_COMMAND}" ls-files -- "*.cpp" "*.h"
  OUTPUT_VARIABLE tracked
  RESULT_VARIABLE listed
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "format.cmake: git ls-files failed; run it from the work tree's top")
endif()
string(REPLACE "\n" ";" files "${tracked}")

if(FIX)
  execute_process(COMMAND "${FORMAT_COMMAND}" -i ${files} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "format.cmake: ${FORMAT_COMMAND} could not format every file")
  endif()
  return()
endif()

# One run over them all; clang-format names each place that differs as
# "FILE:LINE:COLUMN: error: code should be clang-formatted".
execute_process(COMMAND "${FORMAT_COMMAND}" --dry-run --Werror ${files}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE report)
if(NOT result EQUAL 0)
  string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: error: code should be clang-formatted" places
               "${report}")
  set(unformatted "")
  foreach(place IN LISTS places)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error: .*" "" file "${place}")
    list(APPEND unformatted "${file}")
  endforeach()
  list(REMOVE_DUPLICATES unformatted)
  if(NOT unformatted)
    message(FATAL_ERROR "format.cmake: ${FORMAT_COMMAND} failed:\n${report}")
  endif()
  list(LENGTH unformatted count)
  list(JOIN unformatted "\n  " named)
  message(FATAL_ERROR "${count} files differ from .clang-format (the format-fix target "
                      "formats them):\n  ${named}")
endif()
