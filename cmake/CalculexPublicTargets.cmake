# SPDX-License-Identifier: MIT
# The kits under the names a user of the toolkit links, the same inside
# this build (add_subdirectory, FetchContent) as from an installed package:
#   Calculex::Types      Extended and calculex/Version.hpp
#   Calculex::Platform   the run-time stops without a terminal
#   Calculex::Console    the console and the number readers and writers, on the real terminal
#   Calculex::ScreenKit  cursor, banner, documentation viewer (with the console)
#   Calculex::MathKit, Calculex::MatrixKit, Calculex::ConvKit  the pure kits
#
# The console reaches its host through functions that a host library
# defines: the tests link the scripted host, programs the real terminal.
# With static libraries the real host is an archive of its own
# (calculex_terminal_static, Calculex::Terminal when installed) that the
# console's users get with it; with shared libraries the host is inside
# the console's shared library.

if(BUILD_SHARED_LIBS)
    target_link_libraries(calculex_console PRIVATE calculex_terminal_host calculex_platform_common)
    set(CALCULEX_CONSOLE_FOR_USERS calculex_console)
    set(CALCULEX_SCREENKIT_FOR_USERS calculex_screenkit)
else()
    add_library(calculex_terminal_static STATIC $<TARGET_OBJECTS:calculex_terminal>)
    target_link_libraries(calculex_terminal_static PUBLIC calculex_terminal_logic calculex_platform)
    set_target_properties(calculex_terminal_static PROPERTIES OUTPUT_NAME calculex_terminal)
    calculex_public_library(calculex_terminal_static)
    # An installed console brings the real terminal with it.
    target_link_libraries(calculex_console INTERFACE $<INSTALL_INTERFACE:Calculex::Terminal>)
    # Inside the build the same, through a name of its own, since the
    # tests link calculex_console with the scripted host.
    add_library(calculex_console_on_terminal INTERFACE)
    target_link_libraries(calculex_console_on_terminal INTERFACE calculex_console calculex_terminal_static)
    add_library(calculex_screenkit_on_terminal INTERFACE)
    target_link_libraries(calculex_screenkit_on_terminal INTERFACE calculex_screenkit calculex_terminal_static)
    set(CALCULEX_CONSOLE_FOR_USERS calculex_console_on_terminal)
    set(CALCULEX_SCREENKIT_FOR_USERS calculex_screenkit_on_terminal)
endif()

add_library(Calculex::Types ALIAS calculex_types)
add_library(Calculex::Platform ALIAS calculex_platform)
add_library(Calculex::Console ALIAS ${CALCULEX_CONSOLE_FOR_USERS})
add_library(Calculex::ScreenKit ALIAS ${CALCULEX_SCREENKIT_FOR_USERS})
add_library(Calculex::MathKit ALIAS calculex_mathkit)
add_library(Calculex::MatrixKit ALIAS calculex_matrixkit)
add_library(Calculex::ConvKit ALIAS calculex_convkit)
