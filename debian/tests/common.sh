# SPDX-License-Identifier: MIT
# What the tests share, sourced by each. CALCULEX_ROOT names a folder that
# the packages are unpacked in (dpkg-deb -x) instead of installed; the
# tests then reach the programs, libraries, headers, pkg-config and CMake
# files there. AUTOPKGTEST_TMP is the test's scratch folder.
set -eu
root=${CALCULEX_ROOT:-}
if [ -z "${AUTOPKGTEST_TMP:-}" ]; then
    AUTOPKGTEST_TMP=$(mktemp -d)
    trap 'rm -rf "$AUTOPKGTEST_TMP"' EXIT
fi
work=$AUTOPKGTEST_TMP
cmake_prefix=""
if [ -n "$root" ]; then
    libdir=$(find "$root/usr/lib" -name 'libcalculex_mathkit.so.*' -printf '%h\n' -quit)
    [ -n "$libdir" ] || { echo "no libcalculex_mathkit.so under $root/usr/lib" >&2; exit 1; }
    LD_LIBRARY_PATH=$libdir
    PKG_CONFIG_PATH=$libdir/pkgconfig
    PKG_CONFIG_SYSROOT_DIR=$root
    PATH=$root/usr/bin:$PATH
    export LD_LIBRARY_PATH PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR PATH
    cmake_prefix="-DCMAKE_PREFIX_PATH=$root/usr"
fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
