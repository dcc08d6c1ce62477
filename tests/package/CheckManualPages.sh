#!/bin/sh
# SPDX-License-Identifier: MIT
# Formats each manual page as man(1) does and fails on any warning of groff
# or man (unknown macros, lines that cannot be broken, bad escapes).
#   CheckManualPages.sh PAGE...
set -eu
status=0
for page in "$@"; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        echo "$page:"
        echo "$warnings"
        status=1
    fi
done
exit $status
