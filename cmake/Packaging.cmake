# The packages `cpack` makes from the install rules: on Linux a Debian
# package and a portable archive, on Windows a zip of the VST3 bundle.

set(CPACK_PACKAGE_NAME pondwalker)
set(CPACK_PACKAGE_VENDOR Brindlewick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scale-aware chord arpeggiator plug-in (VST3, LV2, standalone)")
set(CPACK_PACKAGE_DESCRIPTION "Pondwalker builds every note you play into a chord from a chosen root
and scale and plays it as a rhythmic pattern of MIDI notes and controller
messages, with a 16-step grid, sixteen scenes and an arranger. It runs as
a VST3 and LV2 plug-in and as a standalone app with a small audition synth,
and pondwalker-render writes a preset's pattern to a MIDI file.")
set(CPACK_STRIP_FILES ON)
# Every file in the packages carries the time of the commit they are made
# from (SOURCE_DATE_EPOCH), so two runs give the same bytes.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/PackagingFixedTimes.cmake")

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME pondwalker-${PROJECT_VERSION}-windows-x64)
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
    include(CPack)
    return()
endif()

set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Brindlewick <packages@brindlewick.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://brindlewick.example/plugins/pondwalker")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the binaries load at run time, which shlibdeps cannot see: the
# interface draws with the DejaVu fonts, and JUCE opens the X libraries when
# a window is first shown. Without libX11 the app cannot start; without the
# others the app and the plug-ins run with fewer features (cursors, screen
# layout, screensaver inhibition), and pondwalker-render needs none of them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libx11-6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libxcursor1, libxext6, libxinerama1, libxrandr2, libxrender1, libxss1")

# The archive carries its installer beside the tree; the Debian package
# does not (see the "portable" component in Install.cmake).
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/PackagingPerGenerator.cmake")
set(CPACK_PONDWALKER_ARCHIVE_NAME pondwalker-${PROJECT_VERSION}-linux-x86_64)

include(CPack)
