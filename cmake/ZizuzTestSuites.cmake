# zizuz_discover_tests(<target> [ENVIRONMENT <entry>...] [ENVIRONMENT_MODIFICATION <entry>...]
#                      [COST <number>] [FIXTURES_REQUIRED <fixture>...] [SPLIT_SUITES <suite>...])
# Adds a GoogleTest program's tests to CTest once its program is built (when
# CTest starts, as gtest_discover_tests' PRE_TEST mode does).
#
# With ZIZUZ_CTEST_PER_SUITE (what scripts/test.sh, and so CI, configures)
# each test suite is one CTest entry named "<target>:<Suite>", run as one
# process with --gtest_filter=<Suite>.*: a process per test costs more to
# start than most tests take, several thousand times a run. A suite's tests
# then share a process, which every program already survives twice over in
# one process (scripts/dev/repeat-sweep.sh). A suite named in SPLIT_SUITES
# (one whose tests each play the game for minutes under the sanitizers, which
# together ran past CTest's timeout on a busy or small machine) is split: each
# of its tests is an entry "<target>:<Suite>.<Test>" of its own, so that they
# run side by side and each has the whole timeout. Without it (a developer's
# folder) each test is an entry of its own, named "<Suite>.<Test>", so that
# one test can be picked and timed.
option(ZIZUZ_CTEST_PER_SUITE "One CTest entry per GoogleTest suite instead of one per test" OFF)

set(_zizuz_suite_lister "${CMAKE_CURRENT_LIST_DIR}/zizuz_list_test_suites.cmake")

function(zizuz_discover_tests target)
  cmake_parse_arguments(ARG "" "COST" "ENVIRONMENT;ENVIRONMENT_MODIFICATION;FIXTURES_REQUIRED;SPLIT_SUITES" ${ARGN})
  if(NOT ZIZUZ_CTEST_PER_SUITE)
    # gtest_discover_tests expands its properties several times over, so a
    # list-valued property such as ENVIRONMENT loses all but its first entry
    # (and the entries after it become properties of their own). The
    # environment is set by "cmake -E env" before the program's runner
    # instead; a modification VAR=set:VALUE or VAR=unset: becomes one of its
    # arguments.
    set(environment ${ARG_ENVIRONMENT})
    foreach(entry ${ARG_ENVIRONMENT_MODIFICATION})
      if(entry MATCHES "^([^=]+)=set:(.*)$")
        list(APPEND environment "${CMAKE_MATCH_1}=${CMAKE_MATCH_2}")
      elseif(entry MATCHES "^([^=]+)=unset:$")
        list(APPEND environment "--unset=${CMAKE_MATCH_1}")
      else()
        message(FATAL_ERROR "zizuz_discover_tests(${target}): a developer's folder cannot apply \"${entry}\"")
      endif()
    endforeach()
    if(environment)
      # In front of the target's own runner, which may end in a wrapper.
      get_property(runner TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)
      set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${environment} ${runner})
    endif()
    set(properties)
    if(ARG_FIXTURES_REQUIRED)
      list(APPEND properties FIXTURES_REQUIRED "${ARG_FIXTURES_REQUIRED}")
    endif()
    if(ARG_COST)
      list(APPEND properties COST ${ARG_COST})
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
    return()
  endif()

  # The properties every entry of the program gets, written out for CTest.
  set(properties "WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==]")
  foreach(name ENVIRONMENT ENVIRONMENT_MODIFICATION FIXTURES_REQUIRED)
    if(ARG_${name})
      string(APPEND properties " ${name} [==[${ARG_${name}}]==]")
    endif()
  endforeach()
  if(ARG_COST)
    string(APPEND properties " COST ${ARG_COST}")
  endif()
  get_property(emulator TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)
  set(listing "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suite_tests.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"# Written by zizuz_discover_tests: the suites of ${target} as CTest entries.
set(zizuz_program [==[$<TARGET_FILE:${target}>]==])
set(zizuz_emulator [==[${emulator}]==])
set(zizuz_listing [==[${listing}]==])
set(zizuz_working [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(zizuz_prefix [==[${target}]==])
set(zizuz_split [==[${ARG_SPLIT_SUITES}]==])
include([==[${_zizuz_suite_lister}]==])
foreach(zizuz_suite IN LISTS zizuz_suites)
  add_test(\"${target}:\${zizuz_suite}\" \${zizuz_emulator} \${zizuz_program} --gtest_filter=\${zizuz_suite}.*)
  set_tests_properties(\"${target}:\${zizuz_suite}\" PROPERTIES ${properties})
endforeach()
foreach(zizuz_test IN LISTS zizuz_split_tests)
  add_test(\"${target}:\${zizuz_test}\" \${zizuz_emulator} \${zizuz_program} --gtest_filter=\${zizuz_test})
  set_tests_properties(\"${target}:\${zizuz_test}\" PROPERTIES ${properties})
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
