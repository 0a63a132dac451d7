# Thin wrapper around CMake. `make run` builds and runs the tour of the
# classes through ravlo-shell; `make test` builds and runs every test. Every
# target first installs the Debian packages it needs that are missing
# (.ci/packages for the 64-bit build, .ci/packages-NAME for the others) when
# run as root, or prints the apt-get line.
BUILD ?= build
BUILD32 ?= build32
BUILD_SAN ?= build-san
BUILD_WIN32 ?= build-win32
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

# A toolchain file counts only when a build directory is first configured;
# given again, CMake warns that it went unused.
toolchain = $(if $(wildcard $(1)/CMakeCache.txt),,-DCMAKE_TOOLCHAIN_FILE=$(2))

.PHONY: all build run test test32 test-san bench bench32 bench-win32 bench-shell bench-time bench-time32 bench-time-win32 clean \
        packages bench-packages \
        gmp-linux gmp-linux32 gmp-win32 configure-win32 dll test-win32 plugin32 dist install uninstall header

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
	@.ci/install-packages 32
	cmake -S . -B $(BUILD32) $(call toolchain,$(BUILD32),cmake/i386.cmake) -DRAVLO_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD32) -j $(JOBS)
	ctest --test-dir $(BUILD32) --output-on-failure -j $(JOBS)

test-san: gmp-linux
	@.ci/install-packages san
	cmake -S . -B $(BUILD_SAN) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DRAVLO_SANITIZE=ON -DRAVLO_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD_SAN) -j $(JOBS)
	ctest --test-dir $(BUILD_SAN) --output-on-failure -j $(JOBS)

# 32-bit Windows: GMP for MinGW (cached outside the tree), the DLL alone, or
# the DLL with the test programs, run as Windows programs under wine.
gmp-win32:
	@.ci/install-packages win32
	JOBS=$(JOBS) scripts/build-gmp.sh mingw32

configure-win32: gmp-win32
	cmake -S . -B $(BUILD_WIN32) $(call toolchain,$(BUILD_WIN32),cmake/mingw32.cmake) -DRAVLO_BENCH=OFF $(CMAKE_FLAGS)

dll: configure-win32
	cmake --build $(BUILD_WIN32) -j $(JOBS) --target ravlo-dll

test-win32: configure-win32
	cmake --build $(BUILD_WIN32) -j $(JOBS)
	WINEPREFIX=$(abspath $(BUILD_WIN32))/wine scripts/wine-run.sh --init
	ctest --test-dir $(BUILD_WIN32) --output-on-failure -j $(JOBS)
	WINEPREFIX=$(abspath $(BUILD_WIN32))/wine wineserver --wait

# The 32-bit Linux plug-in and shell alone, for the linux-i386 archive.
plugin32: gmp-linux32
	@.ci/install-packages 32
	cmake -S . -B $(BUILD32) $(call toolchain,$(BUILD32),cmake/i386.cmake) -DRAVLO_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD32) -j $(JOBS) --target ravlo ravlo-shell

# The release archives in dist/: the DLL and the Linux plug-ins (x86_64 and
# i386), each with the header, the example host, the documents and the
# licence texts.
dist: packages build plugin32 dll
	scripts/make-dist.sh $(BUILD) $(BUILD_WIN32) $(BUILD32)

# The plug-in, the shell, ravlo.h and the documents under $(PREFIX) (the
# shell is built to load the plug-in from there); `make uninstall` removes
# what the last install wrote, as listed in $(BUILD)/install_manifest.txt.
install: packages
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cmake --install $(BUILD)

uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "nothing installed from $(BUILD)"; exit 1; }
	xargs -d '\n' rm -fv < $(BUILD)/install_manifest.txt

# include/ravlo.h written anew from the interface headers.
header: build
	cmake --build $(BUILD) --target header

# Google Benchmark and hyperfine, before the build looks for them.
bench-packages:
	@.ci/install-packages bench

bench: packages bench-packages build
	./$(BUILD)/ravlo-bench
	./$(BUILD)/ravlo-startup

# The operator benchmark of the 32-bit Linux build, and as a Windows program
# under wine against ravlo.dll.
bench32:
	@.ci/install-packages 32
	@.ci/install-packages bench32
	cmake -S . -B $(BUILD32) $(call toolchain,$(BUILD32),cmake/i386.cmake) -DRAVLO_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD32) -j $(JOBS) --target ravlo-bench
	./$(BUILD32)/ravlo-bench

bench-win32: dll
	cmake --build $(BUILD_WIN32) -j $(JOBS) --target ravlo-bench
	WINEPREFIX=$(abspath $(BUILD_WIN32))/wine scripts/wine-run.sh $(BUILD_WIN32)/ravlo-bench.exe

# The shell: a statement's cost and allocations, and its start-up time.
bench-shell: packages bench-packages build
	./$(BUILD)/ravlo-shell-bench
	bench/startup.sh $(BUILD)

bench-time: packages bench-packages build
	./$(BUILD)/ravlo-time-bounds-bench

# The same on the 32-bit builds, whose bounds are their own.
bench-time32:
	cmake -S . -B $(BUILD32) $(call toolchain,$(BUILD32),cmake/i386.cmake) -DRAVLO_TIME_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD32) -j $(JOBS) --target ravlo-time-bounds-bench
	./$(BUILD32)/ravlo-time-bounds-bench

bench-time-win32: gmp-win32
	cmake -S . -B $(BUILD_WIN32) $(call toolchain,$(BUILD_WIN32),cmake/mingw32.cmake) -DRAVLO_TIME_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD_WIN32) -j $(JOBS) --target ravlo-time-bounds-bench
	WINEPREFIX=$(abspath $(BUILD_WIN32))/wine scripts/wine-run.sh --init
	WINEPREFIX=$(abspath $(BUILD_WIN32))/wine scripts/wine-run.sh $(BUILD_WIN32)/ravlo-time-bounds-bench.exe

clean:
	rm -rf $(BUILD) $(BUILD32) $(BUILD_SAN) $(BUILD_WIN32) dist
