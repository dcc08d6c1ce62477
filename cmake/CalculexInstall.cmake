# SPDX-License-Identifier: MIT
# What `cmake --install` puts under the prefix:
#   LIBDIR/                   the kits' libraries (static archives, or shared
#                             libraries libcalculex_*.so.1 with their links)
#   include/calculex/         their public headers and Version.hpp
#   LIBDIR/cmake/Calculex/    the CMake package: find_package(Calculex) and Calculex:: targets
#   LIBDIR/pkgconfig/         pkg-config files, one per kit and calculex.pc for all of them
#   libexec/calculex/         the four programs and the three documentation files, together,
#                             as the demos and the installer expect them
#   bin/calculex-*            launchers that start a program from that folder
#   share/man/man1, man7      the programs' manual pages and the kits' (calculex(7))
#   share/bash-completion/, share/zsh/site-functions/   the programs' shell completions
#   share/doc/calculex/       README.md, INSTALLER.md, NEWS, LICENSE (the DOCDIR)
# LIBDIR is lib, or lib/x86_64-linux-gnu and the like on a multiarch system.
# The programs themselves never go into bin/ under their own names: a
# program called `install` on the PATH would shadow the system's install(1).
# `cmake --build BUILD --target uninstall` removes what the last install put
# there (as install_manifest.txt lists it).

include(CMakePackageConfigHelpers)

set(CALCULEX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Calculex)
set(CALCULEX_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/calculex)

# The targets a user names, each also a component of find_package.
set(CALCULEX_EXPORTED
    calculex_types:Types
    calculex_platform:Platform
    calculex_console:Console
    calculex_screenkit:ScreenKit
    calculex_mathkit:MathKit
    calculex_matrixkit:MatrixKit
    calculex_convkit:ConvKit)
set(CALCULEX_COMPONENTS "")
foreach(pair ${CALCULEX_EXPORTED})
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 1 name)
    list(APPEND CALCULEX_COMPONENTS ${name})
endforeach()
if(NOT BUILD_SHARED_LIBS)
    # The archives of the project's own that the kits' archives need on a
    # link line: the real terminal and its pure parts (the console's), the
    # files and directories (the viewer's). Installed as archives alone,
    # without headers, and no components.
    list(APPEND CALCULEX_EXPORTED calculex_terminal_logic:TerminalLogic calculex_terminal_static:Terminal
         calculex_system:System)
endif()
set(CALCULEX_EXPORTED_TARGETS "")
foreach(pair ${CALCULEX_EXPORTED})
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 target)
    list(GET pair 1 name)
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
    list(APPEND CALCULEX_EXPORTED_TARGETS ${target})
endforeach()

install(TARGETS ${CALCULEX_EXPORTED_TARGETS}
    EXPORT CalculexTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT CalculexTargets NAMESPACE Calculex:: DESTINATION ${CALCULEX_CMAKE_DIR})

# The documented headers alone (CALCULEX_DOCUMENTED_HEADERS), each in its
# folder under include/.
foreach(folder platform console screenkit mathkit matrixkit convkit)
    calculex_documented_headers(headers ${PROJECT_SOURCE_DIR}/${folder})
    foreach(header ${headers})
        file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR}/${folder}/include ${header})
        get_filename_component(subfolder ${name} DIRECTORY)
        install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${subfolder})
    endforeach()
endforeach()
install(FILES ${CALCULEX_GENERATED_INCLUDE_DIR}/calculex/Version.hpp
    ${CALCULEX_GENERATED_INCLUDE_DIR}/calculex/ExtendedChoice.hpp
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/calculex)

string(REPLACE ";" ", " CALCULEX_COMPONENTS_TEXT "${CALCULEX_COMPONENTS}")
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/templates/CalculexConfig.cmake.in
    ${PROJECT_BINARY_DIR}/CalculexConfig.cmake INSTALL_DESTINATION ${CALCULEX_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/CalculexConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/CalculexConfig.cmake ${PROJECT_BINARY_DIR}/CalculexConfigVersion.cmake
    DESTINATION ${CALCULEX_CMAKE_DIR})

# pkg-config: one file per kit, and calculex.pc for all of them. The
# prefix is the one the install goes to (cmake --install --prefix), known
# only then: the files are written at install time with it, so that their
# paths are plain (-I/usr/include, not .../pkgconfig/../../../include) and
# pkg-config leaves out the system's own folders. The include path is the
# only compile flag (the C++20 requirement is the user's to meet, as the
# README says). A static build lists every archive in link order; a shared
# build the libraries a program calls into.
set(CALCULEX_PC_PREFIX "%CALCULEX_INSTALL_PREFIX%")
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(CALCULEX_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
    set(CALCULEX_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
    set(CALCULEX_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
    set(CALCULEX_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
if(BUILD_SHARED_LIBS)
    set(CALCULEX_PC_CONSOLE_LIBS "-lcalculex_screenkit -lcalculex_console -lcalculex_platform")
else()
    set(CALCULEX_PC_CONSOLE_LIBS
        "-lcalculex_screenkit -lcalculex_console -lcalculex_terminal -lcalculex_terminal_logic -lcalculex_system -lcalculex_platform -ltinfo")
endif()
set(templates ${PROJECT_BINARY_DIR}/pkgconfig-templates)
foreach(kit console mathkit matrixkit convkit)
    set(CALCULEX_PC_NAME "calculex-${kit}")
    if(kit STREQUAL "console")
        set(CALCULEX_PC_DESCRIPTION "The console and screen kit of the Calculex toolkit")
        set(CALCULEX_PC_LIBS "${CALCULEX_PC_CONSOLE_LIBS}")
    else()
        string(REPLACE "kit" " kit" words ${kit})
        set(CALCULEX_PC_DESCRIPTION "The ${words} of the Calculex toolkit")
        # The kits bring the run-time stops without a terminal along.
        set(CALCULEX_PC_LIBS "-lcalculex_${kit} -lcalculex_platform")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/calculex-kit.pc.in ${templates}/calculex-${kit}.pc @ONLY)
endforeach()
set(CALCULEX_PC_NAME "calculex")
set(CALCULEX_PC_DESCRIPTION "The Calculex toolkit: console and screen, math, matrix and conversion kits")
set(CALCULEX_PC_LIBS "-lcalculex_mathkit -lcalculex_matrixkit -lcalculex_convkit ${CALCULEX_PC_CONSOLE_LIBS}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/calculex-kit.pc.in ${templates}/calculex.pc @ONLY)
install(CODE "
    string(REGEX REPLACE \"(.)/+\$\" \"\\\\1\" prefix \"\${CMAKE_INSTALL_PREFIX}\")
    file(REMOVE_RECURSE \"${PROJECT_BINARY_DIR}/pkgconfig\")
    file(GLOB templates \"${templates}/*.pc\")
    foreach(template \${templates})
        file(READ \"\${template}\" text)
        string(REPLACE \"%CALCULEX_INSTALL_PREFIX%\" \"\${prefix}\" text \"\${text}\")
        get_filename_component(name \"\${template}\" NAME)
        file(WRITE \"${PROJECT_BINARY_DIR}/pkgconfig/\${name}\" \"\${text}\")
    endforeach()")
install(DIRECTORY ${PROJECT_BINARY_DIR}/pkgconfig/ DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The programs and their documentation, in one folder of their own.
if(CALCULEX_PROGRAMS)
    # The programs are installed as the distribution folder holds them
    # (the installer's target has another name than its file); with shared
    # libraries their run path then changes from the build folder's to the
    # libdir of the prefix, relative to the program so that the prefix may
    # move, or to none for a libdir the loader searches by itself. The
    # prefix is known only then (cmake --install --prefix).
    file(RELATIVE_PATH up ${CMAKE_INSTALL_FULL_LIBEXECDIR}/calculex ${CMAKE_INSTALL_FULL_LIBDIR})
    set(implicit ${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES} ${CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES})
    foreach(program funcshow matshow convshow install)
        install(PROGRAMS ${CALCULEX_DIST_DIR}/${program} DESTINATION ${CALCULEX_PROGRAM_DIR})
        if(BUILD_SHARED_LIBS)
            install(CODE "
                set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CALCULEX_PROGRAM_DIR}/${program}\")
                set(implicit \"${implicit}\")
                list(FIND implicit \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}\" at)
                if(at GREATER -1)
                    file(RPATH_REMOVE FILE \"\${file}\")
                else()
                    file(RPATH_SET FILE \"\${file}\" NEW_RPATH \"\$ORIGIN/${up}\")
                endif()")
        endif()
        set(CALCULEX_LAUNCHED_PROGRAM ${program})
        file(RELATIVE_PATH CALCULEX_LAUNCHER_TO_PROGRAMS ${CMAKE_INSTALL_FULL_BINDIR}
             ${CMAKE_INSTALL_FULL_LIBEXECDIR}/calculex)
        configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/launcher.in
            ${PROJECT_BINARY_DIR}/launchers/calculex-${program} @ONLY)
        install(PROGRAMS ${PROJECT_BINARY_DIR}/launchers/calculex-${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
    endforeach()
    install(FILES ${CALCULEX_DIST_DIR}/korvo.doc ${CALCULEX_DIST_DIR}/korvo2.doc ${CALCULEX_DIST_DIR}/korvo3.doc
        DESTINATION ${CALCULEX_PROGRAM_DIR})
    file(GLOB CALCULEX_MAN_PAGES_1 ${PROJECT_SOURCE_DIR}/docs/man/*.1)
    install(FILES ${CALCULEX_MAN_PAGES_1} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/INSTALLER.md
                  ${PROJECT_SOURCE_DIR}/NEWS ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
    # The README's pictures, where its links look for them.
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/pictures DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
    # Shell completions of the launchers' two options: bash's under each
    # command's name, where bash-completion loads it on first use; zsh's in
    # the folder its fpath has (Debian's: share/zsh/vendor-completions).
    set(CALCULEX_ZSH_COMPLETION_DIR ${CMAKE_INSTALL_DATAROOTDIR}/zsh/site-functions
        CACHE STRING "Where zsh's completion functions go, under the prefix")
    foreach(program funcshow matshow convshow install)
        install(FILES ${PROJECT_SOURCE_DIR}/docs/completions/calculex.bash
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions RENAME calculex-${program})
    endforeach()
    install(FILES ${PROJECT_SOURCE_DIR}/docs/completions/_calculex DESTINATION ${CALCULEX_ZSH_COMPLETION_DIR})
endif()

file(GLOB CALCULEX_MAN_PAGES_7 ${PROJECT_SOURCE_DIR}/docs/man/*.7)
install(FILES ${CALCULEX_MAN_PAGES_7} DESTINATION ${CMAKE_INSTALL_MANDIR}/man7)

# Removes the files of the last `cmake --install` of this build folder.
if(NOT TARGET uninstall)
    add_custom_target(uninstall
        COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
                -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
        COMMENT "Removing the installed files of this build")
endif()

# An archive of the installed tree: cpack -G TGZ in the build folder. The
# release tarball of the sources is tools/make-release's (make dist), from
# git; the target package_source packs the source tree as it lies, without
# the version control's folder and without any build folder.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME calculex-${PROJECT_VERSION})
# The patterns are regular expressions on absolute paths, so the folders
# are named from the source tree's top (which may itself lie in a folder
# called build); they are written without backslashes, since CPack writes
# them into a file of its own that is read again.
string(REGEX REPLACE "([.+*?()|$^])" "[\\1]" source "${PROJECT_SOURCE_DIR}")
string(REGEX REPLACE "([.+*?()|$^])" "[\\1]" binary "${PROJECT_BINARY_DIR}")
set(CPACK_SOURCE_IGNORE_FILES "/[.]git/" "/[.]git$" "^${source}/[.]cache/" "^${source}/build[^/]*/"
    "^${source}/obj-[^/]*/" "^${source}/compile_commands[.]json$" "^${binary}/")
set(CPACK_PACKAGE_NAME calculex)
set(CPACK_PACKAGE_VENDOR "Halvernook")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Calculex: console, math, matrix and conversion kits")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR TGZ)
include(CPack)
