# morva_check_plugin_binary(TARGET target EXPORTS name... IMPORTS dll...)
# Once TARGET is linked, reads its export and import tables with objdump: it must export
# exactly the listed names, undecorated (a 32-bit __stdcall name would read "name@8"), and
# import from none but the listed DLLs (lower case). A failed check fails the build, and
# runs again at the next build.
#
# Run as a script (cmake -DOBJDUMP=... -DLIBRARY=... -DEXPORTS=a|b -DIMPORTS=x|y -P this
# file), it makes that check.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${LIBRARY}")
  endif()
  string(REPLACE "|" ";" wanted_exports "${EXPORTS}")
  string(REPLACE "|" ";" allowed_imports "${IMPORTS}")

  set(exported)
  string(FIND "${dump}" "[Ordinal/Name Pointer] Table" table_at)
  if(table_at GREATER_EQUAL 0)
    string(SUBSTRING "${dump}" ${table_at} -1 table)
    string(REGEX MATCHALL "\n\t\\[ *[0-9]+\\] [^\n]+" rows "${table}")
    foreach(row ${rows})
      string(REGEX REPLACE "^\n\t\\[ *[0-9]+\\] " "" name "${row}")
      string(STRIP "${name}" name)
      list(APPEND exported ${name})
    endforeach()
  endif()
  list(SORT exported)
  list(SORT wanted_exports)
  if(NOT exported STREQUAL wanted_exports)
    message(FATAL_ERROR "${LIBRARY} exports [${exported}], not [${wanted_exports}]")
  endif()

  string(REGEX MATCHALL "DLL Name: [^\n]+" names "${dump}")
  if(NOT names)
    message(FATAL_ERROR "no imports found in ${LIBRARY}")
  endif()
  set(imported)
  foreach(entry ${names})
    string(REPLACE "DLL Name: " "" dll "${entry}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST allowed_imports)
      message(FATAL_ERROR "${LIBRARY} imports ${dll}")
    endif()
    list(APPEND imported ${dll})
  endforeach()
  message(STATUS "${LIBRARY}: exports ${exported}; imports ${imported}")
  return()
endif()

set(_morva_plugin_binary_check ${CMAKE_CURRENT_LIST_FILE})

# The Windows system libraries a statically linked plug-in may import.
set(MORVA_PLUGIN_SYSTEM_DLLS advapi32.dll dbghelp.dll kernel32.dll msvcrt.dll shell32.dll user32.dll ws2_32.dll)

function(morva_check_plugin_binary)
  cmake_parse_arguments(C "" "TARGET" "EXPORTS;IMPORTS" ${ARGN})
  string(JOIN "|" exports ${C_EXPORTS})
  string(JOIN "|" imports ${C_IMPORTS})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${C_TARGET}.binary-checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DLIBRARY=$<TARGET_FILE:${C_TARGET}> "-DEXPORTS=${exports}"
            "-DIMPORTS=${imports}" -P ${_morva_plugin_binary_check}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${C_TARGET} ${_morva_plugin_binary_check}
    COMMENT "Checking the exports and imports of ${C_TARGET}"
    VERBATIM)
  add_custom_target(${C_TARGET}_binary_check ALL DEPENDS ${stamp})
endfunction()
