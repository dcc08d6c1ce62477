# SPDX-License-Identifier: MIT
# Debian i386: g++-i686-linux-gnu, the tests run natively on
# an x86-64 kernel (see DebianCross.cmake).
set(CALCULEX_TARGET_TRIPLET i686-linux-gnu)
set(CALCULEX_TARGET_MULTIARCH i386-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CALCULEX_TARGET_LOADER /lib/ld-linux.so.2)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
