# Run by CTest (through the files zizuz_discover_tests writes): sets
# zizuz_suites to the test suites of zizuz_program, listed by the program
# itself and kept in zizuz_listing until the program is built again.
# A program that cannot be listed stops CTest with the program's words, as a
# test that cannot start would fail.
if(NOT EXISTS "${zizuz_program}")
  message(FATAL_ERROR "${zizuz_prefix}: ${zizuz_program} is not built")
endif()
if(NOT EXISTS "${zizuz_listing}" OR "${zizuz_program}" IS_NEWER_THAN "${zizuz_listing}")
  execute_process(
    COMMAND ${zizuz_emulator} "${zizuz_program}" --gtest_list_tests
    WORKING_DIRECTORY "${zizuz_working}"
    TIMEOUT 60
    OUTPUT_VARIABLE zizuz_output
    ERROR_VARIABLE zizuz_errors
    RESULT_VARIABLE zizuz_result)
  if(NOT zizuz_result EQUAL 0)
    message(FATAL_ERROR "${zizuz_prefix}: listing its tests failed (${zizuz_result}):\n${zizuz_output}\n${zizuz_errors}")
  endif()
  # A suite line ends with "." (a typed suite's with a comment after it); its
  # tests follow, indented. Disabled suites are left out, as GoogleTest does.
  set(zizuz_suites)
  string(REPLACE "\n" ";" zizuz_lines "${zizuz_output}")
  foreach(zizuz_line IN LISTS zizuz_lines)
    if(zizuz_line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(zizuz_name "${CMAKE_MATCH_1}")
      if(NOT zizuz_name MATCHES "(^|/)DISABLED_")
        list(APPEND zizuz_suites "${zizuz_name}")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES zizuz_suites)
  if(NOT zizuz_suites)
    message(FATAL_ERROR "${zizuz_prefix}: the program lists no tests:\n${zizuz_output}")
  endif()
  file(WRITE "${zizuz_listing}" "set(zizuz_suites [==[${zizuz_suites}]==])\n")
endif()
include("${zizuz_listing}")
