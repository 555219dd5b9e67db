# The Debian package (CPack's DEB generator; scripts/package builds it from a
# release build): the programs, the desktop entry, metainfo, icons and manual
# pages that `cmake --install` puts in place, with the copyright file and the
# changelog Debian asks for, and the dependencies worked out by dpkg-shlibdeps.
include(${CMAKE_CURRENT_LIST_DIR}/metainfo.cmake)

set(UNITFUND_MAINTAINER "The unitfund developers <unitfund@users.noreply.github.com>"
    CACHE STRING "Who answers for the Debian package: a name and an address")

# Lines of at most `width` characters, broken at blanks.
function(unitfund_wrap text width result)
  string(REPLACE " " ";" words "${text}")
  set(lines "")
  set(line "")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(line STREQUAL "")
      set(line "${word}")
    elseif(length GREATER width)
      string(APPEND lines "${line}\n")
      set(line "${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  set(${result} "${lines}${line}" PARENT_SCOPE)
endfunction()

# The metainfo's summary as the synopsis and its paragraphs as the extended
# description; CPack puts a blank before each line and "." for an empty one.
string(REPLACE "\n" ";" paragraphs "${UNITFUND_DESCRIPTION}")
set(extended "")
foreach(paragraph IN LISTS paragraphs)
  unitfund_wrap("${paragraph}" 78 wrapped)
  if(NOT extended STREQUAL "")
    string(APPEND extended "\n\n")
  endif()
  string(APPEND extended "${wrapped}")
endforeach()

# The copyright file in Debian's machine-readable format, its licence text
# taken from LICENSE.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE")
if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]*)\n\n(.*)$")
  message(FATAL_ERROR "LICENSE: no copyright line followed by the licence")
endif()
set(holder "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" terms)
string(REGEX REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REGEX REPLACE "\n" "\n " terms "${terms}")
set(package_docs "${PROJECT_BINARY_DIR}/package-docs")
file(WRITE "${package_docs}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}

Files: *
Copyright: ${holder}
License: MIT
 ${terms}
")

# The changelog of this native package (cmake/changelog, written by hand):
# its newest entry must be this version's.
set(changelog "${CMAKE_CURRENT_LIST_DIR}/changelog")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${changelog}")
file(STRINGS "${changelog}" newest_entry LIMIT_COUNT 1)
if(NOT newest_entry MATCHES "^${PROJECT_NAME} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "${changelog}: the newest entry is not version ${PROJECT_VERSION}")
endif()
add_custom_command(OUTPUT "${package_docs}/changelog.gz"
                   COMMAND gzip -9nc "${changelog}" > "${package_docs}/changelog.gz"
                   DEPENDS "${changelog}")
add_custom_target(package_docs ALL DEPENDS "${package_docs}/changelog.gz")
install(FILES "${package_docs}/copyright" "${package_docs}/changelog.gz"
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The unitfund developers")
set(CPACK_PACKAGE_CONTACT "${UNITFUND_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${UNITFUND_SUMMARY}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # unitfund_1.0.0_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is what follows it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${extended}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window is drawn in Arial: Liberation Sans stands in for it, metric for metric.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
