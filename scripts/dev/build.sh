#!/usr/bin/env bash
# A developer's build in this checkout, below the landing train's priority:
#   build.sh [TARGET...]              the sanitizer build in build/ (all targets when none given)
#   KORVANE_SANITIZE= build.sh ...    the plain build in build-plain/
#   build.sh --test REGEX [TARGET...] build, then run the CTest tests matching REGEX
#   KORVANE_SANITIZE=thread KORVANE_BUILD_DIR=... build.sh ...
#                                     the thread sanitizer build; its tests read
#                                     tests/tsan.supp
# It configures as CI does (scripts/common.sh), so the compiler cache is shared
# with every other checkout and with CI's fresh clone.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
sanitize="${KORVANE_SANITIZE-address,undefined}"
if [ -z "$sanitize" ]; then
  export KORVANE_BUILD_DIR="${KORVANE_BUILD_DIR:-$root/build-plain}"
fi
source "$root/scripts/common.sh"
jobs="${KORVANE_JOBS:-4}"

regex=""
if [ "${1:-}" = "--test" ]; then
  regex="$2"
  shift 2
fi

# A sanitizer folder configured before its build became clang's with the
# fuzzer's coverage (scripts/common.sh) is configured again.
if [ ! -f "$build_dir/build.ninja" ] ||
   { clang_build "$sanitize" && ! grep -q '^ZIZUZ_FUZZ:BOOL=ON' "$build_dir/CMakeCache.txt"; }; then
  configure_in "$build_dir" "$sanitize" >/dev/null
fi
nice -n 10 cmake --build "$build_dir" -j "$jobs" ${1:+--target "$@"}
if [ -n "$regex" ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  if [[ "$sanitize" == *thread* ]]; then
    export TSAN_OPTIONS="${TSAN_OPTIONS:-suppressions=$root/tests/tsan.supp}"
  fi
  nice -n 10 ctest --test-dir "$build_dir" -j "$jobs" --output-on-failure --timeout 600 -R "$regex"
fi
