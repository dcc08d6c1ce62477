#!/bin/sh
# Installs the build into a fresh prefix, then builds the example program
# against it with CMake and with pkg-config, and runs both builds: plainly,
# and on the console in a pseudo-terminal.
set -eu
build=$1
example=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null

expected="ArcCos(0.5) = 1.047197551196598
Hypotenuse(3, 4) = 5.00000
2 + 3 = 5.00000
212 deg F = 100.00000 deg C"

check() {
    program=$1
    output=$("$program")
    if [ "$output" != "$expected" ]; then
        echo "unexpected output from $program:"; echo "$output"; exit 1
    fi
    # The console needs a terminal: give it a pseudo-terminal, of a kind
    # the terminfo database knows whatever TERM the tests run under.
    TERM=xterm-256color script -qec "$program --screen" /dev/null >/dev/null </dev/null
}

cmake -S "$example" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
check "$work/cmake/calculex-example"

PKG_CONFIG_PATH=$prefix/lib/pkgconfig
export PKG_CONFIG_PATH
# shellcheck disable=SC2046
g++ -o "$work/pkgconfig-example" "$example/Example.cpp" $(pkg-config --cflags --libs calculex)
check "$work/pkgconfig-example"

# The programs and their documentation in a folder of their own, with launchers.
for file in funcshow matshow convshow install korvo.doc korvo2.doc korvo3.doc; do
    [ -e "$prefix/libexec/calculex/$file" ] || { echo "missing libexec/calculex/$file"; exit 1; }
done
[ ! -e "$prefix/bin/install" ] || { echo "bin/install would shadow install(1)"; exit 1; }
for launcher in calculex-funcshow calculex-matshow calculex-convshow calculex-install; do
    [ -x "$prefix/bin/$launcher" ] || { echo "missing bin/$launcher"; exit 1; }
done
echo "package check passed"
