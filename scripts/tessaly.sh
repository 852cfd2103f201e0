#!/usr/bin/env bash
# Installs what is needed, builds the settings tool and starts it from the
# game root, so its start of the game finds bin/Win64/korvane and the demo
# data beside it (needs a display).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

configure
cmake --build "$build_dir" -j "$jobs" --target game_root
exec "$build_dir/Tessaly" "$@"
