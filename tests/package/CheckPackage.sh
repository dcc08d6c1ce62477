#!/bin/sh
# SPDX-License-Identifier: MIT
# The kits as others use them, each way built and run:
#   1. this build installed into a fresh prefix: the example program built
#      against it with CMake (find_package with components) and with
#      pkg-config, and the README's small program with the command the
#      README gives; the programs, launchers, manual pages, documents and
#      completions in place; CPack's source archive without build folders;
#      the uninstall script removes it all again;
#   2. the source tree as a subproject through add_subdirectory, with
#      shared libraries, installed on request under a multiarch libdir
#      (lib/x86_64-linux-gnu), where pkg-config and CMake find it, and
#      which exports the documented API alone (CheckExports.sh);
#   3. the source tree through FetchContent with static libraries, with the
#      tests asked for and GoogleTest missing.
# The example runs plainly and on the console in a pseudo-terminal.
#
#   CheckPackage.sh BUILD SOURCE [LIBDIR [DOCDIR]]   (as the build installs them)
set -eu
build=$1
source=$2
libdir=${3:-lib}
docdir=${4:-share/doc/calculex}
example=$source/examples
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs="--parallel 2"

fail() {
    echo "$*"
    exit 1
}

expected="ArcCos(0.5) = 1.047197551196598
Hypotenuse(3, 4) = 5.00000
2 + 3 = 5.00000
212 deg F = 100.00000 deg C"

check() {
    program=$1
    output=$("$program") || fail "$program failed"
    [ "$output" = "$expected" ] || fail "unexpected output from $program:
$output"
    # The console needs a terminal: give it a pseudo-terminal, of a kind
    # the terminfo database knows whatever TERM the tests run under.
    TERM=xterm-256color script -qec "$program --screen" /dev/null >/dev/null </dev/null || fail "$program --screen failed"
}

# ---- 1. This build, installed -----------------------------------------------
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

cmake -S "$example" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake" $jobs >/dev/null
check "$work/cmake/calculex-example"

PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
export PKG_CONFIG_PATH
# shellcheck disable=SC2046
g++ -std=c++20 -o "$work/pkgconfig-example" "$example/Example.cpp" $(pkg-config --cflags --libs calculex)
check "$work/pkgconfig-example"
case "$(pkg-config --cflags calculex)" in
    *-std=*) fail "pkg-config gives a language standard: $(pkg-config --cflags calculex)" ;;
esac

# The README's small program, built with the README's own command line for
# it, prints what its comments say.
sed -n '/^```cpp$/,/^```$/p' "$source/README.md" | sed '1d;$d' >"$work/app.cpp"
command=$(grep -m1 '^    g++ .*app.cpp' "$source/README.md" | sed 's/^    //')
[ -n "$command" ] || fail "README.md has no g++ command line for app.cpp"
(cd "$work" && sh -c "$command") || fail "the README's command failed: $command"
readme_output=$("$work/app") || true
readme_expected=$(sed -n 's|.*// *\(.*\)$|\1|p' "$work/app.cpp" | sed -n '/^[0-9]/p')
[ "$readme_output" = "$readme_expected" ] || fail "the README's program printed:
$readme_output
where its comments say:
$readme_expected"

for file in funcshow matshow convshow install korvo.doc korvo2.doc korvo3.doc; do
    [ -e "$prefix/libexec/calculex/$file" ] || fail "missing libexec/calculex/$file"
done
[ ! -e "$prefix/bin/install" ] || fail "bin/install would shadow install(1)"
for program in funcshow matshow convshow install; do
    launcher=$prefix/bin/calculex-$program
    [ -x "$launcher" ] || fail "missing bin/calculex-$program"
    "$launcher" --version </dev/null | grep -q "^calculex-$program (Calculex) " || fail "$launcher --version"
    [ -f "$prefix/share/man/man1/calculex-$program.1" ] || fail "missing the manual page of calculex-$program"
done
[ -f "$prefix/share/man/man7/calculex.7" ] || fail "missing calculex(7)"
# The bash completion offers the two options.
completion=$prefix/share/bash-completion/completions/calculex-matshow
[ -f "$completion" ] || fail "missing the bash completion of calculex-matshow"
offered=$(bash -c '. "$1"; COMP_WORDS=(calculex-matshow --v); COMP_CWORD=1; _calculex; echo "${COMPREPLY[*]}"' \
    sh "$completion")
[ "$offered" = "--version" ] || fail "the bash completion offers \"$offered\" for --v"
[ -f "$prefix/share/zsh/site-functions/_calculex" ] || fail "missing the zsh completion"
for document in README.md INSTALLER.md NEWS LICENSE; do
    [ -f "$prefix/$docdir/$document" ] || fail "missing $docdir/$document"
done

# The source archive of CPack (the target package_source) holds the
# sources alone: no build folder, wherever it lies, and no git folder.
cpack --config "$build/CPackSourceConfig.cmake" -B "$work/cpack" >/dev/null
packed=$(tar -tzf "$work/cpack/calculex-"*.tar.gz)
echo "$packed" | grep -q '/CMakeLists.txt$' || fail "CPack's source archive holds no CMakeLists.txt"
leaked=$(echo "$packed" | grep -E '/CMakeCache\.txt$|/\.git/' || true)
[ -z "$leaked" ] || fail "CPack's source archive holds build or git files: $leaked"

# What the target "uninstall" runs.
cmake -DMANIFEST="$build/install_manifest.txt" -P "$source/cmake/Uninstall.cmake" >/dev/null
left=$(find "$prefix" -type f -o -type l)
[ -z "$left" ] || fail "left after the uninstall: $left"
left=$(find "$prefix" -depth -iname '*calculex*')
[ -z "$left" ] || fail "folders left after the uninstall: $left"

# ---- 2. add_subdirectory, shared, installed under a multiarch libdir --------
multiarch=lib/x86_64-linux-gnu
cmake -S "$source/tests/package/consumer" -B "$work/subdirectory" -G Ninja \
    -DCALCULEX_ROUTE=subdirectory -DCALCULEX_SOURCE="$source" -DCONSUMER_BUILD_TYPE=Release \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DCALCULEX_INSTALL=ON \
    -DCMAKE_INSTALL_LIBDIR=$multiarch -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build "$work/subdirectory" $jobs >/dev/null
check "$work/subdirectory/consumer"
readelf -d "$work/subdirectory/consumer" | grep -q 'NEEDED.*libcalculex_mathkit\.so\.1' ||
    fail "the subproject's consumer does not use the shared math kit"
grep -q -- '-std=\(c\|gnu\)++23' "$work/subdirectory/compile_commands.json" || fail "the consumer lost its C++23"

shared=$work/shared
cmake --install "$work/subdirectory" --prefix "$shared" >/dev/null
[ -e "$shared/$multiarch/libcalculex_mathkit.so.1" ] || fail "no libcalculex_mathkit.so.1 in $multiarch"
PKG_CONFIG_PATH=$shared/$multiarch/pkgconfig
flags=$(pkg-config --cflags --libs calculex-mathkit)
case "$flags" in
    *"-I$shared/include "*"-L$shared/$multiarch "*) ;;
    *) fail "pkg-config under $multiarch gives: $flags" ;;
esac
# The shared libraries export the documented API alone, and only the
# documented headers are installed.
sh "$source/tests/package/CheckExports.sh" "$shared" "$multiarch" "$source/README.md" ||
    fail "the shared libraries export or install more or less than the documented API"
# shellcheck disable=SC2046
g++ -std=c++23 -o "$work/shared-example" "$example/Example.cpp" $(pkg-config --cflags --libs calculex)
LD_LIBRARY_PATH=$shared/$multiarch check "$work/shared-example"
cmake -S "$example" -B "$work/shared-cmake" -G Ninja -DCMAKE_PREFIX_PATH="$shared" >/dev/null
cmake --build "$work/shared-cmake" $jobs >/dev/null
check "$work/shared-cmake/calculex-example"

# ---- 3. FetchContent, static, the tests asked for without GoogleTest --------
cmake -S "$source/tests/package/consumer" -B "$work/fetchcontent" -G Ninja \
    -DCALCULEX_ROUTE=fetchcontent -DCALCULEX_SOURCE="$source" -DCONSUMER_BUILD_TYPE= \
    -DCALCULEX_TESTS=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$work/fetchcontent.log" 2>&1 ||
    { cat "$work/fetchcontent.log"; fail "the FetchContent configure failed"; }
grep -q 'GoogleTest not found' "$work/fetchcontent.log" || fail "no word of the missing GoogleTest"
cmake --build "$work/fetchcontent" $jobs --target consumer >/dev/null
check "$work/fetchcontent/consumer"
readelf -d "$work/fetchcontent/consumer" | grep -q 'NEEDED.*libcalculex' &&
    fail "the static consumer needs a shared Calculex library"

echo "package check passed"
