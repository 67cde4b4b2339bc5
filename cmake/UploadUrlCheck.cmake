# Judges the upload address fixed into a build before anything is built. The judge is
# transport/checkuploadurl.cpp, compiled here from the transport's own sources, so the
# address is checked by the very URL rules the program applies when it uploads.
#
# crashreporter_check_upload_url(<url> <name> [HOST] TRANSPORT <target>)
#   Stops configuring with a message naming <name> when <url> cannot be used, and warns
#   when it is plain http to a host that is not a loopback address. With HOST, <url> is a
#   host[:port], judged as the address made from it, which must have exactly that host and port.

# Appends the absolute paths of <target>'s .cpp sources to <listVar>.
function(_crashreporter_append_sources target listVar)
  get_target_property(sourceDir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(compiled ${${listVar}})
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$")
      if(NOT IS_ABSOLUTE "${source}")
        set(source "${sourceDir}/${source}")
      endif()
      list(APPEND compiled "${source}")
    endif()
  endforeach()
  set(${listVar} ${compiled} PARENT_SCOPE)
endfunction()

function(_crashreporter_upload_url_checker transportTarget resultVar)
  get_target_property(sourceDir ${transportTarget} SOURCE_DIR)
  get_target_property(linked ${transportTarget} LINK_LIBRARIES)
  set(compiled ${sourceDir}/checkuploadurl.cpp)
  _crashreporter_append_sources(${transportTarget} compiled)
  # The project's own libraries that the transport links are compiled in as well; the
  # outside ones are linked.
  set(libraries "")
  foreach(library IN LISTS linked)
    set(imported TRUE)
    if(TARGET ${library})
      get_target_property(imported ${library} IMPORTED)
    endif()
    if(imported)
      list(APPEND libraries ${library})
    else()
      _crashreporter_append_sources(${library} compiled)
    endif()
  endforeach()

  # Built once per change of its sources, not on every configure.
  set(fingerprint "")
  foreach(source IN LISTS compiled)
    file(SHA256 "${source}" hash)
    string(APPEND fingerprint "${hash}")
  endforeach()
  string(SHA256 fingerprint "${fingerprint}${libraries}${CMAKE_CXX_COMPILER}${CMAKE_CXX_FLAGS}")
  set(checker ${CMAKE_BINARY_DIR}/upload-url-check/checkuploadurl)
  if(NOT fingerprint STREQUAL "${_CRASHREPORTER_UPLOAD_URL_CHECKER_FINGERPRINT}" OR NOT EXISTS "${checker}")
    if(NOT TARGET utf8cpp)
      find_package(utf8cpp REQUIRED)
    endif()
    if(NOT TARGET CURL::libcurl)
      find_package(CURL ${CRASHREPORTER_CURL_MINIMUM} REQUIRED)
    endif()
    try_compile(built ${CMAKE_BINARY_DIR}/upload-url-check/build
      SOURCES ${compiled}
      CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${sourceDir}/.."
      COMPILE_DEFINITIONS -Wall -Wextra
      LINK_LIBRARIES ${libraries}
      CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF
      OUTPUT_VARIABLE log
      COPY_FILE ${checker})
    if(NOT built)
      message(FATAL_ERROR "The upload address checker did not build:\n${log}")
    endif()
    set(_CRASHREPORTER_UPLOAD_URL_CHECKER_FINGERPRINT "${fingerprint}" CACHE INTERNAL "")
  endif()
  set(${resultVar} "${checker}" PARENT_SCOPE)
endfunction()

function(crashreporter_check_upload_url url name)
  cmake_parse_arguments(PARSE_ARGV 2 check "HOST" "TRANSPORT" "")
  _crashreporter_upload_url_checker(${check_TRANSPORT} checker)
  set(mode "")
  if(check_HOST)
    set(mode --host)
  endif()
  execute_process(COMMAND ${checker} ${mode} "${url}"
    RESULT_VARIABLE result OUTPUT_VARIABLE verdict ERROR_VARIABLE errors
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(verdict MATCHES "^error: (.*)")
    message(FATAL_ERROR "${name} \"${url}\" ${CMAKE_MATCH_1}")
  elseif(NOT result EQUAL 0)
    message(FATAL_ERROR "The upload address checker failed on ${name} \"${url}\": ${result} ${errors}")
  elseif(verdict MATCHES "^warning: (.*)")
    message(WARNING "${name} \"${url}\" ${CMAKE_MATCH_1}")
  endif()
endfunction()
