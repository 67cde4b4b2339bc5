# What makes one product's build of the tool its own: the package's name (a setting of the
# table, DeploymentSettings.cmake), which also names the folders the tool installs into.
#
# Sets CRASHREPORTER_INSTALL_DIR (the program's folder, below the prefix),
# CRASHREPORTER_INSTALLED_EXECUTABLE (its full path), CRASHREPORTER_DOC_DIR and
# CRASHREPORTER_MAN_PAGE (the manual page's file name, compressed).

# A helper that host applications start, not a command for the user's PATH: Debian keeps
# such programs under libexec, in a folder of the package's own. Everything else the
# package installs is named after it too, so two products' packages share no file.
set(CRASHREPORTER_INSTALL_DIR "${CMAKE_INSTALL_LIBEXECDIR}/${CRASHREPORTER_PACKAGE_NAME}")
set(CRASHREPORTER_INSTALLED_EXECUTABLE "${CMAKE_INSTALL_FULL_LIBEXECDIR}/${CRASHREPORTER_PACKAGE_NAME}/crashreporter")
set(CRASHREPORTER_DOC_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/${CRASHREPORTER_PACKAGE_NAME}")
set(CRASHREPORTER_MAN_PAGE "${CRASHREPORTER_PACKAGE_NAME}.1.gz")

# The package files' names for <packageName> built with Qt <qtMajor>: the formats' own,
# and for Qt 6 marked as such, so that a Qt 5 and a Qt 6 build packed into one folder keep
# both files (the package inside is the same one, and either replaces the other).
function(crashreporter_package_file_names packageName qtMajor debVar rpmVar)
  find_program(DPKG_EXECUTABLE dpkg)
  set(debArchitecture "${CMAKE_SYSTEM_PROCESSOR}")
  if(DPKG_EXECUTABLE)
    execute_process(COMMAND ${DPKG_EXECUTABLE} --print-architecture OUTPUT_VARIABLE debArchitecture
      OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  set(mark "")
  if(qtMajor STREQUAL "6")
    set(mark "-qt6")
  endif()
  set(${debVar} "${packageName}_${PROJECT_VERSION}_${debArchitecture}${mark}.deb" PARENT_SCOPE)
  set(${rpmVar} "${packageName}-${PROJECT_VERSION}-1.${CMAKE_SYSTEM_PROCESSOR}${mark}.rpm" PARENT_SCOPE)
endfunction()
