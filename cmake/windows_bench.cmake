# The operator benchmark as a Windows program against ravlo.dll, run under
# wine (make bench-win32); built only for that. Windows has no Google
# Benchmark: bench/win32/ holds what the benchmark uses of it. Raw GMP is the
# static GMP linked into the program; the floor, a DLL, links another.
add_library(ravlo-floor MODULE EXCLUDE_FROM_ALL bench/floor_object.cpp)
set_target_properties(ravlo-floor PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_include_directories(ravlo-floor PRIVATE ${CMAKE_SOURCE_DIR} ${GMP_INCLUDE_DIR})
target_link_libraries(ravlo-floor PRIVATE ${GMP_LIBRARY})
ravlo_windows_plugin(ravlo-floor)

add_executable(ravlo-bench EXCLUDE_FROM_ALL bench/operators_bench.cpp bench/operators_process_win32.cpp)
target_include_directories(ravlo-bench PRIVATE ${CMAKE_SOURCE_DIR}/bench/win32 ${GMP_INCLUDE_DIR})
target_link_libraries(ravlo-bench PRIVATE zomhost ${GMP_LIBRARY})
target_compile_definitions(ravlo-bench PRIVATE RAVLO_FLOOR_PATH="$<TARGET_FILE:ravlo-floor>")
add_dependencies(ravlo-bench ravlo ravlo-floor)
