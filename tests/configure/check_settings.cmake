# Configures the real project, one setting at a time, and checks what configure says:
# each bad address or setting stops it with its message, a plain-http upload to a
# remote host warns, and loopback or https addresses stay quiet.
#   cmake -DSOURCE_DIR=<project> -DBUILD_DIR=<scratch> [-DQT_MAJOR_VERSION=<5|6>] -P check_settings.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED QT_MAJOR_VERSION)
  set(QT_MAJOR_VERSION 5)
endif()
set(defaults
  -DCRASHREPORTER_TESTS=OFF
  -DQT_MAJOR_VERSION=${QT_MAJOR_VERSION}
  -DREPORT_SERVER_HOST=reports.example.com
  -DREPORT_UPLOAD_URL=
  -DREPORT_SERVER_CA_FILE=
  -DREPORT_DIALOG_TITLE=
  -DSUPPORT_EMAIL_ADDRESS=support@example.com
  -DKEEP_UNSENT_REPORTS=OFF)
set(failures 0)

# Runs configure with the defaults and then the given settings; `output` has its
# messages with white space folded, since CMake wraps them.
function(configure resultVar outputVar)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} ${defaults} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " folded "${out}${err}")
  set(${resultVar} "${result}" PARENT_SCOPE)
  set(${outputVar} "${folded}" PARENT_SCOPE)
endfunction()

function(fail text)
  message(SEND_ERROR "${text}")
  math(EXPR count "${failures} + 1")
  set(failures ${count} PARENT_SCOPE)
endfunction()

string(REPEAT "a" 256 longHost)
string(REPEAT "p" 252 longPath)
string(REPEAT "k" 240 longQuery)

set(notJustHost "must be a host name or address, optionally with :port, and nothing else")
# setting|value|message; the message is matched literally.
set(refused
  "REPORT_UPLOAD_URL|ftp://reports.example.com/upload.php|\"ftp://reports.example.com/upload.php\" must use the http or https scheme, not ftp"
  "REPORT_UPLOAD_URL|reports.example.com/upload.php|is not a valid absolute URL (Bad scheme)"
  "REPORT_UPLOAD_URL|https://reports.example.com:99999/upload.php|is not a valid absolute URL (Port number"
  "REPORT_UPLOAD_URL|https://reports example.com/upload.php|is not a valid absolute URL (Bad hostname)"
  "REPORT_UPLOAD_URL|https://ana:secret@reports.example.com/upload.php|must not carry user information"
  "REPORT_UPLOAD_URL|https://@reports.example.com/upload.php|must not carry user information"
  "REPORT_UPLOAD_URL|https://reports.example.com/upload.php#top|must not have a fragment"
  "REPORT_UPLOAD_URL|https://reports.example.com/upload.php#|must not have a fragment"
  "REPORT_UPLOAD_URL|abcdefghijklmnop://reports.example.com/upload.php|has a scheme longer than 15 characters"
  "REPORT_UPLOAD_URL|https://${longHost}/upload.php|has a host name longer than 255 characters"
  "REPORT_UPLOAD_URL|https://reports.example.com/${longPath}.php|has a path and query longer than 255 characters"
  "REPORT_UPLOAD_URL|https://reports.example.com/upload.php?key=${longQuery}|has a path and query longer than 255 characters"
  "REPORT_UPLOAD_URL|https://reports.example.com:0/upload.php|names port 0"
  "REPORT_UPLOAD_URL|https:///upload.php|\"https:///upload.php\" has no host between"
  "REPORT_UPLOAD_URL|https:/upload.php|\"https:/upload.php\" has no host between"
  "REPORT_SERVER_HOST|reports example.com|REPORT_SERVER_HOST \"reports example.com\" makes the address \"http://reports example.com/upload.php\", which is not a valid absolute URL (Bad hostname)"
  "REPORT_SERVER_HOST|reports.example\t:8080|which is not a valid absolute URL (Bad hostname)"
  "REPORT_SERVER_HOST|https://reports.example|REPORT_SERVER_HOST \"https://reports.example\" ${notJustHost}"
  "REPORT_SERVER_HOST|reports.example/crash|REPORT_SERVER_HOST \"reports.example/crash\" ${notJustHost}"
  "REPORT_SERVER_HOST|127.0.0.1:18765?x|REPORT_SERVER_HOST \"127.0.0.1:18765?x\" ${notJustHost}: the address \"http://127.0.0.1:18765?x/upload.php\" goes to host \"127.0.0.1\", port 18765"
  "REPORT_SERVER_HOST|reports.example:080|${notJustHost}"
  "REPORT_SERVER_HOST|reports.example#x|which must not have a fragment"
  "REPORT_SERVER_HOST|ana@reports.example|which must not carry user information"
  "REPORT_SERVER_HOST||which has no host between"
  "SUPPORT_EMAIL_ADDRESS|help\r@x.example|SUPPORT_EMAIL_ADDRESS must not contain a double quote, a backslash or a line break"
  "REPORT_DIALOG_TITLE|Lumvik\ncrash reporter|REPORT_DIALOG_TITLE must not contain a double quote, a backslash or a line break"
  "SUPPORT_EMAIL_ADDRESS||SUPPORT_EMAIL_ADDRESS must not be empty"
  "SUPPORT_EMAIL_ADDRESS|  |SUPPORT_EMAIL_ADDRESS must not be empty"
  "REPORT_SERVER_CA_FILE|etc/lumvik-ca.pem|REPORT_SERVER_CA_FILE \"etc/lumvik-ca.pem\" must be an absolute path"
  "REPORT_DIALOG_TITLE|Lumvik \"crash\" reporter|REPORT_DIALOG_TITLE must not contain a double quote"
  "REPORT_UPLOAD_URL|https://reports.example.com/up\\load.php|REPORT_UPLOAD_URL must not contain a double quote, a backslash"
  "QT_MAJOR_VERSION|4|QT_MAJOR_VERSION must be 5 or 6, not \"4\""
  "KEEP_UNSENT_REPORTS|yes|KEEP_UNSENT_REPORTS must be ON or OFF, not \"yes\"")
foreach(case IN LISTS refused)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 setting)
  list(GET fields 1 value)
  list(GET fields 2 expected)
  configure(result output "-D${setting}=${value}")
  string(FIND "${output}" "${expected}" found)
  if(result EQUAL 0 OR found EQUAL -1)
    fail("${setting}=${value}: expected configure to stop with \"${expected}\", got ${result}: ${output}")
  endif()
endforeach()

set(plainHttpWarning "is plain http to reports.example.com, which is not a loopback address")
# value|expected warning, or nothing for a quiet configure
set(accepted
  "http://reports.example.com/upload.php?key=abc|${plainHttpWarning}"
  "HTTP://reports.example.com/upload.php|${plainHttpWarning}"
  "https://reports.example.com/crash/upload.php?key=abc&product=lumvik|"
  "https://reports.example.com:8443/upload.php|"
  "http://127.0.0.1:8765/upload.php|"
  "http://127.20.0.3/upload.php|"
  "http://localhost/upload.php|"
  "http://[::1]:8765/upload.php|")
foreach(case IN LISTS accepted)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 value)
  list(LENGTH fields count)
  set(expected "")
  if(count GREATER 1)
    list(GET fields 1 expected)
  endif()
  configure(result output "-DREPORT_UPLOAD_URL=${value}")
  if(NOT result EQUAL 0)
    fail("REPORT_UPLOAD_URL=${value}: expected configure to pass, got ${result}: ${output}")
  elseif(expected STREQUAL "" AND output MATCHES "CMake Warning")
    fail("REPORT_UPLOAD_URL=${value}: expected no warning, got: ${output}")
  elseif(NOT expected STREQUAL "")
    string(FIND "${output}" "${expected}" found)
    if(found EQUAL -1)
      fail("REPORT_UPLOAD_URL=${value}: expected the warning \"${expected}\", got: ${output}")
    endif()
  endif()
endforeach()

# Hosts that make a good address, loopback ones quiet.
foreach(host IN ITEMS "127.0.0.1:8765" "[::1]:8765" "localhost")
  configure(result output "-DREPORT_SERVER_HOST=${host}")
  if(NOT result EQUAL 0 OR output MATCHES "CMake Warning")
    fail("REPORT_SERVER_HOST=${host}: expected a quiet configure, got ${result}: ${output}")
  endif()
endforeach()

# Left unset, the address comes from the host, and so does the warning.
configure(result output)
string(FIND "${output}" "REPORT_UPLOAD_URL (unset, so made from REPORT_SERVER_HOST) \"http://reports.example.com/upload.php\" ${plainHttpWarning}" found)
if(NOT result EQUAL 0 OR found EQUAL -1)
  fail("defaults: expected the plain-http warning for the address made from the host, got ${result}: ${output}")
endif()

# A bundle for an http address would never be read.
configure(result output "-DREPORT_UPLOAD_URL=http://127.0.0.1/upload.php" "-DREPORT_SERVER_CA_FILE=/etc/lumvik/ca.pem")
string(FIND "${output}" "REPORT_SERVER_CA_FILE is set but the upload address \"http://127.0.0.1/upload.php\" is not https" found)
if(NOT result EQUAL 0 OR found EQUAL -1)
  fail("CA file with http: expected a warning, got ${result}: ${output}")
endif()

# Without a build type, an optimized build with debug information; a given one stays.
foreach(case IN ITEMS "|RelWithDebInfo" "None|None" "Debug|Debug")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 given)
  list(GET fields 1 expected)
  set(typeArguments "")
  if(NOT given STREQUAL "")
    set(typeArguments "-DCMAKE_BUILD_TYPE=${given}")
  endif()
  file(REMOVE_RECURSE ${BUILD_DIR})
  configure(result output ${typeArguments})
  file(STRINGS ${BUILD_DIR}/CMakeCache.txt type REGEX "^CMAKE_BUILD_TYPE:")
  if(NOT result EQUAL 0 OR NOT type MATCHES "=${expected}$")
    fail("build type \"${given}\": expected ${expected}, got ${result}: ${type}")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} configure case(s) failed")
endif()
