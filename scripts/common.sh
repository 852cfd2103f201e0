# Shared by test.sh and run.sh: installs the packages and configures the build
# folder. The configuration is the one CI uses, so a developer's build warms the
# compiler cache that CI's fresh clone then hits.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${KORVANE_BUILD_DIR:-$root/build}"

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"

"$root/scripts/install-deps.sh"

# configure [cmake options]: the build folder with the sanitizers chosen by
# KORVANE_SANITIZE (address and undefined when unset).
configure() {
  configure_in "$build_dir" "${KORVANE_SANITIZE-address,undefined}" "$@"
}

# clang_build <sanitizers>: whether a build with those sanitizers is clang's.
# With the address sanitizer it is, and its code also carries the fuzzer's
# coverage, so that the fuzz targets link against its libraries: one
# instrumented build serves the tests and the fuzzing.
clang_build() {
  case ",$1," in
    *,address,*) return 0 ;;
  esac
  return 1
}

# configure_in <folder> <sanitizers, empty for none> [cmake options]: also
# writes the target graph that scripts/check-link-cycles.sh --graph-written reads.
configure_in() {
  local dir="$1" sanitize="$2" compilers=() wanted=gcc cached=gcc
  shift 2
  if clang_build "$sanitize"; then
    compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZIZUZ_FUZZ=ON)
    wanted=clang
  fi
  # A folder configured with the other compiler starts afresh: CMake would
  # drop the options given along with the change of compiler.
  if [ -f "$dir/CMakeCache.txt" ]; then
    if grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' "$dir/CMakeCache.txt"; then
      cached=clang
    fi
    if [ "$cached" != "$wanted" ]; then
      rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    fi
  fi
  cmake -S "$root" -B "$dir" -G Ninja --graphviz="$dir/graphviz/targets.dot" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZIZUZ_SANITIZE="$sanitize" \
    "${compilers[@]}" \
    "$@"
}

# configure_run_build: the build the game is run from, in run_dir. The plain
# build by default, in the folder scripts/test.sh builds for it
# (KORVANE_PLAIN_BUILD_DIR, else build-plain); with KORVANE_SANITIZE set to
# sanitizers, the sanitizer build in build_dir, whose reports of what the
# system libraries keep at exit use the tests' suppressions.
configure_run_build() {
  local sanitize="${KORVANE_SANITIZE-}"
  if [ -n "$sanitize" ]; then
    run_dir="$build_dir"
    export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}"
  else
    run_dir="${KORVANE_PLAIN_BUILD_DIR:-$root/build-plain}"
  fi
  configure_in "$run_dir" "$sanitize"
}

jobs="${KORVANE_JOBS:-$(nproc)}"
