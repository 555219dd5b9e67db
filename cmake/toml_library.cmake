# toml++, header-only, as Debian installs it (libtomlplusplus-dev): the policy
# file's reader and writer. Defines the interface target unitfund_toml.
#
# As with the number libraries, a cross build's compiler must not search
# /usr/include: the library's folder alone is linked into a folder of the
# build's, which every build then searches.
include_guard(GLOBAL)

find_path(UNITFUND_TOML_INCLUDE toml++/toml.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT UNITFUND_TOML_INCLUDE)
  message(FATAL_ERROR "The policy file needs toml++: apt-get install libtomlplusplus-dev")
endif()
set(toml_include ${PROJECT_BINARY_DIR}/toml_library/include)
file(MAKE_DIRECTORY ${toml_include})
if(NOT EXISTS ${toml_include}/toml++)
  file(CREATE_LINK ${UNITFUND_TOML_INCLUDE}/toml++ ${toml_include}/toml++ SYMBOLIC)
endif()
add_library(unitfund_toml INTERFACE)
target_include_directories(unitfund_toml SYSTEM INTERFACE ${toml_include})
