# The checks the settings table names: each is called as <check>(<label> <value>), with
# the other settings of the same program in scope, and stops configure with a message
# that names <label> when the value could not work.

include(UploadUrlCheck)

function(crashreporter_check_qt_major_version label value)
  if(NOT value MATCHES "^[56]$")
    message(FATAL_ERROR "${label} must be 5 or 6, not \"${value}\"")
  endif()
endfunction()

# The upload address's own rules judge the address made from the host, and its host and
# port must be the given text and nothing more: no path, query, fragment or user.
function(crashreporter_check_server_host label value)
  crashreporter_check_upload_url("${value}" "${label}" HOST TRANSPORT transport)
endfunction()

function(crashreporter_check_upload_address label value)
  crashreporter_check_upload_url("${value}" "${label}" TRANSPORT transport)
endfunction()

# The bundle is read on the user's machine, from wherever the tool was started.
function(crashreporter_check_ca_file label value)
  if(value STREQUAL "")
    return()
  endif()
  if(NOT IS_ABSOLUTE "${value}")
    message(FATAL_ERROR "${label} \"${value}\" must be an absolute path")
  endif()
  if(NOT REPORT_UPLOAD_URL MATCHES "^[Hh][Tt][Tt][Pp][Ss]:")
    message(WARNING "${label} is set but the upload address \"${REPORT_UPLOAD_URL}\" is not https, so the "
      "bundle is never used")
  endif()
endfunction()

# A switch, written as the program reads it.
function(crashreporter_check_on_off label value)
  if(NOT value MATCHES "^(ON|OFF)$")
    message(FATAL_ERROR "${label} must be ON or OFF, not \"${value}\"")
  endif()
endfunction()

# One codec, which every collector's stack decodes with what it has.
function(crashreporter_check_report_compression label value)
  if(NOT value MATCHES "^(none|gzip)$")
    message(FATAL_ERROR "${label} must be none or gzip, not \"${value}\"")
  endif()
endfunction()

function(crashreporter_check_not_blank label value)
  string(STRIP "${value}" stripped)
  if(stripped STREQUAL "")
    message(FATAL_ERROR "${label} must not be empty")
  endif()
endfunction()

# Debian's rule for package names, which RPM accepts as well; and every file the package
# formats name after it must fit in a file name, the Qt 6 package's included.
function(crashreporter_check_package_name label value)
  if(NOT value MATCHES "^[a-z0-9][a-z0-9+.-]+$")
    message(FATAL_ERROR "${label} \"${value}\" is no package name: "
      "use lower-case letters, digits, '+', '-' and '.', at least two, starting with a letter or digit")
  endif()
  crashreporter_package_file_names("${value}" 6 deb rpm)
  # CPack writes each file first under a temporary name: <file>.tmp and a few letters.
  set(temporarySuffix ".tmpXXXXXX")
  set(longest 0)
  foreach(name IN ITEMS "${deb}${temporarySuffix}" "${rpm}${temporarySuffix}")
    string(LENGTH "${name}" length)
    if(length GREATER longest)
      set(longest ${length})
      set(longestName "${name}")
    endif()
  endforeach()
  if(longest GREATER 255)
    string(LENGTH "${value}" nameLength)
    math(EXPR allowed "${nameLength} - (${longest} - 255)")
    message(FATAL_ERROR "${label} is ${nameLength} characters long; at most ${allowed} fit, since the package "
      "files named after it, and CPack's temporary copies of them (such as ${longestName}), must fit in a file "
      "name of 255 bytes")
  endif()
endfunction()

# Refuses a bundle that the program could not use, before anything is built: it must be a
# readable regular file of PEM certificates (at least one, nothing else), and it needs
# the path it is installed at. openssl judges the PEM, as libcurl's OpenSSL reads it.
function(crashreporter_check_ca_source label source)
  if(source STREQUAL "")
    return()
  endif()
  if(REPORT_SERVER_CA_FILE STREQUAL "")
    message(FATAL_ERROR "${label} \"${source}\" is given without REPORT_SERVER_CA_FILE, "
      "the path it would be installed at and read from")
  endif()
  execute_process(COMMAND test -f "${source}" -a -r "${source}" RESULT_VARIABLE regular)
  if(NOT regular EQUAL 0)
    message(FATAL_ERROR "${label} \"${source}\" is not a readable file")
  endif()
  find_program(OPENSSL_EXECUTABLE openssl REQUIRED)
  execute_process(COMMAND ${OPENSSL_EXECUTABLE} storeutl -noout -certs "${source}"
    RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
  string(REGEX MATCHALL "[0-9]+: Certificate" certificates "${listing}")
  if(NOT result EQUAL 0 OR certificates STREQUAL "")
    message(FATAL_ERROR "${label} \"${source}\" is not a PEM bundle of one or more "
      "certificates (openssl storeutl: ${result})")
  endif()
endfunction()

function(crashreporter_check_product_translations label folder)
  if(folder STREQUAL "")
    return()
  endif()
  if(NOT IS_DIRECTORY "${folder}")
    message(FATAL_ERROR "${label} \"${folder}\" is not a folder")
  endif()
  file(GLOB productTs "${folder}/crashreporter_*.ts")
  if(NOT productTs)
    message(FATAL_ERROR "${label} \"${folder}\" holds no crashreporter_<language>.ts")
  endif()
endfunction()
