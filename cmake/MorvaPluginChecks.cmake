# morva_check_plugin_binary(TARGET t EXPORTS name... [ALLOWED_IMPORTS dll...]
#                           [VTABLES symbol=table... SLOT_TABLE file])
# After TARGET (a plug-in DLL) is linked, checks with objdump that it exports exactly the
# plain names EXPORTS and imports only system DLLs (or ALLOWED_IMPORTS); in a 32-bit build
# also that the slot functions of each vtable pop what the slot table says the host pushes
# (cmake/CheckPluginBinary.cmake). A failed check fails the build, and again on the next
# build until it passes.
set(MORVA_SYSTEM_IMPORTS advapi32.dll dbghelp.dll kernel32.dll msvcrt.dll shell32.dll user32.dll ws2_32.dll)

function(morva_check_plugin_binary)
  cmake_parse_arguments(C "" "TARGET;SLOT_TABLE" "EXPORTS;ALLOWED_IMPORTS;VTABLES" ${ARGN})
  if(NOT C_ALLOWED_IMPORTS)
    set(C_ALLOWED_IMPORTS ${MORVA_SYSTEM_IMPORTS})
  endif()
  set(vtables "")
  set(depends ${PROJECT_SOURCE_DIR}/cmake/CheckPluginBinary.cmake)
  if(C_VTABLES AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(vtables ${C_VTABLES})
    list(APPEND depends ${C_SLOT_TABLE})
  endif()
  string(REPLACE ";" "$<SEMICOLON>" exports "${C_EXPORTS}")
  string(REPLACE ";" "$<SEMICOLON>" imports "${C_ALLOWED_IMPORTS}")
  string(REPLACE ";" "$<SEMICOLON>" vtables "${vtables}")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${C_TARGET}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:${C_TARGET}>
            "-DEXPORTS=${exports}" "-DALLOWED_IMPORTS=${imports}" "-DVTABLES=${vtables}"
            -DSLOT_TABLE=${C_SLOT_TABLE} -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/CheckPluginBinary.cmake
    DEPENDS ${C_TARGET} ${depends}
    COMMENT "Checking the exports, imports and slots of ${C_TARGET}"
    VERBATIM)
  add_custom_target(${C_TARGET}_checked ALL DEPENDS ${stamp})
endfunction()
