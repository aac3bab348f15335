# The Windows builds of what Debian's JUCE leaves to the system: libpng and
# libjpeg (Debian removed JUCE's bundled copies and ships no MinGW build of
# either), and GoogleTest for the tests (from libgtest-dev's sources). They
# are built once, statically, into the build folder; zlib comes from
# libz-mingw-w64-dev.

set(PONDWALKER_DEPS_DIR "${CMAKE_BINARY_DIR}/windows-deps")
set(PONDWALKER_IMAGE_LIBS_STAMP "${PONDWALKER_WINDOWS_DEPS_PREFIX}/image-libraries.stamp")
set(PONDWALKER_GTEST_STAMP "${PONDWALKER_WINDOWS_DEPS_PREFIX}/googletest.stamp")

function(pondwalker_run_step)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        string(REPLACE ";" " " command "${ARGN}")
        message(FATAL_ERROR "Building the Windows dependencies failed at:\n  ${command}\n${output}")
    endif()
endfunction()

# A private source list and package cache, so the system's apt setup is
# neither needed nor touched.
function(pondwalker_fetch_debian_sources)
    set(apt "${PONDWALKER_DEPS_DIR}/apt")
    file(MAKE_DIRECTORY "${apt}/lists/partial" "${apt}/cache/archives/partial" "${apt}/sources.list.d")
    file(WRITE "${apt}/sources.list" "deb-src http://deb.debian.org/debian bookworm main\n")
    set(options
        -o "Dir::Etc::SourceList=${apt}/sources.list"
        -o "Dir::Etc::SourceParts=${apt}/sources.list.d"
        -o "Dir::State::Lists=${apt}/lists"
        -o "Dir::Cache=${apt}/cache"
        -o "APT::Sandbox::User=root")
    file(REMOVE_RECURSE "${PONDWALKER_DEPS_DIR}/src")
    file(MAKE_DIRECTORY "${PONDWALKER_DEPS_DIR}/src")
    pondwalker_run_step(apt-get -q ${options} update)
    execute_process(COMMAND apt-get -q ${options} source libpng1.6 libjpeg-turbo
        WORKING_DIRECTORY "${PONDWALKER_DEPS_DIR}/src"
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "apt-get source libpng1.6 libjpeg-turbo failed (needs dpkg-dev and the network):\n${output}")
    endif()
endfunction()

function(pondwalker_build_static name source_glob target)
    file(GLOB source "${PONDWALKER_DEPS_DIR}/src/${source_glob}")
    list(FILTER source EXCLUDE REGEX "\\.(dsc|gz|xz|bz2)$")
    if(NOT source)
        message(FATAL_ERROR "No unpacked source matches ${source_glob}")
    endif()
    set(build "${PONDWALKER_DEPS_DIR}/build-${name}")
    pondwalker_run_step(${CMAKE_COMMAND} -S "${source}" -B "${build}" -G Ninja
        "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}"
        -DCMAKE_BUILD_TYPE=Release
        "-DCMAKE_INSTALL_PREFIX=${PONDWALKER_WINDOWS_DEPS_PREFIX}"
        ${ARGN})
    pondwalker_run_step(${CMAKE_COMMAND} --build "${build}" --target ${target} -j 4)
    set(${name}_SOURCE_DIR "${source}" PARENT_SCOPE)
    set(${name}_BUILD_DIR "${build}" PARENT_SCOPE)
endfunction()

function(pondwalker_build_image_libraries)
    message(STATUS "Building libpng and libjpeg for Windows into ${PONDWALKER_DEPS_DIR}")
    set(prefix "${PONDWALKER_WINDOWS_DEPS_PREFIX}")
    file(MAKE_DIRECTORY "${prefix}/include" "${prefix}/lib")

    pondwalker_fetch_debian_sources()

    pondwalker_build_static(jpeg "libjpeg-turbo-*" jpeg-static
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF)
    file(COPY_FILE "${jpeg_BUILD_DIR}/libjpeg.a" "${prefix}/lib/libjpeg.a")
    # JUCE defines JPEG_INTERNALS, which makes jpeglib.h include jpegint.h.
    foreach(header jpeglib.h jmorecfg.h jerror.h jpegint.h)
        file(COPY_FILE "${jpeg_SOURCE_DIR}/${header}" "${prefix}/include/${header}")
    endforeach()
    # JUCE includes jpeglib.h inside a namespace after windows.h, whose
    # rpcndr.h would otherwise suppress the boolean typedef there.
    file(READ "${jpeg_BUILD_DIR}/jconfig.h" jconfig)
    string(REGEX REPLACE "#ifndef __RPCNDR_H__[^\n]*\n(typedef unsigned char boolean;)\n#endif" "\\1" jconfig "${jconfig}")
    if(NOT jconfig MATCHES "\ntypedef unsigned char boolean;\n")
        message(FATAL_ERROR "libjpeg's jconfig.h has no boolean typedef to make unconditional")
    endif()
    file(WRITE "${prefix}/include/jconfig.h" "${jconfig}")

    pondwalker_build_static(png "libpng1.6-*" png_static
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF
        -DZLIB_LIBRARY=/usr/${PONDWALKER_MINGW_TRIPLE}/lib/libz.a
        -DZLIB_INCLUDE_DIR=/usr/${PONDWALKER_MINGW_TRIPLE}/include)
    file(GLOB png_library "${png_BUILD_DIR}/libpng*.a")
    list(GET png_library 0 png_library)
    file(COPY_FILE "${png_library}" "${prefix}/lib/libpng.a")
    foreach(header "${png_SOURCE_DIR}/png.h" "${png_SOURCE_DIR}/pngconf.h" "${png_BUILD_DIR}/pnglibconf.h")
        file(COPY "${header}" DESTINATION "${prefix}/include")
    endforeach()

    file(WRITE "${PONDWALKER_IMAGE_LIBS_STAMP}" "")
endfunction()

function(pondwalker_build_googletest)
    message(STATUS "Building GoogleTest for Windows into ${PONDWALKER_DEPS_DIR}")
    if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
        message(FATAL_ERROR "/usr/src/googletest is missing: install libgtest-dev")
    endif()
    set(gtest_build "${PONDWALKER_DEPS_DIR}/build-gtest")
    pondwalker_run_step(${CMAKE_COMMAND} -S /usr/src/googletest -B "${gtest_build}" -G Ninja
        "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}"
        -DCMAKE_BUILD_TYPE=Release
        "-DCMAKE_INSTALL_PREFIX=${PONDWALKER_WINDOWS_DEPS_PREFIX}"
        -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON)
    pondwalker_run_step(${CMAKE_COMMAND} --build "${gtest_build}" -j 4)
    pondwalker_run_step(${CMAKE_COMMAND} --install "${gtest_build}")

    file(WRITE "${PONDWALKER_GTEST_STAMP}" "")
endfunction()

if(NOT EXISTS "${PONDWALKER_IMAGE_LIBS_STAMP}")
    pondwalker_build_image_libraries()
endif()

if(PONDWALKER_BUILD_TESTS AND NOT EXISTS "${PONDWALKER_GTEST_STAMP}")
    pondwalker_build_googletest()
endif()

add_library(pondwalker_windows_png STATIC IMPORTED)
set_target_properties(pondwalker_windows_png PROPERTIES
    IMPORTED_LOCATION "${PONDWALKER_WINDOWS_DEPS_PREFIX}/lib/libpng.a"
    INTERFACE_INCLUDE_DIRECTORIES "${PONDWALKER_WINDOWS_DEPS_PREFIX}/include"
    INTERFACE_LINK_LIBRARIES z)

add_library(pondwalker_windows_jpeg STATIC IMPORTED)
set_target_properties(pondwalker_windows_jpeg PROPERTIES
    IMPORTED_LOCATION "${PONDWALKER_WINDOWS_DEPS_PREFIX}/lib/libjpeg.a"
    INTERFACE_INCLUDE_DIRECTORIES "${PONDWALKER_WINDOWS_DEPS_PREFIX}/include")

# JUCE's image loaders include <png.h> and <jpeglib.h>.
target_link_libraries(juce_graphics INTERFACE pondwalker_windows_png pondwalker_windows_jpeg)
