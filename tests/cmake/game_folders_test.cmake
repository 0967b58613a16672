# cmake -DLURK_CMAKE_DIR=cmake -DWORK=dir -P this file
#
# The game-folder checks on small fixture trees: each case must pass or fail as expected, and a
# failure must name what a developer has to mend (the file, line and include, or the cycle).
cmake_minimum_required(VERSION 3.25)

# Runs `cmake -P script` with the further arguments; `expect` is PASS or a text the failure must
# contain. What goes wrong is gathered in the global property `failures`.
function(fail text)
  set_property(GLOBAL APPEND_STRING PROPERTY failures "\n${text}")
endfunction()
function(expect_run name expect script)
  execute_process(COMMAND ${CMAKE_COMMAND} ${ARGN} -P ${script} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "\n[ \t]*" " " flat "${out}")  # CMake wraps its messages
  if(expect STREQUAL "PASS")
    if(NOT rc EQUAL 0)
      fail("${name}: expected to pass, failed with: ${flat}")
    endif()
  elseif(rc EQUAL 0)
    fail("${name}: expected to fail with \"${expect}\", passed")
  else()
    string(FIND "${flat}" "${expect}" at)
    if(at EQUAL -1)
      fail("${name}: expected \"${expect}\" in: ${flat}")
    endif()
  endif()
endfunction()

# The include check on src/low, src/mid and src/top, where top declares that it uses mid.
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/uses.cmake "set(LURK_GAME_FOLDERS low mid top)\nset(LURK_GAME_FOLDER_USES_top mid)\n")
function(check_top name expect text)
  file(REMOVE_RECURSE ${WORK}/src)
  file(WRITE ${WORK}/src/top/Top.cpp "${text}")
  file(WRITE ${WORK}/src/top/Top.h "#pragma once\n")
  expect_run(${name} "${expect}" ${LURK_CMAKE_DIR}/check_game_folder_includes.cmake
             -DSOURCE_ROOT=${WORK}/src -DFOLDER=top -DDECLARATIONS=${WORK}/uses.cmake)
endfunction()

check_top(declared_and_own_and_platform PASS
  "#include \"top/Top.h\"\n\n#include <vector>\n#include \"platform/log.h\"\n#include \"mid/Mid.h\"\n")
# The bracket and the semicolon in the comment must not hide the line below it.
check_top(undeclared_folder "src/top/Top.cpp:4: #include \"low/Low.h\": top does not use low"
  "#include \"top/Top.h\"\n// angles in [0, 360); a\\\n#include \"mid/Mid.h\"\n#include \"low/Low.h\"\n")
check_top(spaced_directive "src/top/Top.cpp:2: #  include \"low/Low.h\": top does not use low"
  "#include \"mid/Mid.h\"\n  #  include \"low/Low.h\"\n")
check_top(declared_but_unused "src/top: declares that it uses mid, but includes no header of it"
  "#include \"top/Top.h\"\n")

# The declarations: a cycle fails the configure and is named.
function(check_declarations name expect declarations)
  file(WRITE ${WORK}/declare.cmake "cmake_minimum_required(VERSION 3.25)\n"
                                   "include(${LURK_CMAKE_DIR}/game_folders.cmake)\n${declarations}\n"
                                   "lurk_check_game_folders(${WORK}/declared.cmake)\n")
  expect_run(${name} "${expect}" ${WORK}/declare.cmake)
endfunction()

check_declarations(layers PASS
  "lurk_declare_game_folder(low)\nlurk_declare_game_folder(mid USES low)\nlurk_declare_game_folder(top USES mid low)")
# Found from top, the cycle is named without the folder that leads into it.
check_declarations(cycle "game folders use each other in a cycle: mid -> low -> mid."
  "lurk_declare_game_folder(top USES mid)\nlurk_declare_game_folder(mid USES low)\nlurk_declare_game_folder(low USES mid)")
check_declarations(unknown_folder "game folder top uses lwo, which is not a game folder"
  "lurk_declare_game_folder(low)\nlurk_declare_game_folder(top USES lwo)")

get_property(failures GLOBAL PROPERTY failures)
if(failures)
  message(FATAL_ERROR "game folder checks:${failures}")
endif()
