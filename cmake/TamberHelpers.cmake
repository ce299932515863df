# tamber_glob_parts(VAR PATTERN PART...): the files matching PATTERN in
# each sub-folder PART of the current source folder.
function(tamber_glob_parts var pattern)
  set(patterns "")
  foreach(part IN LISTS ARGN)
    list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${part}/${pattern}")
  endforeach()
  set(found "")
  if(patterns)
    file(GLOB found CONFIGURE_DEPENDS ${patterns})
  endif()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# tamber_component(NAME SOURCES... [LIBS libs...] [PARTS sub-folder...])
# A static piece of the engine; libTamber takes every object of it. Its
# folder and the sub-folders of a component made of parts are its
# include directories, so an include names a header alone.
function(tamber_component name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PARTS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  foreach(part IN LISTS ARG_PARTS)
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/${part}")
  endforeach()
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY TAMBER_COMPONENTS ${name})
endfunction()

# tamber_test(NAME SOURCES... [LIBS libs...])
# One GoogleTest program, run as one CTest test.
function(tamber_test name)
  if(NOT TAMBER_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

# tamber_tests_in_folder(COMPONENT [LIBS extra...] [PARTS sub-folder...])
# Every *_test.cpp beside a component (or in one of its parts) becomes its
# own test program, named after the file alone, so a test of one concern
# builds and fails on its own.
function(tamber_tests_in_folder component)
  cmake_parse_arguments(ARG "" "" "LIBS;PARTS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  tamber_glob_parts(part_tests "*_test.cpp" ${ARG_PARTS})
  list(APPEND tests ${part_tests})
  foreach(test_source IN LISTS tests)
    get_filename_component(test_name "${test_source}" NAME_WE)
    tamber_test(${component}_${test_name} SOURCES "${test_source}" LIBS ${component} ${ARG_LIBS})
  endforeach()
endfunction()

# tamber_build_paths(TARGET NAME PATH [NAME PATH]...): defines each NAME in
# TARGET's code as the absolute PATH of a file of the build or the checkout
# (a generator expression such as $<TARGET_FILE:Brix> will do), found when
# the program runs from the folder the build puts its programs in. The
# command line then holds no absolute path, so a clone at another path
# reuses the compiled objects from the compiler cache. A PATH ending in a
# slash keeps it.
function(tamber_build_paths target)
  set(definitions "")
  set(arguments ${ARGN})
  while(arguments)
    list(POP_FRONT arguments name path)
    list(APPEND definitions
      "${name}=tamberBuildPath(\"$<PATH:RELATIVE_PATH,${path},${CMAKE_RUNTIME_OUTPUT_DIRECTORY}>\")")
  endwhile()
  target_compile_definitions(${target} PRIVATE ${definitions})
  target_compile_options(${target} PRIVATE "SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/TamberBuildPath.h")
endfunction()
