# Run by CTest (through the files zizuz_discover_tests writes): sets
# zizuz_suites to the test suites of zizuz_program, listed by the program
# itself and kept in zizuz_listing until the program is built again (or the
# suites to split change); the suites named in zizuz_split are left out of
# zizuz_suites and their tests ("<Suite>.<Test>") set zizuz_split_tests.
# A program that cannot be listed stops CTest with the program's words, as a
# test that cannot start would fail.
if(NOT EXISTS "${zizuz_program}")
  message(FATAL_ERROR "${zizuz_prefix}: ${zizuz_program} is not built")
endif()
set(zizuz_listed_split)
set(zizuz_split_tests)
if(EXISTS "${zizuz_listing}")
  include("${zizuz_listing}")
endif()
if(NOT EXISTS "${zizuz_listing}" OR "${zizuz_program}" IS_NEWER_THAN "${zizuz_listing}" OR
   NOT zizuz_listed_split STREQUAL zizuz_split)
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
  # A test line under a suite is indented, a parameterised test's with a
  # comment after its name.
  set(zizuz_suites)
  set(zizuz_split_tests)
  set(zizuz_name)
  string(REPLACE "\n" ";" zizuz_lines "${zizuz_output}")
  # (CTest reads this file without the policies of a project: no IN_LIST.)
  set(zizuz_splitting -1)
  foreach(zizuz_line IN LISTS zizuz_lines)
    if(zizuz_line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(zizuz_name "${CMAKE_MATCH_1}")
      list(FIND zizuz_split "${zizuz_name}" zizuz_splitting)
      if(zizuz_name MATCHES "(^|/)DISABLED_")
        set(zizuz_splitting -1)
      elseif(zizuz_splitting EQUAL -1)
        list(APPEND zizuz_suites "${zizuz_name}")
      endif()
    elseif(NOT zizuz_splitting EQUAL -1 AND zizuz_line MATCHES "^  ([^ #]+)( .*)?$")
      set(zizuz_test "${CMAKE_MATCH_1}")
      if(NOT zizuz_test MATCHES "^DISABLED_")
        list(APPEND zizuz_split_tests "${zizuz_name}.${zizuz_test}")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES zizuz_suites)
  if(NOT zizuz_suites AND NOT zizuz_split_tests)
    message(FATAL_ERROR "${zizuz_prefix}: the program lists no tests:\n${zizuz_output}")
  endif()
  foreach(zizuz_name IN LISTS zizuz_split)
    if(NOT zizuz_split_tests MATCHES "(^|;)${zizuz_name}\\.")
      message(FATAL_ERROR "${zizuz_prefix}: the suite ${zizuz_name} to split lists no tests")
    endif()
  endforeach()
  file(WRITE "${zizuz_listing}" "set(zizuz_suites [==[${zizuz_suites}]==])\n"
    "set(zizuz_split_tests [==[${zizuz_split_tests}]==])\nset(zizuz_listed_split [==[${zizuz_split}]==])\n")
endif()
include("${zizuz_listing}")
