# Thin wrapper around CMake. `make run` builds and runs the host program;
# `make test` builds and runs every test.
BUILD ?= build
BUILD32 ?= build32
BUILD_SAN ?= build-san
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all build run test test32 test-san bench bench-time clean

all: build

build:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/ravlo-host

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test32:
	cmake -S . -B $(BUILD32) -DCMAKE_TOOLCHAIN_FILE=cmake/i386.cmake -DRAVLO_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD32) -j $(JOBS)
	ctest --test-dir $(BUILD32) --output-on-failure -j $(JOBS)

test-san:
	cmake -S . -B $(BUILD_SAN) -DCMAKE_CXX_COMPILER=clang++ -DRAVLO_SANITIZE=ON -DRAVLO_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD_SAN) -j $(JOBS)
	ctest --test-dir $(BUILD_SAN) --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/ravlo-bench

bench-time: build
	./$(BUILD)/ravlo-time-bounds-bench

clean:
	rm -rf $(BUILD) $(BUILD32) $(BUILD_SAN)
