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

# The DLL's import and export tables, read with objdump -p on this machine.
find_program(RAVLO_OBJDUMP NAMES ${RAVLO_MINGW_TRIPLE}-objdump objdump REQUIRED)
add_test(NAME dll_exports
         COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${RAVLO_OBJDUMP} -DDLL=$<TARGET_FILE:ravlo>
                 -DFLAT_LIST=${CMAKE_SOURCE_DIR}/tests/data/flat_exports.txt
                 -P ${CMAKE_SOURCE_DIR}/cmake/check_dll_exports.cmake)
