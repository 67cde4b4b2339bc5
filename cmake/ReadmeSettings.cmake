# The README's settings table, made from the settings table (DeploymentSettings.cmake):
# it stands between the two marker lines below.
#   cmake -DREADME=<README.md> -DTABLE=<made table> -DMODE=check|update -P ReadmeSettings.cmake
# check fails when the README's table is not the made one; update writes it in.

cmake_minimum_required(VERSION 3.25)
set(begin "<!-- settings table: made from cmake/DeploymentSettings.cmake; cmake --build <build> --target update_readme -->")
set(end "<!-- end of the settings table -->")

file(READ "${README}" readme)
file(READ "${TABLE}" table)
string(FIND "${readme}" "${begin}\n" first)
string(FIND "${readme}" "${end}" last)
if(first EQUAL -1 OR last LESS first)
  message(FATAL_ERROR "${README} has no settings table between \"${begin}\" and \"${end}\"")
endif()
string(LENGTH "${begin}\n" beginLength)
math(EXPR tableStart "${first} + ${beginLength}")
math(EXPR tableLength "${last} - ${tableStart}")
string(SUBSTRING "${readme}" ${tableStart} ${tableLength} written)

if(MODE STREQUAL "check")
  if(NOT written STREQUAL table)
    message(FATAL_ERROR "The settings table in ${README} is not the one made from cmake/DeploymentSettings.cmake; "
      "write it in with: cmake --build <build> --target update_readme\nIn the README:\n${written}\nMade:\n${table}")
  endif()
elseif(MODE STREQUAL "update")
  string(SUBSTRING "${readme}" 0 ${tableStart} head)
  string(SUBSTRING "${readme}" ${last} -1 tail)
  if(NOT written STREQUAL table)
    file(WRITE "${README}" "${head}${table}${tail}")
  endif()
else()
  message(FATAL_ERROR "MODE must be check or update, not \"${MODE}\"")
endif()
