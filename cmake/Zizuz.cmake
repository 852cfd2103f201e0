# Shared build settings and helpers for every library, program and test.

find_package(Threads REQUIRED)
add_library(zizuz_build_options INTERFACE)
target_include_directories(zizuz_build_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(zizuz_build_options INTERFACE -Wall -Wextra -fno-omit-frame-pointer)
target_link_libraries(zizuz_build_options INTERFACE Threads::Threads ${CMAKE_DL_LIBS})
# Debug sections compressed: every test program links the whole engine with its
# line tables, and uncompressed they fill a disk across a few build folders.
target_compile_options(zizuz_build_options INTERFACE -gz)
target_link_options(zizuz_build_options INTERFACE -Wl,--compress-debug-sections=zlib)
# Hundreds of test programs each link the whole engine: lld links one in a
# fifth of the default linker's time, so it is used wherever the compiler takes it.
option(ZIZUZ_USE_LLD "Link with lld when the compiler accepts it" ON)
if(ZIZUZ_USE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld ZIZUZ_HAVE_LLD)
  if(ZIZUZ_HAVE_LLD)
    # One thread a link: the build runs links side by side with each other and
    # with the compiles, and lld's threads for every link of a busy build took
    # a fifth more of the processors for the same work.
    target_link_options(zizuz_build_options INTERFACE -fuse-ld=lld -Wl,--threads=1)
  endif()
endif()

if(ZIZUZ_SANITIZE)
  string(REPLACE "," ";" _zizuz_sanitizers "${ZIZUZ_SANITIZE}")
  set(_zizuz_sanitize_flags "-fsanitize=${ZIZUZ_SANITIZE}" -fno-sanitize-recover=undefined)
  target_compile_options(zizuz_build_options INTERFACE ${_zizuz_sanitize_flags})
  target_link_options(zizuz_build_options INTERFACE ${_zizuz_sanitize_flags})
  # The engine heap hands out blocks from one arena, which hides overruns from
  # the address sanitizer; under sanitizers every block comes from the system.
  set(ZIZUZ_SYSTEM_HEAP ON CACHE BOOL "" FORCE)
endif()
# ZIZUZ_TEST_CODE: set on the folders of the tests' own code (zizuz_test_code
# below) and taken by every target in them and in their subfolders.
define_property(DIRECTORY PROPERTY ZIZUZ_TEST_CODE INHERITED)
define_property(TARGET PROPERTY ZIZUZ_TEST_CODE INHERITED)
if(ZIZUZ_FUZZ)
  # Coverage for the fuzzer in every library the fuzz targets link; the tests'
  # own code, which no fuzz target runs, goes without (it made its objects half
  # as large again).
  target_compile_options(zizuz_build_options INTERFACE
    $<$<NOT:$<BOOL:$<TARGET_PROPERTY:ZIZUZ_TEST_CODE>>>:-fsanitize=fuzzer-no-link>)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # clang stamps a precompiled header with its time, which the compiler cache
  # cannot match: without the stamp every source that uses it is cached.
  target_compile_options(zizuz_build_options INTERFACE "SHELL:-Xclang -fno-pch-timestamp")
  # The address ranges of each unit, which the crash report's line lookup
  # (libdw) needs to find the unit of an address; g++ writes them anyway.
  target_compile_options(zizuz_build_options INTERFACE -gdwarf-aranges)
endif()
if(ZIZUZ_SYSTEM_HEAP)
  target_compile_definitions(zizuz_build_options INTERFACE ZIZUZ_SYSTEM_HEAP=1)
endif()

# zizuz_test_code(): the folder (and its subfolders) holds the tests' own code,
# which is compiled for debugging, not speed: its checks expand into far more
# code than the libraries under test, and optimising it with the sanitizers on
# costs most of a build's time. The libraries keep their optimisation, so what
# is tested is what players run. Under clang's sanitizers it is not optimised
# at all: -O0 compiles it in a third of -Og's time, whose inlining and
# simplification of the instrumented checks took most of it, and its tests
# run about a tenth longer. Unoptimised, whole debug information costs clang
# little, and it needs it: with the line tables alone it leaves most of a
# unit's code out of the unit's address ranges, where the crash report's line
# lookup searches. g++'s -Og compiles as fast as its -O0 and keeps the plain
# build's test objects half as large; there the debug information is the line
# tables (failures, sanitizer reports and crash reports name their lines; the
# libraries keep all of theirs): the rest took a quarter of the test sources'
# compile time.
macro(zizuz_test_code)
  if(ZIZUZ_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-O0 -g)
  else()
    add_compile_options(-Og -g1)
  endif()
  set_property(DIRECTORY PROPERTY ZIZUZ_TEST_CODE ON)
endmacro()

# zizuz_add_library(<target> SOURCES ... [DEPENDS ...])
function(zizuz_add_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_link_libraries(${target} PUBLIC zizuz_build_options ${ARG_DEPENDS})
  if(ARG_PRIVATE_DEPENDS)
    target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_DEPENDS})
  endif()
  if(ZIZUZ_UNITY_LIBRARIES)
    zizuz_batch_sources_at_end(${target})
  endif()
endfunction()

# zizuz_use_test_pch(<target>): the target's C++ sources start from the tests'
# shared precompiled header (tests/support/CMakeLists.txt), when it exists.
function(zizuz_use_test_pch target)
  if(TARGET zizuz_test_pch)
    target_precompile_headers(${target} REUSE_FROM zizuz_test_pch)
    # The header holds GoogleTest as built with its own definitions.
    target_link_libraries(${target} PRIVATE GTest::gtest)
  endif()
endfunction()

# zizuz_add_test_support(<target> [WHOLE] SOURCES ... DEPENDS ...): code that
# several test programs share, compiled once a configuration and linked into
# each instead of compiled again in every program's batches. A static library,
# of which a program takes what it refers to; WHOLE for sources that nothing
# refers to and that must be in the program all the same (a start-up hook, a
# function the sanitizer runtime looks up): their objects go into every
# program that links them.
function(zizuz_add_test_support target)
  cmake_parse_arguments(ARG "WHOLE" "" "SOURCES;DEPENDS" ${ARGN})
  if(ARG_WHOLE)
    add_library(${target} OBJECT ${ARG_SOURCES})
  else()
    add_library(${target} STATIC ${ARG_SOURCES})
  endif()
  target_link_libraries(${target} PUBLIC zizuz_build_options ${ARG_DEPENDS})
  zizuz_use_test_pch(${target})
endfunction()

# Libraries compile their sources eight to a translation unit, the tests' own
# code sixteen: the fixtures, GoogleTest's templates and the engine's inline
# code they share are then parsed and generated under the sanitizers once for
# a batch instead of once a source (a program's compile took a third of the time,
# a library's headers most of its own). A source that defines a name another
# source of its target also defines (a helper or constant in an anonymous
# namespace) is compiled alone, marked in its folder's CMakeLists.txt (with
# TARGET_DIRECTORY <target> where the target was made in another folder):
#   set_source_files_properties(<source> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# Better, one of the two names changes: scripts/dev/check-batch-clashes.sh
# finds the names that would clash if the batches were drawn again.
# So is a library source that refers to a library above its own: a program
# that takes another source of its batch would then need that library too.
# The batches name their sources from the source tree's top, which is on the
# include path: CMake's own unity files hold absolute paths, so the compiler
# cache would never hit them from another checkout.
option(ZIZUZ_UNITY_TESTS "Compile the test programs' sources in batches" ON)
option(ZIZUZ_UNITY_LIBRARIES "Compile the libraries' sources in batches" ON)
# 0 puts all of a target's batched sources in one unit, as
# scripts/dev/check-batch-clashes.sh compiles them to find names that clash.
set(ZIZUZ_UNITY_BATCH_SIZE 8 CACHE STRING "Sources a batch compiles together (0: a target's all)")
# The tests' own code (zizuz_test_code) in larger batches: compiled for
# debugging, a test batch spends most of its time on the headers and
# GoogleTest's templates its sources share, not on the sources themselves
# (sixteen instead of eight took a seventh less of the test sources' time).
set(ZIZUZ_UNITY_TEST_BATCH_SIZE 16 CACHE STRING
  "Sources a batch of the tests' own code compiles together (0: a target's all)")

# zizuz_batch_sources(<target>): run once every folder that adds sources to
# the target has been read, so its sources and those marked to compile alone
# are known. Generated sources, sources outside the source tree and sources
# with options of their own compile alone.
function(zizuz_batch_sources target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(target_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(batched)
  set(kept)
  foreach(source IN LISTS sources)
    set(alone ON)
    if(source MATCHES "\\.cpp$" AND NOT source MATCHES "^\\$<")
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${target_dir})
      get_source_file_property(skip ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
      get_source_file_property(options ${path} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
      get_source_file_property(definitions ${path} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
      string(FIND "${path}/" "${PROJECT_BINARY_DIR}/" in_build)
      string(FIND "${path}" "${PROJECT_SOURCE_DIR}/" in_tree)
      if(NOT skip AND NOT options AND NOT definitions AND in_tree EQUAL 0 AND NOT in_build EQUAL 0
         AND EXISTS ${path})
        set(alone OFF)
      endif()
    endif()
    if(alone)
      list(APPEND kept ${source})
    else()
      file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${path})
      list(APPEND batched ${path})
    endif()
  endforeach()
  list(LENGTH batched count)
  get_target_property(test_code ${target} ZIZUZ_TEST_CODE)
  if(test_code)
    set(size ${ZIZUZ_UNITY_TEST_BATCH_SIZE})
  else()
    set(size ${ZIZUZ_UNITY_BATCH_SIZE})
  endif()
  if(size EQUAL 0)
    set(size ${count})
  endif()
  set(index 0)
  set(batch 0)
  set(written)
  while(index LESS count)
    # A test's fixture in an anonymous namespace is a base of the class its
    # TEST_F makes, which GCC warns of in an included file (clang has no such
    # warning, and warns of the unknown name).
    set(content "// Written by the build: sources of ${target} compiled together.\n")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      string(APPEND content "#pragma GCC diagnostic ignored \"-Wsubobject-linkage\"\n")
    endif()
    math(EXPR end "${index} + ${size}")
    if(end GREATER count)
      set(end ${count})
    endif()
    while(index LESS end)
      list(GET batched ${index} path)
      string(APPEND content "#include \"${path}\"\n")
      math(EXPR index "${index} + 1")
    endwhile()
    set(file ${binary_dir}/${target}_batches/batch_${batch}.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "${content}" @ONLY)
    list(APPEND kept ${file})
    list(APPEND written ${file})
    math(EXPR batch "${batch} + 1")
  endwhile()
  # Batches left from an earlier configuration that had more of them: no
  # longer built, they would only mislead whoever reads the folder.
  file(GLOB stale ${binary_dir}/${target}_batches/batch_*.cpp)
  if(written)
    list(REMOVE_ITEM stale ${written})
  endif()
  if(stale)
    file(REMOVE ${stale})
  endif()
  # The batched sources leave the target itself (not their folder: a source
  # another target of the folder also lists still compiles there).
  set_property(TARGET ${target} PROPERTY SOURCES ${kept})
endfunction()

# Batched once the whole tree has been read: folders below a library's own
# add sources to it.
function(zizuz_batch_sources_at_end target)
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL zizuz_batch_sources [[${target}]])")
endfunction()

# zizuz_link_at_fixed_address(<target>): the test and fuzz programs are not
# position-independent. Each holds the whole engine, and as a position-
# independent program a fifth of it is relocations, which every test process
# applies again as it starts (and which the disk holds once a program).
function(zizuz_link_at_fixed_address target)
  target_link_options(${target} PRIVATE -no-pie)
endfunction()

# zizuz_add_test(<target> SOURCES ... DEPENDS ... [COST <seconds>] [SPLIT_SUITES <suite>...])
# COST: about how long one of the program's tests runs under the sanitizers,
# for tests that run for minutes. CTest starts the costliest first; in a
# fresh build folder it has no times of its own yet, and a test of several
# minutes started late in the run would be its end alone.
# SPLIT_SUITES: suites whose tests each run for minutes under the
# sanitizers: each of their tests is a CTest entry of its own (see
# zizuz_discover_tests).
function(zizuz_add_test target)
  cmake_parse_arguments(ARG "" "COST" "SOURCES;DEPENDS;SPLIT_SUITES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE zizuz_build_options ${ARG_DEPENDS} GTest::gmock GTest::gtest_main)
  zizuz_link_at_fixed_address(${target})
  zizuz_use_test_pch(${target})
  if(ZIZUZ_UNITY_TESTS)
    zizuz_batch_sources_at_end(${target})
  endif()
  set(cost)
  if(ARG_COST)
    set(cost COST ${ARG_COST})
  endif()
  if(ARG_SPLIT_SUITES)
    list(APPEND cost SPLIT_SUITES ${ARG_SPLIT_SUITES})
  endif()
  # Tests read the null device's command log: they choose it unless a test
  # asks for the Vulkan device itself. What the build's test processes make
  # once and share (tests/support/shared_test_folder.h) is kept in
  # test-shared at the build folder's top.
  zizuz_discover_tests(${target}
    ENVIRONMENT "KORVANE_TEST_BINARY_DIR=${CMAKE_CURRENT_BINARY_DIR}" "KORVANE_TEST_SHARED_DIR=${CMAKE_BINARY_DIR}/test-shared"
    ENVIRONMENT_MODIFICATION "KORVANE_D3D11_DEVICE=set:null" ${cost})
endfunction()
