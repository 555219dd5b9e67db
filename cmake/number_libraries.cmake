# fast_float and {fmt}, header-only, as Debian installs them (libfast-float-dev,
# libfmt-dev): the double conversions for a C++ library without those of
# <charconv> (model/number_chars.h). Defines the interface target
# unitfund_number_libraries when both are found.
#
# A cross build's compiler does not search /usr/include, and must not: its C
# library's headers are its own. The two libraries' folders alone are linked
# into a folder of the build's, which it does search.
include_guard(GLOBAL)

find_path(UNITFUND_FAST_FLOAT_INCLUDE fast_float/fast_float.h
  PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
find_path(UNITFUND_FMT_INCLUDE fmt/format.h
  PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)

if(UNITFUND_FAST_FLOAT_INCLUDE AND UNITFUND_FMT_INCLUDE)
  set(number_include ${PROJECT_BINARY_DIR}/number_libraries/include)
  file(MAKE_DIRECTORY ${number_include})
  foreach(library IN ITEMS fast_float fmt)
    if(library STREQUAL fast_float)
      set(from ${UNITFUND_FAST_FLOAT_INCLUDE}/fast_float)
    else()
      set(from ${UNITFUND_FMT_INCLUDE}/fmt)
    endif()
    if(NOT EXISTS ${number_include}/${library})
      file(CREATE_LINK ${from} ${number_include}/${library} SYMBOLIC)
    endif()
  endforeach()
  add_library(unitfund_number_libraries INTERFACE)
  target_include_directories(unitfund_number_libraries SYSTEM INTERFACE ${number_include})
endif()
