# Runs one example script through the shell and compares what it prints, byte
# for byte, with the expected output beside it: NAME.out for standard output,
# and, for a script that must fail, NAME.err for the error text (the exit
# status must then be 1; otherwise 0).
#
#   cmake -DSHELL=ravlo-shell -DSCRIPT=examples/NAME.rv -DWORK=dir -P run_example.cmake
#
# For a cross build, EMULATOR is the command that runs the shell (a list),
# and with CRLF=ON the line ends that the target's C runtime writes ("\r\n")
# compare equal to "\n"; every other byte still counts.
#
# The script runs from its own scratch directory WORK, under its bare file
# name, so that files it writes stay there and error texts name it as NAME.rv.
foreach(var SHELL SCRIPT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_example.cmake needs -D${var}=...")
  endif()
endforeach()

get_filename_component(name "${SCRIPT}" NAME_WE)
get_filename_component(dir "${SCRIPT}" DIRECTORY)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${SCRIPT}" DESTINATION "${WORK}")

execute_process(COMMAND ${EMULATOR} "${SHELL}" "${name}.rv"
  WORKING_DIRECTORY "${WORK}"
  OUTPUT_FILE "${WORK}/stdout"
  ERROR_FILE "${WORK}/stderr"
  RESULT_VARIABLE status)

set(failures "")
function(compare actual expected)
  set(eol "")
  if(CRLF)
    set(eol --ignore-eol)
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files ${eol} "${actual}" "${expected}"
    RESULT_VARIABLE differs)
  if(differs)
    execute_process(COMMAND diff -u "${expected}" "${actual}" OUTPUT_VARIABLE diff_text)
    message("${name}: ${actual} differs from ${expected}:\n${diff_text}")
    set(failures "${failures} ${expected}" PARENT_SCOPE)
  endif()
endfunction()

set(expected_status 0)
set(expected_err "${WORK}/no-error-expected")
file(WRITE "${expected_err}" "")
if(EXISTS "${dir}/${name}.err")
  set(expected_status 1)
  set(expected_err "${dir}/${name}.err")
endif()

compare("${WORK}/stdout" "${dir}/${name}.out")
compare("${WORK}/stderr" "${expected_err}")
if(NOT status STREQUAL expected_status)
  set(failures "${failures} exit-status")
  message("${name}: exit status ${status}, expected ${expected_status}")
endif()
if(failures)
  message(FATAL_ERROR "${name}: output differs from the expected (${failures} )")
endif()
