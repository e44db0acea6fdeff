# Compiler settings and the small helpers every folder uses.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# MORVA_PORTABLE_ONLY: a native build, holding only code that does not need Windows.
if(WIN32)
  set(MORVA_PORTABLE_ONLY OFF)
else()
  set(MORVA_PORTABLE_ONLY ON)
endif()

add_compile_options(-Wall -Wextra)
if(MORVA_WERROR)
  add_compile_options(-Werror)
endif()
include_directories(${PROJECT_SOURCE_DIR})

if(WIN32)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  # dbghelp under wine reads names and lines of MinGW code only from DWARF 4.
  add_compile_options(-gdwarf-4 -fno-omit-frame-pointer)
  # Deliverables need only system DLLs.
  set(MORVA_STATIC_LINK -static -static-libgcc -static-libstdc++)
  string(JOIN " " _static ${MORVA_STATIC_LINK})
  set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} ${_static}")
  set(CMAKE_SHARED_LINKER_FLAGS "${CMAKE_SHARED_LINKER_FLAGS} ${_static}")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # Single-precision results must match the 64-bit build.
    add_compile_options(-msse2 -mfpmath=sse)
    set(MORVA_BITS 32)
  else()
    set(MORVA_BITS 64)
  endif()
elseif(MORVA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# rapidxml comes from Debian's librapidxml-dev. MinGW must not see /usr/include, so the
# build tree gets a folder that holds only a link to rapidxml's own folder.
find_path(MORVA_RAPIDXML_DIR rapidxml.hpp PATHS /usr/include/rapidxml NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT MORVA_RAPIDXML_DIR)
  message(FATAL_ERROR "rapidxml not found: run cmake/setup.sh")
endif()
set(_rx ${CMAKE_BINARY_DIR}/third-party-include)
file(MAKE_DIRECTORY ${_rx})
file(CREATE_LINK ${MORVA_RAPIDXML_DIR} ${_rx}/rapidxml SYMBOLIC)
add_library(rapidxml INTERFACE)
target_include_directories(rapidxml SYSTEM INTERFACE ${_rx})

# Adds every subfolder of FOLDER that has a CMakeLists.txt, in name order.
function(morva_add_area_folders folder)
  set(base ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  if(EXISTS ${base}/CMakeLists.txt)
    add_subdirectory(${base})
    return()
  endif()
  file(GLOB children RELATIVE ${base} ${base}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${base}/${child}/CMakeLists.txt)
      add_subdirectory(${base}/${child})
    endif()
  endforeach()
endfunction()

if(MORVA_BUILD_TESTS)
  include(MorvaTesting)
endif()
