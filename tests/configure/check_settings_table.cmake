# What the settings table makes: a copy of the project gets one made-up setting added to
# its table by hand, and configure must show it in the program's settings header, in
# what --version prints, in the manual page and in the README's table. A renamed package's
# manual page names that package's own paths and this build's values.
#   cmake -DSOURCE_DIR=<project> -DBUILD_DIR=<scratch> [-DBINARY_DIR=<the build>] [-DQT_MAJOR_VERSION=<5|6>]
#     -P check_settings_table.cmake

cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED QT_MAJOR_VERSION)
  set(QT_MAJOR_VERSION 5)
endif()
set(failures 0)
function(fail text)
  message(SEND_ERROR "${text}")
  math(EXPR count "${failures} + 1")
  set(failures ${count} PARENT_SCOPE)
endfunction()
# Fails unless <file> holds <text>, taken literally.
function(expect_in file text)
  file(READ "${file}" content)
  string(FIND "${content}" "${text}" found)
  if(found EQUAL -1)
    fail("${file} lacks \"${text}\":\n${content}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${BUILD_DIR})
set(source ${BUILD_DIR}/source)
# The project without its build folders, whatever they are called: a build inside the
# source tree would otherwise be copied into itself.
if(NOT DEFINED BINARY_DIR)
  set(BINARY_DIR ${BUILD_DIR})
endif()
file(MAKE_DIRECTORY ${source})
file(GLOB entries LIST_DIRECTORIES true ${SOURCE_DIR}/* ${SOURCE_DIR}/.*)
foreach(entry IN LISTS entries)
  get_filename_component(name ${entry} NAME)
  string(FIND "${BINARY_DIR}/" "${entry}/" inBuild)
  string(FIND "${BUILD_DIR}/" "${entry}/" inScratch)
  if(name STREQUAL "build" OR name STREQUAL ".git" OR inBuild EQUAL 0 OR inScratch EQUAL 0)
    continue()
  endif()
  file(COPY ${entry} DESTINATION ${source} PATTERN build EXCLUDE)
endforeach()
file(APPEND ${source}/cmake/DeploymentSettings.cmake [[
crashreporter_setting(MADE_UP_SETTING "made-up default"
  DOC "a setting made up by the test, with `code` in it"
  PROGRAM
  VERSION "Made up")
]])

set(tree ${BUILD_DIR}/made-up)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${source} -B ${tree} -DCRASHREPORTER_TESTS=OFF
  -DQT_MAJOR_VERSION=${QT_MAJOR_VERSION} -DMADE_UP_SETTING=chosen-value
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configure with the made-up setting failed: ${out}${err}")
endif()
set(header ${tree}/app/crashreporter-generated/settings.h)
expect_in(${header} "inline constexpr char madeUpSetting[] = \"chosen-value\";")
expect_in(${header} "\"Made up: chosen-value\\n\"")
expect_in(${tree}/app/crashreporter.1 ".B MADE_UP_SETTING\na setting made up by the test, with \\fBcode\\fR in it.")
expect_in(${tree}/app/crashreporter.1 "Default: \\fBmade\\-up default\\fR.\n.br\nIn this build: \\fBchosen\\-value\\fR.")
expect_in(${tree}/readme-settings.md "| `MADE_UP_SETTING` | `made-up default` | a setting made up by the test, with `code` in it |")

# A product's package under its own name: its page, paths and values.
set(tree ${BUILD_DIR}/renamed)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${tree} -DCRASHREPORTER_TESTS=OFF
  -DQT_MAJOR_VERSION=${QT_MAJOR_VERSION} -DCMAKE_INSTALL_PREFIX=/usr -DCRASHREPORTER_PACKAGE_NAME=ostrava-crashreporter
  -DREPORT_UPLOAD_URL=https://reports.ostrava.example/upload.php -DREPORT_SERVER_CA_FILE=/etc/ostrava/ca.pem
  "-DREPORT_DIALOG_TITLE=Ostrava crash report" -DSUPPORT_EMAIL_ADDRESS=help@ostrava.example
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configure of the renamed package failed: ${out}${err}")
endif()
set(page ${tree}/app/ostrava-crashreporter.1)
if(NOT EXISTS ${page})
  fail("the renamed package has no manual page ${page}")
else()
  expect_in(${page} ".TH OSTRAVA\\-CRASHREPORTER 1")
  # Rendered wide, so that no line is broken.
  execute_process(COMMAND env MANWIDTH=1000 man -l ${page} OUTPUT_VARIABLE shown ERROR_QUIET)
  file(WRITE ${BUILD_DIR}/renamed.txt "${shown}")
  foreach(text IN ITEMS "ostrava-crashreporter - send" "as /usr/libexec/ostrava-crashreporter/crashreporter,"
                        "/usr/share/doc/ostrava-crashreporter/README.md"
                        "uploads to https://reports.ostrava.example/upload.php, trusting only the authorities in "
                        "/etc/ostrava/ca.pem" "In this build: Ostrava crash report." "names help@ostrava.example")
    expect_in(${BUILD_DIR}/renamed.txt "${text}")
  endforeach()
  if(shown MATCHES "(libexec|doc)/crashreporter/")
    fail("the renamed package's manual page names the default package's folders:\n${shown}")
  endif()
  execute_process(COMMAND bash ${SOURCE_DIR}/tests/install/manpage_test.sh ${page}
    RESULT_VARIABLE rendered OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rendered EQUAL 0)
    fail("the renamed package's manual page does not render cleanly: ${out}${err}")
  endif()
endif()
expect_in(${tree}/app/crashreporter-generated/settings.h "\"Package: ostrava-crashreporter\\n\"")

file(REMOVE_RECURSE ${BUILD_DIR})
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} settings table case(s) failed")
endif()
