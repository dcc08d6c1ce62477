#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/spdx-check judges the source files wherever the tree lies and
# whatever holds it: in a small tree with a build folder of generated files
# inside it (as debhelper's obj-* folders and the Debian package's test
# build lie), a staging folder of debhelper's and a licensed source, the
# check passes; with an unlicensed source added it fails naming that file
# alone. Each both as a plain copy (a release tarball, a Debian source
# package), as a git checkout (with the new file tracked or not yet), and
# as a copy that lies inside an ignored folder of another checkout
# (tools/build-debian's).
#
#   CheckLicenceCheck.sh SOURCE
set -eu
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "$*"
    exit 1
}

# A tree under $1: the check itself, two licensed sources, generated files
# without the line in a build folder and in a staging folder.
make_tree() {
    mkdir -p "$1/tools" "$1/kit" "$1/obj-x86_64-linux-gnu/CMakeFiles" "$1/debian/calculex/usr/bin"
    cp "$source/tools/spdx-check" "$1/tools/"
    printf '// SPDX-License-Identifier: MIT\nint Kit();\n' >"$1/kit/Kit.cpp"
    printf '# SPDX-License-Identifier: MIT\nadd_library(kit kit/Kit.cpp)\n' >"$1/CMakeLists.txt"
    printf 'Source: calculex\n\nPackage: calculex\n' >"$1/debian/control"
    : >"$1/obj-x86_64-linux-gnu/CMakeCache.txt"
    printf 'int Generated();\n' >"$1/obj-x86_64-linux-gnu/CMakeFiles/Generated.cpp"
    printf '#!/bin/sh\nexec true\n' >"$1/debian/calculex/usr/bin/launcher"
}

# passes TREE: the check passes there.  fails TREE: it fails naming
# kit/New.cpp and nothing else.
passes() {
    "$1/tools/spdx-check" >"$work/output" 2>&1 || fail "spdx-check failed in $2: $(cat "$work/output")"
}
fails() {
    if "$1/tools/spdx-check" >"$work/output" 2>/dev/null; then
        fail "spdx-check passed in $2 with an unlicensed kit/New.cpp"
    fi
    [ "$(cat "$work/output")" = "kit/New.cpp" ] || fail "spdx-check in $2 listed: $(cat "$work/output")"
}
add_unlicensed() {
    printf 'int New();\n' >"$1/kit/New.cpp"
}

make_tree "$work/copy"
passes "$work/copy" "a plain copy"
add_unlicensed "$work/copy"
fails "$work/copy" "a plain copy"

make_tree "$work/git"
git -C "$work/git" init -q
git -C "$work/git" add CMakeLists.txt kit tools debian/control
passes "$work/git" "a git checkout"
add_unlicensed "$work/git"
fails "$work/git" "a git checkout, the new file untracked"
git -C "$work/git" add kit/New.cpp
fails "$work/git" "a git checkout, the new file tracked"

printf '/build/\n' >"$work/git/.gitignore"
make_tree "$work/git/build/deb/calculex-1.0.0"
passes "$work/git/build/deb/calculex-1.0.0" "a copy inside an ignored folder of a checkout"
add_unlicensed "$work/git/build/deb/calculex-1.0.0"
fails "$work/git/build/deb/calculex-1.0.0" "a copy inside an ignored folder of a checkout"

echo "licence check passed in every kind of tree"
