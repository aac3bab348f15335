# Our own fixes to JUCE's sources. The patches for the JUCE in use live in
# patches/juce/<version> (an exact version, else its major version); each one
# is a unified diff against JUCE's modules folder (a/<module>/... b/<module>/...).
# At configure time every module a patch touches is copied into the build tree
# and patched there, and JUCE's targets are pointed at the copy: its sources
# are compiled in place of the originals, and its folder is searched before
# JUCE's own for the module's headers. A patch that does not apply exactly
# stops the configure. Adding a fix is dropping a .patch file into the folder.

set(PONDWALKER_JUCE_PATCHES_ROOT ${CMAKE_CURRENT_SOURCE_DIR}/patches/juce)
string(REGEX MATCH "^[0-9]+" juce_major_version "${JUCE_VERSION}")

if(IS_DIRECTORY ${PONDWALKER_JUCE_PATCHES_ROOT}/${JUCE_VERSION})
    set(juce_patch_dir ${PONDWALKER_JUCE_PATCHES_ROOT}/${JUCE_VERSION})
elseif(IS_DIRECTORY ${PONDWALKER_JUCE_PATCHES_ROOT}/${juce_major_version})
    set(juce_patch_dir ${PONDWALKER_JUCE_PATCHES_ROOT}/${juce_major_version})
else()
    message(FATAL_ERROR "No JUCE patches for JUCE ${JUCE_VERSION} in ${PONDWALKER_JUCE_PATCHES_ROOT}: "
        "the fixes there must be ported to this version before it can be used")
endif()

file(GLOB juce_patches CONFIGURE_DEPENDS ${juce_patch_dir}/*.patch)
list(SORT juce_patches)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${juce_patches})

set(PONDWALKER_JUCE_PATCHED_MODULES_DIR ${CMAKE_CURRENT_BINARY_DIR}/juce-patched/modules)

set(juce_patched_modules)
set(juce_patched_files)
set(juce_patch_fingerprint "${JUCE_MODULES_DIR}")
foreach(juce_patch ${juce_patches})
    file(STRINGS ${juce_patch} patched_paths REGEX "^\\+\\+\\+ b/")
    foreach(patched_path ${patched_paths})
        string(REGEX REPLACE "^\\+\\+\\+ b/([^\t]+).*" "\\1" patched_file "${patched_path}")
        string(REGEX REPLACE "/.*" "" module "${patched_file}")
        list(APPEND juce_patched_files ${patched_file})
        list(APPEND juce_patched_modules ${module})
    endforeach()
    file(SHA256 ${juce_patch} patch_hash)
    string(APPEND juce_patch_fingerprint ";${juce_patch}=${patch_hash}")
endforeach()
list(REMOVE_DUPLICATES juce_patched_modules)
list(REMOVE_DUPLICATES juce_patched_files)

# The copy is made again only when the patches or JUCE change, so that a
# reconfigure does not rebuild the wrappers.
set(juce_patch_stamp ${PONDWALKER_JUCE_PATCHED_MODULES_DIR}/.applied)
set(juce_applied_fingerprint "")
if(EXISTS ${juce_patch_stamp})
    file(READ ${juce_patch_stamp} juce_applied_fingerprint)
endif()

if(NOT juce_applied_fingerprint STREQUAL juce_patch_fingerprint)
    find_program(PATCH_EXECUTABLE patch REQUIRED)
    file(REMOVE_RECURSE ${PONDWALKER_JUCE_PATCHED_MODULES_DIR})
    file(MAKE_DIRECTORY ${PONDWALKER_JUCE_PATCHED_MODULES_DIR})
    foreach(module ${juce_patched_modules})
        file(COPY ${JUCE_MODULES_DIR}/${module} DESTINATION ${PONDWALKER_JUCE_PATCHED_MODULES_DIR})
    endforeach()
    # JUCE's sources end their lines with CRLF; the patches are kept with
    # plain line ends, as the files they touch are in the copy.
    foreach(patched_file ${juce_patched_files})
        file(READ ${PONDWALKER_JUCE_PATCHED_MODULES_DIR}/${patched_file} text)
        string(REPLACE "\r\n" "\n" text "${text}")
        file(WRITE ${PONDWALKER_JUCE_PATCHED_MODULES_DIR}/${patched_file} "${text}")
    endforeach()
    foreach(juce_patch ${juce_patches})
        execute_process(
            COMMAND ${PATCH_EXECUTABLE} -p1 --forward --batch --fuzz=0 --no-backup-if-mismatch -i ${juce_patch}
            WORKING_DIRECTORY ${PONDWALKER_JUCE_PATCHED_MODULES_DIR}
            RESULT_VARIABLE patch_result
            OUTPUT_VARIABLE patch_output
            ERROR_VARIABLE patch_output)
        if(NOT patch_result EQUAL 0)
            file(REMOVE_RECURSE ${PONDWALKER_JUCE_PATCHED_MODULES_DIR})
            message(FATAL_ERROR "JUCE patch ${juce_patch} does not apply to JUCE ${JUCE_VERSION}:\n${patch_output}")
        endif()
    endforeach()
    # The copy keeps JUCE's timestamps, older than objects built from a
    # differently patched copy; the new copy must be newer than those.
    file(GLOB_RECURSE copied_files ${PONDWALKER_JUCE_PATCHED_MODULES_DIR}/*)
    if(copied_files)
        file(TOUCH ${copied_files})
    endif()
    file(WRITE ${juce_patch_stamp} "${juce_patch_fingerprint}")
endif()

if(juce_patches)
    message(STATUS "JUCE ${JUCE_VERSION}: patched ${juce_patched_modules} with ${juce_patch_dir}")
endif()

# JUCE's module and wrapper targets are interface libraries made by
# find_package in this directory; their sources and include folders name the
# modules' paths.
get_property(juce_targets DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
foreach(juce_target ${juce_targets})
    get_target_property(target_type ${juce_target} TYPE)
    if(NOT juce_target MATCHES "^juce_" OR NOT target_type STREQUAL "INTERFACE_LIBRARY")
        continue()
    endif()
    get_target_property(target_sources ${juce_target} INTERFACE_SOURCES)
    if(target_sources)
        foreach(module ${juce_patched_modules})
            list(TRANSFORM target_sources
                REPLACE "^${JUCE_MODULES_DIR}/${module}/" "${PONDWALKER_JUCE_PATCHED_MODULES_DIR}/${module}/")
        endforeach()
        set_target_properties(${juce_target} PROPERTIES INTERFACE_SOURCES "${target_sources}")
    endif()
    get_target_property(target_includes ${juce_target} INTERFACE_INCLUDE_DIRECTORIES)
    if(target_includes AND juce_patched_modules)
        list(TRANSFORM target_includes
            REPLACE "^${JUCE_MODULES_DIR}$" "${PONDWALKER_JUCE_PATCHED_MODULES_DIR};${JUCE_MODULES_DIR}")
        set_target_properties(${juce_target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${target_includes}")
    endif()
endforeach()
