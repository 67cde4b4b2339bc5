# The shipped languages, read from translations/languages (one code a line, in the order
# the screenshots show them), and the C++ header made from it. Included by the build of
# the translations and by the fuzz build, which has no Qt.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/languages CRASHREPORTER_LANGUAGES REGEX "^[a-z]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/languages)

set(CRASHREPORTER_LANGUAGES_INCLUDE_DIR ${CMAKE_BINARY_DIR}/generated)
set(entries "")
foreach(language IN LISTS CRASHREPORTER_LANGUAGES)
  string(APPEND entries "    \"${language}\",\n")
endforeach()
list(LENGTH CRASHREPORTER_LANGUAGES count)
file(CONFIGURE OUTPUT ${CRASHREPORTER_LANGUAGES_INCLUDE_DIR}/translations/shippedlanguages.h CONTENT
"#pragma once
// Made by CMake from translations/languages: change that list, not this file.

#include <array>
#include <string_view>

namespace shippedlanguages {

inline constexpr std::array<std::string_view, ${count}> codes{
${entries}};

}  // namespace shippedlanguages
" @ONLY)

# What includes the header links this.
if(NOT TARGET shipped_languages)
  add_library(shipped_languages INTERFACE)
  target_include_directories(shipped_languages INTERFACE ${CRASHREPORTER_LANGUAGES_INCLUDE_DIR})
endif()
