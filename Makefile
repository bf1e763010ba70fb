# The two commands most people need: `make demo` and `make test`.
BUILD ?= build
PACKAGE_BUILD ?= build-package
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test demo bench soak fuzz format install package

all: build

deps:
	bash scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

demo: build
	bash scripts/demo $(BUILD)

# Installs the programs under the build's prefix (/usr/local unless CMAKE_FLAGS names another).
install: build
	cmake --install $(BUILD)

# The Debian packages orvane and orvane-server, built for /usr in a folder of their own.
package: deps
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
	  -DORVANE_DEMO_DIR=/usr/share/orvane/demo -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF \
	  -DORVANE_BUILD_FUZZ=OFF $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

bench: build
	bash scripts/bench $(BUILD)

# The server killed under load and restarted 50 times; CI runs the same test for a few cycles.
soak: build
	ORVANE_CRASH_CYCLES=50 $(BUILD)/tests/server_tests --gtest_filter='CrashSafety*'

# Every fuzz target for 10 minutes over its corpus (CTest runs each for a few seconds).
fuzz: build
	bash scripts/fuzz $(BUILD)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
