# Checks ravlo.dll from the outside, with objdump -p: it imports only what
# tests/data/dll_imports.txt allows (KERNEL32 and the C runtime, all of it in
# Windows 2000) and its header says Windows 2000 (5.0) as the oldest to load
# it; and it exports exactly the interface: ZOM_Init, ZOM_Exit and
# Object__operator, the flat functions of tests/data/flat_exports.txt with
# their wrappers, ZOM_Object::object_counter, and members, tables and type
# records of the interface classes; nothing of GMP, of the runtime or of any
# helper.
#
#   cmake -DOBJDUMP=... -DDLL=.../ravlo.dll -DFLAT_LIST=... -DIMPORT_LIST=... -P check_dll_exports.cmake

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "objdump -p ${DLL} failed")
endif()
string(REPLACE "\n" ";" lines "${dump}")

set(failures "")
macro(fail text)
  list(APPEND failures "${text}")
endmacro()

# Imports: the lines "DLL Name: X" and, under each, "<hint-rva> <hint> name".
file(STRINGS ${IMPORT_LIST} allowed REGEX "^[^#]")
# What a thread library brings: a process-wide exception handler, calls on
# other threads' state, and a function that Windows has only since Vista.
set(refused AddVectoredExceptionHandler RemoveVectoredExceptionHandler
    SuspendThread GetThreadContext SetThreadContext GetTickCount64)
set(import_dll "")
set(import_count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "DLL Name: (.+)$")
    set(import_dll "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^[ \t]*$")
    set(import_dll "")
  elseif(import_dll AND line MATCHES "^\t[0-9a-f]+\t +[0-9]+  (.+)$")
    set(name "${CMAKE_MATCH_1}")
    math(EXPR import_count "${import_count} + 1")
    list(FIND refused "${name}" at)
    if(NOT at EQUAL -1)
      fail("imports ${import_dll} ${name}, which only a thread library or Vista needs")
    else()
      list(FIND allowed "${import_dll} ${name}" at)
      if(at EQUAL -1)
        fail("imports ${import_dll} ${name}, not in ${IMPORT_LIST}")
      endif()
    endif()
  endif()
endforeach()
if(import_count LESS 20)
  message(FATAL_ERROR "read only ${import_count} imports from ${DLL}")
endif()

# The oldest Windows that may load it: that of the imports.
foreach(field OSystem Subsystem)
  if(dump MATCHES "Major${field}Version[ \t]+([0-9]+)\n[ \t]*Minor${field}Version[ \t]+([0-9]+)")
    set(version "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
    if(NOT version STREQUAL "5.0")
      fail("header says ${field} version ${version}, not 5.0 (Windows 2000)")
    endif()
  else()
    fail("no ${field} version in the header")
  endif()
endforeach()

# Export names: the lines of the [Ordinal/Name Pointer] table, "[ n] name".
set(exports "")
set(in_table FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "\\[Ordinal/Name Pointer\\] Table")
    set(in_table TRUE)
  elseif(in_table AND line MATCHES "^[ \t]*\\[ *[0-9]+\\] (.+)$")
    list(APPEND exports "${CMAKE_MATCH_1}")
  elseif(in_table AND NOT line MATCHES "[^ \t]")
    break()
  endif()
endforeach()
list(LENGTH exports export_count)
if(export_count LESS 300)
  message(FATAL_ERROR "read only ${export_count} exports from ${DLL}")
endif()

set(classes ZOM_Object ZOM_Iterator ZOM_Value ZOM_TypeS ZOM_ValueS ZOM_String ZOM_Host ZOM_ValueObject
    ZOM_StreamBase ZOM_Buffer ZOM_List ZOM_ListNode ZOM_TreeNode ZOM_Event ZOM_UnsignedByte ZOM_Byte
    ZOM_Boolean ZOM_UnsignedShort ZOM_Short ZOM_UnsignedInteger ZOM_Integer ZOM_Long ZOM_Float ZOM_Double)
set(class_prefixes "")
foreach(c IN LISTS classes)
  string(LENGTH "${c}" n)
  # Members (_ZN<n><class>...), tables, type records and their names.
  list(APPEND class_prefixes "_ZN${n}${c}" "_ZTV${n}${c}" "_ZTI${n}${c}" "_ZTS${n}${c}")
endforeach()

file(STRINGS ${FLAT_LIST} flat_names REGEX "^zom_object_")
set(plain ZOM_Init ZOM_Exit Object__operator ${flat_names})

foreach(name IN LISTS exports)
  list(FIND plain "${name}" at)
  if(NOT at EQUAL -1)
    continue()
  endif()
  set(known FALSE)
  foreach(prefix IN LISTS class_prefixes)
    string(FIND "${name}" "${prefix}" at)
    if(at EQUAL 0)
      string(LENGTH "${prefix}" n)
      string(SUBSTRING "${name}" ${n} 1 next)
      # The class name ends there: a member's name follows, or nothing.
      if(next STREQUAL "" OR next MATCHES "[0-9CDa-z]")
        set(known TRUE)
        break()
      endif()
    endif()
  endforeach()
  if(NOT known)
    fail("exported but not interface: ${name}")
  endif()
endforeach()

# What must be there.
set(wanted ${plain} _ZN10ZOM_Object14object_counterE
    _ZTV10ZOM_Object _ZTV10ZOM_String _ZTV12ZOM_Iterator _ZTV8ZOM_Host)
foreach(name IN LISTS wanted)
  list(FIND exports "${name}" at)
  if(at EQUAL -1)
    fail("missing: ${name}")
  endif()
endforeach()
# Each flat function's wrapper, ZOM_Object::_<operation>(...).
foreach(flat IN LISTS flat_names)
  string(REGEX REPLACE "^zom_object_" "_" member "${flat}")
  string(LENGTH "${member}" n)
  set(prefix "_ZN10ZOM_Object${n}${member}E")
  set(found FALSE)
  foreach(name IN LISTS exports)
    string(FIND "${name}" "${prefix}" at)
    if(at EQUAL 0)
      set(found TRUE)
      break()
    endif()
  endforeach()
  if(NOT found)
    fail("missing wrapper: ZOM_Object::${member}")
  endif()
endforeach()

list(LENGTH flat_names flat_count)
if(NOT flat_count EQUAL 110)
  fail("${FLAT_LIST} lists ${flat_count} flat functions, not 110")
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "${DLL}:\n  ${text}")
endif()
message(STATUS "${DLL}: ${export_count} exports, all of the interface; ${import_count} imports, all allowed; Windows 5.0")
