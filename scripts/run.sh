#!/usr/bin/env bash
# Installs what is needed, builds the game program and its demo data into the
# game root (the build folder: bin/Win64/korvane beside data/) and starts the
# game in a window from there, on the user's own per-user folder.
# The build is the plain one players run (no sanitizers, the engine's own
# heap), in the folder scripts/test.sh builds for it, so the two share the
# work; KORVANE_SANITIZE=address,undefined runs the sanitizer build instead.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

configure_run_build
cmake --build "$run_dir" -j "$jobs" --target game_root
exec "$run_dir/bin/Win64/korvane" "$@"
