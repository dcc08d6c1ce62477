# What `cmake --install` puts under the prefix:
#   lib/                      the kits' static libraries
#   include/calculex/         their public headers
#   lib/cmake/Calculex/       the CMake package: find_package(Calculex) and Calculex:: targets
#   lib/pkgconfig/            pkg-config files, one per kit and calculex.pc for all of them
#   libexec/calculex/         the four programs and the three documentation files, together,
#                             as the demos and the installer expect them
#   bin/calculex-*            launchers that start a program from that folder
# The programs themselves never go into bin/ under their own names: a
# program called `install` on the PATH would shadow the system's install(1).

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(CALCULEX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Calculex)
set(CALCULEX_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/calculex)

# The real terminal host, as an archive for programs outside this build.
add_library(calculex_terminal_static STATIC $<TARGET_OBJECTS:calculex_terminal>)
target_link_libraries(calculex_terminal_static PUBLIC calculex_terminal_logic calculex_platform)
set_target_properties(calculex_terminal_static PROPERTIES OUTPUT_NAME calculex_terminal)
# A program that links the installed console gets the real terminal as its host.
target_link_libraries(calculex_console INTERFACE $<INSTALL_INTERFACE:Calculex::Terminal>)

set(CALCULEX_EXPORTED
    calculex_types:Types
    calculex_platform:Platform
    calculex_system:System
    calculex_console:Console
    calculex_terminal_logic:TerminalLogic
    calculex_terminal_static:Terminal
    calculex_screenkit:ScreenKit
    calculex_mathkit:MathKit
    calculex_matrixkit:MatrixKit
    calculex_convkit:ConvKit)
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
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT CalculexTargets NAMESPACE Calculex:: DESTINATION ${CALCULEX_CMAKE_DIR})

foreach(folder platform console screenkit mathkit matrixkit convkit)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/include/
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        FILES_MATCHING PATTERN "*.hpp" PATTERN "ScriptedHost.hpp" EXCLUDE)
endforeach()

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/templates/CalculexConfig.cmake.in
    ${PROJECT_BINARY_DIR}/CalculexConfig.cmake INSTALL_DESTINATION ${CALCULEX_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/CalculexConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/CalculexConfig.cmake ${PROJECT_BINARY_DIR}/CalculexConfigVersion.cmake
    DESTINATION ${CALCULEX_CMAKE_DIR})

# pkg-config: one file per kit; the console's file carries the host and
# the platform in link order.
set(CALCULEX_PC_CONSOLE_LIBS
    "-lcalculex_screenkit -lcalculex_console -lcalculex_terminal -lcalculex_terminal_logic -lcalculex_system -lcalculex_platform -ltinfo")
foreach(kit console mathkit matrixkit convkit)
    if(kit STREQUAL "console")
        set(CALCULEX_PC_NAME "Calculex console and screen kit")
        set(CALCULEX_PC_LIBS "${CALCULEX_PC_CONSOLE_LIBS}")
    else()
        set(CALCULEX_PC_NAME "Calculex ${kit}")
        set(CALCULEX_PC_LIBS "-lcalculex_${kit}")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/calculex-kit.pc.in
        ${PROJECT_BINARY_DIR}/pkgconfig/calculex-${kit}.pc @ONLY)
endforeach()
set(CALCULEX_PC_NAME "Calculex")
set(CALCULEX_PC_LIBS "-lcalculex_mathkit -lcalculex_matrixkit -lcalculex_convkit ${CALCULEX_PC_CONSOLE_LIBS}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/calculex-kit.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/calculex.pc @ONLY)
install(DIRECTORY ${PROJECT_BINARY_DIR}/pkgconfig/ DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The programs and their documentation, in one folder of their own.
foreach(program funcshow matshow convshow install)
    set(target ${program})
    if(program STREQUAL "install")
        set(target installer)
    endif()
    if(TARGET ${target})
        install(PROGRAMS ${CALCULEX_DIST_DIR}/${program} DESTINATION ${CALCULEX_PROGRAM_DIR})
        set(CALCULEX_LAUNCHED_PROGRAM ${program})
        configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/launcher.in
            ${PROJECT_BINARY_DIR}/launchers/calculex-${program} @ONLY)
        install(PROGRAMS ${PROJECT_BINARY_DIR}/launchers/calculex-${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()
install(FILES ${CALCULEX_DIST_DIR}/korvo.doc ${CALCULEX_DIST_DIR}/korvo2.doc ${CALCULEX_DIST_DIR}/korvo3.doc
    DESTINATION ${CALCULEX_PROGRAM_DIR})

# An archive of the installed tree: cpack -G TGZ in the build folder.
set(CPACK_PACKAGE_NAME calculex)
set(CPACK_PACKAGE_VENDOR "Halvernook")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Calculex: console, math, matrix and conversion kits")
set(CPACK_GENERATOR TGZ)
include(CPack)
