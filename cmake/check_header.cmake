# Fails unless HEADER is exactly what GENERATOR writes: the checked-in
# include/ravlo.h is current with the interface headers.
#   cmake -DGENERATOR=... -DHEADER=... -P check_header.cmake
execute_process(COMMAND ${GENERATOR} OUTPUT_VARIABLE made RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed: ${status}")
endif()
file(READ ${HEADER} checked_in)
if(NOT made STREQUAL checked_in)
  message(FATAL_ERROR "${HEADER} is not what the interface headers make: "
                      "run `make header` (cmake --build build --target header) and commit it")
endif()
message(STATUS "${HEADER} is current")
