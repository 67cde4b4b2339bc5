# One shipped translation against the texts the code has today: lupdate brings a copy of
# the .ts up to date (a text the code added shows as new, one it dropped as obsolete),
# then lrelease must report every text finished.
#   cmake -DLUPDATE=... -DLRELEASE=... -DSOURCE_DIR=... -DTS=... -DWORK_DIR=... -P check_complete.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
get_filename_component(name ${TS} NAME_WE)
set(copy ${WORK_DIR}/${name}.ts)
file(COPY_FILE ${TS} ${copy})

execute_process(COMMAND ${LUPDATE} -I ${SOURCE_DIR} -locations none ${SOURCE_DIR}/dialog ${SOURCE_DIR}/app -ts ${copy}
  OUTPUT_VARIABLE updated ERROR_VARIABLE updated RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed:\n${updated}")
endif()
if(NOT updated MATCHES "Found [0-9]+ source text\\(s\\) \\(0 new and [0-9]+ already existing\\)")
  message(FATAL_ERROR "${name}: the code has texts that the file lacks:\n${updated}")
endif()
if(updated MATCHES "obsolete")
  message(FATAL_ERROR "${name}: the file has texts that the code no longer has:\n${updated}")
endif()

execute_process(COMMAND ${LRELEASE} ${copy} -qm ${WORK_DIR}/${name}.qm
  OUTPUT_VARIABLE released ERROR_VARIABLE released RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lrelease failed:\n${released}")
endif()
if(NOT released MATCHES "Generated ([0-9]+) translation\\(s\\) \\(([0-9]+) finished and 0 unfinished\\)"
   OR NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2 OR released MATCHES "untranslated")
  message(FATAL_ERROR "${name}: not every text is translated:\n${released}")
endif()
message(STATUS "${name}: ${CMAKE_MATCH_1} texts, all finished")
