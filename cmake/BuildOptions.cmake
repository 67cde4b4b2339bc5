# Warnings and the sanitizer the build asks for, set on each target rather than on
# whole folders, so that a target's options show on the target and a folder that must
# stay unsanitized needs no undoing.
#
# crashreporter_build_options(<target>)
#   Warnings always; with CRASHREPORTER_FUZZ, CRASHREPORTER_SANITIZE or
#   CRASHREPORTER_THREAD_SANITIZE the matching sanitizer too, unless the target's
#   CRASHREPORTER_UNSANITIZED property is on (the example host, which crashes on purpose).
# crashreporter_apply_build_options()
#   Calls it for every target the project builds; the root CMakeLists.txt calls it once
#   all folders are added.
# crashreporter_project_targets(<var>)
#   The compiled targets of every folder of the project.

function(crashreporter_build_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  get_target_property(unsanitized ${target} CRASHREPORTER_UNSANITIZED)
  if(unsanitized)
    return()
  endif()
  set(compileOptions "")
  set(linkOptions "")
  if(CRASHREPORTER_FUZZ)
    list(APPEND compileOptions -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
    list(APPEND linkOptions -fsanitize=address,undefined)
  endif()
  if(CRASHREPORTER_SANITIZE)
    list(APPEND compileOptions -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    list(APPEND linkOptions -fsanitize=address,undefined)
  endif()
  if(CRASHREPORTER_THREAD_SANITIZE)
    list(APPEND compileOptions -fsanitize=thread -fno-omit-frame-pointer)
    list(APPEND linkOptions -fsanitize=thread)
  endif()
  target_compile_options(${target} PRIVATE ${compileOptions})
  get_target_property(type ${target} TYPE)
  if(type MATCHES "^(EXECUTABLE|MODULE_LIBRARY|SHARED_LIBRARY)$")
    target_link_options(${target} PRIVATE ${linkOptions})
  endif()
endfunction()

function(_crashreporter_folder_targets folder var)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    _crashreporter_folder_targets(${subfolder} more)
    list(APPEND targets ${more})
  endforeach()
  set(${var} ${targets} PARENT_SCOPE)
endfunction()

function(crashreporter_project_targets var)
  _crashreporter_folder_targets(${PROJECT_SOURCE_DIR} all)
  set(compiled "")
  foreach(target IN LISTS all)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      list(APPEND compiled ${target})
    endif()
  endforeach()
  set(${var} ${compiled} PARENT_SCOPE)
endfunction()

function(crashreporter_apply_build_options)
  crashreporter_project_targets(targets)
  foreach(target IN LISTS targets)
    crashreporter_build_options(${target})
  endforeach()
endfunction()
