# SPDX-License-Identifier: MIT
# What the toolchain files beside this one share: a build for another
# Debian architecture with Debian's cross compiler (g++-TRIPLET), the
# target's libraries from Debian's packages for that architecture, and the
# tests run under qemu-user. Each file sets CALCULEX_TARGET_TRIPLET (the
# compiler's prefix), CALCULEX_TARGET_MULTIARCH (Debian's folder name for
# the architecture's libraries, where it differs from the prefix),
# CMAKE_SYSTEM_PROCESSOR and CALCULEX_QEMU, then includes this one. A
# machine whose programs this one's processor runs itself (i386) sets
# CALCULEX_TARGET_LOADER, the dynamic loader's path, instead of a qemu:
# with a root its programs then run natively, the real x87 and its traps
# included, which qemu does not give.
#
# The target's libraries come either from a private root of unpacked
# packages (tools/cross-root ARCH ROOT; configure with
# -DCALCULEX_TARGET_ROOT=ROOT, or set it in the environment), or, without
# one, from the packages installed beside the host's as multiarch
# (apt-get install libncurses-dev:arm64 ...).
#
#   cmake -S . -B build-arm64 -G Ninja \
#       -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm64.cmake -DCALCULEX_TARGET_ROOT=build-arm64-root
#   ctest --test-dir build-arm64      (every test through qemu)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${CALCULEX_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CALCULEX_TARGET_TRIPLET}-g++)
if(NOT CALCULEX_TARGET_MULTIARCH)
    set(CALCULEX_TARGET_MULTIARCH ${CALCULEX_TARGET_TRIPLET})
endif()
set(CMAKE_LIBRARY_ARCHITECTURE ${CALCULEX_TARGET_MULTIARCH})

if(NOT CALCULEX_TARGET_ROOT AND DEFINED ENV{CALCULEX_TARGET_ROOT})
    set(CALCULEX_TARGET_ROOT $ENV{CALCULEX_TARGET_ROOT})
endif()
# The checks CMake compiles while it configures read this file again
# without the cache: hand the root on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CALCULEX_TARGET_ROOT)

if(CALCULEX_TARGET_ROOT)
    get_filename_component(CALCULEX_TARGET_ROOT "${CALCULEX_TARGET_ROOT}" ABSOLUTE)
    if(NOT EXISTS "${CALCULEX_TARGET_ROOT}/usr/lib/${CALCULEX_TARGET_MULTIARCH}")
        message(FATAL_ERROR "${CALCULEX_TARGET_ROOT} holds no libraries for ${CALCULEX_TARGET_MULTIARCH}: "
                            "make it with tools/cross-root")
    endif()
    set(root ${CALCULEX_TARGET_ROOT})
    set(CMAKE_FIND_ROOT_PATH ${root})
    set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
    set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
    set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
    set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
    # The compiler knows its own libc and libstdc++ (/usr/TRIPLET); the
    # root's headers and libraries come after them, and the linker follows
    # the libraries' own dependencies (libmpfr's libgmp) into the root.
    set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${root}/usr/include/${CALCULEX_TARGET_MULTIARCH} ${root}/usr/include)
    set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${CMAKE_C_STANDARD_INCLUDE_DIRECTORIES})
    set(libraries ${root}/usr/lib/${CALCULEX_TARGET_MULTIARCH} ${root}/lib/${CALCULEX_TARGET_MULTIARCH})
    set(flags "")
    foreach(folder ${libraries})
        string(APPEND flags " -L${folder} -Wl,-rpath-link,${folder}")
    endforeach()
    set(CMAKE_SHARED_LINKER_FLAGS_INIT "${flags}")
    set(CMAKE_MODULE_LINKER_FLAGS_INIT "${flags}")
    if(CALCULEX_TARGET_LOADER)
        # A machine this one's processor runs itself: the programs name the
        # root's dynamic loader and libraries, and run without an emulator.
        # (DT_RPATH, not DT_RUNPATH: it also serves the libraries' own
        # dependencies, libmpfr's libgmp.)
        string(APPEND flags " -Wl,--dynamic-linker=${root}${CALCULEX_TARGET_LOADER} -Wl,--disable-new-dtags")
        foreach(folder ${libraries})
            string(APPEND flags " -Wl,-rpath,${folder}")
        endforeach()
        # glibc's character set converters (iconv) are the root's too.
        set(CALCULEX_TEST_ENVIRONMENT GCONV_PATH=${root}/usr/lib/${CALCULEX_TARGET_MULTIARCH}/gconv)
    endif()
    set(CMAKE_EXE_LINKER_FLAGS_INIT "${flags}")
    # pkg-config reads the root's .pc files and puts the root before the
    # paths they give.
    set(ENV{PKG_CONFIG_LIBDIR} "${root}/usr/lib/${CALCULEX_TARGET_MULTIARCH}/pkgconfig:${root}/usr/share/pkgconfig")
    set(ENV{PKG_CONFIG_SYSROOT_DIR} "${root}")
    if(NOT CALCULEX_TARGET_LOADER)
        # qemu finds the dynamic loader and every library in the root.
        set(CMAKE_CROSSCOMPILING_EMULATOR ${CALCULEX_QEMU} -L ${root})
    endif()
else()
    set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${CALCULEX_TARGET_MULTIARCH}/pkgconfig:/usr/share/pkgconfig")
    if(NOT CALCULEX_TARGET_LOADER)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${CALCULEX_QEMU} -L /)
    endif()
endif()
