# The two commands most people need: `make demo` and `make test`.
BUILD ?= build
PACKAGE_BUILD ?= build-package
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
# How many tests run at once; many of them mostly wait on a server or a timer.
TEST_JOBS ?= $(JOBS)

.PHONY: all deps configure build test test-asan tidy demo bench soak fuzz format install package

all: build

deps:
	bash scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(TEST_JOBS)

# The whole suite built and run under AddressSanitizer and UndefinedBehaviorSanitizer, in a folder
# of its own; the server the tests start is the sanitized one too. Any report fails the run. The
# benchmarks and fuzz targets are left out: they add build time and find nothing the suite misses.
# -Og with line tables only compiles in about two thirds of the time of -O1 and still names the
# line of every report; assertions stay on. The test code itself, mostly setup and expectations
# over templates, is compiled at -O0: about a fifth less time to compile, and the code under test
# still runs at -Og.
ASAN_BUILD ?= build-asan
SANITIZE_FLAGS := -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
# With the sanitizers' checks inlined, g++ 12 imagines overlapping copies in std::string's assign
# and uninitialised std::function members inside std::regex (known false positives); the normal
# build keeps both warnings.
SANITIZE_CXX_FLAGS := $(SANITIZE_FLAGS) -Wno-restrict -Wno-maybe-uninitialized
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:strict_string_checks=1:check_initialization_order=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS_SANITIZE="-Og -g1" \
	  -DORVANE_WERROR=ON -DORVANE_TEST_COMPILE_OPTIONS="-O0;-g1" \
	  -DORVANE_BUILD_BENCH=OFF -DORVANE_BUILD_FUZZ=OFF -DCMAKE_CXX_FLAGS="$(SANITIZE_CXX_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(SANITIZE_FLAGS)"
	$(SANITIZE_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(SANITIZE_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# clang-tidy with the checks of .clang-tidy over every source file of src/, using the compile
# commands of $(BUILD); any finding fails. Compiler flags only g++ knows are not clang-tidy's error.
TIDY_FILES := ^$(CURDIR)/src/.*\.cpp$$
tidy: configure
	if command -v run-clang-tidy >/dev/null; then \
	  run-clang-tidy -quiet -p $(BUILD) -j $(JOBS) -extra-arg=-Wno-unknown-warning-option '$(TIDY_FILES)'; \
	else \
	  find $(CURDIR)/src -name '*.cpp' | xargs -P $(JOBS) -n 4 \
	    clang-tidy --quiet -p $(BUILD) --extra-arg=-Wno-unknown-warning-option; \
	fi

demo: build
	bash scripts/demo $(BUILD)

# Installs the programs under the build's prefix (/usr/local unless CMAKE_FLAGS names another).
install: build
	cmake --install $(BUILD)

# The Debian packages orvane and orvane-server, built for /usr in a folder of their own. The
# packages carry the programs stripped (packaging/CMakeLists.txt), so they are compiled at the
# optimisation the tests run at but without the debugging information stripping would discard.
# CI packages its tested build instead (PACKAGE_BUILD=build PACKAGE_FLAGS=): the build keeps its
# own compile settings, and only the unit that names the demo folder compiles again.
PACKAGE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
package: deps
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja $(PACKAGE_FLAGS) -DCMAKE_INSTALL_PREFIX=/usr \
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
