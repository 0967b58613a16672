# cmake -DSOURCE_ROOT=src -DFOLDER=player -DDECLARATIONS=uses.cmake [-DSTAMP=file] -P this file
#
# Fails, naming each file, line and include, when a file of src/FOLDER includes a header of a game
# folder FOLDER does not declare, or when FOLDER declares a folder none of its files includes.
# DECLARATIONS sets LURK_GAME_FOLDERS and LURK_GAME_FOLDER_USES_<folder> (game_folders.cmake).
cmake_minimum_required(VERSION 3.25)

include(${DECLARATIONS})
set(declared ${LURK_GAME_FOLDER_USES_${FOLDER}})
set(problems "")
set(included "")

file(GLOB_RECURSE files RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/${FOLDER}/*.cpp ${SOURCE_ROOT}/${FOLDER}/*.h)
list(SORT files)
foreach(file IN LISTS files)
  # One list element a line. Semicolons, brackets and backslashes would split or join elements,
  # and no folder name holds one.
  file(READ ${SOURCE_ROOT}/${file} text)
  string(REGEX REPLACE "[][;\\]" "_" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z0-9_]+)/")
      continue()
    endif()
    set(folder ${CMAKE_MATCH_1})
    if(folder STREQUAL FOLDER OR NOT folder IN_LIST LURK_GAME_FOLDERS)
      continue()
    endif()
    list(APPEND included ${folder})
    if(NOT folder IN_LIST declared)
      string(STRIP "${line}" include)
      string(APPEND problems "\n  src/${file}:${number}: ${include}: ${FOLDER} does not use ${folder}")
    endif()
  endforeach()
endforeach()

foreach(folder IN LISTS declared)
  if(NOT folder IN_LIST included)
    string(APPEND problems "\n  src/${FOLDER}: declares that it uses ${folder}, but includes no header of it")
  endif()
endforeach()

if(problems)
  set(declaration "lurk_game_folder(${FOLDER})")
  if(declared)
    list(JOIN declared " " uses)
    set(declaration "lurk_game_folder(${FOLDER} USES ${uses})")
  endif()
  message(FATAL_ERROR "src/${FOLDER} reaches past its declared folders (${declaration} in CMakeLists.txt):${problems}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
