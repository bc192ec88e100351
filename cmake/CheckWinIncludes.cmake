# Checks that the window layer's folders include one way only.
#
#   cmake -DWIN_DIR=<platform/win> -DARROWS=<folder=below,below|...> -P CheckWinIncludes.cmake
#
# ARROWS names every folder of the window layer with the folders right below
# it ("gdi=wm|image=gdi|..."; a folder with nothing below it is "wm="). A
# file of a folder, its tests included, may include headers of that folder
# and of the folders below it, directly or further down; any other
# "platform/win/<folder>/" include is an error. So is a folder that ARROWS
# does not name, an arrow that closes a cycle, and a source file left
# directly in the window layer's own folder.

cmake_minimum_required(VERSION 3.25)

if(NOT WIN_DIR OR NOT DEFINED ARROWS)
  message(FATAL_ERROR "usage: cmake -DWIN_DIR=<dir> -DARROWS=<arrows> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
get_filename_component(WIN_DIR "${WIN_DIR}" ABSOLUTE)

set(errors "")

# The arrows: BELOW_<folder> holds the folders right below it.
string(REPLACE "|" ";" arrow_list "${ARROWS}")
set(folders "")
foreach(arrow IN LISTS arrow_list)
  string(REGEX MATCH "^([a-z]+)=([a-z,]*)$" ok "${arrow}")
  if(NOT ok)
    message(FATAL_ERROR "bad arrow \"${arrow}\"")
  endif()
  list(APPEND folders "${CMAKE_MATCH_1}")
  string(REPLACE "," ";" BELOW_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()

# REACH_<folder>: the folder and every folder below it. A folder met again
# on its own way down closes a cycle.
function(fab_reach folder path)
  if(folder IN_LIST path)
    list(APPEND path "${folder}")
    string(REPLACE ";" " -> " shown "${path}")
    message(FATAL_ERROR "the arrows go round: ${shown}")
  endif()
  if(NOT folder IN_LIST folders)
    message(FATAL_ERROR "an arrow names \"${folder}\", which is not a folder of the layer")
  endif()
  set(reach "${folder}")
  list(APPEND path "${folder}")
  foreach(below IN LISTS BELOW_${folder})
    fab_reach("${below}" "${path}")
    list(APPEND reach ${REACH_${below}})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set(REACH_${folder} "${reach}" PARENT_SCOPE)
endfunction()
foreach(folder IN LISTS folders)
  fab_reach("${folder}" "")
endforeach()

file(GLOB loose RELATIVE "${WIN_DIR}" "${WIN_DIR}/*.cpp" "${WIN_DIR}/*.h")
foreach(file IN LISTS loose)
  string(APPEND errors "platform/win/${file}: a source file outside the layer's folders\n")
endforeach()

file(GLOB entries RELATIVE "${WIN_DIR}" "${WIN_DIR}/*")
foreach(folder IN LISTS entries)
  if(NOT IS_DIRECTORY "${WIN_DIR}/${folder}")
    continue()
  endif()
  if(NOT folder IN_LIST folders)
    string(APPEND errors "platform/win/${folder}/: a folder with no place in the arrows\n")
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE "${WIN_DIR}" "${WIN_DIR}/${folder}/*.cpp"
       "${WIN_DIR}/${folder}/*.h")
  foreach(file IN LISTS sources)
    file(STRINGS "${WIN_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]platform/win/")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "platform/win/([^/\">]+)/[^\">]*" header "${line}")
      set(target "${CMAKE_MATCH_1}")
      if(NOT header)
        string(REGEX MATCH "platform/win/[^\">]*" header "${line}")
        string(APPEND errors "platform/win/${file}: includes ${header}, which is in no folder\n")
      elseif(NOT target IN_LIST REACH_${folder})
        string(APPEND errors "platform/win/${file}: includes ${header}, above ${folder}/\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(errors)
  message(FATAL_ERROR "The window layer's includes must point down the arrows:\n${errors}")
endif()
message(STATUS "The window layer's includes point down the arrows.")
