# Thin wrapper around CMake. `make run` builds and runs the tour of the
# classes through ravlo-shell; `make test` builds and runs every test. Both
# first install missing Debian packages (.ci/packages) when run as root, or
# print the apt-get line.
BUILD ?= build
BUILD32 ?= build32
BUILD_SAN ?= build-san
BUILD_WIN32 ?= build-win32
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all build run test test32 test-san bench bench-shell bench-time clean packages gmp-linux gmp-linux32 gmp-win32 dll test-win32 dist

all: build

# The plug-in's own static GMP for each target (cached outside the tree).
gmp-linux:
	JOBS=$(JOBS) scripts/build-gmp.sh linux-x86_64

gmp-linux32:
	JOBS=$(JOBS) scripts/build-gmp.sh linux-i386

build: gmp-linux
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

packages:
	@.ci/install-packages

run: packages build
	./$(BUILD)/ravlo-shell examples/tour.rv

test: packages build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test32: gmp-linux32
	cmake -S . -B $(BUILD32) -DCMAKE_TOOLCHAIN_FILE=cmake/i386.cmake -DRAVLO_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD32) -j $(JOBS)
	ctest --test-dir $(BUILD32) --output-on-failure -j $(JOBS)

test-san: gmp-linux
	cmake -S . -B $(BUILD_SAN) -DCMAKE_CXX_COMPILER=clang++ -DRAVLO_SANITIZE=ON -DRAVLO_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD_SAN) -j $(JOBS)
	ctest --test-dir $(BUILD_SAN) --output-on-failure -j $(JOBS)

# 32-bit Windows: GMP for MinGW (cached outside the tree), the DLL, and the
# tests as Windows programs under wine.
gmp-win32:
	JOBS=$(JOBS) scripts/build-gmp.sh mingw32

dll: gmp-win32
	cmake -S . -B $(BUILD_WIN32) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw32.cmake -DRAVLO_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD_WIN32) -j $(JOBS)

test-win32: dll
	WINEPREFIX=$(abspath $(BUILD_WIN32))/wine scripts/wine-run.sh --init
	ctest --test-dir $(BUILD_WIN32) --output-on-failure -j $(JOBS)
	WINEPREFIX=$(abspath $(BUILD_WIN32))/wine wineserver --wait

# The release archives in dist/: the DLL with its licence texts, and the
# Linux plug-in.
dist: build dll
	scripts/make-dist.sh $(BUILD) $(BUILD_WIN32)

bench: build
	./$(BUILD)/ravlo-bench
	./$(BUILD)/ravlo-startup

# The shell: a statement's cost and allocations, and its start-up time.
bench-shell: build
	./$(BUILD)/ravlo-shell-bench
	bench/startup.sh $(BUILD)

bench-time: build
	./$(BUILD)/ravlo-time-bounds-bench

clean:
	rm -rf $(BUILD) $(BUILD32) $(BUILD_SAN) $(BUILD_WIN32) dist
