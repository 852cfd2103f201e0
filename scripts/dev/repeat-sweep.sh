#!/usr/bin/env bash
# Runs every test program of a built folder twice over in one process
# (--gtest_repeat=2), the way a developer reruns a suite, and lists the tests
# that fail only then: state one run leaves behind for the next.
#   repeat-sweep.sh [BUILD_DIR] [PROGRAM_REGEX]
# BUILD_DIR defaults to build-plain/; a log per program is kept in
# BUILD_DIR/repeat-sweep/. Runs at nice 10 with KORVANE_JOBS programs at once.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
dir="$(cd "${1:-$root/build-plain}" && pwd)"
filter="${2:-.}"
jobs="${KORVANE_JOBS:-4}"
out="$dir/repeat-sweep"
rm -rf "$out"
mkdir -p "$out"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}"

# The fixtures some programs read (test movies and the like) are made first,
# as CTest would before their tests.
setups="$(ctest --test-dir "$dir" --show-only=json-v1 2>/dev/null |
  jq -r '[.tests[] | select(any((.properties // [])[]; .name == "FIXTURES_SETUP")) | .name] | join("|")')"
if [ -n "$setups" ]; then
  # A partly built folder may lack what a fixture needs: the programs that
  # read it then fail, and the log says why.
  ctest --test-dir "$dir" -R "^($setups)\$" --output-on-failure >"$out/fixtures.log" 2>&1 ||
    echo "a fixture could not be made (see $out/fixtures.log); the programs that read it will fail"
fi

# One line a program: the folder its tests run in, then its command (with the
# environment CTest gives it) without the one-test filter.
ctest --test-dir "$dir" --show-only=json-v1 2>/dev/null |
  jq -r '.tests[] | select(.command != null) | select(any(.command[]; startswith("--gtest_filter=")))
         | [((.properties // [])[] | select(.name == "WORKING_DIRECTORY") | .value),
            ((.properties // [])[] | select(.name == "ENVIRONMENT") | .value[]
             | select(startswith("KORVANE_TEST_BINARY_DIR=")))]
           + [.command[] | select(startswith("--gtest_filter=") or . == "--gtest_also_run_disabled_tests" | not)]
         | @sh' |
  sort -u | grep -E -- "$filter" > "$out/programs.txt"

run_one() {
  local line="$1" out="$2" name
  eval "set -- $line"
  local work="$1" binary="$2"
  shift 2
  name="$(basename "${@: -1}")"
  (cd "$work" && export "$binary" KORVANE_D3D11_DEVICE=null &&
     nice -n 10 timeout 3600 "$@" --gtest_repeat=2 >"$out/$name.log" 2>&1)
  local status=$?
  if [ "$status" -ne 0 ]; then
    { echo "$name: exit $status"; grep -F '[  FAILED  ]' "$out/$name.log" | sort -u | sed 's/^/  /'; } >>"$out/failed.txt"
  fi
}
export -f run_one
xargs -r -d '\n' -n 1 -P "$jobs" bash -c 'run_one "$0" "'"$out"'"' < "$out/programs.txt"
if [ -s "$out/failed.txt" ]; then
  cat "$out/failed.txt"
  exit 1
fi
echo "every program passed twice over ($(wc -l < "$out/programs.txt") programs)"
