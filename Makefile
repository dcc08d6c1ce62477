# SPDX-License-Identifier: MIT
# The two set-up commands of the README:
#   make run   builds the programs and starts funcshow from the distribution folder
#   make test  builds everything and runs every test through ctest, then
#              builds again with the address and undefined-behaviour
#              sanitizers and runs every test once more
# and beside them
#   make test-soft  builds with Extended as the software type
#              (-DCALCULEX_SOFT_EXTENDED=ON, as on machines without the x87)
#              into build-soft and runs every test but those under valgrind
#              and the package test (an install and builds against it, which
#              make test has checked); SOFT_E2E=no leaves the end-to-end
#              tests out (CI runs them on arm64, where Extended is that type)
#   make deb   builds the Debian source and binary packages into build/deb
#              with their tests, checks them with lintian, builds them again
#              for the reproducibility check and tries them unpacked: the
#              autopkgtest scripts, the exports, the ABI (tools/build-debian)
#   make dist  the release tarball of HEAD in build/release (tools/make-release)
#   make docs  the API documentation of the public headers, build/api/html (Doxygen)
#   make deb-cross ARCH=arm64   the Debian binary packages for another
#              architecture, cross-built without their tests, into
#              build/deb-ARCH, checked with lintian and their symbols file
#              (tools/build-debian); ARCH's build dependencies come from
#              Debian's archive (dpkg --add-architecture)
#   make cross ARCH=arm64   builds everything for another Debian
#              architecture (arm64, s390x, armhf, i386) into build-ARCH and
#              runs every test there, under qemu (tools/cross-check)
# Each first installs the Debian packages it needs when they are missing.

BUILD      ?= build
SANITIZED  ?= build-sanitize
SOFT       ?= build-soft
GENERATOR  ?= Ninja
JOBS       ?= $(shell nproc)
# The end-to-end tests mostly wait, on a pseudo-terminal and on the
# programs' own pauses in real time, and take little of a processor: three
# times as many of them run at once as of the other tests.
E2E_JOBS   ?= $(shell echo $$(( $(JOBS) * 3 )))
CTEST       = ctest --output-on-failure --no-tests=error

# libncurses-dev: the terminfo library's development files (libtinfo);
# ncurses-bin: tic, for the tests' captured terminfo entries; locales: the
# character maps an end-to-end test makes an ISO-8859-1 locale from.
# libprimesieve-dev and libprimecount-dev only serve the primes benchmark as
# yardsticks; it builds without them. strace counts a program's writes to
# the terminal in an end-to-end test. libfplll-dev serves the math kit's
# worst-case search (lattice reduction), built with the tests, never run by them.
# gappa and sollya check the math kit's error bounds (mathkit/proofs), run by
# the tests when installed.
RUN_PACKAGES  = g++ cmake ninja-build pkg-config libncurses-dev
TEST_PACKAGES = $(RUN_PACKAGES) libgtest-dev libgmock-dev libbenchmark-dev libfplll-dev \
                libmpfr-dev libgmp-dev libvterm-dev libprimesieve-dev \
                libprimecount-dev man-db ncurses-bin locales strace gappa sollya
# make deb: debhelper and the package's test build dependencies (the
# package builds with its tests), lintian and blhc, faketime for the second
# build of the reproducibility check, libabigail's tools for the ABI check.
DEB_PACKAGES  = $(TEST_PACKAGES) debhelper dpkg-dev git lintian blhc faketime abigail-tools xz-utils

# A cross build: Debian's cross compiler for ARCH and qemu-user (i386 runs
# on the x86-64 kernel itself); the target's libraries come from
# tools/cross-root, not from here. The tests use the host's tic, localedef,
# man and script.
ARCH         ?= arm64
CROSS_BUILD  ?= build-$(ARCH)
CROSS_CXX_arm64 = g++-aarch64-linux-gnu
CROSS_CXX_s390x = g++-s390x-linux-gnu
CROSS_CXX_armhf = g++-arm-linux-gnueabihf
CROSS_CXX_i386  = g++-i686-linux-gnu
CROSS_PACKAGES = cmake ninja-build pkg-config ncurses-bin locales man-db bsdutils \
                 $(CROSS_CXX_$(ARCH)) $(if $(filter i386,$(ARCH)),,qemu-user)

# make deb-cross: the cross compiler and ARCH's own packages of the build
# dependencies (installing libc6:ARCH brings the host's libc6 to the same
# version).
DEB_CROSS_PACKAGES = debhelper dpkg-dev git lintian blhc xz-utils cmake ninja-build pkgconf \
                     crossbuild-essential-$(ARCH) libstdc++-12-dev:$(ARCH) libncurses-dev:$(ARCH) \
                     pkgconf:$(ARCH)

DOC_PACKAGES  = $(RUN_PACKAGES) doxygen

.PHONY: run test test-soft deb deb-cross dist docs cross deps-run deps-test deps-deb deps-deb-cross deps-docs deps-cross clean

run: deps-run
	cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DCALCULEX_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD)/dist && ./funcshow

test: deps-test
	cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DCALCULEX_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	$(CTEST) --test-dir $(BUILD) -j $(JOBS) -LE e2e
	$(CTEST) --test-dir $(BUILD) -j $(E2E_JOBS) -L e2e
	cmake -S . -B $(SANITIZED) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALCULEX_TESTS=ON \
	      -DCALCULEX_BENCHMARKS=OFF -DCALCULEX_SANITIZE=address,undefined
	cmake --build $(SANITIZED) -j $(JOBS)
	$(CTEST) --test-dir $(SANITIZED) -j $(JOBS) -LE e2e
	$(CTEST) --test-dir $(SANITIZED) -j $(E2E_JOBS) -L e2e

test-soft: deps-test
	cmake -S . -B $(SOFT) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DCALCULEX_TESTS=ON \
	      -DCALCULEX_BENCHMARKS=OFF -DCALCULEX_SOFT_EXTENDED=ON
	cmake --build $(SOFT) -j $(JOBS)
	$(CTEST) --test-dir $(SOFT) -j $(JOBS) -LE e2e -E '^PackageTest$$'
	$(if $(filter no,$(SOFT_E2E)),@echo "test-soft: the end-to-end tests left out (SOFT_E2E=no)",\
	    $(CTEST) --test-dir $(SOFT) -j $(E2E_JOBS) -L e2e -E '^UnderValgrind\.')

deb: deps-deb
	JOBS=$(JOBS) tools/build-debian $(BUILD)/deb

deb-cross: deps-deb-cross
	JOBS=$(JOBS) CALCULEX_DEB_ARCH=$(ARCH) tools/build-debian $(BUILD)/deb-$(ARCH)

dist:
	tools/make-release HEAD $(BUILD)/release

docs: deps-docs
	cmake -S . -B $(BUILD) -G $(GENERATOR)
	cmake --build $(BUILD) --target api-docs

cross: deps-cross
	JOBS=$(JOBS) tools/cross-check $(ARCH) $(CROSS_BUILD) $(CROSS_TESTS)

deps-run:
	@tools/ensure-packages $(RUN_PACKAGES)

deps-test:
	@tools/ensure-packages $(TEST_PACKAGES)

deps-deb:
	@tools/ensure-packages $(DEB_PACKAGES)

deps-cross:
	@$(if $(CROSS_CXX_$(ARCH)),,echo "ARCH must be one of arm64, s390x, armhf, i386" >&2; exit 1)
	@tools/ensure-packages --no-install-recommends $(CROSS_PACKAGES)

deps-deb-cross:
	@$(if $(CROSS_CXX_$(ARCH)),,echo "ARCH must be one of arm64, s390x, armhf, i386" >&2; exit 1)
	@tools/ensure-packages --add-architecture $(ARCH) --no-install-recommends $(DEB_CROSS_PACKAGES)

deps-docs:
	@tools/ensure-packages $(DOC_PACKAGES)

clean:
	rm -rf $(BUILD) $(SANITIZED) $(SOFT)
