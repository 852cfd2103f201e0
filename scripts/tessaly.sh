#!/usr/bin/env bash
# Installs what is needed, builds the settings tool and starts it from the
# game root, so its start of the game finds bin/Win64/korvane and the demo
# data beside it (needs a display). The build is the one scripts/run.sh uses:
# the plain build, or the sanitizer build with KORVANE_SANITIZE=address,undefined.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

configure_run_build
cmake --build "$run_dir" -j "$jobs" --target game_root
exec "$run_dir/Tessaly" "$@"
