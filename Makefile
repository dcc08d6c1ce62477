# The two set-up commands of the README:
#   make run   builds the programs and starts funcshow from the distribution folder
#   make test  builds everything and runs every test through ctest
# Each first installs the Debian packages it needs when they are missing.

BUILD      ?= build
GENERATOR  ?= Ninja
JOBS       ?= $(shell nproc)

RUN_PACKAGES  = g++ cmake ninja-build
TEST_PACKAGES = $(RUN_PACKAGES) pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
                libmpfr-dev libgmp-dev libvterm-dev libprimesieve-dev

.PHONY: run test build configure deps-run deps-test sanitize clean

run: deps-run
	cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DCALCULEX_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD)/dist && ./funcshow

test: deps-test
	cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DCALCULEX_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

deps-run:
	@tools/ensure-packages $(RUN_PACKAGES)

deps-test:
	@tools/ensure-packages $(TEST_PACKAGES)

clean:
	rm -rf $(BUILD)
