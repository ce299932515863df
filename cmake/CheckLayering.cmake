# cmake -DROOT=<source dir> -P CheckLayering.cmake
#
# Every folder of the engine includes only itself and the folders below it,
# test code and test support included. A quoted include that only a higher
# folder can satisfy is reported with the file and the header, and the
# check fails.

# Folder and its rank, from the bottom up. Folders of one rank stand beside
# each other.
set(layers
  "shared/svgstring:1"
  "engine/som:2"
  "engine/dom:3"
  "engine/style:4"
  "engine/svg:5"
  "engine/graphics:6"
  "engine/render:7"
  "engine/text:8"
  "engine/image:8"
  "engine/filter:8"
  "engine/animation:8"
  "engine/view:9"
  "engine/entry:10"
  "plugin:11")

# Folders made of sub-folders (parts): their files count as the folder's.
set(parts_of_engine/svg document element drawing url clock)
set(parts_of_plugin som prefs browser view x11 print entry)

# layer_files(VAR FOLDER PATTERN...): the files of FOLDER and its parts
# matching the patterns.
function(layer_files var folder)
  set(places "${ROOT}/${folder}")
  foreach(part IN LISTS parts_of_${folder})
    list(APPEND places "${ROOT}/${folder}/${part}")
  endforeach()
  set(patterns "")
  foreach(place IN LISTS places)
    foreach(pattern IN LISTS ARGN)
      list(APPEND patterns "${place}/${pattern}")
    endforeach()
  endforeach()
  file(GLOB found ${patterns})
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# Which ranked folder holds each header name.
set(known_headers "")
foreach(entry IN LISTS layers)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 folder)
  list(GET parts 1 rank)
  set(rank_of_${folder} ${rank})
  layer_files(headers ${folder} "*.h")
  foreach(header_path IN LISTS headers)
    get_filename_component(header "${header_path}" NAME)
    list(APPEND holders_of_${header} ${folder})
    list(APPEND known_headers ${header})
  endforeach()
endforeach()

set(violations "")
foreach(entry IN LISTS layers)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 folder)
  list(GET parts 1 rank)
  layer_files(sources ${folder} "*.h" "*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
      get_filename_component(name "${included}" NAME)
      if(NOT DEFINED holders_of_${name})
        continue()
      endif()
      set(reachable FALSE)
      foreach(holder IN LISTS holders_of_${name})
        if(holder STREQUAL folder OR rank_of_${holder} LESS rank)
          set(reachable TRUE)
        endif()
      endforeach()
      if(NOT reachable)
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        list(JOIN holders_of_${name} ", " where)
        string(APPEND violations "  ${shown} includes ${included} (from ${where})\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Headers included from a higher layer:\n${violations}")
endif()
