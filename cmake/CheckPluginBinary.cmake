cmake_minimum_required(VERSION 3.25)
# cmake -DOBJDUMP=... -DNM=... -DLIBRARY=dll -DEXPORTS=a;b -DALLOWED_IMPORTS=x.dll;y.dll
#       [-DVTABLES=symbol=table;...] [-DSLOT_TABLE=file] [-DSTAMP=file] -P CheckPluginBinary.cmake
#
# Fails unless LIBRARY exports exactly EXPORTS (plain names: no cdecl underscore, no
# stdcall "@N") and imports only ALLOWED_IMPORTS. For a 32-bit library, each VTABLES entry
# names a class's vtable symbol (mangled, without the underscore i686 prefixes) and a table
# of SLOT_TABLE, the block between "// slot table NAME" and "// end of slot table" with one
# "{index, "name", arguments, returns, bytes}" row a line: every slot function of the
# linked vtable must pop exactly the row's bytes ("ret N"; a tail jump is followed).

execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${LIBRARY}")
endif()

# Exports: the name table of the export directory.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(([ \t]+\\[ *[0-9]+\\] [^\n]+\n)*)" table "${dump}")
# Brackets would stop CMake's lists from splitting: the rows lose their "[ N] " first.
string(REGEX REPLACE "[ \t]+\\[ *[0-9]+\\] " "" exported "${CMAKE_MATCH_1}")
string(STRIP "${exported}" exported)
string(REPLACE "\n" ";" exported "${exported}")
list(SORT exported)
set(expected ${EXPORTS})
list(SORT expected)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "${LIBRARY} exports [${exported}], expected [${expected}]")
endif()

# Imports: system libraries only.
string(REGEX MATCHALL "DLL Name: [^\n]+" names "${dump}")
foreach(entry ${names})
  string(REPLACE "DLL Name: " "" dll "${entry}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST ALLOWED_IMPORTS)
    message(FATAL_ERROR "${LIBRARY} imports ${dll}")
  endif()
endforeach()

if(NOT VTABLES)
  if(STAMP)
    file(TOUCH ${STAMP})
  endif()
  return()
endif()

function(hex_to_number hex out)
  math(EXPR value "0x${hex}" OUTPUT_FORMAT DECIMAL)
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# The bytes popped by every return of the function at ADDRESS (decimal): its code runs to
# the next symbol's label. A function without a return of its own ends in a tail jump,
# which is followed (a few levels at most).
function(popped_bytes address depth out)
  math(EXPR window "${address} + 4096")
  execute_process(COMMAND ${OBJDUMP} -d --start-address=${address} --stop-address=${window} ${LIBRARY}
                  OUTPUT_VARIABLE code)
  string(FIND "${code}" ">:\n" label)
  if(label GREATER -1)
    math(EXPR label "${label} + 3")
    string(SUBSTRING "${code}" ${label} -1 code)
  endif()
  string(REGEX MATCH "\n[0-9a-f]+ <[^\n]*>:\n" next "${code}")
  if(next)
    string(FIND "${code}" "${next}" stop)
    string(SUBSTRING "${code}" 0 ${stop} code)
  endif()
  string(REGEX MATCHALL "\tret[^\n]*" returns "${code}")
  set(counts "")
  foreach(r ${returns})
    if(r MATCHES "\\$0x([0-9a-f]+)")
      hex_to_number(${CMAKE_MATCH_1} n)
    else()
      set(n 0)
    endif()
    list(APPEND counts ${n})
  endforeach()
  list(LENGTH counts found)
  if(found EQUAL 0 AND depth LESS 3 AND code MATCHES "\tjmp +([0-9a-f]+) <")
    hex_to_number(${CMAKE_MATCH_1} target)
    math(EXPR deeper "${depth} + 1")
    popped_bytes(${target} ${deeper} counts)
  endif()
  list(REMOVE_DUPLICATES counts)
  set(${out} "${counts}" PARENT_SCOPE)
endfunction()

# Where .rdata, which holds the vtables, lies in the file.
execute_process(COMMAND ${OBJDUMP} -h ${LIBRARY} OUTPUT_VARIABLE sections)
if(NOT sections MATCHES "\\.rdata +[0-9a-f]+ +([0-9a-f]+) +[0-9a-f]+ +([0-9a-f]+)")
  message(FATAL_ERROR "${LIBRARY} has no .rdata section")
endif()
hex_to_number(${CMAKE_MATCH_1} rdataAddress)
hex_to_number(${CMAKE_MATCH_2} rdataOffset)

file(READ ${SLOT_TABLE} slotSource)
foreach(pair ${VTABLES})
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 vtable)
  list(GET pair 1 tableName)
  string(FIND "${slotSource}" "// slot table ${tableName}\n" begin)
  if(begin EQUAL -1)
    message(FATAL_ERROR "no slot table ${tableName} in ${SLOT_TABLE}")
  endif()
  string(SUBSTRING "${slotSource}" ${begin} -1 block)
  string(FIND "${block}" "// end of slot table" stop)
  string(SUBSTRING "${block}" 0 ${stop} block)
  string(REGEX MATCHALL "{([0-9]+), \"[^\"]*\", A::[A-Za-z0-9]+, R::[A-Za-z0-9]+, ([0-9]+)}" slots "${block}")
  list(LENGTH slots slotCount)

  execute_process(COMMAND ${NM} ${LIBRARY} OUTPUT_VARIABLE symbols)
  if(NOT symbols MATCHES "([0-9a-f]+) R _?${vtable}\n")
    message(FATAL_ERROR "${LIBRARY} has no vtable ${vtable}")
  endif()
  hex_to_number(${CMAKE_MATCH_1} vtableAddress)
  # Itanium vtables: offset to top and type information, then the slots.
  math(EXPR first "${vtableAddress} + 8")
  math(EXPR last "${first} + 4 * ${slotCount}")
  # The slot pointers, read from the file at the vtable's place in its section.
  math(EXPR fileOffset "${first} - ${rdataAddress} + ${rdataOffset}")
  math(EXPR length "4 * ${slotCount}")
  file(READ ${LIBRARY} contents OFFSET ${fileOffset} LIMIT ${length} HEX)
  string(REGEX MATCHALL "[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]" words "${contents}")

  set(failures "")
  foreach(slot ${slots})
    string(REGEX MATCH "{([0-9]+), \"([^\"]*)\", A::[A-Za-z0-9]+, R::[A-Za-z0-9]+, ([0-9]+)}" ignored "${slot}")
    set(index ${CMAKE_MATCH_1})
    set(name "${CMAKE_MATCH_2}")
    set(bytes ${CMAKE_MATCH_3})
    list(GET words ${index} word)
    # Little-endian pointer from the dump's byte order.
    string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" pointer "${word}")
    hex_to_number(${pointer} entry)
    popped_bytes(${entry} 0 popped)
    if(NOT popped STREQUAL "${bytes}")
      list(APPEND failures "slot ${index} (${name}) pops [${popped}], the host pushes ${bytes}")
    endif()
  endforeach()
  if(failures)
    string(REPLACE ";" "\n  " failures "${failures}")
    message(FATAL_ERROR "${LIBRARY}, ${vtable}:\n  ${failures}")
  endif()
  message(STATUS "${tableName}: ${slotCount} slots pop what the host pushes")
endforeach()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
