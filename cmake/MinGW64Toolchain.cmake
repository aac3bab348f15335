# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers. The
# posix flavour is the one with std::thread and std::mutex, which JUCE needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PONDWALKER_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PONDWALKER_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PONDWALKER_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PONDWALKER_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW sysroot and from the folder the
# Windows dependencies are built into; programs (juceaide among them) are the
# build machine's own.
set(PONDWALKER_WINDOWS_DEPS_PREFIX "${CMAKE_BINARY_DIR}/windows-deps/prefix" CACHE PATH
    "Where the Windows builds of libpng, libjpeg and GoogleTest are installed")
set(CMAKE_FIND_ROOT_PATH /usr/${PONDWALKER_MINGW_TRIPLE} ${PONDWALKER_WINDOWS_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime libraries, so that no MinGW DLL has to ship beside the
# plug-in or sit on a Windows machine's path.
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
endforeach()

# Debian's JUCE package lives in the build machine's multiarch folder, which
# a Windows target never searches; its juceaide runs here as it is.
if(NOT JUCE_DIR)
    file(GLOB PONDWALKER_JUCE_CONFIG_DIRS /usr/lib/*/cmake/JUCE-*)
    if(PONDWALKER_JUCE_CONFIG_DIRS)
        list(GET PONDWALKER_JUCE_CONFIG_DIRS 0 PONDWALKER_JUCE_CONFIG_DIR)
        set(JUCE_DIR "${PONDWALKER_JUCE_CONFIG_DIR}" CACHE PATH "Debian's JUCE CMake package")
    endif()
endif()
