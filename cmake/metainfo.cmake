# Reads what the manual pages and the Debian package take from the AppStream
# metainfo, so that it is written once:
#   UNITFUND_RELEASE_DATE  the date of this version's <release> ("2026-12-15")
#   UNITFUND_SUMMARY       the <summary>
#   UNITFUND_DESCRIPTION   the <description>'s paragraphs, blanks run together,
#                          one paragraph a line
set(metainfo_file "${PROJECT_SOURCE_DIR}/ui/resources/io.github.unitfund.metainfo.xml")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${metainfo_file}")
file(READ "${metainfo_file}" metainfo)

if(NOT metainfo MATCHES "<release version=\"${PROJECT_VERSION}\" date=\"([0-9-]+)\"")
  message(FATAL_ERROR "${metainfo_file} has no <release> for version ${PROJECT_VERSION}")
endif()
set(UNITFUND_RELEASE_DATE "${CMAKE_MATCH_1}")

if(NOT metainfo MATCHES "<summary>([^<]*)</summary>")
  message(FATAL_ERROR "${metainfo_file} has no <summary>")
endif()
set(UNITFUND_SUMMARY "${CMAKE_MATCH_1}")

string(REGEX MATCH "<description>.*</description>" description "${metainfo}")
string(REGEX MATCHALL "<p>[^<]*</p>" paragraphs "${description}")
set(UNITFUND_DESCRIPTION "")
foreach(paragraph IN LISTS paragraphs)
  string(REGEX REPLACE "</?p>" "" paragraph "${paragraph}")
  string(REGEX REPLACE "[ \t\r\n]+" " " paragraph "${paragraph}")
  string(STRIP "${paragraph}" paragraph)
  string(APPEND UNITFUND_DESCRIPTION "${paragraph}\n")
endforeach()
string(STRIP "${UNITFUND_DESCRIPTION}" UNITFUND_DESCRIPTION)
