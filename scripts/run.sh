#!/usr/bin/env bash
# Installs what is needed, builds and starts the game program.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

configure
cmake --build "$build_dir" -j "$jobs" --target korvane
exec "$build_dir/startup/korvane" "$@"
