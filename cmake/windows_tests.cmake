# The tests of the 32-bit Windows build, included where the tests are
# defined. The test programs are Windows programs and run under wine
# (CMAKE_CROSSCOMPILING_EMULATOR); the checks of the DLL file itself run here.

# Reads symbols with nm -D, which a DLL does not have; the export directory
# is checked from the outside instead (below).
list(REMOVE_ITEM TEST_FILES ${CMAKE_SOURCE_DIR}/tests/exports_test.cpp)
# Fails the plug-in's C-heap calls by replacing malloc for the process,
# which a DLL's imports do not see; the DLL's refusals are tested through its
# budget and its address space (address_space_test).
list(REMOVE_ITEM TEST_FILES ${CMAKE_SOURCE_DIR}/tests/heap_failure_test.cpp)

# Tests written for the Microsoft-built host's side of the contract.
if(EXISTS ${CMAKE_SOURCE_DIR}/tests/msvc/CMakeLists.txt)
  add_subdirectory(tests/msvc)
endif()

# Hosts in C through include/ravlo.h, built as a Windows host is built.
add_subdirectory(tests/c_host)

# The DLL's import and export tables and its header, read with objdump -p on
# this machine.
find_program(RAVLO_OBJDUMP NAMES ${RAVLO_MINGW_TRIPLE}-objdump objdump REQUIRED)
add_test(NAME dll_exports
         COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${RAVLO_OBJDUMP} -DDLL=$<TARGET_FILE:ravlo>
                 -DFLAT_LIST=${CMAKE_SOURCE_DIR}/tests/data/flat_exports.txt
                 -DIMPORT_LIST=${CMAKE_SOURCE_DIR}/tests/data/dll_imports.txt
                 -P ${CMAKE_SOURCE_DIR}/cmake/check_dll_exports.cmake)

# The DLL's GMP is fat: it picks the CPU's code at run time. The same
# configuration built for linux-i386 runs on an emulated CPU without SSE2
# (tests/fat_gmp/run.sh; skipped without qemu-i386).
find_program(RAVLO_LINUX_CC NAMES gcc)
set(RAVLO_GMP_LINUX_I386 $ENV{HOME}/.cache/ravlo/gmp-linux-i386-fat2
    CACHE PATH "Prefix of the static fat GMP built for linux-i386")
if(RAVLO_LINUX_CC)
  add_test(NAME fat_gmp_without_sse2
           COMMAND ${CMAKE_SOURCE_DIR}/tests/fat_gmp/run.sh ${RAVLO_LINUX_CC} ${RAVLO_GMP_LINUX_I386}
                   ${CMAKE_BINARY_DIR}/fat_gmp)
  set_tests_properties(fat_gmp_without_sse2 PROPERTIES SKIP_RETURN_CODE 77)
endif()
