#!/usr/bin/env bash
# Installs what is needed, builds the game program and its demo data into the
# game root (the build folder: bin/Win64/korvane beside data/) and starts the
# game in a window from there, on the user's own per-user folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

configure
cmake --build "$build_dir" -j "$jobs" --target game_root
# The sanitizer build reports what the system libraries keep at exit; the
# suppressions are the ones the tests and the play sessions use.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}"
exec "$build_dir/bin/Win64/korvane" "$@"
