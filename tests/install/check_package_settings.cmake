# Configures the real project with one bad package setting at a time: each stops configure
# with its message, before anything is built.
#   cmake -DSOURCE_DIR=<project> -DBUILD_DIR=<scratch> [-DQT_MAJOR_VERSION=<5|6>] -P check_package_settings.cmake

cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED QT_MAJOR_VERSION)
  set(QT_MAJOR_VERSION 5)
endif()
set(failures 0)
file(REMOVE_RECURSE ${BUILD_DIR})
file(MAKE_DIRECTORY ${BUILD_DIR}/fixtures)
set(fixtures ${BUILD_DIR}/fixtures)

# Bundles that are no PEM of certificates: plain text, a key alone, a certificate cut
# short, a certificate with its key (which would ship the key to every user).
find_program(OPENSSL openssl REQUIRED)
execute_process(COMMAND ${OPENSSL} req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=check
  -keyout ${fixtures}/key.pem -out ${fixtures}/ca.pem RESULT_VARIABLE made OUTPUT_QUIET ERROR_QUIET)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "openssl made no certificate")
endif()
file(WRITE ${fixtures}/text.pem "not a certificate\n")
file(READ ${fixtures}/ca.pem certificate)
string(SUBSTRING "${certificate}" 0 300 cut)
file(WRITE ${fixtures}/cut.pem "${cut}")
file(READ ${fixtures}/key.pem key)
file(WRITE ${fixtures}/with-key.pem "${certificate}${key}")
execute_process(COMMAND mkfifo ${fixtures}/fifo.pem)

function(configure resultVar outputVar)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR}/tree -DCRASHREPORTER_TESTS=OFF -DQT_MAJOR_VERSION=${QT_MAJOR_VERSION} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  string(REGEX REPLACE "[ \t\r\n]+" " " folded "${out}${err}")
  set(${resultVar} "${result}" PARENT_SCOPE)
  set(${outputVar} "${folded}" PARENT_SCOPE)
  file(REMOVE_RECURSE ${BUILD_DIR}/tree)
endfunction()

set(caFile -DREPORT_SERVER_CA_FILE=/usr/share/lumvik/ca.pem)
string(REPEAT "l" 250 longName)
set(notPem "is not a PEM bundle of one or more certificates")
# settings, separated by '|' | the message, matched literally
set(refused
  "-DCRASHREPORTER_PACKAGE_NAME=Lumvik||is no package name"
  "-DCRASHREPORTER_PACKAGE_NAME=l||is no package name"
  "-DCRASHREPORTER_PACKAGE_NAME=-lumvik||is no package name"
  "-DCRASHREPORTER_PACKAGE_NAME=lumvik_reporter||is no package name"
  "-DCRASHREPORTER_PACKAGE_NAME=lumvik reporter||is no package name"
  "-DCRASHREPORTER_PACKAGE_NAME=${longName}||CRASHREPORTER_PACKAGE_NAME is 250 characters long"
  "-DREPORT_SERVER_CA_SOURCE=${fixtures}/ca.pem||is given without REPORT_SERVER_CA_FILE"
  "-DREPORT_SERVER_CA_SOURCE=${fixtures}/missing.pem|${caFile}|is not a readable file"
  "-DREPORT_SERVER_CA_SOURCE=${fixtures}|${caFile}|is not a readable file"
  "-DREPORT_SERVER_CA_SOURCE=${fixtures}/fifo.pem|${caFile}|is not a readable file"
  "-DREPORT_SERVER_CA_SOURCE=${fixtures}/text.pem|${caFile}|${notPem}"
  "-DREPORT_SERVER_CA_SOURCE=${fixtures}/key.pem|${caFile}|${notPem}"
  "-DREPORT_SERVER_CA_SOURCE=${fixtures}/cut.pem|${caFile}|${notPem}"
  "-DREPORT_SERVER_CA_SOURCE=${fixtures}/with-key.pem|${caFile}|${notPem}"
  "-DCRASHREPORTER_PACKAGE_DESCRIPTION=Two\nlines||CRASHREPORTER_PACKAGE_DESCRIPTION must not contain a line break"
  "-DCRASHREPORTER_PACKAGE_SUMMARY=sum\rmary||CRASHREPORTER_PACKAGE_SUMMARY must not contain a line break")
foreach(case IN LISTS refused)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 setting)
  list(GET fields 1 other)
  list(GET fields 2 expected)
  configure(result output "${setting}" ${other})
  string(FIND "${output}" "${expected}" found)
  if(result EQUAL 0 OR found EQUAL -1)
    message(SEND_ERROR "${setting} ${other}: expected configure to stop with \"${expected}\", got ${result}: ${output}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

# A long name that every package file still fits.
string(REPEAT "l" 200 longButFitting)
configure(result output "-DCRASHREPORTER_PACKAGE_NAME=${longButFitting}")
if(NOT result EQUAL 0)
  message(SEND_ERROR "a package name of 200 characters: expected configure to pass, got ${result}: ${output}")
  math(EXPR failures "${failures} + 1")
endif()

file(REMOVE_RECURSE ${BUILD_DIR})
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} package setting case(s) failed")
endif()
