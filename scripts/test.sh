#!/usr/bin/env bash
# Installs what is needed, configures, builds and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

configure
cmake --build "$build_dir" -j "$jobs"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest_args=(--test-dir "$build_dir" -j "$jobs" --output-on-failure --timeout 600)
if [ "${CI:-}" = "true" ]; then
  ctest_args+=(--no-tests=error)
fi
ctest "${ctest_args[@]}" "$@"
