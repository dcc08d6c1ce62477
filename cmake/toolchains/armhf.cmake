# SPDX-License-Identifier: MIT
# Debian armhf: g++-arm-linux-gnueabihf, tests under qemu-arm (see DebianCross.cmake).
set(CALCULEX_TARGET_TRIPLET arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CALCULEX_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
