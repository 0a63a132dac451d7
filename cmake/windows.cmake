# What the 32-bit Windows build (cmake/mingw32.cmake) does differently.
#
# Every binary links the GCC runtime, libstdc++ and GMP statically, so the
# DLL and the test programs need only system DLLs. Test programs run under
# wine, in a prefix of the build's own (scripts/wine-run.sh).

add_link_options(-static)
# Programs get the main-thread stack that Microsoft's linker gives a host
# (1 MiB), not MinGW's 2 MiB, so that the tests run the DLL in no more stack
# than it will have.
set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} -Wl,--stack,1048576")

set(RAVLO_WINEPREFIX ${CMAKE_BINARY_DIR}/wine CACHE PATH "Wine prefix the tests run in")
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_COMMAND} -E env WINEPREFIX=${RAVLO_WINEPREFIX} ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh)

# The plug-in exports what ZOM_EXPORT marks (__declspec(dllexport)) and
# nothing else: no automatic exports, nothing from the static libraries. Its
# header names the oldest Windows that has all it imports: Windows 2000
# (tests/data/dll_imports.txt).
function(ravlo_windows_plugin target)
  target_link_options(${target} PRIVATE
    -Wl,--exclude-all-symbols -Wl,--exclude-libs,ALL -Wl,--no-insert-timestamp
    -Wl,--major-os-version,5,--minor-os-version,0
    -Wl,--major-subsystem-version,5,--minor-subsystem-version,0)
endfunction()
