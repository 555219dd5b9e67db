# Keeps unitfund-table(1) in step with "unitfund-table --help": the options
# that --help names are exactly those that the page's OPTIONS entries name,
# and the default text that --help gives an option is the "Default:" of its
# entry. Entries are ".TP", then ".B" or ".BI" naming the option.
# An option the page names that this build leaves out (the workbook's,
# without libxlsxwriter) is given in ABSENT, and is not looked for in --help.
#   cmake -DTOOL=unitfund-table -DPAGE=unitfund-table.1 [-DABSENT=--xlsx] -P man_in_step.cmake
cmake_minimum_required(VERSION 3.25)
# In the C locale, as the page writes the defaults: --help writes them with
# the locale's decimal separator.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${TOOL} --help
                OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} --help exited with ${status}")
endif()
file(READ ${PAGE} page)

# Semicolons would split CMake lists; roff writes a hyphen as "\-".
string(REPLACE ";" "," help "${help}")
string(REPLACE ";" "," page "${page}")
string(REPLACE "\\-" "-" page "${page}")

# The options --help names anywhere ("--NAME" is the placeholder, not one).
string(REGEX MATCHALL "--[a-z][a-z0-9-]*" help_options "${help}")
list(REMOVE_DUPLICATES help_options)

# The OPTIONS section, cut into its entries.
string(FIND "${page}" "\n.SH OPTIONS\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no OPTIONS section")
endif()
string(SUBSTRING "${page}" ${start} -1 options)
string(SUBSTRING "${options}" 1 -1 options)
string(FIND "${options}" "\n.SH " end)
string(SUBSTRING "${options}" 0 ${end} options)
string(ASCII 31 separator)
string(REGEX REPLACE "\n\\.(SS|SH|PP|\\\\\")[^\n]*" "${separator}" options "${options}")
string(REPLACE "\n.TP\n" "${separator}" options "${options}")
string(REPLACE "${separator}" ";" entries "${options}")

set(page_options)
set(failures)
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^\\.BI? (--[a-z][a-z0-9-]*)")
    continue()
  endif()
  set(option ${CMAKE_MATCH_1})
  list(APPEND page_options ${option})
  set(page_default "")
  if(entry MATCHES "Default: \\\\fB([^\\\\]*)\\\\fR")
    set(page_default "${CMAKE_MATCH_1}")
  endif()
  set(help_default "")
  if(help MATCHES "\n  ${option} [^\n]* default ([^\n]*)\n")
    set(help_default "${CMAKE_MATCH_1}")
  endif()
  if(NOT page_default STREQUAL help_default)
    list(APPEND failures
         "${option}: --help gives the default \"${help_default}\", the page \"${page_default}\"")
  endif()
endforeach()

foreach(option IN LISTS help_options)
  if(NOT option IN_LIST page_options)
    list(APPEND failures "${option} is in --help but has no entry in ${PAGE}")
  endif()
endforeach()
foreach(option IN LISTS page_options)
  if(NOT option IN_LIST help_options AND NOT option IN_LIST ABSENT)
    list(APPEND failures "${option} has an entry in ${PAGE} but is not in --help")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The manual page is out of step with --help:\n  ${text}")
endif()
list(LENGTH page_options count)
message(STATUS "${count} options, each with its default, in --help and in the page")
