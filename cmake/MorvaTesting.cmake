# GoogleTest from the googletest package's sources, the wine emulator for Windows tests,
# and morva_add_test / morva_add_fuzzer / morva_add_benchmark.
include(CTest)
include(GoogleTest)

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

if(WIN32)
  set(MORVA_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  # 32-bit programs run in the 32-bit runner's root, inside cmake/wine32-session.sh.
  set(_wine_exec wine-exec.sh.in)
  if(MORVA_BITS EQUAL 32)
    set(_wine_exec wine32-exec.sh.in)
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${_wine_exec} ${CMAKE_BINARY_DIR}/wine-exec.sh
                 @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-exec.sh)
endif()

# A 32-bit test program runs all its tests in one process under the emulation: its time-out is
# this many times the time-out of one test.
set(MORVA_EMULATED_PROGRAM_TIMEOUT_FACTOR 10)

# morva_add_test(NAME name SOURCES ... [LIBS ...] [SERIAL] [EXCLUSIVE] [TIMEOUT seconds])
# SERIAL: the tests use fixed kernel-object names or ports and must not run alongside
# other SERIAL tests. EXCLUSIVE: the tests need the shared screen and cursor to themselves
# and run while nothing else runs.
function(morva_add_test)
  if(MORVA_FUZZ_ONLY)
    return()
  endif()
  cmake_parse_arguments(T "SERIAL;EXCLUSIVE" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(props)
  if(T_SERIAL)
    list(APPEND props RESOURCE_LOCK morva_named_objects)
  endif()
  if(T_EXCLUSIVE)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  if(MORVA_BITS EQUAL 32)
    # Under the emulation every process start costs seconds: a 32-bit test program is one
    # ctest test that runs all its tests in one process, and its report names the failed ones.
    set(report ${CMAKE_BINARY_DIR}/test-results/${T_NAME}.xml)
    string(REPLACE "/" "\\" report "Z:${report}")
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_output=xml:${report})
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${MORVA_EMULATED_PROGRAM_TIMEOUT_FACTOR}")
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} ${props})
  else()
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT ${T_TIMEOUT} ${props})
  endif()
endfunction()

# morva_add_fuzzer(NAME name SOURCES ... [LIBS ...] [RUNS n] [SEEDS file...])
# The target defines LLVMFuzzerTestOneInput. In the fuzz preset (clang) it is a libFuzzer
# program; in the host preset (g++) a small driver feeds it seeded random and mutated
# inputs. Either way it runs under the sanitizers as a ctest test with a bounded count.
# SEEDS are inputs to start from (files, possibly made by the build).
function(morva_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;RUNS" "SOURCES;LIBS;SEEDS" ${ARGN})
  if(NOT MORVA_PORTABLE_ONLY)
    return()
  endif()
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  if(MORVA_FUZZ_ONLY)
    add_executable(${F_NAME} ${F_SOURCES})
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS} -fsanitize=fuzzer)
    set(seeds)
    if(F_SEEDS)
      string(REPLACE ";" "," joined "${F_SEEDS}")
      set(seeds -seed_inputs=${joined})
    endif()
    add_test(NAME ${F_NAME} COMMAND ${F_NAME} -runs=${F_RUNS} -max_total_time=120 -timeout=10 ${seeds})
  else()
    add_executable(${F_NAME} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzDriver.cpp)
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    add_test(NAME ${F_NAME} COMMAND ${F_NAME} ${F_RUNS} ${F_SEEDS})
  endif()
  set_tests_properties(${F_NAME} PROPERTIES TIMEOUT 300 LABELS fuzz)
endfunction()

# morva_add_benchmark(NAME name SOURCES ... [LIBS ...]): host only; built, not run by ctest.
find_package(benchmark QUIET)
function(morva_add_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT MORVA_PORTABLE_ONLY OR NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark_main)
endfunction()
