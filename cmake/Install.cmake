# Where `cmake --install` puts each artefact. On Linux the layout is the
# system's (bundles under lib/vst3 and lib/lv2, programs in bin, the menu
# entry and icons under share); the Debian package and the portable archive
# are made from it. A Windows install is the VST3 bundle and a read-me, the
# contents of the Windows zip.

if(WIN32)
    get_target_property(PONDWALKER_VST3_BUNDLE Pondwalker_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
    install(DIRECTORY "${PONDWALKER_VST3_BUNDLE}" DESTINATION . USE_SOURCE_PERMISSIONS)
    # Both texts with Windows line endings, for Notepad.
    configure_file(packaging/windows/README.txt.in README.txt @ONLY NEWLINE_STYLE CRLF)
    file(READ LICENSE pondwalker_licence)
    string(REPLACE "\n" "\r\n" pondwalker_licence "${pondwalker_licence}")
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt" "${pondwalker_licence}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
    install(FILES "${CMAKE_CURRENT_BINARY_DIR}/README.txt" "${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt" DESTINATION .)
    return()
endif()

include(GNUInstallDirs)

# Hosts look for bundles in lib/vst3 and lib/lv2 (never a multiarch folder).
foreach(format VST3 LV2)
    string(TOLOWER ${format} folder)
    get_target_property(bundle Pondwalker_${format} JUCE_PLUGIN_ARTEFACT_FILE)
    install(DIRECTORY "${bundle}" DESTINATION lib/${folder} USE_SOURCE_PERMISSIONS)
endforeach()

# Commands are lower case; the app keeps its window title.
install(PROGRAMS $<TARGET_FILE:Pondwalker_Standalone> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME pondwalker)
install(TARGETS pondwalker-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# `--strip` (and CPack) strips what install(TARGETS) installs; the plug-in
# binaries and the app come as files, so they are stripped here alike. The
# compilers' version notes (.comment) go too, as in Debian's own packages.
install(CODE "set(pondwalker_strip \"${CMAKE_STRIP}\")")
install(CODE [[
    if(CMAKE_INSTALL_DO_STRIP)
        file(GLOB_RECURSE binaries
            "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/vst3/Pondwalker.vst3/*.so"
            "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/lv2/Pondwalker.lv2/*.so")
        list(APPEND binaries "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/pondwalker"
                             "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/pondwalker-render")
        foreach(binary ${binaries})
            execute_process(COMMAND "${pondwalker_strip}" --strip-unneeded --remove-section=.comment "${binary}"
                            COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()
]])

install(FILES resources/pondwalker.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/icons/pondwalker.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
    install(FILES resources/icons/pondwalker-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME pondwalker.png)
endforeach()

# Debian's layout for the documents: the copyright file and a changelog
# compressed with gzip's reproducible flags.
set(PONDWALKER_CHANGELOG "${CMAKE_BINARY_DIR}/changelog.gz")
execute_process(COMMAND gzip -9nc "${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog"
                OUTPUT_FILE "${PONDWALKER_CHANGELOG}" COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog)
install(FILES README.md packaging/copyright "${PONDWALKER_CHANGELOG}" DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pondwalker)

# The musician's manual, as docs/ builds it (docs/ installs the man pages).
install(DIRECTORY "${PONDWALKER_MANUAL_DIR}" DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pondwalker)

# The portable archive's own installer; not part of a system install.
install(PROGRAMS packaging/portable/install.sh packaging/portable/uninstall.sh
        DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
