# ravlo.dll in a build of its own, with the win32 thread model of MinGW
# (cmake/mingw32.cmake), for a build whose compiler has the posix model: the
# tests need that model, the DLL must not link its thread library. The
# target `ravlo-dll` runs that build whenever this build runs and puts the
# DLL where this build's own would be; here `ravlo` is that DLL, imported,
# and whatever depends on it depends on `ravlo-dll`.
include(ExternalProject)

set(RAVLO_DLL_BUILD ${CMAKE_BINARY_DIR}/dll)
# Under make, the sub-build's make shares the jobs of this one's.
if(CMAKE_GENERATOR MATCHES "Makefiles")
  set(dll_build_command $(MAKE) ravlo)
else()
  set(dll_build_command ${CMAKE_COMMAND} --build ${RAVLO_DLL_BUILD} --target ravlo)
endif()
ExternalProject_Add(ravlo-dll
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${RAVLO_DLL_BUILD}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw32.cmake
             -DRAVLO_MINGW_THREADS=win32
             -DRAVLO_GMP_MINGW32=${RAVLO_GMP_MINGW32}
             -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
             -DRAVLO_WERROR=${RAVLO_WERROR}
             -DRAVLO_TESTS=OFF -DRAVLO_BENCH=OFF
  BUILD_COMMAND ${dll_build_command}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy_if_different ${RAVLO_DLL_BUILD}/ravlo.dll ${CMAKE_BINARY_DIR}
  BUILD_BYPRODUCTS ${CMAKE_BINARY_DIR}/ravlo.dll)

add_library(ravlo MODULE IMPORTED GLOBAL)
set_target_properties(ravlo PROPERTIES IMPORTED_LOCATION ${CMAKE_BINARY_DIR}/ravlo.dll)
add_dependencies(ravlo ravlo-dll)
