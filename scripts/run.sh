#!/usr/bin/env bash
# Installs what is needed, builds the game program and its demo data into the
# game root (the build folder: data/ beside bin/Win64/korvane and the settings
# tool) and starts the game there in a window. Saves and settings go to the
# user's own per-user folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

configure
cmake --build "$build_dir" -j "$jobs" --target game_root
# Caches that system libraries keep for the life of the process are not the
# game's leaks (the sanitizer build reports leaks at exit).
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}"
exec "$build_dir/bin/Win64/korvane" "$@"
