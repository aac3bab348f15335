# Removes from the built manual what its sources no longer make (a renamed
# page, a dropped picture), so an install from an older build folder ships
# only the current pages.
#   cmake -DMANUAL_DIR=... -DKEEP=<list> -P prune-manual.cmake
cmake_minimum_required(VERSION 3.22)
file(GLOB_RECURSE built LIST_DIRECTORIES false "${MANUAL_DIR}/*")
foreach(file ${built})
    if(NOT file IN_LIST KEEP)
        file(REMOVE "${file}")
    endif()
endforeach()
