# Game folders and the game folders each one uses. A folder links only what it declares, and two
# checks keep the declarations honest, since CMake accepts static libraries that link each other
# in a circle: at configure time the declared uses must form no cycle, and at build time a folder's
# files may include headers only of the game folders it declares (and must include one of each).

set(LURK_GAME_FOLDERS_CHECK ${CMAKE_CURRENT_LIST_DIR}/check_game_folder_includes.cmake)

# Records a folder's declared uses; lurk_game_folder below also builds it.
function(lurk_declare_game_folder name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
  set_property(GLOBAL APPEND PROPERTY LURK_GAME_FOLDERS ${name})
  set_property(GLOBAL PROPERTY LURK_GAME_FOLDER_USES_${name} ${arg_USES})
endfunction()

# lurk_game_folder(player USES world): the library of src/player, linked to the platform and to the
# folders it uses. Its include check runs before it is compiled and again whenever one of its
# files or a declaration changes.
function(lurk_game_folder name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
  lurk_declare_game_folder(${name} USES ${arg_USES})
  lurk_folder_library(${name})
  target_link_libraries(${name} PUBLIC platform ${arg_USES})

  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp ${CMAKE_SOURCE_DIR}/src/${name}/*.h)
  set(declarations ${CMAKE_BINARY_DIR}/game_folders/uses.cmake)
  set(stamp ${CMAKE_BINARY_DIR}/game_folders/${name}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${CMAKE_SOURCE_DIR}/src -DFOLDER=${name} -DDECLARATIONS=${declarations}
            -DSTAMP=${stamp} -P ${LURK_GAME_FOLDERS_CHECK}
    DEPENDS ${files} ${declarations} ${LURK_GAME_FOLDERS_CHECK}
    COMMENT "Checking which game folders src/${name} includes"
    VERBATIM)
  add_custom_target(${name}_includes DEPENDS ${stamp})
  add_dependencies(${name} ${name}_includes)
endfunction()

# Depth first from `folder`, with `path` the folders that lead to it; a folder met again on its
# own path closes a cycle, set in `out` as "a -> b -> a" (empty when there is none).
function(_lurk_find_cycle_from folder path out)
  list(FIND path ${folder} seen)
  if(NOT seen EQUAL -1)
    list(SUBLIST path ${seen} -1 loop)
    list(APPEND loop ${folder})
    list(JOIN loop " -> " text)
    set(${out} "${text}" PARENT_SCOPE)
    return()
  endif()
  list(APPEND path ${folder})
  get_property(uses GLOBAL PROPERTY LURK_GAME_FOLDER_USES_${folder})
  foreach(used IN LISTS uses)
    _lurk_find_cycle_from(${used} "${path}" cycle)
    if(cycle)
      set(${out} "${cycle}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Fails the configure when a folder uses one that is not a game folder or the uses form a cycle;
# then writes the declarations to `file` for the include checks.
function(lurk_check_game_folders file)
  get_property(folders GLOBAL PROPERTY LURK_GAME_FOLDERS)
  set(content "set(LURK_GAME_FOLDERS ${folders})\n")
  foreach(folder IN LISTS folders)
    get_property(uses GLOBAL PROPERTY LURK_GAME_FOLDER_USES_${folder})
    foreach(used IN LISTS uses)
      if(NOT used IN_LIST folders)
        message(FATAL_ERROR "game folder ${folder} uses ${used}, which is not a game folder (${folders})")
      endif()
    endforeach()
    _lurk_find_cycle_from(${folder} "" cycle)
    if(cycle)
      message(FATAL_ERROR "game folders use each other in a cycle: ${cycle}. "
                          "A folder may use only the folders below it (docs/design.md, Layers).")
    endif()
    string(APPEND content "set(LURK_GAME_FOLDER_USES_${folder} ${uses})\n")
  endforeach()
  # Written only when it changes, so a configure alone reruns no include check.
  file(CONFIGURE OUTPUT ${file} CONTENT "${content}" @ONLY)
endfunction()
