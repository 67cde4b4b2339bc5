# Fails unless every program and module named in FILES (a ;-list) references each symbol
# in SYMBOLS: a sanitizer's runtime entry is referenced only by code compiled for it, so a
# target that missed the sanitizer's compile options shows here, whatever it links.
#   cmake -DNM=<nm> -DFILES=<paths> -DSYMBOLS=<names> -P check_instrumented.cmake
foreach(required NM FILES SYMBOLS)
  if("${${required}}" STREQUAL "")
    message(FATAL_ERROR "check_instrumented.cmake needs ${required}")
  endif()
endforeach()

set(missing "")
foreach(file IN LISTS FILES)
  # The dynamic table: it lists the runtime's entry both when the runtime is a shared
  # library (an undefined reference) and when it is linked in (exported).
  execute_process(COMMAND ${NM} -D ${file} RESULT_VARIABLE result OUTPUT_VARIABLE symbols ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} -D ${file} failed: ${errors}")
  endif()
  foreach(symbol IN LISTS SYMBOLS)
    if(NOT symbols MATCHES " ${symbol}\n")
      list(APPEND missing "${file} (${symbol})")
    endif()
  endforeach()
endforeach()
list(LENGTH FILES count)
if(missing)
  list(JOIN missing "\n  " missingLines)
  message(FATAL_ERROR "Not instrumented:\n  ${missingLines}")
endif()
message(STATUS "${count} programs and modules instrumented (${SYMBOLS})")
