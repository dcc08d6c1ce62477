# SPDX-License-Identifier: MIT
# Debian arm64: g++-aarch64-linux-gnu, tests under qemu-aarch64 (see DebianCross.cmake).
set(CALCULEX_TARGET_TRIPLET aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CALCULEX_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
