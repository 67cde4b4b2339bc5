# What makes one product's build of the tool its own: the package's name, which also
# names the folders the tool installs into, and the authority bundle it ships.
#
# Sets CRASHREPORTER_INSTALL_DIR (the program's folder, below the prefix),
# CRASHREPORTER_INSTALLED_EXECUTABLE (its full path), CRASHREPORTER_DOC_DIR and
# CRASHREPORTER_MAN_PAGE (the manual page's file name).

set(CRASHREPORTER_PACKAGE_NAME "crashreporter" CACHE STRING
  "Name of the package, and of the folders the program and its documentation install into")
# Debian's rule for package names, which RPM accepts as well.
if(NOT CRASHREPORTER_PACKAGE_NAME MATCHES "^[a-z0-9][a-z0-9+.-]+$")
  message(FATAL_ERROR "CRASHREPORTER_PACKAGE_NAME \"${CRASHREPORTER_PACKAGE_NAME}\" is no package name: "
    "use lower-case letters, digits, '+', '-' and '.', at least two, starting with a letter or digit")
endif()

# A helper that host applications start, not a command for the user's PATH: Debian keeps
# such programs under libexec, in a folder of the package's own. Everything else the
# package installs is named after it too, so two products' packages share no file.
set(CRASHREPORTER_INSTALL_DIR "${CMAKE_INSTALL_LIBEXECDIR}/${CRASHREPORTER_PACKAGE_NAME}")
set(CRASHREPORTER_INSTALLED_EXECUTABLE "${CMAKE_INSTALL_FULL_LIBEXECDIR}/${CRASHREPORTER_PACKAGE_NAME}/crashreporter")
set(CRASHREPORTER_DOC_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/${CRASHREPORTER_PACKAGE_NAME}")
set(CRASHREPORTER_MAN_PAGE "${CRASHREPORTER_PACKAGE_NAME}.1.gz")

set(REPORT_SERVER_CA_SOURCE "" CACHE FILEPATH
  "PEM bundle on the build machine that is installed at REPORT_SERVER_CA_FILE; empty installs none")

# Refuses a bundle that the program could not use, before anything is built: it must be a
# readable regular file of PEM certificates (at least one, nothing else), and it needs
# the path it is installed at. openssl judges the PEM, as libcurl's OpenSSL reads it.
function(crashreporter_check_ca_source)
  if(REPORT_SERVER_CA_SOURCE STREQUAL "")
    return()
  endif()
  set(source "${REPORT_SERVER_CA_SOURCE}")
  if(REPORT_SERVER_CA_FILE STREQUAL "")
    message(FATAL_ERROR "REPORT_SERVER_CA_SOURCE \"${source}\" is given without REPORT_SERVER_CA_FILE, "
      "the path it would be installed at and read from")
  endif()
  execute_process(COMMAND test -f "${source}" -a -r "${source}" RESULT_VARIABLE regular)
  if(NOT regular EQUAL 0)
    message(FATAL_ERROR "REPORT_SERVER_CA_SOURCE \"${source}\" is not a readable file")
  endif()
  find_program(OPENSSL_EXECUTABLE openssl REQUIRED)
  execute_process(COMMAND ${OPENSSL_EXECUTABLE} storeutl -noout -certs "${source}"
    RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
  string(REGEX MATCHALL "[0-9]+: Certificate" certificates "${listing}")
  if(NOT result EQUAL 0 OR certificates STREQUAL "")
    message(FATAL_ERROR "REPORT_SERVER_CA_SOURCE \"${source}\" is not a PEM bundle of one or more "
      "certificates (openssl storeutl: ${result})")
  endif()
endfunction()
