# Fails unless the engine library defines exactly one dynamic symbol:
# SOMPackageGetEntryPoints.
execute_process(COMMAND nm -D --defined-only "${LIB}"
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${out}")
set(names "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] +" "" name "${line}")
  list(APPEND names "${name}")
endforeach()
if(NOT names STREQUAL "SOMPackageGetEntryPoints")
  message(FATAL_ERROR "libTamber exports [${names}], expected only SOMPackageGetEntryPoints")
endif()
message(STATUS "libTamber exports only SOMPackageGetEntryPoints")
