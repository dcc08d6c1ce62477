#!/bin/sh
# SPDX-License-Identifier: MIT
# The installed kits offer the documented API and nothing else:
#   1. the headers under include/calculex are those the README lists, and
#      the headers these include, each of which compiles on its own
#      against the installed ones alone;
#   2. every symbol a shared library exports is a name of the calculex
#      namespace that an installed header declares: no test hook, no
#      internal of the installer or the host, no template instance of the
#      standard library.
#
#   CheckExports.sh PREFIX LIBDIR README   (LIBDIR relative to PREFIX)
set -eu
prefix=$1
libdir=$prefix/$2
readme=$3
include=$prefix/include
status=0

complain() {
    echo "$*"
    status=1
}

# ---- 1. The headers --------------------------------------------------------
# The README's list: the header names in the paragraph from "public headers
# under" to "Each header can be included on its own".
documented=$(sed -n '/public headers under/,/Each header can be included on its own/p' "$readme" |
    grep -o '`[A-Za-z/]*\.hpp`' | tr -d '`' | LC_ALL=C sort -u)
[ -n "$documented" ] || { echo "$readme lists no public headers"; exit 1; }

# What the documented headers include of calculex/, followed through.
wanted=$documented
while :; do
    more=$(for name in $wanted; do
        [ -f "$include/calculex/$name" ] &&
            sed -n 's|^#include "calculex/\(.*\)"|\1|p' "$include/calculex/$name"
    done | LC_ALL=C sort -u)
    all=$(printf '%s\n%s\n' "$wanted" "$more" | LC_ALL=C sort -u)
    [ "$all" = "$wanted" ] && break
    wanted=$all
done

installed=$(cd "$include/calculex" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
for name in $installed; do
    echo "$wanted" | grep -qx "$name" ||
        complain "include/calculex/$name is installed but neither documented nor included by a documented header"
done
for name in $wanted; do
    echo "$installed" | grep -qx "$name" || complain "include/calculex/$name is documented or included but not installed"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for name in $installed; do
    echo "#include <calculex/$name>" >"$work/header.cpp"
    g++ -std=c++20 -fsyntax-only -I"$include" "$work/header.cpp" 2>"$work/errors" ||
        complain "calculex/$name does not compile on its own against the installed headers: $(head -3 "$work/errors")"
done

# ---- 2. The exported symbols -----------------------------------------------
libraries=$(find "$libdir" -maxdepth 1 -name 'libcalculex_*.so.*' -type f | LC_ALL=C sort)
[ -n "$libraries" ] || { echo "no shared library libcalculex_*.so.* in $libdir"; exit 1; }
count=0
for library in $libraries; do
    # The version node's own symbol (type A) is no interface.
    symbols=$(nm -D --defined-only --demangle "$library" | awk '$2 != "A"' | cut -d' ' -f3- | sed 's/@.*//')
    echo "$symbols" | while IFS= read -r symbol; do
        case "$symbol" in
            calculex::*) ;;
            *) echo "$(basename "$library") exports $symbol, which is no name of the kits"; continue ;;
        esac
        name=$(echo "${symbol%%(*}" | sed 's/\[abi:[^]]*\]//g')
        name=${name##*::}
        grep -rqw -- "$name" "$include/calculex" ||
            echo "$(basename "$library") exports $symbol, which no installed header declares"
    done >"$work/complaints"
    if [ -s "$work/complaints" ]; then
        cat "$work/complaints"
        status=1
    fi
    count=$((count + $(echo "$symbols" | grep -c . || true)))
done
[ "$status" = 0 ] && echo "exports check passed: $(echo "$installed" | wc -l) headers, $count symbols"
exit $status
