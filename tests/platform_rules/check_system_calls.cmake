# cmake -DROOT=<source folder> -P check_system_calls.cmake
# Fails, listing each line, when a source of engine/, framework/ or game/
# includes a POSIX, SDL or Vulkan header or calls the POSIX case-insensitive
# compares (the engine's compareFoldingAsciiCase serves instead).
set(system_include "#[ \t]*include[ \t]*[<\"](strings|unistd|pthread|dlfcn|fcntl|dirent|termios|poll|sys/[a-z_]+)\\.h[>\"]")
set(other_include "#[ \t]*include[ \t]*[<\"](SDL2?/|SDL[_.]|vulkan/)")
set(posix_call "(^|[^A-Za-z0-9_])(strcasecmp|strncasecmp)[ \t]*\\(")

set(offences "")
foreach(folder engine framework game)
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.inl")
  foreach(source ${sources})
    file(STRINGS "${source}" lines REGEX "${system_include}|${other_include}|${posix_call}")
    foreach(line ${lines})
      file(RELATIVE_PATH name "${ROOT}" "${source}")
      string(APPEND offences "  ${name}: ${line}\n")
    endforeach()
  endforeach()
endforeach()

if(offences)
  message(FATAL_ERROR "system calls outside platform/:\n${offences}")
endif()
