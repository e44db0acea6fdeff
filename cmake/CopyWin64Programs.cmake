# cmake -DFROM=win64-build -DTO=win32-build -DFILES=a|b,c|d -P CopyWin64Programs.cmake
# Copies each FROM-relative file or folder a to the TO-relative path b, when it differs. A file the
# win64 build has not made yet ends the build with what to do.
string(REPLACE "," ";" FILES "${FILES}")
foreach(pair ${FILES})
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 target)
  if(NOT EXISTS "${FROM}/${source}")
    message(FATAL_ERROR "${FROM}/${source} is missing: the 32-bit tests use the win64 build's 64-bit programs. "
                        "Build the win64 preset first (cmake --build --preset win64), or point "
                        "MORVA_WIN64_BUILD_DIR at a win64 build.")
  endif()
  get_filename_component(folder "${TO}/${target}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  if(IS_DIRECTORY "${FROM}/${source}")
    file(COPY "${FROM}/${source}/" DESTINATION "${TO}/${target}")
  else()
    file(COPY_FILE "${FROM}/${source}" "${TO}/${target}" ONLY_IF_DIFFERENT)
  endif()
endforeach()
