# SPDX-License-Identifier: MIT
# Debian s390x: g++-s390x-linux-gnu, tests under qemu-s390x (see DebianCross.cmake).
set(CALCULEX_TARGET_TRIPLET s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CALCULEX_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
